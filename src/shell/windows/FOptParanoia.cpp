/*
 * Builds the page for logging, automatic locking and idle logout, all kept in the system settings.
 * The two log checks are bound by property name, while lock and logout each combine a check and a
 * spin into one number whose 0 means off. On showing, the page remembers what check and spin
 * display; on collecting, it compares with that and writes just what differs. Clicks and
 * SetCfgInfo keep the spins' enabled state in step with their checks.
 */
#include "shell/windows/FOptParanoia.h"

#include "domain/BOSysOpt.h"
#include "forms/base/FieldBinder.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// A spin that shows nothing while its box is unchecked.
void showSpin(QSpinBox* spin, bool on, int value)
{
    // QSpinBox shows its special text in place of the number at the minimum, so off means a blank
    // text and the minimum value together. When on, the text has to go, or a lock of 1 month would
    // look blank.
    spin->setSpecialValueText(on ? QString() : QStringLiteral(" "));
    spin->setValue(on ? value : spin->minimum());
}

// A row of widgets (a box, a spin and their words) as one field.
QWidget* row(QWidget* parent, const char* name, const QList<QWidget*>& widgets, int indent = 0)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    auto* box = new QHBoxLayout(w);
    box->setContentsMargins(indent, 0, 0, 0);
    // The layout makes each part a child of the row, whatever parent it was made with.
    for (QWidget* part : widgets)
        box->addWidget(part);
    box->addStretch(1);
    return w;
}

}  // namespace

TFOptParanoiaWnd::TFOptParanoiaWnd(QWidget* host) : TFBaseSetingsWnd(host)
{
    setObjectName(QStringLiteral("FOptParanoiaWnd"));
    TFieldBinder& f = Fields();
    f.SystemSettings();
    Group(QStringLiteral(" Registreeri "), QStringLiteral("GBRegistreeri"));
    ChBLogiLoginOut = f.Check(QStringLiteral("ChBLogiLoginOut"), QStringLiteral("süsteemi sisenemised ja väljumised"),
                              QStringLiteral("Logi_Login"));
    ChBLogiGraafik = f.Check(QStringLiteral("ChBLogiGraafik"), QStringLiteral("graafikus tehtud muudatused"),
                             QStringLiteral("Logi_Graafik"));

    // An interval of 0 is off; only what the user changed is taken over, so that a stored value the spins
    // cannot show exactly (a timeout of 90 seconds) stays as it is after a mere visit.
    f.SetForm(nullptr);
    ChBAutoLock = new QCheckBox(QStringLiteral("&Lukusta automaatselt"), this);
    ChBAutoLock->setObjectName(QStringLiteral("ChBAutoLock"));
    SEAutoLock = new QSpinBox(this);
    SEAutoLock->setObjectName(QStringLiteral("SEAutoLock"));
    SEAutoLock->setRange(1, 12);
    LabAutoLock = new QLabel(QStringLiteral("&kuu vanused graafikud"), this);
    LabAutoLock->setBuddy(SEAutoLock);
    f.Widget(row(this, "PnlAutoLock", {ChBAutoLock, SEAutoLock, LabAutoLock}))
        .OnShow([this](IBOBase* bo) {
            const int lock = supports<IBOSysOptions>(bo)->GetAutoLockInterval();
            ChBAutoLock->setChecked(lock != 0);
            showSpin(SEAutoLock, lock != 0, lock);
            // Remembers the widgets' values after clamping, not the stored one: a stored 24 shows
            // as 12, compares equal to 12 on collecting and stays 24.
            m_lockShown = ChBAutoLock->isChecked();
            m_lockValueShown = SEAutoLock->value();
        })
        .OnCollect([this](IBOBase* bo) {
            if (ChBAutoLock->isChecked() != m_lockShown || SEAutoLock->value() != m_lockValueShown)
                supports<IBOSysOptions>(bo)->SetAutoLockInterval(quint16(ChBAutoLock->isChecked() ? SEAutoLock->value() : 0));
        });

    ChBAutoLogout = new QCheckBox(QStringLiteral("Logi kasutaja automaatselt süsteemist välja kui"), this);
    ChBAutoLogout->setObjectName(QStringLiteral("ChBAutoLogout"));
    LabAutoLogout1 = new QLabel(QStringLiteral("programmi ei ole kasutatud"), this);
    SEAutoLogout = new QSpinBox(this);
    SEAutoLogout->setObjectName(QStringLiteral("SEAutoLogout"));
    SEAutoLogout->setRange(2, 120);
    LabAutoLogout2 = new QLabel(QStringLiteral("minutit"), this);
    auto* logout = new QWidget(this);
    logout->setObjectName(QStringLiteral("PnlAutoLogout"));
    auto* logoutColumn = new QVBoxLayout(logout);
    logoutColumn->setContentsMargins(0, 0, 0, 0);
    logoutColumn->addWidget(ChBAutoLogout);
    logoutColumn->addWidget(row(logout, "PnlAutoLogoutAeg", {LabAutoLogout1, SEAutoLogout, LabAutoLogout2}, 20));
    f.Widget(logout)
        .OnShow([this](IBOBase* bo) {
            const quint32 timeout = supports<IBOSysOptions>(bo)->GetAutoLogoutTimeout();
            ChBAutoLogout->setChecked(timeout != 0);
            // The setting is in milliseconds and the spin in minutes: 90000 / 60000 gives 1, which
            // the spin raises to its minimum 2, and 2 is what is remembered.
            showSpin(SEAutoLogout, timeout != 0, static_cast<int>(timeout / 60000));
            m_logoutShown = ChBAutoLogout->isChecked();
            m_logoutValueShown = SEAutoLogout->value();
        })
        .OnCollect([this](IBOBase* bo) {
            // Changing the spin to 5 stores 300000; the maximum of 120 gives 7200000, well within
            // quint32.
            if (ChBAutoLogout->isChecked() != m_logoutShown || SEAutoLogout->value() != m_logoutValueShown)
                supports<IBOSysOptions>(bo)->SetAutoLogoutTimeout(
                    ChBAutoLogout->isChecked() ? static_cast<quint32>(SEAutoLogout->value()) * 60000 : 0);
        });
    PageLayout()->addStretch(1);

    // clicked comes with a click, not from setChecked in OnShow. Unticking drops the spin to its
    // minimum, so 6 months unticked and ticked again start at 1.
    connect(ChBAutoLock, &QCheckBox::clicked, this, [this](bool on) {
        showSpin(SEAutoLock, on, SEAutoLock->value());
        showEnabled();
    });
    connect(ChBAutoLogout, &QCheckBox::clicked, this, [this](bool on) {
        showSpin(SEAutoLogout, on, SEAutoLogout->value());
        showEnabled();
    });
}

void TFOptParanoiaWnd::showEnabled()
{
    for (QWidget* w : std::initializer_list<QWidget*>{SEAutoLock, LabAutoLock})
        w->setEnabled(ChBAutoLock->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{SEAutoLogout, LabAutoLogout1, LabAutoLogout2})
        w->setEnabled(ChBAutoLogout->isChecked());
}

void TFOptParanoiaWnd::SetCfgInfo(IBOSysUser& setup, IBOSysOptions& options)
{
    TFBaseSetingsWnd::SetCfgInfo(setup, options);
    // setChecked sends no clicked signal, so the enabled state is set here once the base has
    // filled the page.
    showEnabled();
}
