#pragma once
// The dialog that runs an upgrade or an administrator's script once it has appeared, with a busy
// indicator and the lines the database service reports.

#include "forms/base/FBaseDlg.h"

#include <QByteArray>

class QLabel;
class QPlainTextEdit;
class QProgressBar;

class TFDlgUpgradeDBProgrWnd : public TFBaseDlgWnd {
    Q_OBJECT
public:
    explicit TFDlgUpgradeDBProgrWnd(QWidget* parent = nullptr);

    // Shows the dialog modally and runs the script; true when it ran to its end.
    bool UpgradeDB(const QByteArray& stream);
    void AddMessageToLog(const QString& text);

    // The geometry is the workstation's, not the user's.
    QString GetIniSectionName() const override { return QStringLiteral("TFDlgUpgradeDBProgrWnd"); }

    QLabel* Label;
    QProgressBar* PrgIndicator;
    QPlainTextEdit* MLog;

protected:
    void DoAfterShow() override;

private:
    QByteArray m_stream;
};
