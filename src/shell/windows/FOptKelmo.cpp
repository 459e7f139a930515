#include "shell/windows/FOptKelmo.h"

#include "domain/BOSysOpt.h"
#include "domain/RunGlobals.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TFOptKelmoWnd::TFOptKelmoWnd(QWidget* host) : TFBaseSetingsWnd(host)
{
    setObjectName(QStringLiteral("FOptKelmoWnd"));
    QFormLayout* form = Group(QStringLiteral(" Kaughooldus "), QStringLiteral("GBKaughooldus"));
    EServer = new QLineEdit(this);
    EServer->setObjectName(QStringLiteral("EServer"));
    EPort = new QLineEdit(this);
    EPort->setObjectName(QStringLiteral("EPort"));
    EPort->setMaximumWidth(80);
    auto* labServer = new QLabel(QStringLiteral("&Server"), this);
    labServer->setBuddy(EServer);
    auto* labPort = new QLabel(QStringLiteral("&Port"), this);
    labPort->setBuddy(EPort);
    form->addRow(labServer, EServer);
    form->addRow(labPort, EPort);
    QVBoxLayout* imp = GroupColumn(QStringLiteral(" Import "), QStringLiteral("GBImport"));
    ChBImpPuudubATP = new QCheckBox(QStringLiteral("Impordi puudumised ainult graafikus olevatele tööpäevadele"), this);
    ChBImpPuudubATP->setObjectName(QStringLiteral("ChBImpPuudubATP"));
    imp->addWidget(ChBImpPuudubATP);
    PageLayout()->addStretch(1);
    const bool doro = CurrentUserIsDOROROZO();
    EServer->setReadOnly(!doro);
    EPort->setReadOnly(!doro);
    ChBImpPuudubATP->setEnabled(doro);
}

bool TFOptKelmoWnd::CfgInfoIsValid() { return !CurrentUserIsDOROROZO() || !EServer->text().trimmed().isEmpty(); }

void TFOptKelmoWnd::SetCfgInfo(IBOSysUser&, IBOSysOptions& options)
{
    EServer->setText(options.GetKaughooldusAddr());
    EPort->setText(options.GetKaughooldusPort());
    ChBImpPuudubATP->setChecked(options.GetImpPuudumisedAinultTooP());
}

void TFOptKelmoWnd::GetCfgInfo(IBOSysUser&, IBOSysOptions& options)
{
    if (!CurrentUserIsDOROROZO())
        return;
    options.SetKaughooldusAddr(EServer->text());
    options.SetKaughooldusPort(EPort->text());
    options.SetImpPuudumisedAinultTooP(ChBImpPuudubATP->isChecked());
}
