#include "shell/HourExports.h"

#include "domain/BOAnalyytika.h"
#include "domain/BOTooleping.h"
#include "opf/AppError.h"
#include "opf/BOList.h"
#include "opf/FileReplace.h"
#include "opf/Progressor.h"
#include "opf/fb/Win1252.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/TootasRegistrites.h"
#include "schedule/YHPSummad.h"
#include "schedule/cTLAnalyys.h"

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace {

const QString Sep = QStringLiteral(",");

// Files 2 and 3 quote every name and value; a quote inside a name is doubled.
QString quoted(const QString& text) { return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

// Reads the months of the whole list in a few statements before the contracts are asked one by one; months the
// program holds already show what other workstations saved since they were read.
void laeKuud(IBOList* lepingud, quint16 aasta, quint16 kuu, IProgressor* progressor)
{
    LaeLepinguteKuuGraafikudUuesti(lepingud, aasta, kuu);
    if (progressor)
        progressor->Setup(lepingud->GetCount());
}

bool katkestatud(IProgressor* progressor)
{
    if (!progressor)
        return false;
    progressor->StepIt();
    return progressor->GetIsCancelled();
}

// A column of files 2 and 3: the IDs that identify it (a code combination's codes, or a unit) and its header.
struct TVeerg {
    std::vector<TBOID> idd;
    QString pealkiri;
};

// One value of a contract's month: the column it belongs to and its minutes.
struct TVeeruVaartus {
    TVeerg veerg;
    qint32 minutid = 0;
};

// The values of a contract's month from its period sums and the month's index in them; nothing when the month
// has no sums of the kind (no line), none when its sums bring no column (a line of empty cells).
using TKuuVaartused = std::function<std::optional<std::vector<TVeeruVaartus>>(IYHPSummad& summad, int index)>;

// The same IDs in any order are one column.
bool samaVeerg(const TVeerg& veerg, const std::vector<TBOID>& idd)
{
    return veerg.idd.size() == idd.size() && std::all_of(idd.begin(), idd.end(), [&](TBOID id) {
               return std::find(veerg.idd.begin(), veerg.idd.end(), id) != veerg.idd.end();
           });
}

// Files 2 and 3: a column per kind of value in the order the contracts first bring them, a line per contract with
// values, its cells for the columns known when it is made, and the header on top.
std::optional<QStringList> veergudega(IBOList* lepingud, quint16 aasta, quint16 kuu, IProgressor* progressor,
                                      const TKuuVaartused& kuuVaartused, bool yksused = false)
{
    QStringList read;
    std::vector<TVeerg> veerud;
    laeKuud(lepingud, aasta, kuu, progressor);
    if (yksused)
        LaeTootasRegistrites(lepingud, aasta, kuu, true);
    for (int i = 0; i < lepingud->GetCount(); ++i) {
        if (katkestatud(progressor))
            return std::nullopt;
        const Ref<IBOTooleping> leping = supports<IBOTooleping>(lepingud->GetItem(i));
        const Ref<IKuuGraafikTooleping> graafik = leping ? leping->GetGraafik(aasta, kuu) : nullptr;
        const Ref<IYHPSummad> summad = graafik ? graafik->GetYHPSummad() : nullptr;
        if (!summad)
            continue;
        const std::optional<std::vector<TVeeruVaartus>> vaartused = kuuVaartused(*summad, summad->GetKuuIndex(aasta, kuu));
        if (!vaartused)
            continue;
        // A later value of the same column replaces an earlier one.
        std::map<size_t, qint32> lahtrid;
        for (const TVeeruVaartus& v : *vaartused) {
            const auto found = std::find_if(veerud.begin(), veerud.end(), [&](const TVeerg& c) { return samaVeerg(c, v.veerg.idd); });
            const size_t index = size_t(found - veerud.begin());
            if (found == veerud.end())
                veerud.push_back(v.veerg);
            lahtrid[index] = v.minutid;
        }
        QString rida = quoted(leping->Description()) + Sep;
        for (size_t v = 0; v < veerud.size(); ++v) {
            if (const auto found = lahtrid.find(v); found != lahtrid.end())
                rida += quoted(MinsToTimeStr(found->second, tsFloat));
            rida += Sep;
        }
        read << rida;
    }
    QString pealkiri = quoted(QStringLiteral("Tootaja")) + Sep;
    for (const TVeerg& v : veerud)
        pealkiri += quoted(v.pealkiri) + Sep;
    read.prepend(pealkiri);
    return read;
}

}  // namespace

QString CsvValjaTekst(const QString& text)
{
    if (!text.contains(Sep) && !text.contains(u'"'))
        return text;
    return quoted(text);
}

std::optional<QStringList> JaoskondadeTunnid(IBOList* lepingud, quint16 aasta, quint16 kuu, TTimeStrKind formaat,
                                             IProgressor* progressor)
{
    QStringList read;
    laeKuud(lepingud, aasta, kuu, progressor);
    LaeTootasRegistrites(lepingud, aasta, kuu, false);
    const auto aeg = [formaat](qint32 minutid) { return CsvValjaTekst(MinsToTimeStr(minutid, formaat)); };
    for (int i = 0; i < lepingud->GetCount(); ++i) {
        if (katkestatud(progressor))
            return std::nullopt;
        const Ref<IBOTooleping> leping = supports<IBOTooleping>(lepingud->GetItem(i));
        const Ref<IKuuGraafikTooleping> graafik = leping ? leping->GetGraafik(aasta, kuu) : nullptr;
        if (!graafik)
            continue;
        const Ref<IBOList> osakonnad = graafik->GetTootasOsakondades();
        if (!osakonnad || osakonnad->GetCount() == 0)
            continue;
        const Ref<IBOTooline> tooline = leping->GetTooline();
        read << CsvValjaTekst(tooline ? tooline->GetExternID() + u' ' + tooline->GetTaisNimi() : QString());
        for (int k = 0; k < osakonnad->GetCount(); ++k) {
            const Ref<IBORegister> osakond = supports<IBORegister>(osakonnad->GetItem(k));
            if (!osakond)
                continue;
            const Ref<IPOOSummad> s = graafik->GetTootunnid(osakond.get());
            if (!s)
                continue;
            read << QStringList{CsvValjaTekst(osakond->GetName()), aeg(s->GetKokku()), aeg(s->GetPaeva()),
                                aeg(s->GetOhtu()), aeg(s->GetOised())}
                        .join(Sep);
        }
    }
    return read;
}

std::optional<QStringList> AnalyytikaTunnid(IBOList* lepingud, quint16 aasta, quint16 kuu, IProgressor* progressor)
{
    return veergudega(lepingud, aasta, kuu, progressor, [](IYHPSummad& summad, int index) {
        std::optional<std::vector<TVeeruVaartus>> vaartused;
        const Ref<ITegevusteAnalyytikaSummad> analyytika = summad.GetKuuAnalyytikaSummad(index);
        if (!analyytika || analyytika->GetCount() == 0)
            return vaartused;
        vaartused.emplace();
        for (int g = 0; g < analyytika->GetCount(); ++g) {
            const Ref<IAnalGruppAnalyytikad> grupp = supports<IAnalGruppAnalyytikad>(analyytika->GetItem(g));
            if (!grupp || grupp->GetCount() == 0)
                continue;
            TVeeruVaartus v;
            QStringList nimed;
            for (int k = 0; k < grupp->GetCount(); ++k) {
                const Ref<IBOAnalyytikakood> kood = grupp->GetItem(k);
                v.veerg.idd.push_back(kood->GetID());
                nimed << kood->GetName();
            }
            v.veerg.pealkiri = nimed.join(QStringLiteral(" + "));
            v.minutid = grupp->GetKokku();
            vaartused->push_back(std::move(v));
        }
        return vaartused;
    });
}

std::optional<QStringList> AllyksusteTunnid(IBOList* lepingud, quint16 aasta, quint16 kuu, IProgressor* progressor)
{
    return veergudega(lepingud, aasta, kuu, progressor, [](IYHPSummad& summad, int index) {
        std::optional<std::vector<TVeeruVaartus>> vaartused;
        const Ref<IBOList> yksused = summad.GetTootasAllyksustes(index);
        if (!yksused || yksused->GetCount() == 0)
            return vaartused;
        vaartused.emplace();
        for (int k = 0; k < yksused->GetCount(); ++k)
            if (const Ref<IBORegister> yksus = supports<IBORegister>(yksused->GetItem(k)))
                vaartused->push_back({{{yksus->GetID()}, yksus->GetName()}, summad.GetKuuTootunnid(index, yksus.get())->GetKokku()});
        return vaartused;
    }, true);
}

QByteArray HourExportBytes(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return fb::toWin1252(text);
}

void SaveHourExport(const QString& fileName, const QStringList& lines)
{
    // Written beside the target and renamed over it when complete: a failed write leaves an older file intact.
    ReplaceFile(fileName, HourExportBytes(lines));
}
