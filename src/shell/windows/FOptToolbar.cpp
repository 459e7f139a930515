#include "shell/windows/FOptToolbar.h"

#include "domain/BOSysUserIntf.h"

#include <QCheckBox>
#include <QVBoxLayout>

TFOptToolbarWnd::TFOptToolbarWnd(QWidget* host) : TFBaseSetingsWnd(host)
{
    setObjectName(QStringLiteral("FOptToolbarWnd"));
    auto box = [this](const char* name, const QString& caption) {
        auto* b = new QCheckBox(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    QVBoxLayout* kuu = GroupColumn(QStringLiteral(" Töökuu "), QStringLiteral("GBTookuu"));
    ChBAllowCngCurMonth = box("ChBAllowCngCurMonth", QStringLiteral("Luba muuta aktiivset töökuud"));
    ChBPNMonthBtns = box("ChBPNMonthBtns", QStringLiteral("Nupud eelmise ja järgmise kuu aktiveerimiseks"));
    ChBSelMonthBtn = box("ChBSelMonthBtn", QStringLiteral("Nupp töökuu valimiseks"));
    for (QCheckBox* b : {ChBAllowCngCurMonth, ChBPNMonthBtns, ChBSelMonthBtn})
        kuu->addWidget(b);
    ChBRegTootajad = box("ChBRegTootajad", QStringLiteral("Töötajate registri avamise nupp tööriistaribal"));
    ChBTBFilterLabels = box("ChBTBFilterLabels", QStringLiteral("Näita filtri tööriistaribal selgitavaid silte"));
    PageLayout()->addWidget(ChBRegTootajad);
    PageLayout()->addWidget(ChBTBFilterLabels);
    PageLayout()->addStretch(1);
    connect(ChBAllowCngCurMonth, &QCheckBox::clicked, this, &TFOptToolbarWnd::allowChanged);
}

void TFOptToolbarWnd::allowChanged()
{
    const bool allow = ChBAllowCngCurMonth->isChecked();
    ChBPNMonthBtns->setEnabled(allow);
    ChBSelMonthBtn->setEnabled(!allow);
    for (QCheckBox* b : {ChBPNMonthBtns, ChBSelMonthBtn})
        if (!b->isEnabled())
            b->setChecked(false);
}

void TFOptToolbarWnd::SetCfgInfo(IBOSysUser& setup, IBOSysOptions&)
{
    ChBAllowCngCurMonth->setChecked(setup.GetTBarAllowMonthChange());
    ChBPNMonthBtns->setChecked(setup.GetTBarChangeMonthBtns());
    ChBSelMonthBtn->setChecked(setup.GetTBarSelectMonthBtn());
    ChBRegTootajad->setChecked(setup.GetTBarToolisteRegister());
    ChBTBFilterLabels->setChecked(setup.GetTBarFilterLabels());
}

void TFOptToolbarWnd::GetCfgInfo(IBOSysUser& setup, IBOSysOptions&)
{
    setup.SetTBarAllowMonthChange(ChBAllowCngCurMonth->isChecked());
    setup.SetTBarChangeMonthBtns(ChBPNMonthBtns->isChecked() && ChBAllowCngCurMonth->isChecked());
    setup.SetTBarSelectMonthBtn(ChBSelMonthBtn->isChecked() && ChBSelMonthBtn->isEnabled());
    setup.SetTBarToolisteRegister(ChBRegTootajad->isChecked());
    setup.SetTBarFilterLabels(ChBTBFilterLabels->isChecked());
}
