#include "forms/editors/FNamedObject.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TFNamedObjectWnd::TFNamedObjectWnd(QWidget* host, const TDataWndClass& innerClass, const QUuid& type)
    : TFBaseDataWnd(host, type)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pnlName = new QWidget(this);
    m_pnlName->setFixedHeight(40);
    auto* nameRow = new QHBoxLayout(m_pnlName);
    m_labNimi = new QLabel(QStringLiteral("&Nimi"), m_pnlName);
    m_eNimi = new QLineEdit(m_pnlName);
    m_eNimi->setObjectName(QStringLiteral("ENimi"));
    m_labNimi->setBuddy(m_eNimi);
    m_labNimi->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    nameRow->addWidget(m_labNimi);
    nameRow->setSpacing(4);
    nameRow->addWidget(m_eNimi, 1);
    layout->addWidget(m_pnlName);
    m_innerHost = new QWidget(this);
    layout->addWidget(m_innerHost, 1);
    m_inner = innerClass(m_innerHost);
}

void TFNamedObjectWnd::DoClearControls()
{
    m_eNimi->clear();
    m_inner->ClearControls();
}

void TFNamedObjectWnd::DoCollectData(IBOBase* bo)
{
    auto* named = supports<IBORegister>(bo);
    if (!named)
        return;
    m_inner->CollectData(bo);
    // Blanks around a name are no part of it: a name of blanks is refused as an empty one is.
    named->SetName(m_eNimi->text().trimmed());
}

void TFNamedObjectWnd::DoShowBO(IBOBase* bo)
{
    auto* named = supports<IBORegister>(bo);
    if (!named)
        return;
    m_eNimi->setText(named->GetName());
    m_inner->SetCurrentBO(Ref<IBOBase>(bo));
    // The outer state is stored only once the state change has shown the object, so the inner editor
    // follows the read-only switch that this change has already made.
    m_inner->SetAknaOlek(m_readOnly ? aoVaatamine : aoMuutmine);
    m_inner->ShowBO(Ref<IBOBase>(bo));
}

void TFNamedObjectWnd::DoSetControlsReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_eNimi->setReadOnly(readOnly);
    m_inner->SetAknaOlek(readOnly ? aoVaatamine : aoMuutmine);
}

void TFNamedObjectWnd::DoAfterShow()
{
    TFBaseDataWnd::DoAfterShow();
    resize(m_inner->minimumWidth(), m_inner->minimumHeight() + m_pnlName->height() + 30);
}
