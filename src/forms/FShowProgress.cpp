/*
 * Runs a job behind a modal progress dialog, on the same thread as the dialog. Execute stores the
 * job and run() enters the modal loop; DoAfterShow then starts the job once the window is visible.
 * The job reports through the progressor, and a cancel travels back to it the same way. A failure
 * is either carried out of the loop to the caller of Execute or shown in the dialog, depending on
 * whether the dialog is cancellable.
 */
#include "forms/FShowProgress.h"

#include "forms/MsgDlg.h"
#include "forms/ProgressorPrgBar.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TFDlgShowProgressWnd::TFDlgShowProgressWnd(QWidget* parent) : TFBaseBtnDlgWnd(parent)
{
    setWindowTitle(QStringLiteral("Palun oota..."));
    // CustomizeWindowHint drops the default title bar buttons, so only the title remains.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(ClientArea());
    m_labCaption = new QLabel(ClientArea());
    m_labCaption->setObjectName(QStringLiteral("LabCaption"));
    m_bar = new QProgressBar(ClientArea());
    m_bar->setObjectName(QStringLiteral("ProgressBar"));
    // An empty bar; a range of 0 to 0 would make Qt show its moving busy indicator instead.
    m_bar->setRange(0, 1);
    m_bar->setValue(0);
    m_labInfo = new QLabel(ClientArea());
    m_labInfo->setObjectName(QStringLiteral("LabInfo"));
    layout->addWidget(m_labCaption);
    layout->addWidget(m_bar);
    layout->addWidget(m_labInfo);
    ActBtnClose()->setText(QStringLiteral("Katkesta"));
    setMinimumWidth(360);
}

TFDlgShowProgressWnd::~TFDlgShowProgressWnd() = default;

IProgressor& TFDlgShowProgressWnd::GetProgressor()
{
    // Made on first use and owned by the dialog, so the reference handed to a job lasts as long as
    // the dialog.
    if (!m_progressor)
        m_progressor = std::make_unique<TProgressorJvXPPrgBar>(m_bar, m_labInfo);
    return *m_progressor;
}

void TFDlgShowProgressWnd::SetIsCancellable(bool value)
{
    m_cancellable = value;
    ActBtnClose()->setEnabled(value);
    ActBtnClose()->setVisible(value);
    BtnClose()->setVisible(value);
}

bool TFDlgShowProgressWnd::GetIsCancellable() const { return m_cancellable; }

void TFDlgShowProgressWnd::ActBtnCloseUpdate(QAction* action) { action->setEnabled(m_cancellable); }

int TFDlgShowProgressWnd::Execute(TJob job)
{
    m_job = std::move(job);
    return run();
}

int TFDlgShowProgressWnd::Execute(const Ref<RefCounted>& arg, TArgJob job)
{
    m_arg = arg;
    m_argJob = std::move(job);
    return run();
}

int TFDlgShowProgressWnd::Execute(const Ref<IBOList>& list, TListJob job)
{
    m_list = list;
    m_listJob = std::move(job);
    return run();
}

int TFDlgShowProgressWnd::run()
{
    m_error = nullptr;
    const int result = exec();
    // Rethrown only here, after exec() has returned, because an exception must not unwind through
    // Qt's event loop.
    if (m_error && !m_cancellable)
        std::rethrow_exception(std::exchange(m_error, nullptr));
    return result;
}

void TFDlgShowProgressWnd::DoAfterShow()
{
    TFBaseBtnDlgWnd::DoAfterShow();
    // The job pumps events, so a second show could arrive while it runs; the flag keeps it from
    // being started twice.
    if (m_running)
        return;
    m_running = true;
    IProgressor& progressor = GetProgressor();
    try {
        if (m_job)
            m_job();
        else if (m_argJob)
            m_argJob(progressor, m_arg.get());
        else if (m_listJob)
            m_listJob(progressor, m_list.get());
    } catch (...) {
        m_running = false;
        if (!m_cancellable) {
            m_error = std::current_exception();
            done(QDialog::Rejected);
            return;
        }
        // The dialog stays open with the error shown until the user presses "Katkesta".
        try {
            throw;
        } catch (const EAppError& e) {
            ShowErrorMsg(e.message(), this);
        } catch (const std::exception& e) {
            ShowErrorMsg(QString::fromLocal8Bit(e.what()), this);
        }
        return;
    }
    m_running = false;
    // After a cancel, done() has already set Rejected, and Accepted must not overwrite it.
    if (!m_cancelled)
        done(QDialog::Accepted);
}

void TFDlgShowProgressWnd::ActBtnCloseExecute()
{
    if (!m_cancellable)
        return;
    // Without a callback the cancel goes ahead; the callback can set this to false to let the job
    // continue.
    bool cancel = true;
    if (m_onConfirmCancel)
        m_onConfirmCancel(GetProgressor(), cancel);
    if (!cancel)
        return;
    m_cancelled = true;
    if (m_progressor)
        m_progressor->SetIsCancelled(true);
    SetClosedByButton(true);
    // The modal loop ends once the job, which pumps events from below it, has returned.
    done(QDialog::Rejected);
}

bool TFDlgShowProgressWnd::FormCloseQuery()
{
    // Any attempt to close the window becomes a press of the button. The query itself is refused,
    // since the dialog ends through done().
    ActBtnCloseExecute();
    return false;
}
