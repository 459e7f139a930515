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

    // Shows the dialog modally and runs the upgrade; true when it ran to its end.
    bool UpgradeDB(const QByteArray& stream);
    // The same for an administrator's script, which the dialog names as such (the file name shown).
    bool RunScript(const QByteArray& stream, const QString& name);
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
    // What the end says ran; empty for an upgrade.
    QString m_script;
};
