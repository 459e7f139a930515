/*
 * Offers three ways to go on with an employment contract as radio buttons, none of them checked at
 * the start. Each toggle asks for the OK action to be updated, and ActBtnOKUpdate then decides
 * from the buttons' current state.
 */
#include "forms/FDlgConfirmTLEditMode.h"

#include <QAction>
#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TFDlgConfirmTLEditModeWnd::TFDlgConfirmTLEditModeWnd(QWidget* parent) : TFBaseBtn2DlgWnd(parent)
{
    setWindowTitle(QStringLiteral("Töölepingu muutmine"));
    auto* layout = new QVBoxLayout(ClientArea());
    auto* label = new QLabel(QStringLiteral("Palun vali, kas soovid:"), ClientArea());
    label->setObjectName(QStringLiteral("LabInfo"));
    layout->addWidget(label);
    auto* group = new QButtonGroup(this);
    // Capturing by reference is fine because the helper runs only inside this constructor; the
    // connected slot outlives it and captures just the dialog.
    const auto radio = [&](const char* name, const char* caption) {
        auto* rb = new QRadioButton(QString::fromUtf8(caption), ClientArea());
        rb->setObjectName(QString::fromLatin1(name));
        group->addButton(rb);
        layout->addWidget(rb);
        // OK follows the choice at once.
        connect(rb, &QRadioButton::toggled, this, [this] { UpdateActions({ActBtnOK()}); });
        return rb;
    };
    RBLepinguLisa = radio("RBLepinguLisa", "lisada töölepingu muudatust");
    RBParandaViga = radio("RBParandaViga", "parandada viga olemasoleva töölepingu andmetes");
    RBLopetaTL = radio("RBLopetaTL", "sisestada töölepingu lõpu kuupäeva");
    layout->addStretch(1);
    setMinimumWidth(340);
}

void TFDlgConfirmTLEditModeWnd::ActBtnOKUpdate(QAction* action)
{
    // A checked button counts only while it is enabled, so if the checked choice is disabled from
    // outside, OK goes off again.
    const bool chosen = (RBLepinguLisa->isEnabled() && RBLepinguLisa->isChecked())
                        || (RBParandaViga->isEnabled() && RBParandaViga->isChecked())
                        || (RBLopetaTL->isEnabled() && RBLopetaTL->isChecked());
    action->setEnabled(chosen);
}
