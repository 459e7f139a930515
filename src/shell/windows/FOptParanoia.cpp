#include "shell/windows/FOptParanoia.h"

#include "domain/BOSysOpt.h"
#include "domain/RunGlobals.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// A spin that shows nothing while its box is unchecked.
void showSpin(QSpinBox* spin, bool on, int value)
{
    spin->setSpecialValueText(on ? QString() : QStringLiteral(" "));
    spin->setValue(on ? value : spin->minimum());
}

}  // namespace

TFOptParanoiaWnd::TFOptParanoiaWnd(QWidget* host) : TFBaseSetingsWnd(host)
{
    setObjectName(QStringLiteral("FOptParanoiaWnd"));
    QVBoxLayout* reg = GroupColumn(QStringLiteral(" Registreeri "), QStringLiteral("GBRegistreeri"));
    ChBLogiLoginOut = new QCheckBox(QStringLiteral("süsteemi sisenemised ja väljumised"), this);
    ChBLogiLoginOut->setObjectName(QStringLiteral("ChBLogiLoginOut"));
    ChBLogiGraafik = new QCheckBox(QStringLiteral("graafikus tehtud muudatused"), this);
    ChBLogiGraafik->setObjectName(QStringLiteral("ChBLogiGraafik"));
    reg->addWidget(ChBLogiLoginOut);
    reg->addWidget(ChBLogiGraafik);

    auto* lockRow = new QHBoxLayout;
    ChBAutoLock = new QCheckBox(QStringLiteral("&Lukusta automaatselt"), this);
    ChBAutoLock->setObjectName(QStringLiteral("ChBAutoLock"));
    SEAutoLock = new QSpinBox(this);
    SEAutoLock->setObjectName(QStringLiteral("SEAutoLock"));
    SEAutoLock->setRange(1, 12);
    LabAutoLock = new QLabel(QStringLiteral("&kuu vanused graafikud"), this);
    LabAutoLock->setBuddy(SEAutoLock);
    lockRow->addWidget(ChBAutoLock);
    lockRow->addWidget(SEAutoLock);
    lockRow->addWidget(LabAutoLock);
    lockRow->addStretch(1);
    PageLayout()->addLayout(lockRow);

    ChBAutoLogout = new QCheckBox(QStringLiteral("Logi kasutaja automaatselt süsteemist välja kui"), this);
    ChBAutoLogout->setObjectName(QStringLiteral("ChBAutoLogout"));
    PageLayout()->addWidget(ChBAutoLogout);
    auto* logoutRow = new QHBoxLayout;
    LabAutoLogout1 = new QLabel(QStringLiteral("programmi ei ole kasutatud"), this);
    SEAutoLogout = new QSpinBox(this);
    SEAutoLogout->setObjectName(QStringLiteral("SEAutoLogout"));
    SEAutoLogout->setRange(2, 120);
    LabAutoLogout2 = new QLabel(QStringLiteral("minutit"), this);
    logoutRow->addSpacing(20);
    logoutRow->addWidget(LabAutoLogout1);
    logoutRow->addWidget(SEAutoLogout);
    logoutRow->addWidget(LabAutoLogout2);
    logoutRow->addStretch(1);
    PageLayout()->addLayout(logoutRow);
    PageLayout()->addStretch(1);

    SEAutoLock->setReadOnly(!CurrentUserIsDOROROZO());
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

void TFOptParanoiaWnd::SetCfgInfo(IBOSysUser&, IBOSysOptions& options)
{
    ChBLogiLoginOut->setChecked(options.GetLogi_Login());
    ChBLogiGraafik->setChecked(options.GetLogi_Graafik());
    const int lock = options.GetAutoLockInterval();
    ChBAutoLock->setChecked(lock != 0);
    showSpin(SEAutoLock, lock != 0, lock);
    const quint32 timeout = options.GetAutoLogoutTimeout();
    ChBAutoLogout->setChecked(timeout != 0);
    showSpin(SEAutoLogout, timeout != 0, static_cast<int>(timeout / 60000));
    m_lockShown = ChBAutoLock->isChecked();
    m_lockValueShown = SEAutoLock->value();
    m_logoutShown = ChBAutoLogout->isChecked();
    m_logoutValueShown = SEAutoLogout->value();
    showEnabled();
}

void TFOptParanoiaWnd::GetCfgInfo(IBOSysUser&, IBOSysOptions& options)
{
    options.SetLogi_Login(ChBLogiLoginOut->isChecked());
    options.SetLogi_Graafik(ChBLogiGraafik->isChecked());
    // Only what the user changed: a stored value the spins cannot show exactly (a timeout of 90 seconds)
    // stays as it is after a mere visit.
    const bool lockChanged = ChBAutoLock->isChecked() != m_lockShown || SEAutoLock->value() != m_lockValueShown;
    if (!SEAutoLock->isReadOnly() && lockChanged)
        options.SetAutoLockInterval(static_cast<quint16>(ChBAutoLock->isChecked() ? SEAutoLock->value() : 0));
    const bool logoutChanged =
        ChBAutoLogout->isChecked() != m_logoutShown || SEAutoLogout->value() != m_logoutValueShown;
    if (logoutChanged)
        options.SetAutoLogoutTimeout(ChBAutoLogout->isChecked() ? static_cast<quint32>(SEAutoLogout->value()) * 60000 : 0);
}
