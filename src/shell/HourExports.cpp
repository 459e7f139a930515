#include "shell/HourExports.h"

#include "domain/BOAnalyytika.h"
#include "domain/BOTooleping.h"
#include "opf/AppError.h"
#include "opf/BOList.h"
#include "opf/Progressor.h"
#include "opf/fb/Win1252.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/YHPSummad.h"
#include "schedule/cTLAnalyys.h"

#include <QSaveFile>

#include <algorithm>
#include <map>
#include <vector>

namespace {

const QString Sep = QStringLiteral(",");

// Files 2 and 3 quote every name and value; a quote inside a name is doubled.
QString quoted(const QString& text) { return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

// Reads the months of the whole list in a few statements before the contracts are asked one by one.
void laeKuud(IBOList* lepingud, quint16 aasta, quint16 kuu, IProgressor* progressor)
{
    LaeLepinguteKuuGraafikud(lepingud, aasta, kuu);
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

// A column of files 2 and 3: what identifies it and its header text.
struct TVeerg {
    std::vector<TBOID> koodid;  // the combination's codes (file 2) or the unit (file 3)
    QString pealkiri;
};

// The contract's values by column index, in the column order of the moment the line is made.
QString lepinguRida(IBOTooleping* leping, const std::map<size_t, qint32>& vaartused, size_t veerge)
{
    QString rida = quoted(leping->Description()) + Sep;
    for (size_t v = 0; v < veerge; ++v) {
        const auto found = vaartused.find(v);
        if (found != vaartused.end())
            rida += quoted(MinsToTimeStr(found->second, tsFloat));
        rida += Sep;
    }
    return rida;
}

QStringList pealkirjaga(QStringList read, const std::vector<TVeerg>& veerud)
{
    QString pealkiri = quoted(QStringLiteral("Tootaja")) + Sep;
    for (const TVeerg& v : veerud)
        pealkiri += quoted(v.pealkiri) + Sep;
    read.prepend(pealkiri);
    return read;
}

// The contract's period sums and the month's index in them; false when the contract has no month schedule or
// keeps no period sums.
bool perioodiSummad(IBOTooleping* leping, quint16 aasta, quint16 kuu, Ref<IYHPSummad>& summad, int& index)
{
    const Ref<IKuuGraafikTooleping> graafik = leping->GetGraafik(aasta, kuu);
    if (!graafik)
        return false;
    summad = graafik->GetYHPSummad();
    if (!summad)
        return false;
    index = summad->GetKuuIndex(aasta, kuu);
    return true;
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
    QStringList read;
    std::vector<TVeerg> veerud;
    laeKuud(lepingud, aasta, kuu, progressor);
    for (int i = 0; i < lepingud->GetCount(); ++i) {
        if (katkestatud(progressor))
            return std::nullopt;
        const Ref<IBOTooleping> leping = supports<IBOTooleping>(lepingud->GetItem(i));
        Ref<IYHPSummad> summad;
        int index = 0;
        if (!leping || !perioodiSummad(leping.get(), aasta, kuu, summad, index))
            continue;
        const Ref<ITegevusteAnalyytikaSummad> analyytika = summad->GetKuuAnalyytikaSummad(index);
        if (!analyytika || analyytika->GetCount() == 0)
            continue;
        std::map<size_t, qint32> vaartused;
        for (int g = 0; g < analyytika->GetCount(); ++g) {
            const Ref<IAnalGruppAnalyytikad> grupp = supports<IAnalGruppAnalyytikad>(analyytika->GetItem(g));
            if (!grupp || grupp->GetCount() == 0)
                continue;
            std::vector<TBOID> koodid;
            for (int k = 0; k < grupp->GetCount(); ++k)
                koodid.push_back(grupp->GetItem(k)->GetID());
            // The same codes in any order are one combination.
            size_t v = 0;
            for (; v < veerud.size(); ++v)
                if (veerud[v].koodid.size() == koodid.size()
                    && std::all_of(koodid.begin(), koodid.end(), [&](TBOID id) {
                           return std::find(veerud[v].koodid.begin(), veerud[v].koodid.end(), id) != veerud[v].koodid.end();
                       }))
                    break;
            if (v == veerud.size()) {
                QStringList nimed;
                for (int k = 0; k < grupp->GetCount(); ++k)
                    nimed << grupp->GetItem(k)->GetName();
                veerud.push_back({std::move(koodid), nimed.join(QStringLiteral(" + "))});
            }
            vaartused[v] = grupp->GetKokku();
        }
        read << lepinguRida(leping.get(), vaartused, veerud.size());
    }
    return pealkirjaga(read, veerud);
}

std::optional<QStringList> AllyksusteTunnid(IBOList* lepingud, quint16 aasta, quint16 kuu, IProgressor* progressor)
{
    QStringList read;
    std::vector<TVeerg> veerud;
    laeKuud(lepingud, aasta, kuu, progressor);
    for (int i = 0; i < lepingud->GetCount(); ++i) {
        if (katkestatud(progressor))
            return std::nullopt;
        const Ref<IBOTooleping> leping = supports<IBOTooleping>(lepingud->GetItem(i));
        Ref<IYHPSummad> summad;
        int index = 0;
        if (!leping || !perioodiSummad(leping.get(), aasta, kuu, summad, index))
            continue;
        const Ref<IBOList> yksused = summad->GetTootasAllyksustes(index);
        if (!yksused || yksused->GetCount() == 0)
            continue;
        std::map<size_t, qint32> vaartused;
        for (int k = 0; k < yksused->GetCount(); ++k) {
            const Ref<IBORegister> yksus = supports<IBORegister>(yksused->GetItem(k));
            if (!yksus)
                continue;
            size_t v = 0;
            while (v < veerud.size() && veerud[v].koodid.front() != yksus->GetID())
                ++v;
            if (v == veerud.size())
                veerud.push_back({std::vector<TBOID>{yksus->GetID()}, yksus->GetName()});
            vaartused[v] = summad->GetKuuTootunnid(index, yksus.get())->GetKokku();
        }
        read << lepinguRida(leping.get(), vaartused, veerud.size());
    }
    return pealkirjaga(read, veerud);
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
    QSaveFile file(fileName);
    const QByteArray data = HourExportBytes(lines);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw EAppError(QStringLiteral("Faili \"%1\" ei saa kirjutada: %2").arg(fileName, file.errorString()));
}
