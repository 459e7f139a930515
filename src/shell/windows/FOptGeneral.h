#pragma once
// Settings page "Üldine": interface language, time format, how employees are named and searched, and the
// unit lists' system settings.

#include "shell/windows/FBaseSetings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

class TFGeneralOptWnd : public TFBaseSetingsWnd {
    Q_OBJECT
public:
    explicit TFGeneralOptWnd(QWidget* host = nullptr);

    int HelpTopicID() const override { return 1206; }
    void SetCfgInfo(IBOSysUser& setup, IBOSysOptions& options) override;

    // The employee name format the page holds.
    QString ToolineFormat() const { return m_format; }
    // The ellipsis of the name format: the format builder, whose OK replaces the format.
    void CEToolineFormatButtonClick();

    QComboBox* CBLanguage;
    // Says when a changed language shows.
    QLabel* LabKeelMuutub;
    QRadioButton* RBKellaaeg;
    QRadioButton* RBTunnid;
    QLabel* LabAjaFNaide;
    QLineEdit* CEToolineFormat;
    QToolButton* CEToolineFormatBtn;
    QComboBox* CBOtsiTootajaFld;
    QCheckBox* ChBAYNimekiri;
    QCheckBox* ChBAYAjaarvestus;
    QLineEdit* EFirma;

private:
    void showExample();
    void showFormat();

    QString m_format;
};
