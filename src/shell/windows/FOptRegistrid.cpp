#include "shell/windows/FOptRegistrid.h"

#include "domain/BOSysOpt.h"
#include "domain/RunGlobals.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TFOptRegistridWnd::TFOptRegistridWnd(QWidget* host) : TFBaseSetingsWnd(host)
{
    setObjectName(QStringLiteral("FOptRegistridWnd"));
    QVBoxLayout* box = GroupColumn(QStringLiteral(" Töötaja "), QStringLiteral("GBTootaja"));
    box->addWidget(new QLabel(QStringLiteral("Töötaja identifitseerimiseks kasuta"), this));
    RBIsikukood = new QRadioButton(QStringLiteral("isikukoodi"), this);
    RBIsikukood->setObjectName(QStringLiteral("RBIsikukood"));
    RBTabNr = new QRadioButton(QStringLiteral("tabelinumbrit"), this);
    RBTabNr->setObjectName(QStringLiteral("RBTabNr"));
    box->addWidget(RBIsikukood);
    box->addWidget(RBTabNr);
    PageLayout()->addStretch(1);
    const bool doro = CurrentUserIsDOROROZO();
    RBIsikukood->setEnabled(doro);
    RBTabNr->setEnabled(doro);
}

void TFOptRegistridWnd::SetCfgInfo(IBOSysUser&, IBOSysOptions& options)
{
    const bool tabNr = options.GetIsikukoodiksOnExtID();
    RBTabNr->setChecked(tabNr);
    RBIsikukood->setChecked(!tabNr);
}

void TFOptRegistridWnd::GetCfgInfo(IBOSysUser&, IBOSysOptions& options)
{
    if (CurrentUserIsDOROROZO())
        options.SetIsikukoodiksOnExtID(RBTabNr->isChecked());
}
