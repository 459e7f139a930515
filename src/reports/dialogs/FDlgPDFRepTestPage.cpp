/*
 * Turns two measured distances into the four non-printable margins of the workstation. The work is
 * done by a chain of valueChanged signals: the top and left distances set the bottom and left
 * margins, and these are copied to the top and right ones. The filter tab and the unused margin
 * fields of the base dialog are hidden, so the paper page is the one in front.
 */
#include "reports/dialogs/FDlgPDFRepTestPage.h"

#include "reports/pdf/cPDFReport.h"
#include "reports/pdf/cPDFReportObjects.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>

TFDlgPDFRepTestPageWnd::TFDlgPDFRepTestPageWnd(QWidget* parent) : TFBasePDFRepParamsDlgWnd(parent)
{
    setObjectName(QStringLiteral("FDlgPDFRepTestPage"));
    setWindowTitle(QStringLiteral("PDF Test Lehekülg"));
    SetTabVisible(TabSFilter, false);
    GBMargins->setTitle(QStringLiteral(" Trükitud joone kaugus paberi servast "));
    // The casts give the list one common type; each spin box's label is found by the prefix "Lab"
    // and the box's name.
    for (QWidget* hidden : {static_cast<QWidget*>(SEMrgBtm), static_cast<QWidget*>(SEMrgRgt), static_cast<QWidget*>(SEMrgMnt)}) {
        hidden->setVisible(false);
        if (auto* label = findChild<QLabel*>(QStringLiteral("Lab") + hidden->objectName()))
            label->setVisible(false);
    }
    connect(SEMrgTop, &QSpinBox::valueChanged, this, [this] { SECurMarginValueChanged(SEMrgTop); });
    connect(SEMrgLft, &QSpinBox::valueChanged, this, [this] { SECurMarginValueChanged(SEMrgLft); });
    connect(SEMrgBtm, &QSpinBox::valueChanged, this, [this] { SECurMarginValueChanged(SEMrgBtm); });
    connect(SENPMrgBtm, &QSpinBox::valueChanged, this, [this] { SENonPrintableMrgChange(SENPMrgBtm); });
    connect(SENPMrgLft, &QSpinBox::valueChanged, this, [this] { SENonPrintableMrgChange(SENPMrgLft); });
    PCMain->setCurrentWidget(TabSPaperSetup);
}

// Subtracts 10 mm from the measured distance. A top distance of 14 gives a bottom margin of 4,
// whose own signal then sets the top margin to 4; a distance of 7 gives 0.
void TFDlgPDFRepTestPageWnd::SECurMarginValueChanged(QSpinBox* which)
{
    // A distance under 10 mm gives no negative margin.
    if (which == SEMrgLft)
        SENPMrgLft->setValue(std::max(0, SEMrgLft->value() - 10));
    else if (which == SEMrgTop)
        SENPMrgBtm->setValue(std::max(0, SEMrgTop->value() - 10));
}

// Copies in one direction only, bottom to top and left to right, so the signals cannot run in a
// circle.
void TFDlgPDFRepTestPageWnd::SENonPrintableMrgChange(QSpinBox* which)
{
    if (which == SENPMrgBtm)
        SENPMrgTop->setValue(SENPMrgBtm->value());
    else if (which == SENPMrgLft)
        SENPMrgRgt->setValue(SENPMrgLft->value());
}

void TFDlgPDFRepTestPageWnd::InitReportParameters(TBasePDFReport& report)
{
    setWindowTitle(report.Info().Title);
    SEMrgTop->setValue(10);
    SEMrgLft->setValue(10);
    // Set explicitly, because a distance that already was 10 sends no signal and would leave
    // earlier margins standing.
    for (QSpinBox* spin : {SENPMrgLft, SENPMrgTop, SENPMrgRgt, SENPMrgBtm})
        spin->setValue(0);
}

void TFDlgPDFRepTestPageWnd::AssignParametersToReport(TBasePDFReport& report)
{
    // The base version is not called: the top and left fields hold measured distances here, and
    // only the derived margins and the paper size go to the report.
    report.SetNonPrintableMargins(SENPMrgLft->value(), SENPMrgTop->value(), SENPMrgRgt->value(), SENPMrgBtm->value());
    report.PaperSize = TPDFPaperSize(CBPaper->currentData().toInt());
}

void TFDlgPDFRepTestPageWnd::ActBtnOKUpdate(QAction* action) { action->setEnabled(true); }

void TFDlgPDFRepTestPageWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBasePDFRepParamsDlgWnd::DoSetFormLanguage(language);
    if (language == uilEnglish)
        GBMargins->setTitle(QStringLiteral(" distance from the edge of the paper "));
}
