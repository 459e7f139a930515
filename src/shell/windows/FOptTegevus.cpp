#include "shell/windows/FOptTegevus.h"

#include "domain/BOSysUserIntf.h"
#include "forms/pickers/FSelOrderedSet.h"
#include "forms/widgets/TegevuseAjad.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

TFOptTegevusWnd::TFOptTegevusWnd(QWidget* host) : TFBaseSetingsWnd(host)
{
    setObjectName(QStringLiteral("FOptTegevusWnd"));
    auto* label = new QLabel(QStringLiteral("Tegevuse algus- ja lõppaja sisestamise väljade järjekord"), this);
    PageLayout()->addWidget(label);
    auto* row = new QHBoxLayout;
    CEFldOrder = new QLineEdit(this);
    CEFldOrder->setObjectName(QStringLiteral("CEFldOrder"));
    CEFldOrder->setReadOnly(true);
    CEFldOrderBtn = new QToolButton(this);
    CEFldOrderBtn->setObjectName(QStringLiteral("CEFldOrderBtn"));
    CEFldOrderBtn->setText(QStringLiteral("..."));
    row->addWidget(CEFldOrder, 1);
    row->addWidget(CEFldOrderBtn);
    PageLayout()->addLayout(row);
    PageLayout()->addStretch(1);
    label->setBuddy(CEFldOrder);
    connect(CEFldOrderBtn, &QToolButton::clicked, this, &TFOptTegevusWnd::CEFldOrderButtonClick);
}

void TFOptTegevusWnd::showOrder()
{
    QStringList captions;
    for (int item : m_order)
        captions << TooInputItemNames().value(item);
    CEFldOrder->setText(captions.join(QStringLiteral("; ")));
}

void TFOptTegevusWnd::CEFldOrderButtonClick()
{
    TIntegerArray order = m_order;
    if (SelectOrderedSetItems(order, TooInputItemNames(), true)) {
        m_order = order;
        showOrder();
    }
}

void TFOptTegevusWnd::SetCfgInfo(IBOSysUser& setup, IBOSysOptions&)
{
    m_order = setup.GetTegevusDlgTabOrd();
    showOrder();
}

void TFOptTegevusWnd::GetCfgInfo(IBOSysUser& setup, IBOSysOptions&)
{
    if (m_order != setup.GetTegevusDlgTabOrd())
        setup.SetTegevusDlgTabOrd(m_order);
}
