/*
 * Collects one contract, a range of months and the look of the printed schedule for a
 * TPDFReportTLKuudeTooajatabelid. The constructor builds three pages, each with its own binder,
 * sets the defaults and only then connects the signals. Choosing a contract goes through
 * SetTooleping, which also sets the month range and enables OK; pressing OK checks the order of
 * the months. CBDayColumnsChange keeps the schedule page's widgets in step with each other and has
 * to run after any bulk change. Sizes, colours and lists are kept per user, the contract and the
 * months are not among the values this dialog saves.
 */
#include "reports/dialogs/FDlgPDFRepTLGraafikud.h"

#include "domain/BOSysUser.h"
#include "domain/BOTooleping.h"
#include "domain/RunGlobals.h"
#include "forms/base/EnglishTexts.h"
#include "forms/base/FormEnv.h"
#include "forms/base/MainWndServices.h"
#include "forms/base/MsgDlg.h"
#include "forms/widgets/ColourPickerButton.h"
#include "forms/widgets/PickerEdit.h"
#include "opf/TDateTime.h"
#include "opf/WinCodes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// The three colour bytes are equal, so the value is the same grey whichever end holds the red.
constexpr qint32 DefaultInvDayColor = 0x808080;  // clGray

// SysSetup may be null; the weekends then have no default colour.
qint32 weekendDefault()
{
    return SysSetup ? SysSetup->GetBkgNVColor() : ColorNone;
}

// The tab widget owns the page through Qt's parent link, so the dialog's plain pointer to it needs
// no delete. The caller gives the position, which fixes the order of the pages.
QWidget* newTab(QTabWidget* tabs, int at, const char* name, const QString& caption)
{
    auto* tab = new QWidget(tabs);
    tab->setObjectName(QString::fromLatin1(name));
    tabs->insertTab(at, tab, caption);
    return tab;
}

}  // namespace

