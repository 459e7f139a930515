/*
 * Lets the user pick a month, a structure, an order and the sums for a TPDFStruktuuriKoondReport.
 * AskParamValues fills the structure and order lists from the parameters' definitions, runs the
 * base's dialog and, when that returns 1, writes the choices back and keeps the structure's value
 * in m_struktuur. AssignParametersToReport reads that member, so it has to come after an accepted
 * AskParamValues to see the new choice. The month goes both into the parameter engine and onto the
 * report.
 */
#include "reports/dialogs/FDlgPDFRepStructKoond.h"

#include "forms/base/MainWndServices.h"
#include "reports/RepParams.h"
#include "reports/cRepPDFStructKoond.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>

TFDlgPDFRepStructKoondWnd::TFDlgPDFRepStructKoondWnd(QWidget* parent) : TFBasePDFRepParamsDlgWnd(parent)
{
    m_fields = std::make_unique<TFieldBinder>(TabSFilter);
    TFieldBinder& f = *m_fields;
    CBKuu = f.Combo(QStringLiteral("CBKuu"), QStringLiteral("&Kuu"), {}, {});
    SEAasta = f.Spin(QStringLiteral("SEAasta"), GUIText(gtAasta), {}, 1990, 2100);
    CBStruct = f.Combo(QStringLiteral("CBStruct"), QStringLiteral("&Struktuur"), {}, {});
    CBOrderBy = f.Combo(QStringLiteral("CBOrderBy"), QStringLiteral("&Järjesta"), {}, {});
    ChLBSummad = AddCheckList(f, TabSFilter, QStringLiteral("ChLBSummad"), QStringLiteral("S&ummad"));
    CBAjaFormaat = f.Combo(QStringLiteral("CBAjaFormaat"), QStringLiteral("Aja Formaat"), {}, {});
    SetupMonthCombo(CBKuu);
    // Months count from 1 in the main window and from 0 in the list, so CollectParamValues and
    // AssignParametersToReport add the 1 back.
    CBKuu->setCurrentIndex(MainWnd().GetKuu() - 1);
    SEAasta->setValue(MainWnd().GetAasta());
    // The second argument is the set to leave out, so the list offers just the nine sums named
    // inside AllSumsBut, with lsiTooH ticked at first.
    InitTLKuuSumCheckList(ChLBSummad,
                          AllSumsBut({lsiPaevaH, lsiOhtuH, lsiOoH, lsiTooH, lsiPyhaH, lsiTooP, lsiHaigeP, lsiPuhkusP, lsiLahetP}),
                          {lsiTooH});
    SetupTimeFormatCombo(CBAjaFormaat);
}

void TFDlgPDFRepStructKoondWnd::ActBtnOKUpdate(QAction* action)
{
    // No choice here can hold back a run: with an empty structure list m_struktuur simply keeps
    // the value it had.
    action->setEnabled(true);
}

int TFDlgPDFRepStructKoondWnd::AskParamValues(TReportParamEng& paramEng)
{
    // The structure list's saved index is read with the other keys; the order starts at its default.
    FillListParamCombo(CBStruct, paramEng.GetParameterByName(QStringLiteral("Struktuur")));
    const TReportParameter* order = paramEng.GetParameterByName(QStringLiteral("Jarjestus"));
    FillListParamCombo(CBOrderBy, order);
    // A definition without an order to choose shows no empty list.
    const bool ordered = order && CBOrderBy->count() > 0;
    CBOrderBy->setVisible(ordered);
    // The label is a widget of its own and would stay behind when the combo is hidden.
    if (QLabel* label = findChild<QLabel*>(QStringLiteral("LabCBOrderBy")))
        label->setVisible(ordered);
    const int result = TFBasePDFRepParamsDlgWnd::AskParamValues(paramEng);
    if (result == 1) {
        TReportParameter* struktuur = paramEng.GetParameterByName(QStringLiteral("Struktuur"));
        TakeListParamChoice(CBStruct, struktuur);
        TakeListParamChoice(CBOrderBy, paramEng.GetParameterByName(QStringLiteral("Jarjestus")));
        // The value is taken from the filter list by position, so CBStruct must hold the items in
        // the filter's order. Without a parameter or a choice the member stays as it was, "AJ" at
        // first.
        if (struktuur && CBStruct->currentIndex() >= 0)
            m_struktuur = GetListItemValue(struktuur->Filter, CBStruct->currentIndex());
    }
    return result;
}

void TFDlgPDFRepStructKoondWnd::CollectParamValues(TReportParamEng& paramEng)
{
    TFBasePDFRepParamsDlgWnd::CollectParamValues(paramEng);
    CollectMonthParam(paramEng, SEAasta->value(), CBKuu->currentIndex() + 1);
}

void TFDlgPDFRepStructKoondWnd::DoLoadReportSetup(IBOUsersReportParams& s)
{
    TFBasePDFRepParamsDlgWnd::DoLoadReportSetup(s);
    LoadTimeFormatSetup(s, CBAjaFormaat);
    // The list can differ from the one the index was saved with. With three structures a saved 4
    // is ignored and the current item stays; a missing key gives the current index and changes
    // nothing.
    const int index = s.GetIntegerValue(QStringLiteral("CBStruct"), CBStruct->currentIndex());
    if (index >= 0 && index < CBStruct->count())
        CBStruct->setCurrentIndex(index);
    LoadTLSumsColumnsSetup(s, ChLBSummad);
}

void TFDlgPDFRepStructKoondWnd::DoSaveReportSetup(IBOUsersReportParams& s)
{
    TFBasePDFRepParamsDlgWnd::DoSaveReportSetup(s);
    s.SetIntegerValue(QStringLiteral("CBAjaFormaat"), CBAjaFormaat->currentIndex());
    // The position is stored, not the structure's value, so a reordered definition makes the same
    // number mean another structure.
    s.SetIntegerValue(QStringLiteral("CBStruct"), CBStruct->currentIndex());
    SaveTLSumsColumnsSetup(s, ChLBSummad);
}

void TFDlgPDFRepStructKoondWnd::AssignParametersToReport(TBasePDFReport& report)
{
    TFBasePDFRepParamsDlgWnd::AssignParametersToReport(report);
    auto* r = dynamic_cast<TPDFStruktuuriKoondReport*>(&report);
    // Any other report class keeps just what the base has assigned.
    if (!r)
        return;
    r->Aasta = static_cast<quint16>(SEAasta->value());
    r->Kuu = static_cast<quint16>(CBKuu->currentIndex() + 1);
    r->SumColumns = GetCheckedSumColumns(ChLBSummad);
    // Index -1, a combo with nothing chosen, is raised to the first format.
    r->TimeFormat = TTimeStrKind(std::max(CBAjaFormaat->currentIndex(), 0));
    r->Struktuur = m_struktuur;
}

void TFDlgPDFRepStructKoondWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBasePDFRepParamsDlgWnd::DoSetFormLanguage(language);
    if (language != uilEnglish)
        return;
    SetLabelTexts({{"LabCBKuu", u'&' + GUIText(gtKuu)},
                   {"LabCBStruct", QStringLiteral("&Structure")},
                   {"LabCBOrderBy", u'&' + GUIText(gtSorteeri)},
                   {"LabChLBSummad", QStringLiteral("S&ums")},
                   {"LabCBAjaFormaat", QStringLiteral("Time format")}});
}
