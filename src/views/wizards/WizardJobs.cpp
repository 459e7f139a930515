/*
 * Runs a wizard's job behind the progress dialog and sorts its end into written, stopped or
 * failed. RunWizardJob hands the job a wrapped progressor, catches the stop or the error and fills
 * the result before the ending callback sees it. SaveJobEnded and CheckJobEnded then turn that
 * result into a message and a yes or no for the page.
 */
#include "views/wizards/WizardJobs.h"

#include "forms/base/FShowProgress.h"
#include "forms/base/MsgDlg.h"

#include <QDialog>
#include <QLabel>

namespace {

// Passes everything to the dialog's progressor and notes whether the job was told of a cancel.
class TReadingProgressor : public IProgressor {
public:
    explicit TReadingProgressor(IProgressor& inner) : m_inner(inner) {}

    bool GetIsCancelled() const override
    {
        // Only a cancel the job itself has seen is noted, and the note stays for the rest of the
        // run. It is mutable because the interface makes this read const.
        const bool cancelled = m_inner.GetIsCancelled();
        if (cancelled)
            m_read = true;
        return cancelled;
    }
    void SetInfoMsg(const QString& text) override { m_inner.SetInfoMsg(text); }
    void Setup(int max) override { m_inner.Setup(max); }
    void StepIt() override { m_inner.StepIt(); }
    void JumpIt(int n) override { m_inner.JumpIt(n); }
    bool read() const { return m_read; }

private:
    IProgressor& m_inner;
    mutable bool m_read = false;
};

}  // namespace

TWizardJobResult RunWizardJob(QWidget* parent, const QString& caption, const QString& cancelQuestion,
                              const std::function<void(IProgressor&)>& job, const TWizardJobEnding& ending)
{
    TWizardJobResult result;
    TFDlgShowProgressWnd dlg(parent);
    dlg.LabCaption()->setText(caption);
    dlg.SetIsCancellable(true);
    dlg.SetOnConfirmCancel([&dlg, cancelQuestion](IProgressor&, bool& cancel) { cancel = AskYesNo(cancelQuestion, &dlg); });
    dlg.Execute([&] {
        TReadingProgressor progressor(dlg.GetProgressor());
        // EWizardJobStopped derives from EAppError, so its handler has to stand first; otherwise a
        // plain stop would be reported as an error.
        try {
            job(progressor);
        } catch (const EWizardJobStopped&) {
        } catch (const EAppError& e) {
            result.error = e.message();
        }
        // An error outranks a cancel: a job that read the cancel and then failed is reported as
        // failed, not stopped.
        result.stopped = result.error.isEmpty() && progressor.read();
        if (ending)
            ending(dlg, result);
    });
    return result;
}

bool SaveJobEnded(QDialog* wizard, const TWizardJobResult& result, const QString& notSaved)
{
    if (!result.error.isEmpty()) {
        // Rolled back; the planner may mend the pages and save again.
        ShowErrorMsg(result.error, wizard);
        return false;
    }
    if (result.stopped) {
        if (!notSaved.isEmpty())
            ShowInfoMsg(notSaved, wizard);
        wizard->done(QDialog::Rejected);
        return false;
    }
    return true;
}

bool CheckJobEnded(QWidget* parent, const TWizardJobResult& result)
{
    if (!result.error.isEmpty())
        ShowErrorMsg(result.error, parent);
    return result.error.isEmpty() && !result.stopped;
}