TFDlgPDFRepTLGraafikudWnd::TFDlgPDFRepTLGraafikudWnd(QWidget* parent) : TFBasePDFRepParamsDlgWnd(parent)
{
    auto* filterPanel = new QWidget(TabSFilter);
    TabSFilter->layout()->addWidget(filterPanel);
    m_filter = std::make_unique<TFieldBinder>(filterPanel);
    TFieldBinder& f = *m_filter;
    CETooleping = f.Picker(QStringLiteral("CETooleping"), QStringLiteral("&Tööleping"), {}, IBOTooleping::iid());
    // The picker's own result argument stays unused, as SetTooleping puts the contract into the
    // edit and sets the months as well. A selection that gives no IBOTooleping changes nothing, so
    // the earlier contract stays.
    CETooleping->SetPicker([this](const QString& text, Ref<IBOBase>&) {
        if (const Ref<IBOTooleping> leping = supports<IBOTooleping>(DoSelectTooleping(text)))
            SetTooleping(leping);
        return false;
    });
    // Emptying the edit must also drop the contract held in Tooleping, because OK and the report
    // look at that member and not at the text.
    connect(CETooleping, &TPickerEdit::userChanged, this, [this] {
        if (CETooleping->IsEmpty())
            Tooleping.reset();
        ActBtnOKUpdate(ActBtnOK());
    });
    // Month and year share one row, so both are made by hand and named here instead of through the
    // binder's one-widget calls.
    CBAlgKuu = new QComboBox(filterPanel);
    CBAlgKuu->setObjectName(QStringLiteral("CBAlgKuu"));
    SEAlgAasta = new QSpinBox(filterPanel);
    SEAlgAasta->setObjectName(QStringLiteral("SEAlgAasta"));
    f.Row(QStringLiteral("&Alates"), {CBAlgKuu, SEAlgAasta});
    CBLopKuu = new QComboBox(filterPanel);
    CBLopKuu->setObjectName(QStringLiteral("CBLopKuu"));
    SELopAasta = new QSpinBox(filterPanel);
    SELopAasta->setObjectName(QStringLiteral("SELopAasta"));
    f.Row(QStringLiteral("&Kuni"), {CBLopKuu, SELopAasta});
    CBOrderBy = f.Combo(QStringLiteral("CBOrderBy"), QStringLiteral("&Järjesta"), {}, {QStringLiteral("Kasvav"), QStringLiteral("Kahanev")});
    CBAjaFormaat = f.Combo(QStringLiteral("CBAjaFormaat"), QStringLiteral("Aja &Formaat"), {}, {});
    // The cast is unchecked: TabSFilter's layout has to be a QVBoxLayout. The stretch comes after
    // the panel and takes up the free height, which keeps the rows at the top.
    static_cast<QVBoxLayout*>(TabSFilter->layout())->addStretch(1);

    // Placed by the filter page's position, not by a fixed number, so the pages the base has after
    // the filter move behind this one and the next.
    TabSGraafik = newTab(PCMain, PCMain->indexOf(TabSFilter) + 1, "TabSGraafik", QStringLiteral("Graafik"));
    m_graafik = std::make_unique<TFieldBinder>(TabSGraafik);
    TFieldBinder& g = *m_graafik;
    CBDayColumns = g.Combo(QStringLiteral("CBDayColumns"), QStringLiteral("&Päeva veerud"), {},
                           {QStringLiteral("Ära trüki"), QStringLiteral("Kuupäevad"), QStringLiteral("Nädalapäevad")});
    CBCellContent = g.Combo(QStringLiteral("CBCellContent"), QStringLiteral("&Lahtri sisu"), {}, {});
    SEDayFontSize = g.Spin(QStringLiteral("SEDayFontSize"), QStringLiteral("Fondi &suurus"), {}, 4, 12);
    GBPaevaTahised = g.Group(QStringLiteral(" Päeva tähis "), QStringLiteral("GBPaevaTahised"));
    ChBPaevaTahised = g.Check(QStringLiteral("ChBPaevaTahised"), QStringLiteral("Trüki päeva tähis"), {});
    SEDMFSize = g.Spin(QStringLiteral("SEDMFSize"), QStringLiteral("&Fondi suurus"), {}, 3, 6);
    GBTaust = g.Group(QStringLiteral(" Taustavärvid "), QStringLiteral("GBTaust"));
    ChBInvalidDate = g.Check(QStringLiteral("ChBInvalidDate"), QStringLiteral("Kalendrivälised päevad"), {});
    BtnColourInvDay = g.Widget(new TColourPickerButton(GBTaust), QString());
    BtnColourInvDay->setObjectName(QStringLiteral("BtnColourInvDay"));
    BtnColourInvDay->SetCustomText(QStringLiteral("Vali värv"));
    // The button works with quint32 while the colour constants are qint32, hence the casts here
    // and the casts back when saving and assigning.
    BtnColourInvDay->SetDefaultEntry(QStringLiteral("Vaikimisi"), static_cast<quint32>(DefaultInvDayColor));
    ChBNVBkColor = g.Check(QStringLiteral("ChBNVBkColor"), QStringLiteral("Nädalavahetused"), {});
    BtnNVBackground = g.Widget(new TColourPickerButton(GBTaust), QString());
    BtnNVBackground->setObjectName(QStringLiteral("BtnNVBackground"));
    BtnNVBackground->SetCustomText(QStringLiteral("Vali värv"));
    // The default entry offers the system's weekend colour, but the button itself starts at
    // ColorNone further down.
    BtnNVBackground->SetDefaultEntry(QStringLiteral("Vaikimisi"), static_cast<quint32>(weekendDefault()));
    ChBSysVahBkColor = g.Check(QStringLiteral("ChBSysVahBkColor"), QStringLiteral("Trüki süsteemsed vahetused taustavärviga"), {});

    TabSSummad = newTab(PCMain, PCMain->indexOf(TabSGraafik) + 1, "TabSSummad", QStringLiteral("Summad"));
    m_summad = std::make_unique<TFieldBinder>(TabSSummad);
    TFieldBinder& s = *m_summad;
    ChLBKuuSummad = AddCheckList(s, TabSSummad, QStringLiteral("ChLBKuuSummad"), QStringLiteral("Trüki &Summa veerud"), 160);
    SESumFontSize = s.Spin(QStringLiteral("SESumFontSize"), QStringLiteral("&Fondi suurus"), {}, 6, 16);
    ChBGTSumRow = s.Check(QStringLiteral("ChBGTSumRow"), QStringLiteral("Trüki summade rida"), {});

    // The defaults of a run without kept choices.
    SetupMonthCombo(CBAlgKuu);
    SetupMonthCombo(CBLopKuu);
    for (QSpinBox* year : {SEAlgAasta, SELopAasta}) {
        year->setRange(1950, 2100);
        year->setValue(MainWnd().GetAasta());
    }
    // The months run from January to December of the main window's year until a contract is
    // chosen.
    CBAlgKuu->setCurrentIndex(0);
    CBLopKuu->setCurrentIndex(11);
    CBOrderBy->setCurrentIndex(0);
    SetupTimeFormatCombo(CBAjaFormaat);
    if (SysSetup)
        CBAjaFormaat->setCurrentIndex(SysSetup->GetTooajaFormaat() == tsFloat ? 0 : 1);
    // Here the left-out set is short and written directly: every sum but these two is offered, and
    // the three in the last set start ticked.
    InitTLKuuSumCheckList(ChLBKuuSummad, TLepinguSummaItms{lsiReziim, lsiVabastusP}, TLepinguSummaItms{lsiTooH, lsiNormH, lsiQYleH});
    SESumFontSize->setValue(8);
    SEDayFontSize->setValue(7);
    SEDMFSize->setValue(4);
    CBDayColumns->setCurrentIndex(0);
    SetupDayCellContentCombo(CBCellContent);
    // The items carry the enum value as data, so the entry is looked up by it; its position in the
    // list need not equal the enum number.
    CBCellContent->setCurrentIndex(CBCellContent->findData(int(cckKellad)));
    ChBPaevaTahised->setChecked(true);
    ChBInvalidDate->setChecked(true);
    BtnColourInvDay->SetColour(static_cast<quint32>(DefaultInvDayColor));
    BtnNVBackground->SetColour(static_cast<quint32>(ColorNone));
    ChBFitPageSize->setVisible(true);

    // Connected after the defaults, so setting those does not run the handler again and again; the
    // single call at the end sets the first enabled state.
    connect(CBDayColumns, &QComboBox::currentIndexChanged, this, [this] { CBDayColumnsChange(); });
    for (QCheckBox* box : {ChBPaevaTahised, ChBInvalidDate, ChBNVBkColor})
        connect(box, &QCheckBox::toggled, this, [this] { CBDayColumnsChange(); });
    CBDayColumnsChange();
}

