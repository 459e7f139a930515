#pragma once
// A page of the settings dialog: its fields declared once on the field binder, each bound to a setting of
// the logged-in user's preferences or (after SystemSettings()) of the system settings, which only the
// administrator writes; the page copies them in memory only (the dialog alone saves them). A page adds
// only what no single setting holds (its couplings, the examples it shows).

#include "forms/base/FBaseChild.h"

#include <memory>

class IBOSysOptions;
class IBOSysUser;
class QFormLayout;
class QVBoxLayout;
class TFieldBinder;

class TFBaseSetingsWnd : public TFBaseChildWnd {
    Q_OBJECT
public:
    explicit TFBaseSetingsWnd(QWidget* host = nullptr);
    ~TFBaseSetingsWnd() override;

    // The page's help context.
    virtual int HelpTopicID() const { return 0; }
    // Whether the controls hold values that may be taken over: the fields' own checks.
    virtual bool CfgInfoIsValid();
    // Into the settings: every field of the user's preferences, and of the system settings for the
    // administrator.
    virtual void GetCfgInfo(IBOSysUser& setup, IBOSysOptions& options);
    // From the settings into the fields.
    virtual void SetCfgInfo(IBOSysUser& setup, IBOSysOptions& options);

    TFieldBinder& Fields();

protected:
    // Tells that the field of that caption must be filled before the page can be left, and focuses it.
    static void SayFieldEmpty(const QString& caption, QWidget* control);
    // The page's column of groups and rows.
    QVBoxLayout* PageLayout();
    // A titled box appended to the page: the next fields go into its form, which is returned.
    QFormLayout* Group(const QString& title, const QString& name = {});
    // An English user's page shows the English forms of its texts.
    void DoSetFormLanguage(TUILanguage language) override;

private:
    std::unique_ptr<TFieldBinder> m_fields;
};
