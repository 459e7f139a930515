/*
 * Adds a colour row to the AND/OR builder and turns the finished conditions and the colour into a
 * new marking object. CreateMargistaFilter runs the dialog modally and reads the result from it
 * after OK.
 */
#include "forms/filters/FDlgBuildMargistusFilter.h"

#include "forms/widgets/ColourPickerButton.h"
#include "schedule/BOGrMargistus.h"

#include <QHBoxLayout>
#include <QLabel>

TFDlgBuildMargistusFilterWnd::TFDlgBuildMargistusFilterWnd(QWidget* parent) : TFDlgBuildFilterBaseWnd(parent)
{
    setWindowTitle(QStringLiteral("Koosta tingimus..."));
    auto* row = new QHBoxLayout;
    // Hidden widgets take no room: without the colour the explanation starts where its label did.
    row->setSpacing(5);
    m_preCol = new QLabel(QStringLiteral("Tähista värvusega"), ClientArea());
    m_preCol->setObjectName(QStringLiteral("LabPreCol"));
    m_colour = new TColourPickerButton(ClientArea());
    m_colour->setObjectName(QStringLiteral("BtnColour"));
    m_aftCol = new QLabel(QStringLiteral("graafiku päevad mille puhul on täidetud"), ClientArea());
    m_aftCol->setObjectName(QStringLiteral("LabAftCol"));
    row->addWidget(m_preCol);
    row->addWidget(m_colour);
    row->addWidget(m_aftCol);
    row->addStretch(1);
    ChoiceHeaderLayout()->addLayout(row);
    m_colour->SetColour(TBOGrMargistus::DefaultColor);  // clLime
}

void TFDlgBuildMargistusFilterWnd::SetAllowToSelectColour(bool allow)
{
    m_allowColour = allow;
    // The button and its label are hidden together, and the explanation stays.
    m_colour->setVisible(allow);
    m_preCol->setVisible(allow);
}

void TFDlgBuildMargistusFilterWnd::SetSelgitus(const QString& text) { m_aftCol->setText(text); }

Ref<IBOGrMargistus> TFDlgBuildMargistusFilterWnd::GetMargistaFilter() const
{
    // Without conditions there is nothing to mark by, so the result is null rather than a marking
    // with an empty query.
    if (!HasNodes())
        return {};
    const Ref<TBOGrMargistus> margistus = newBO<TBOGrMargistus>();
    margistus->SetQuery(SaveFilterToStream());
    // Set even when the colour choice is hidden; the marking then gets the button's colour, which
    // starts as the default from the constructor.
    margistus->SetColor(m_colour->Colour());
    return Ref<IBOGrMargistus>(margistus.get());
}

Ref<IBOGrMargistus> CreateMargistaFilter(bool allowColour)
{
    TFDlgBuildMargistusFilterWnd dlg;
    dlg.SetAllowToSelectColour(allowColour);
    if (dlg.exec() != QDialog::Accepted)
        return {};
    // The dialog is closed but still exists here, so its tree and colour can be read.
    return dlg.GetMargistaFilter();
}
