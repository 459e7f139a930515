/*
 * Runs a row-collecting job under a progress dialog and reduces its outcome to one bool. The job
 * runs inside Execute; its answer and any exception are kept in locals that outlive the dialog,
 * and the user is told afterwards.
 */
#include "exchange/windows/ImpCollection.h"

#include "exchange/windows/ImpSetupTexts.h"
#include "forms/base/FShowProgress.h"
#include "forms/base/MsgDlg.h"
#include "opf/AppError.h"

#include <QLabel>

#include <exception>

bool RunCollection(QWidget* parent, const std::function<bool(IProgressor& progressor)>& job)
{
    bool whole = false;
    std::exception_ptr error;
    {
        TFDlgShowProgressWnd progress(parent);
        progress.LabCaption()->setText(ImpSetupText(QStringLiteral("Andmete kontroll, palun oota...")));
        progress.SetIsCancellable(true);
        // An error ends the job (a dialog that can be cancelled would wait for its button) and is shown after it.
        progress.Execute([&] {
            try {
                whole = job(progress.GetProgressor());
            } catch (...) {
                error = std::current_exception();
            }
        });
    }
    // The block above has closed the dialog's lifetime, so the message opens over parent. Only
    // EAppError becomes a message here; another exception type travels on to the caller.
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const EAppError& e) {
            ShowErrorMsg(e.userText(), parent);
            return false;
        }
    }
    if (!whole) {
        ShowInfoMsg(ImpSetupText(QStringLiteral("Andmete import katkestati!")), parent);
        return false;
    }
    return true;
}
