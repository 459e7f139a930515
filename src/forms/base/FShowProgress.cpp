#include "forms/base/FShowProgress.h"

#include "forms/base/ProgressorPrgBar.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TFDlgShowProgressWnd::TFDlgShowProgressWnd(QWidget* parent) : TFBaseBtnDlgWnd(parent)
{
    setWindowTitle(QStringLiteral("Palun oota..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(ClientArea());
    m_labCaption = new QLabel(ClientArea());
    m_labCaption->setObjectName(QStringLiteral("LabCaption"));
    m_bar = new QProgressBar(ClientArea());
    m_bar->setObjectName(QStringLiteral("ProgressBar"));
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

int TFDlgShowProgressWnd::Execute(TJob job) { return run(std::move(job)); }

int TFDlgShowProgressWnd::Execute(const Ref<RefCounted>& arg, TArgJob job)
{
    return run([this, arg, job = std::move(job)] { job(GetProgressor(), arg.get()); });
}

int TFDlgShowProgressWnd::Execute(const Ref<IBOList>& list, TListJob job)
{
    return run([this, list, job = std::move(job)] { job(GetProgressor(), list.get()); });
}

int TFDlgShowProgressWnd::run(TJob job)
{
    // Every Execute starts afresh: its own job, not cancelled, no error.
    m_job = std::move(job);
    m_cancelled = false;
    if (m_progressor)
        m_progressor->SetIsCancelled(false);
    m_error = nullptr;
    const int result = exec();
    m_job = nullptr;  // releases what the job holds
    if (m_error && !m_cancellable)
        std::rethrow_exception(std::exchange(m_error, nullptr));
    return result;
}

void TFDlgShowProgressWnd::DoAfterShow()
{
    TFBaseBtnDlgWnd::DoAfterShow();
    if (m_running)
        return;
    m_running = true;
    bool finished = true;
    if (m_job && m_cancellable) {
        // An error stays shown in the open dialog until the user presses "Katkesta".
        finished = runGuarded(m_job);
    } else if (m_job) {
        try {
            m_job();
        } catch (...) {
            m_error = std::current_exception();
        }
    }
    m_running = false;
    if (m_error || m_cancelled)
        done(QDialog::Rejected);
    else if (finished)
        done(QDialog::Accepted);
}

void TFDlgShowProgressWnd::ActBtnCloseExecute()
{
    if (!m_cancellable)
        return;
    bool cancel = true;
    if (m_onConfirmCancel)
        m_onConfirmCancel(GetProgressor(), cancel);
    if (!cancel)
        return;
    m_cancelled = true;
    if (m_progressor)
        m_progressor->SetIsCancelled(true);
    SetClosedByButton(true);
    // A running job reads the cancel and returns; the dialog stays up until then (it may say how the job
    // ended) and closes after it. A job that is not running any more (it failed and waits) closes now.
    if (!m_running)
        done(QDialog::Rejected);
}

bool TFDlgShowProgressWnd::FormCloseQuery()
{
    ActBtnCloseExecute();
    return false;
}
