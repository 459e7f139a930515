/*
 * Runs a database upgrade or a script inside a modal dialog and shows its log. UpgradeDB and
 * RunScript store the stream and enter exec(); the work itself starts in DoAfterShow, once the
 * dialog is on screen, and accept() there makes the call return true. After an error the dialog
 * stays open with its log, and closing it then returns false.
 */
#include "shell/FDlgUpgradeDBProgr.h"

#include "forms/base/MsgDlg.h"
#include "opf/BOBase.h"
#include "opf/OPFGlobal.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QVBoxLayout>

TFDlgUpgradeDBProgrWnd::TFDlgUpgradeDBProgrWnd(QWidget* parent) : TFBaseDlgWnd(parent)
{
    setObjectName(QStringLiteral("TFDlgUpgradeDBProgrWnd"));
    setWindowTitle(QStringLiteral("Andmebaasi uuendamine"));
    Label = new QLabel(QStringLiteral("Andmebaasi struktuuri uuendamine, palun oota"), this);
    PrgIndicator = new QProgressBar(this);
    PrgIndicator->setObjectName(QStringLiteral("PrgIndicator"));
    PrgIndicator->setTextVisible(false);
    PrgIndicator->setRange(0, 1);
    MLog = new QPlainTextEdit(this);
    MLog->setObjectName(QStringLiteral("MLog"));
    MLog->setReadOnly(true);
    MLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label);
    layout->addWidget(PrgIndicator);
    layout->addWidget(MLog, 1);
    resize(520, 360);
    SetRemembersBounds(true);
}

bool TFDlgUpgradeDBProgrWnd::UpgradeDB(const QByteArray& stream)
{
    m_stream = stream;
    // An empty script name makes DoAfterShow report an upgrade instead of a script.
    m_script.clear();
    return exec() == QDialog::Accepted;
}

bool TFDlgUpgradeDBProgrWnd::RunScript(const QByteArray& stream, const QString& name)
{
    m_stream = stream;
    m_script = name;
    setWindowTitle(QStringLiteral("Skripti käivitamine"));
    Label->setText(QStringLiteral("Skripti \"%1\" käivitamine, palun oota").arg(name));
    return exec() == QDialog::Accepted;
}

void TFDlgUpgradeDBProgrWnd::AddMessageToLog(const QString& text)
{
    MLog->appendPlainText(text);
    // Painted at once, because the upgrade holds the event loop and a plain update would wait
    // until it ends.
    MLog->repaint();
}

void TFDlgUpgradeDBProgrWnd::DoAfterShow()
{
    TFBaseDlgWnd::DoAfterShow();
    MLog->clear();
    // A range of 0 to 0 turns the bar into a busy indicator; 0 to 1 stops it again.
    PrgIndicator->setRange(0, 0);
    try {
        // An empty stream takes the same path as a failed script: message, dialog left open, no
        // accept.
        if (m_stream.isEmpty())
            throw EBOError(QStringLiteral("Update skripti suurus on 0 baiti!"));
        OPFService->UpgradeDatabase(QString::fromUtf8(m_stream), [this](const QString& line) { AddMessageToLog(line); });
    } catch (const std::exception& e) {
        PrgIndicator->setRange(0, 1);
        ShowErrorMsg(ErrorUserText(e), this);
        return;
    }
    PrgIndicator->setRange(0, 1);
    ShowInfoMsg(m_script.isEmpty() ? QStringLiteral("Andmebaasi struktuur on uuendatud!")
                                   : QStringLiteral("Skript \"%1\" on käivitatud!").arg(m_script),
                this);
    accept();
}
