/*
 * Asks for a month, a project order and two print choices, and passes them on by two routes. The
 * month and the order go into the parameter engine, while AssignParametersToReport sets the month
 * and the print choices on a TPDFProjektideSummad. The constructor presets everything but the
 * order, whose list is filled from the parameter itself at each AskParamValues.
 */
#include "reports/dialogs/FDlgPDFRepPrjSum.h"

#include "domain/BOSysUser.h"
#include "domain/RunGlobals.h"
#include "forms/base/FormEnv.h"
#include "forms/base/MainWndServices.h"
#include "reports/cRepPDFPrjSum.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>

TFDlgPDFRepPrjSumWnd::TFDlgPDFRepPrjSumWnd(QWidget* parent) : TFBasePDFRepParamsDlgWnd(parent)
{
    m_fields = std::make_unique<TFieldBinder>(TabSFilter);
    TFieldBinder& f = *m_fields;
    CBKuu = f.Combo(QStringLiteral("CBKuu"), QStringLiteral("&Kuu"), {}, {});
    SEAasta = f.Spin(QStringLiteral("SEAasta"), GUIText(gtAasta), {}, 1990, 2100);
    CBOrderBy = f.Combo(QStringLiteral("CBOrderBy"), QStringLiteral("&Järjesta"), {}, {});
    ChBAinultRootPrj = f.Check(QStringLiteral("ChBAinultRootPrj"), QStringLiteral("Trüki ainult peaprojektid"), {});
    CBAjaFormaat = f.Combo(QStringLiteral("CBAjaFormaat"), QStringLiteral("Aja Formaat"), {}, {});
    SetupMonthCombo(CBKuu);
    // The main window's month counts from 1 and the list from 0: March is 3 there and index 2
    // here, and GetKuu adds the 1 back.
    CBKuu->setCurrentIndex(MainWnd().GetKuu() - 1);
    SEAasta->setValue(MainWnd().GetAasta());
    ChBAinultRootPrj->setChecked(true);
    SetupTimeFormatCombo(CBAjaFormaat);
    // Without SysSetup the second format is chosen, as for every setting but tsFloat.
    CBAjaFormaat->setCurrentIndex(SysSetup && SysSetup->GetTooajaFormaat() == tsFloat ? 0 : 1);
    PCMain->setCurrentWidget(TabSFilter);
}

int TFDlgPDFRepPrjSumWnd::GetAasta() const { return SEAasta->value(); }
int TFDlgPDFRepPrjSumWnd::GetKuu() const { return CBKuu->currentIndex() + 1; }

int TFDlgPDFRepPrjSumWnd::AskParamValues(TReportParamEng& paramEng)
{
    // The order is not kept: each run starts at the parameter's own default item.
    TReportParameter* order = paramEng.GetParameterByName(QStringLiteral("Jarjestus"));
    // Cleared even when the parameter is missing, so that no items of an earlier run stay.
    CBOrderBy->clear();
    if (order) {
        CBOrderBy->addItems(GetListItems(order->Filter));
        bool ok = false;
        const int def = order->Default.toInt(&ok);
        // A default past the end falls back to the last item: 5 with three items gives 2. A
        // default that is no number, or an empty list, gives -1, which is no choice.
        CBOrderBy->setCurrentIndex(std::min(ok ? def : -1, CBOrderBy->count() - 1));
    }
    const int result = TFBasePDFRepParamsDlgWnd::AskParamValues(paramEng);
    // The parameter changes only when the base returned 1 and an item is chosen. It gets the
    // item's value from the filter list, not its index.
    if (result == 1 && order && CBOrderBy->currentIndex() >= 0)
        order->SetValue(GetListItemValue(order->Filter, CBOrderBy->currentIndex()));
    return result;
}

void TFDlgPDFRepPrjSumWnd::CollectParamValues(TReportParamEng& paramEng)
{
    TFBasePDFRepParamsDlgWnd::CollectParamValues(paramEng);
    CollectMonthParam(paramEng, GetAasta(), GetKuu());
}

void TFDlgPDFRepPrjSumWnd::AssignParametersToReport(TBasePDFReport& report)
{
    TFBasePDFRepParamsDlgWnd::AssignParametersToReport(report);
    auto* r = dynamic_cast<TPDFProjektideSummad*>(&report);
    if (!r)
        return;
    r->Aasta = static_cast<quint16>(GetAasta());
    r->Kuu = static_cast<quint16>(GetKuu());
    r->AinultPeaprojektid = ChBAinultRootPrj->isChecked();
    r->AjaFormaat = TTimeStrKind(std::max(CBAjaFormaat->currentIndex(), 0));
}

void TFDlgPDFRepPrjSumWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBasePDFRepParamsDlgWnd::DoSetFormLanguage(language);
    if (language != uilEnglish)
        return;
    SetLabelTexts({{"LabCBKuu", u'&' + GUIText(gtKuu)},
                   {"LabCBOrderBy", u'&' + GUIText(gtSorteeri)},
                   {"LabCBAjaFormaat", QStringLiteral("Time format")}});
    // The check box carries its own text, so it is set apart from the labels.
    ChBAinultRootPrj->setText(QStringLiteral("Print main projects only"));
}

void TFDlgPDFRepPrjSumWnd::ActBtnOKUpdate(QAction* action)
{
    action->setEnabled(true);
}