void TFDlgPDFRepTLGraafikudWnd::CBDayColumnsChange()
{
    // Index 0 prints no day columns, and everything that only shapes day cells is then disabled.
    // Disabled widgets keep their values, so they come back unchanged when the columns are
    // switched on again.
    const bool days = CBDayColumns->currentIndex() > 0;
    for (QWidget* w : std::initializer_list<QWidget*>{CBCellContent, SEDayFontSize, GBPaevaTahised, ChBPaevaTahised, GBTaust,
                                                      ChBInvalidDate, ChBNVBkColor, ChBSysVahBkColor})
        w->setEnabled(days);
    // The size and the two colours depend on two things, the day columns and their own check box,
    // so each is set apart from the loop above. With dates chosen but ChBPaevaTahised off,
    // SEDMFSize stays disabled.
    SEDMFSize->setEnabled(days && ChBPaevaTahised->isChecked());
    BtnColourInvDay->setEnabled(days && ChBInvalidDate->isChecked());
    BtnNVBackground->setEnabled(days && ChBNVBkColor->isChecked());
}

// Takes the contract into the member and the edit and sets the month range to the contract's own.
// With a null contract the months stay as they are and OK is disabled. A contract from 15 March
// 2020 to 10 May 2021 gives March 2020 to May 2021, as the day is dropped.
void TFDlgPDFRepTLGraafikudWnd::SetTooleping(const Ref<IBOTooleping>& leping)
{
    Tooleping = leping;
    CETooleping->SetObject(Ref<IBOBase>(leping.get()));
    if (leping) {
        int y = 0, m = 0, d = 0;
        decodeDate(leping->GetLepingAlates(), y, m, d);
        SEAlgAasta->setValue(y);
        CBAlgKuu->setCurrentIndex(m - 1);
        const TDateTime kuni = leping->GetLepingKuni();
        // An open-ended contract has an empty end date; the range then stops at the current month.
        decodeDate(isEmptyDate(kuni) ? FormToday() : kuni, y, m, d);
        SELopAasta->setValue(y);
        CBLopKuu->setCurrentIndex(m - 1);
    }
    ActBtnOKUpdate(ActBtnOK());
}

