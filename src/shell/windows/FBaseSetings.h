#pragma once
// A page of the settings dialog: copies values between its controls and the logged-in user's preferences
// and the system settings, in memory only (the dialog alone saves them).

#include "forms/base/FBaseChild.h"

class IBOSysOptions;
class IBOSysUser;

class TFBaseSetingsWnd : public TFBaseChildWnd {
    Q_OBJECT
public:
    explicit TFBaseSetingsWnd(QWidget* host = nullptr);

    // The page's help context.
    virtual int HelpTopicID() const { return 0; }
    // Whether the controls hold values that may be taken over.
    virtual bool CfgInfoIsValid() = 0;
    virtual void GetCfgInfo(IBOSysUser& setup, IBOSysOptions& options) = 0;
    virtual void SetCfgInfo(IBOSysUser& setup, IBOSysOptions& options) = 0;

protected:
    // The page's column of groups and rows, made on first use.
    class QVBoxLayout* PageLayout();
    // A titled box appended to the page, with a form for its rows.
    class QFormLayout* Group(const QString& title, const QString& name = {});
    // A box appended to the page with a column for its controls.
    QVBoxLayout* GroupColumn(const QString& title, const QString& name = {});

private:
    QVBoxLayout* m_layout = nullptr;
};
