#pragma once
// A wizard's job over many rows behind the progress dialog with "Katkesta": the job runs in one unit of work
// and reads the cancel through its progressor; what it read decides whether it stopped (and rolled back) or
// went through, so a cancel pressed after the job's last check never reports a written job as unwritten.

#include "opf/AppError.h"
#include "opf/Progressor.h"

#include <QString>

#include <functional>

class QDialog;
class QWidget;

// Raised by a job's own loop where it reads the cancel; its unit of work rolls back on the way out.
class EWizardJobStopped : public EAppError {
public:
    EWizardJobStopped() : EAppError(QStringLiteral("Katkestatud")) {}
};

struct TWizardJobResult {
    bool stopped = false;  // the job read the cancel and stopped: nothing of it is written
    QString error;         // the job failed: nothing of it is written
};

class TFDlgShowProgressWnd;

// Runs in the still open dialog once the job has ended (what the dialog says of the end, a closing message).
using TWizardJobEnding = std::function<void(TFDlgShowProgressWnd& dialog, const TWizardJobResult& result)>;

// The dialog shows the caption; "Katkesta" asks the question (Yes cancels).
TWizardJobResult RunWizardJob(QWidget* parent, const QString& caption, const QString& cancelQuestion,
                              const std::function<void(IProgressor&)>& job, const TWizardJobEnding& ending = {});

// After a save: an error is shown and the page stays (false); a stop says notSaved (unless empty: the job's
// ending said it) and ends the wizard with Cancel (false); true when the job was written.
bool SaveJobEnded(QDialog* wizard, const TWizardJobResult& result, const QString& notSaved);
// After a check: an error is shown; true when the check went through (not stopped, no error).
bool CheckJobEnded(QWidget* parent, const TWizardJobResult& result);

// Throws EWizardJobStopped when the cancel is set.
inline void CheckStop(IProgressor& progressor)
{
    if (progressor.GetIsCancelled())
        throw EWizardJobStopped();
}