void TFDlgPDFRepTLGraafikudWnd::ActBtnOKUpdate(QAction* action)
{
    // Only the contract decides here. The order of the months is checked when OK is pressed, where
    // the user can be told the reason.
    action->setEnabled(Tooleping != nullptr);
}

void TFDlgPDFRepTLGraafikudWnd::ActBtnOKExecute()
{
    // Both ends become a running month number, so the years need no separate comparison. December
    // 2023 is 2023 * 12 + 11 = 24287 and January 2024 is 24288, which passes; the other way round
    // is refused. Equal numbers, a single month, pass too.
    if (SEAlgAasta->value() * 12 + CBAlgKuu->currentIndex() > SELopAasta->value() * 12 + CBLopKuu->currentIndex()) {
        ShowErrorMsg(QStringLiteral("Algkuu ei saa olla hilisem kui lõppkuu!"), this);
        // Leaving without the base's call means the dialog is not accepted and the user can
        // correct the months.
        return;
    }
    TFBasePDFRepParamsDlgWnd::ActBtnOKExecute();
}

void TFDlgPDFRepTLGraafikudWnd::InitReportParameters(TBasePDFReport& report)
{
    TFBasePDFRepParamsDlgWnd::InitReportParameters(report);
    // The report's own font sizes replace the constructor's. The spin boxes clamp to their ranges,
    // so a day font size of 14 would show as 12.
    if (const auto* r = dynamic_cast<const TPDFReportTLKuudeTooajatabelid*>(&report)) {
        SEDMFSize->setValue(r->DayMarkFontSize);
        SEDayFontSize->setValue(r->DayFontSize);
        SESumFontSize->setValue(r->SumFontSize);
    }
    // Repeated after the base's call, so the box shows here whatever the base did with it.
    ChBFitPageSize->setVisible(true);
}

void TFDlgPDFRepTLGraafikudWnd::DoLoadReportSetup(IBOUsersReportParams& s)
{
    TFBasePDFRepParamsDlgWnd::DoLoadReportSetup(s);
    LoadTimeFormatSetup(s, CBAjaFormaat);
    // Sets a combo from its key only if the index exists in the list. CBDayColumns has three
    // items, so a stored 3 or -1 is ignored and the current choice stays.
    const auto index = [&](QComboBox* combo, const char* key, int def) {
        const int i = s.GetIntegerValue(QString::fromLatin1(key), def);
        if (i >= 0 && i < combo->count())
            combo->setCurrentIndex(i);
    };
    index(CBOrderBy, "CBOrderBy", CBOrderBy->currentIndex());
    index(CBDayColumns, "CBDayColumns", CBDayColumns->currentIndex());
    index(CBCellContent, "CBCellContent", CBCellContent->currentIndex());
    // The value now in the widget is the default, so a key that was never saved leaves the size
    // alone.
    SEDayFontSize->setValue(s.GetIntegerValue(QStringLiteral("SEDayFontSize"), SEDayFontSize->value()));
    SEDMFSize->setValue(s.GetIntegerValue(QStringLiteral("SEDMFSize"), SEDMFSize->value()));
    SESumFontSize->setValue(s.GetIntegerValue(QStringLiteral("SESumFontSize"), SESumFontSize->value()));
    // The object name is the storage key. Renaming a box loses its kept choice, and
    // DoSaveReportSetup has to list the same boxes.
    for (QCheckBox* box : {ChBGTSumRow, ChBPaevaTahised, ChBInvalidDate, ChBNVBkColor, ChBSysVahBkColor})
        box->setChecked(s.GetBooleanValue(box->objectName(), box->isChecked()));
    // Colours are kept as text. A missing key reads as the named default, and the second argument
    // of textToColor gives the fallback number.
    BtnColourInvDay->SetColour(static_cast<quint32>(
        textToColor(s.GetStringValue(QStringLiteral("BtnColourInvDay"), QStringLiteral("clGray")), DefaultInvDayColor)));
    BtnNVBackground->SetColour(static_cast<quint32>(
        textToColor(s.GetStringValue(QStringLiteral("BtnNVBackground"), QStringLiteral("clNone")), ColorNone)));
    LoadTLSumsColumnsSetup(s, ChLBKuuSummad);
    // The toggles report only real changes, so the enabled state is worked out once more when all
    // values are in.
    CBDayColumnsChange();
}

