#pragma once
// The modal "Palun oota..." dialog that runs one long job right after it appears, with a progress bar,
// the job's info text and an optional "Katkesta" button that the job sees through its progressor.

#include "forms/base/FBaseDlg.h"
#include "opf/BOList.h"
#include "opf/Progressor.h"

#include <exception>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class TProgressorJvXPPrgBar;

class TFDlgShowProgressWnd : public TFBaseBtnDlgWnd {
    Q_OBJECT
public:
    using TJob = std::function<void()>;
    using TArgJob = std::function<void(IProgressor& progressor, RefCounted* arg)>;
    using TListJob = std::function<void(IProgressor& progressor, IBOList* list)>;
    using TConfirmCancel = std::function<void(IProgressor& progressor, bool& cancel)>;

    explicit TFDlgShowProgressWnd(QWidget* parent = nullptr);
    ~TFDlgShowProgressWnd() override;

    QLabel* LabCaption() const { return m_labCaption; }
    QLabel* LabInfo() const { return m_labInfo; }
    QProgressBar* ProgressBar() const { return m_bar; }

    // The dialog's progressor; hand it to the objects doing the work before Execute.
    IProgressor& GetProgressor();
    void SetIsCancellable(bool value);
    bool GetIsCancellable() const;
    void SetOnConfirmCancel(TConfirmCancel handler) { m_onConfirmCancel = std::move(handler); }

    // Shows the dialog modally, runs the job once it has appeared and returns the modal result:
    // Accepted when the job ended without being cancelled. An error of the job in a dialog without
    // cancel closes it and is raised here again; with cancel it is shown and the dialog waits.
    int Execute(TJob job);
    int Execute(const Ref<RefCounted>& arg, TArgJob job);
    int Execute(const Ref<IBOList>& list, TListJob job);

public slots:
    void ActBtnCloseExecute() override;
    void ActBtnCloseUpdate(QAction* action) override;

protected:
    void DoAfterShow() override;
    // No close box: only the job or "Katkesta" ends the dialog; Escape is "Katkesta".
    bool FormCloseQuery() override;

private:
    int run(TJob job);

    QLabel* m_labCaption = nullptr;
    QLabel* m_labInfo = nullptr;
    QProgressBar* m_bar = nullptr;
    std::unique_ptr<TProgressorJvXPPrgBar> m_progressor;
    bool m_cancellable = true;
    bool m_cancelled = false;
    bool m_running = false;
    TConfirmCancel m_onConfirmCancel;
    TJob m_job;  // the job of the Execute that runs, its argument bound in
    std::exception_ptr m_error;
};
