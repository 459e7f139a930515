// The main window's hour exports of "Ekspordi andmed": the shown month's contracts, the file, the lines built in a
// progress dialog that can be cancelled (a cancel writes nothing), the file written at the end.

#include "shell/FMain.h"
#include "shell/HourExports.h"

#include "domain/RunGlobals.h"
#include "forms/base/FShowProgress.h"
#include "forms/base/MsgDlg.h"
#include "opf/FileReplace.h"
#include "store/cWEXQuerys.h"

#include <exception>

namespace {

using TLines = std::function<std::optional<QStringList>(IBOList* lepingud, IProgressor& progressor)>;

void runHourExport(QWidget* parent, const TFWEXMainWnd::TFileDialog& fileDialog, const QString& title, quint16 aasta,
                   quint16 kuu, const TLines& lines)
{
    const Ref<IBOList> lepingud = EnsureWEXQuerys().GetToolepingud(aasta, kuu);
    if (!lepingud)
        return;
    const QString filter = MainWndText(QStringLiteral("CSV failid (*.csv)"));
    QString chosen = filter;
    // The file is comma-separated text whatever the name: a name without a suffix gets ".csv".
    const QString path = WithDefaultSuffix(fileDialog(MainWndText(title), filter, QString(), &chosen), QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    std::optional<QStringList> read;
    std::exception_ptr error;
    {
        TFDlgShowProgressWnd progress(parent);
        progress.setWindowTitle(MainWndText(QStringLiteral("Palun oota...")));
        progress.SetIsCancellable(true);
        // An error ends the dialog (a cancellable one would wait for its button) and reaches the error box after it.
        progress.Execute([&] {
            try {
                read = lines(lepingud.get(), progress.GetProgressor());
            } catch (...) {
                error = std::current_exception();
            }
        });
    }
    if (error)
        std::rethrow_exception(error);
    if (!read)
        return;
    SaveHourExport(path, *read);
    ShowInfoMsg(MainWndText(QStringLiteral("Salvestatud faili %1")).arg(path), parent);
}

}  // namespace

void TFWEXMainWnd::Jaoskondadetunnid1Click()
{
    const quint16 aasta = quint16(GetAasta()), kuu = quint16(GetKuu());
    runHourExport(this, m_saveDlg, QStringLiteral("Jaoskondade tunnid"), aasta, kuu, [&](IBOList* l, IProgressor& p) {
        return JaoskondadeTunnid(l, aasta, kuu, tooajaFormaat(), &p);
    });
}

void TFWEXMainWnd::mmiAnalyytikaTunnidClick()
{
    const quint16 aasta = quint16(GetAasta()), kuu = quint16(GetKuu());
    runHourExport(this, m_saveDlg, QStringLiteral("Analüütika tunnid"), aasta, kuu,
                  [&](IBOList* l, IProgressor& p) { return AnalyytikaTunnid(l, aasta, kuu, &p); });
}

void TFWEXMainWnd::miExpAllyksusteTHClick()
{
    const quint16 aasta = quint16(GetAasta()), kuu = quint16(GetKuu());
    runHourExport(this, m_saveDlg, QStringLiteral("Allüksuste tunnid"), aasta, kuu,
                  [&](IBOList* l, IProgressor& p) { return AllyksusteTunnid(l, aasta, kuu, &p); });
}