void TFDlgPDFRepTLGraafikudWnd::DoSaveReportSetup(IBOUsersReportParams& s)
{
    TFBasePDFRepParamsDlgWnd::DoSaveReportSetup(s);
    s.SetIntegerValue(QStringLiteral("CBAjaFormaat"), CBAjaFormaat->currentIndex());
    s.SetIntegerValue(QStringLiteral("CBOrderBy"), CBOrderBy->currentIndex());
    s.SetIntegerValue(QStringLiteral("CBDayColumns"), CBDayColumns->currentIndex());
    // The position is stored here, while the report gets the item's enum data. Reordering the list
    // would change what a kept number means.
    s.SetIntegerValue(QStringLiteral("CBCellContent"), CBCellContent->currentIndex());
    s.SetIntegerValue(QStringLiteral("SEDayFontSize"), SEDayFontSize->value());
    s.SetIntegerValue(QStringLiteral("SEDMFSize"), SEDMFSize->value());
    s.SetIntegerValue(QStringLiteral("SESumFontSize"), SESumFontSize->value());
    for (QCheckBox* box : {ChBGTSumRow, ChBPaevaTahised, ChBInvalidDate, ChBNVBkColor, ChBSysVahBkColor})
        s.SetBooleanValue(box->objectName(), box->isChecked());
    // Saved even while the check box is off, so the colour is still there when the box is ticked
    // again.
    s.SetStringValue(QStringLiteral("BtnColourInvDay"), colorToText(static_cast<qint32>(BtnColourInvDay->Colour())));
    s.SetStringValue(QStringLiteral("BtnNVBackground"), colorToText(static_cast<qint32>(BtnNVBackground->Colour())));
    SaveTLSumsColumnsSetup(s, ChLBKuuSummad);
}

void TFDlgPDFRepTLGraafikudWnd::AssignParametersToReport(TBasePDFReport& report)
{
    TFBasePDFRepParamsDlgWnd::AssignParametersToReport(report);
    auto* r = dynamic_cast<TPDFReportTLKuudeTooajatabelid*>(&report);
    if (!r)
        return;
    // OK is enabled only with a contract, so an accepted dialog hands over one that is not null.
    r->Tooleping = Tooleping;
    r->StartYear = quint16(SEAlgAasta->value());
    // List positions start at 0 and the report's months at 1: index 11 becomes month 12.
    r->StartMonth = quint16(CBAlgKuu->currentIndex() + 1);
    r->EndYear = quint16(SELopAasta->value());
    r->EndMonth = quint16(CBLopKuu->currentIndex() + 1);
    r->TimeFormat = TTimeStrKind(std::max(CBAjaFormaat->currentIndex(), 0));
    // Counts from 1: ascending is 1, descending 2, and no choice gives 0. DayColumns below counts
    // from 0 instead, with 0 for none, 1 for dates and 2 for weekdays.
    r->OrderBy = quint8(CBOrderBy->currentIndex() + 1);
    r->DayColumns = quint8(std::max(CBDayColumns->currentIndex(), 0));
    // Read from the item's data and not its index; without a chosen item the data is invalid and
    // toInt gives 0.
    r->CellContent = TCellTextKind(CBCellContent->currentData().toInt());
    r->DayFontSize = SEDayFontSize->value();
    r->DayMarks = ChBPaevaTahised->isChecked();
    r->DayMarkFontSize = SEDMFSize->value();
    r->SysVahColors = ChBSysVahBkColor->isChecked();
    // An unticked box sends ColorNone whatever colour its button holds, so the report needs no
    // separate switch for either background.
    r->InvDayColor = ChBInvalidDate->isChecked() ? static_cast<qint32>(BtnColourInvDay->Colour()) : ColorNone;
    r->WeekendColor = ChBNVBkColor->isChecked() ? static_cast<qint32>(BtnNVBackground->Colour()) : ColorNone;
    r->SumColumns = GetCheckedSumColumns(ChLBKuuSummad);
    r->SumFontSize = SESumFontSize->value();
    r->SumRow = ChBGTSumRow->isChecked();
}

void TFDlgPDFRepTLGraafikudWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBasePDFRepParamsDlgWnd::DoSetFormLanguage(language);
    if (language != uilEnglish)
        return;
    // The keys are the Estonian captions set in the constructor and must match them to the letter,
    // with the ampersands and the spaces around the group titles. A changed caption needs the same
    // change here. One entry can serve several widgets: "&Fondi suurus" stands at both the day
    // mark's and the sums' size. The table is static, so it is built once, at the first change to
    // English.
    static const TEnglishTexts texts{
        {QStringLiteral("&Tööleping"), QStringLiteral("&Contract")},
        {QStringLiteral("&Alates"), QStringLiteral("&From")},
        {QStringLiteral("&Kuni"), QStringLiteral("&Till")},
        {QStringLiteral("&Järjesta"), QStringLiteral("&Order")},
        {QStringLiteral("Kasvav"), QStringLiteral("Ascending")},
        {QStringLiteral("Kahanev"), QStringLiteral("Descending")},
        {QStringLiteral("Aja &Formaat"), QStringLiteral("&Time format")},
        {QStringLiteral("Graafik"), QStringLiteral("Schedule")},
        {QStringLiteral("&Päeva veerud"), QStringLiteral("&Day columns")},
        {QStringLiteral("Ära trüki"), QStringLiteral("Do not print")},
        {QStringLiteral("Kuupäevad"), QStringLiteral("Dates")},
        {QStringLiteral("Nädalapäevad"), QStringLiteral("Weekdays")},
        {QStringLiteral("&Lahtri sisu"), QStringLiteral("&Cell content")},
        {QStringLiteral("Fondi &suurus"), QStringLiteral("Font &size")},
        {QStringLiteral("&Fondi suurus"), QStringLiteral("&Font size")},
        {QStringLiteral(" Päeva tähis "), QStringLiteral(" Day mark ")},
        {QStringLiteral("Trüki päeva tähis"), QStringLiteral("Print the day mark")},
        {QStringLiteral(" Taustavärvid "), QStringLiteral(" Background colours ")},
        {QStringLiteral("Kalendrivälised päevad"), QStringLiteral("Days outside the month")},
        {QStringLiteral("Nädalavahetused"), QStringLiteral("Weekends")},
        {QStringLiteral("Trüki süsteemsed vahetused taustavärviga"), QStringLiteral("Colour the system shifts")},
        {QStringLiteral("Vali värv"), QStringLiteral("Choose colour")},
        {QStringLiteral("Vaikimisi"), QStringLiteral("Default")},
        {QStringLiteral("Summad"), QStringLiteral("Totals")},
        {QStringLiteral("Trüki &Summa veerud"), QStringLiteral("Print the &total columns")},
        {QStringLiteral("Trüki summade rida"), QStringLiteral("Grand total row")},
    };
    PutEnglishTexts(this, texts);
    // The cell content items come from SetupDayCellContentCombo and are not in the table above, so
    // they have their own call.
    EnglishDayCellContentCombo(CBCellContent);
}
