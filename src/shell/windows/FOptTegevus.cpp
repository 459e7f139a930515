/*
 * Lets the user choose which time fields the activity dialog offers and in what order. The chosen
 * order lives in m_order, while the edit only displays it as captions. It is loaded from the user
 * when the page is shown, replaced by the selection dialog, and written back on collecting if it
 * differs.
 */
#include "shell/windows/FOptTegevus.h"

#include "domain/BOSysUserIntf.h"
#include "forms/base/FieldBinder.h"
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
    CEFldOrder = new QLineEdit(this);
    CEFldOrder->setObjectName(QStringLiteral("CEFldOrder"));
    // Read-only because the text is just a rendering of m_order; typed words would never be read
    // back.
    CEFldOrder->setReadOnly(true);
    CEFldOrderBtn = new QToolButton(this);
    CEFldOrderBtn->setObjectName(QStringLiteral("CEFldOrderBtn"));
    CEFldOrderBtn->setText(QStringLiteral("..."));
    CEFldOrderBtn->setToolTip(QStringLiteral("Vali väljad ja nende järjekord"));
    auto* order = new QWidget(this);
    order->setObjectName(QStringLiteral("PnlFldOrder"));
    auto* row = new QHBoxLayout(order);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(CEFldOrder, 1);
    row->addWidget(CEFldOrderBtn);
    // The order is chosen in its own dialog; a mere visit writes nothing.
    PageLayout()->addWidget(new QLabel(QStringLiteral("Tegevuse algus- ja lõppaja sisestamise väljade järjekord"), this));
    Fields()
        .Widget(order)
        .OnShow([this](IBOBase* bo) {
            m_order = supports<IBOSysUser>(bo)->GetTegevusDlgTabOrd();
            showOrder();
        })
        .OnCollect([this](IBOBase* bo) {
            if (m_order != supports<IBOSysUser>(bo)->GetTegevusDlgTabOrd())
                supports<IBOSysUser>(bo)->SetTegevusDlgTabOrd(m_order);
        });
    PageLayout()->addStretch(1);
    connect(CEFldOrderBtn, &QToolButton::clicked, this, &TFOptTegevusWnd::CEFldOrderButtonClick);
}

void TFOptTegevusWnd::showOrder()
{
    QStringList captions;
    // An item without a caption gives an empty text here, yet it stays in m_order and is saved.
    for (int item : m_order)
        captions << TooInputItemNames().value(item);
    CEFldOrder->setText(captions.join(QStringLiteral("; ")));
}

void TFOptTegevusWnd::CEFldOrderButtonClick()
{
    // The dialog works on a copy, so cancelling leaves m_order and the shown text as they were.
    TIntegerArray order = m_order;
    if (SelectOrderedSetItems(order, TooInputItemNames(), true)) {
        m_order = order;
        showOrder();
    }
}
