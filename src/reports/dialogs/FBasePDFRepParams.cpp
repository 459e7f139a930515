/*
 * Provides the common dialog for PDF reports, with filter, font, colour and paper tabs, and the
 * list helpers that derived dialogs share. InitReportParameters first fills the fields from a
 * report; AskParamValues then lays the user's saved settings over them, shows the dialog and, when
 * it is accepted, saves the settings and has the derived class collect its parameters.
 * AssignParametersToReport carries the paper, margin and font fields back to the report. The field
 * object names tie the parts together: they serve as settings keys and, with "Lab" in front, as
 * names of the labels.
 */
#include "reports/dialogs/FBasePDFRepParams.h"

#include "domain/BOSysUser.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "forms/pickers/FFindTooline.h"
#include "forms/pickers/WEXDlgs.h"
#include "forms/widgets/ColourPickerButton.h"
#include "opf/IniFile.h"
#include "opf/uAppUtils.h"
#include "reports/RepParams.h"
#include "reports/pdf/cPDFReport.h"
#include "reports/pdf/cPDFReportObjects.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <tuple>

namespace {

// The spin boxes hold every margin within 0 to 50 mm; a larger stored value, say 60, is cut to 50
// when it is set.
constexpr int MarginMax = 50;

// The name matters beyond the screen: DoLoadReportSetup and DoSaveReportSetup use the object names
// of the page margin fields as settings keys.
QSpinBox* marginField(TFieldBinder& fields, const char* name, const QString& label)
{
    QSpinBox* spin = fields.Spin(QString::fromLatin1(name), label, {}, 0, MarginMax);
    spin->setSuffix(QStringLiteral(" mm"));
    return spin;
}

// The page comes without a layout; whoever fills it has to supply one.
QWidget* tab(QTabWidget* tabs, const char* name, const QString& caption)
{
    auto* page = new QWidget(tabs);
    page->setObjectName(QString::fromLatin1(name));
    tabs->addTab(page, caption);
    return page;
}

// The display order of the month sums in the reports' check lists.
const std::vector<TLepinguSummaItem>& sumDisplayOrder()
{
    // This is also the order in which GetCheckedSumCols returns the ticked sums. A sum missing
    // from this list is not offered by InitTLKuuSumCheckList, even when the caller does not
    // exclude it.
    static const std::vector<TLepinguSummaItem> order = {
        lsiPaevaH,      lsiOhtuH,       lsiOoH,      lsiTooH,     lsiNormH,   lsiYleH,     lsiYHPSaldoBOM,
        lsiYHPSaldoEOM, lsiQYleH,       lsiPlaanTooH, lsiLuusH,   lsiValveH,  lsiPyhaH,    lsiTooP,
        lsiHaigeP,      lsiPuhkusP,     lsiLahetP,   lsiVabastusP, lsiLisatasuSum, lsiReziim};
    return order;
}

}  // namespace

TFBasePDFRepParamsDlgWnd::TFBasePDFRepParamsDlgWnd(QWidget* parent)
    : TFBaseBtn2DlgWnd(parent)
{
    setMinimumSize(385, 420);
    ActBtnOK()->setText(QStringLiteral("OK"));
    ActBtnClose()->setText(QStringLiteral("Tühista"));
    auto* layout = new QVBoxLayout(ClientArea());
    PCMain = new QTabWidget(ClientArea());
    PCMain->setObjectName(QStringLiteral("PCMain"));
    layout->addWidget(PCMain);
    TabSFilter = tab(PCMain, "TabSFilter", QStringLiteral("Filter"));
    // Derived dialogs append their panels to this layout, so it must exist before their
    // constructors run.
    new QVBoxLayout(TabSFilter);
    TabSFontSetup = tab(PCMain, "TabSFontSetup", QStringLiteral("Font"));
    TabSColorSetup = tab(PCMain, "TabSColorSetup", QStringLiteral("Värvid"));
    TabSPaperSetup = tab(PCMain, "TabSPaperSetup", QStringLiteral("Paber"));

    // The fields are declared on each tab's own binder; their values come from the report and the user's
    // settings (DoLoadReportSetup), not from a business object.
    m_fontFields = std::make_unique<TFieldBinder>(TabSFontSetup);
    m_colourFields = std::make_unique<TFieldBinder>(TabSColorSetup);
    m_paperFields = std::make_unique<TFieldBinder>(TabSPaperSetup);
    TFieldBinder& fonts = *m_fontFields;
    TFieldBinder& colours = *m_colourFields;
    TFieldBinder& paper = *m_paperFields;

    GBMainFont = fonts.Group(QStringLiteral(" Andmed "), QStringLiteral("GBMainFont"));
    CBFontMain = fonts.Combo(QStringLiteral("CBFontMain"), QStringLiteral("&Font"), {}, {});
    SEFSMain = fonts.Spin(QStringLiteral("SEFSMain"), QStringLiteral("&Suurus"), {}, 5, 20);
    fonts.MainLayout()->addStretch(1);

    GBColorNum = colours.Group(QStringLiteral(" Numbrid "), QStringLiteral("GBColorNum"));
    BtnNumPos = colours.Widget(new TColourPickerButton(TabSColorSetup), QStringLiteral("Positiivsed"));
    BtnNumPos->setObjectName(QStringLiteral("BtnNumPos"));
    BtnNumNeg = colours.Widget(new TColourPickerButton(TabSColorSetup), QStringLiteral("Negatiivsed"));
    BtnNumNeg->setObjectName(QStringLiteral("BtnNumNeg"));
    for (TColourPickerButton* b : {BtnNumPos, BtnNumNeg})
        b->SetCustomText(QStringLiteral("Vali värv"));
    colours.MainLayout()->addStretch(1);

    GBPaper = paper.Group(QStringLiteral(" Paber "), QStringLiteral("GBPaper"));
    CBPaper = paper.Combo(QStringLiteral("CBPaper"), QStringLiteral("Suurus"), {}, {});
    CBPaperO = paper.Combo(QStringLiteral("CBPaperO"), QString(), {}, {});
    ChBFitPageSize = paper.Check(QStringLiteral("ChBFitPageSize"), QStringLiteral("Vajadusel suurenda paberi mõõtmeid"), {});
    SEMrgMnt = marginField(paper, "SEMrgMnt", QStringLiteral("Paberite ühendamise ääris"));
    GBMargins = paper.Group(QStringLiteral(" Äärised "), QStringLiteral("GBMargins"));
    SEMrgTop = marginField(paper, "SEMrgTop", QStringLiteral("Üleval"));
    SEMrgLft = marginField(paper, "SEMrgLft", QStringLiteral("Vasakul"));
    SEMrgBtm = marginField(paper, "SEMrgBtm", QStringLiteral("All"));
    SEMrgRgt = marginField(paper, "SEMrgRgt", QStringLiteral("Paremal"));
    GBNPMargins = paper.Group(QStringLiteral(" Mitteprinditava ala suurus "), QStringLiteral("GBNPMargins"));
    SENPMrgTop = marginField(paper, "SENPMrgTop", QStringLiteral("Üleval"));
    SENPMrgLft = marginField(paper, "SENPMrgLft", QStringLiteral("Vasakul"));
    SENPMrgBtm = marginField(paper, "SENPMrgBtm", QStringLiteral("All"));
    SENPMrgRgt = marginField(paper, "SENPMrgRgt", QStringLiteral("Paremal"));
    paper.MainLayout()->addStretch(1);

    // Each item carries its enum value as data. The report is matched by that value, while the
    // user's settings remember the row, so new sizes belong at the end of the list.
    CBPaper->addItem(QStringLiteral("A4"), int(psA4));
    CBPaper->addItem(QStringLiteral("A3"), int(psA3));
    CBPaper->addItem(QStringLiteral("Letter"), int(psLetter));
    CBPaper->setCurrentIndex(0);
    CBPaperO->addItem(QStringLiteral("Püstpaigutus"), int(poPortrait));
    CBPaperO->addItem(QStringLiteral("Rõhtpaigutus"), int(poLandscape));
    CBPaperO->setCurrentIndex(0);
    ChBFitPageSize->setChecked(false);
    // The hidden state also switches off loading and saving of this box; a dialog that shows it
    // gets both.
    ChBFitPageSize->setVisible(false);
    // These starting values hold until InitReportParameters or the saved settings replace them.
    SetDefaultMargins();
    SetupFontNamesCombo(CBFontMain);
    SEFSMain->setValue(8);
    BtnNumPos->SetColour(0);
    BtnNumNeg->SetColour(0);
    // Font and colours are hidden until a derived dialog turns them on with SetTabVisible.
    SetTabVisible(TabSFontSetup, false);
    SetTabVisible(TabSColorSetup, false);
    PCMain->setCurrentWidget(TabSFilter);
}

// Hiding a tab only removes it from view. Its fields live on, so the font size, for example, is
// still loaded, saved and passed to the report.
void TFBasePDFRepParamsDlgWnd::SetTabVisible(QWidget* page, bool visible)
{
    PCMain->setTabVisible(PCMain->indexOf(page), visible);
}

// Sets only the default entry the pickers offer, not their current colour. Two fixed colours stand
// in when there is no system setup.
void TFBasePDFRepParamsDlgWnd::BindColourPickers()
{
    const qint32 pos = SysSetup ? SysSetup->GetPosNumColor() : 0x008000;
    const qint32 neg = SysSetup ? SysSetup->GetNegNumColor() : 0x0000FF;
    BtnNumPos->SetDefaultEntry(QStringLiteral("Vaikimisi värv"), static_cast<quint32>(pos));
    BtnNumNeg->SetDefaultEntry(QStringLiteral("Vaikimisi värv"), static_cast<quint32>(neg));
}

// Values are in millimetres. On an upright A4 sheet, 210 mm wide, the left 25 and right 10 leave
// 175 mm for the content.
void TFBasePDFRepParamsDlgWnd::SetDefaultMargins()
{
    SEMrgTop->setValue(25);
    SEMrgLft->setValue(25);
    SEMrgBtm->setValue(10);
    SEMrgRgt->setValue(10);
    SEMrgMnt->setValue(8);
}

// Must run before AskParamValues, which takes the field values found then as defaults for settings
// the user has not saved. The non-printable margins are not touched, as they belong to the
// workstation and come from DoLoadFormSetup.
void TFBasePDFRepParamsDlgWnd::InitReportParameters(TBasePDFReport& report)
{
    setWindowTitle(report.Info().Title);
    SEMrgTop->setValue(report.Margins.Top);
    SEMrgLft->setValue(report.Margins.Left);
    SEMrgBtm->setValue(report.Margins.Bottom);
    SEMrgRgt->setValue(report.Margins.Right);
    SEMrgMnt->setValue(report.JoinMargin);
    CBPaper->setCurrentIndex(CBPaper->findData(int(report.PaperSize)));
    CBPaperO->setCurrentIndex(CBPaperO->findData(int(report.Orientation)));
    ChBFitPageSize->setChecked(report.FitPageSize);
    // A family missing from the list leaves the present row selected, whereas setting the result
    // of findData would clear the selection.
    for (int i = 0; i < CBFontMain->count(); ++i)
        if (CBFontMain->itemData(i).toInt() == int(report.MainFontFamily))
            CBFontMain->setCurrentIndex(i);
    SEFSMain->setValue(report.MainFontSize);
}

// Returns 1 when accepted and 2 otherwise. Derived dialogs prepare their lists before calling
// this, since the dialog opens and closes inside it.
int TFBasePDFRepParamsDlgWnd::AskParamValues(TReportParamEng& paramEng)
{
    // Only the address is kept, so it must not be used after the caller's object is gone.
    m_paramEng = &paramEng;
    const Ref<IBOUsersReportParams> settings = paramEng.GetUsersSetup();
    DoLoadReportSetup(*settings);
    const int result = exec();
    // Leaving here keeps both the saved settings and the report's parameters as they were.
    if (result != QDialog::Accepted)
        return 2;
    // The save step is virtual, so the derived dialogs' values are in the settings object before
    // the single Save call writes them out.
    DoSaveReportSetup(*settings);
    settings->Save();
    CollectParamValues(paramEng);
    return 1;
}

void TFBasePDFRepParamsDlgWnd::AssignMarginValuesToReport(TBasePDFReport& report)
{
    report.JoinMargin = SEMrgMnt->value();
    // Both calls take left, top, right, bottom, which is not the order in which the fields stand
    // in the dialog.
    report.SetNonPrintableMargins(SENPMrgLft->value(), SENPMrgTop->value(), SENPMrgRgt->value(), SENPMrgBtm->value());
    report.SetMargins(SEMrgLft->value(), SEMrgTop->value(), SEMrgRgt->value(), SEMrgBtm->value());
}

// Reads the fields as they are now, so it belongs after an accepted AskParamValues. Paper size and
// orientation are turned back into enums from the item data, not from the row.
void TFBasePDFRepParamsDlgWnd::AssignParametersToReport(TBasePDFReport& report)
{
    AssignMarginValuesToReport(report);
    report.PaperSize = TPDFPaperSize(CBPaper->currentData().toInt());
    report.Orientation = TPDFPaperOrientation(CBPaperO->currentData().toInt());
    report.FitPageSize = ChBFitPageSize->isChecked();
    report.MainFontFamily = GetFontFamily(CBFontMain);
    report.MainFontSize = SEFSMain->value();
}

// Each field's present value is passed as the default, so a setting never saved leaves the
// report's own value in place. Renaming a field's object loses what users have saved for it.
void TFBasePDFRepParamsDlgWnd::DoLoadReportSetup(IBOUsersReportParams& s)
{
    for (QSpinBox* spin : {SEMrgLft, SEMrgTop, SEMrgRgt, SEMrgBtm, SEMrgMnt, SEFSMain})
        spin->setValue(s.GetIntegerValue(spin->objectName(), spin->value()));
    for (QComboBox* box : {CBPaper, CBPaperO}) {
        const int index = s.GetIntegerValue(box->objectName(), box->currentIndex());
        // A stored row that the list does not have is ignored and the current selection stays.
        if (index >= 0 && index < box->count())
            box->setCurrentIndex(index);
    }
    // isHidden tells whether this box itself was hidden. isVisible would be false for every field
    // here, because the dialog is not on the screen yet.
    if (!ChBFitPageSize->isHidden())
        ChBFitPageSize->setChecked(s.GetBooleanValue(QStringLiteral("ChBFitPageSize"), ChBFitPageSize->isChecked()));
    // Colours are unsigned and settings are signed, so the casts here and in the saving code must
    // mirror each other: 0xFF000000 is stored as -16777216 and comes back unchanged.
    BtnNumPos->SetColour(static_cast<quint32>(s.GetIntegerValue(QStringLiteral("ColorNumPos"), static_cast<int>(BtnNumPos->Colour()))));
    BtnNumNeg->SetColour(static_cast<quint32>(s.GetIntegerValue(QStringLiteral("ColorNumNeg"), static_cast<int>(BtnNumNeg->Colour()))));
}

// Only fills the settings object; AskParamValues writes it out. The keys must match those in
// DoLoadReportSetup. The non-printable margins are absent because DoSaveFormSetup keeps them per
// workstation.
void TFBasePDFRepParamsDlgWnd::DoSaveReportSetup(IBOUsersReportParams& s)
{
    for (QSpinBox* spin : {SEMrgLft, SEMrgTop, SEMrgRgt, SEMrgBtm, SEMrgMnt, SEFSMain})
        s.SetIntegerValue(spin->objectName(), spin->value());
    for (QComboBox* box : {CBPaper, CBPaperO})
        s.SetIntegerValue(box->objectName(), box->currentIndex());
    if (!ChBFitPageSize->isHidden())
        s.SetBooleanValue(QStringLiteral("ChBFitPageSize"), ChBFitPageSize->isChecked());
    s.SetIntegerValue(QStringLiteral("ColorNumPos"), static_cast<int>(BtnNumPos->Colour()));
    s.SetIntegerValue(QStringLiteral("ColorNumNeg"), static_cast<int>(BtnNumNeg->Colour()));
}

// Nothing to collect at this level; AskParamValues calls it after acceptance, and derived dialogs
// override it to fill the report's parameters.
void TFBasePDFRepParamsDlgWnd::CollectParamValues(TReportParamEng&) {}

// The result goes to the virtual SetAllyksus, so a dialog that offers this choice has to override
// that method.
void TFBasePDFRepParamsDlgWnd::DoSelectAllyksus(const QString& text)
{
    Ref<IBOBase> unit;
    if (SelectObjectDlg(IBOAllyksus::iid(), text, false, unit))
        SetAllyksus(supports<IBOAllyksus>(unit));
}

void TFBasePDFRepParamsDlgWnd::SetAllyksus(const Ref<IBOAllyksus>&)
{
    // metaObject names the actual derived class, so the message shows which dialog lacks the
    // override.
    throw EAppError(QString::fromLatin1(metaObject()->className()) + QStringLiteral(".SetAllyksus() is not implemented!"));
}

// Builds a search text of the form "field=value". Without a system setup, typing " abc " searches
// for "Perenimi=abc".
Ref<IBOBase> TFBasePDFRepParamsDlgWnd::DoSelectTooleping(const QString& text)
{
    const QString field = SysSetup ? SysSetup->GetFldOtsiTooline() : QStringLiteral("Perenimi");
    return FindTooleping(field + u'=' + text.trimmed());
}

// A name no derived dialog knows is put between "#" signs, so it stands out in the finished text.
QString TFBasePDFRepParamsDlgWnd::GetVariablesValue(const QString& name) { return u'#' + name + u'#'; }

// Works in two passes: the names are gathered from the unchanged text and only then replaced in a
// copy, so replacements of other lengths cannot shift the search positions. In "{Kuu} {Aasta}" the
// first pass takes "Kuu" from positions 1 to 3, goes on at 5 and then takes "Aasta".
QString TFBasePDFRepParamsDlgWnd::ReplaceVariablePlaceholders(const QString& text)
{
    QString result = text;
    QStringList names;
    for (qsizetype at = 0;;) {
        const qsizetype open = text.indexOf(u'{', at);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u'}', open + 1);
        // An opening brace without a closing one ends the search, and the rest of the text stays
        // as typed.
        if (close < 0)
            break;
        names << text.mid(open + 1, close - open - 1);
        at = close + 1;
    }
    // Each replacement covers all occurrences whatever their case, so a name listed twice finds
    // nothing left the second time.
    for (const QString& name : names)
        result.replace(u'{' + name + u'}', GetVariablesValue(name), Qt::CaseInsensitive);
    return result;
}

void TFBasePDFRepParamsDlgWnd::DoLoadFormSetup(TIniFile& ini, const QString& section)
{
    TFBaseBtn2DlgWnd::DoLoadFormSetup(ini, section);
    // The margins are read from a common section instead of the dialog's own, so the dialogs built
    // on this base share one set per workstation. Each side is 4 mm until something has been
    // saved.
    const QString s = QString::fromLatin1(PDFRepBaseSetup);
    SENPMrgLft->setValue(ini.ReadInteger(s, QStringLiteral("NPMLeft"), 4));
    SENPMrgTop->setValue(ini.ReadInteger(s, QStringLiteral("NPMTop"), 4));
    SENPMrgRgt->setValue(ini.ReadInteger(s, QStringLiteral("NPMRight"), 4));
    SENPMrgBtm->setValue(ini.ReadInteger(s, QStringLiteral("NPMBottom"), 4));
}

void TFBasePDFRepParamsDlgWnd::DoSaveFormSetup(TIniFile& ini, const QString& section)
{
    // The base part is saved even after a cancelled dialog; the check below concerns only the
    // margins.
    TFBaseBtn2DlgWnd::DoSaveFormSetup(ini, section);
    // The workstation's margins change only by a confirmed dialog.
    if (result() != QDialog::Accepted)
        return;
    // Section and keys must stay the same as in DoLoadFormSetup.
    const QString s = QString::fromLatin1(PDFRepBaseSetup);
    ini.WriteInteger(s, QStringLiteral("NPMLeft"), SENPMrgLft->value());
    ini.WriteInteger(s, QStringLiteral("NPMTop"), SENPMrgTop->value());
    ini.WriteInteger(s, QStringLiteral("NPMRight"), SENPMrgRgt->value());
    ini.WriteInteger(s, QStringLiteral("NPMBottom"), SENPMrgBtm->value());
}

// The constructor's texts are Estonian, so only English needs work here.
void TFBasePDFRepParamsDlgWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBaseBtn2DlgWnd::DoSetFormLanguage(language);
    if (language != uilEnglish)
        return;
    ActBtnClose()->setText(GUIText(gtTyhista));
    ActBtnOK()->setText(QStringLiteral("Print"));
    PCMain->setTabText(PCMain->indexOf(TabSPaperSetup), QStringLiteral("Paper"));
    PCMain->setTabText(PCMain->indexOf(TabSColorSetup), QStringLiteral("Colours"));
    GBMargins->setTitle(QStringLiteral(" Margins "));
    GBNPMargins->setTitle(QStringLiteral(" Non printable margins "));
    GBPaper->setTitle(QStringLiteral(" Paper "));
    GBColorNum->setTitle(QStringLiteral(" Numbers "));
    GBMainFont->setTitle(QStringLiteral(" Data "));
    // A field whose label cannot be found is passed over silently.
    auto relabel = [this](QWidget* field, const QString& text) {
        if (auto* label = findChild<QLabel*>(QStringLiteral("Lab") + field->objectName()))
            label->setText(text);
    };
    // The page margins and the non-printable margins have the same four side names, so one loop
    // serves both groups.
    for (const auto& [top, lft, btm, rgt] : {std::tuple{SEMrgTop, SEMrgLft, SEMrgBtm, SEMrgRgt},
                                             std::tuple{SENPMrgTop, SENPMrgLft, SENPMrgBtm, SENPMrgRgt}}) {
        relabel(top, QStringLiteral("Top"));
        relabel(lft, QStringLiteral("Left"));
        relabel(btm, QStringLiteral("Bottom"));
        relabel(rgt, QStringLiteral("Right"));
    }
    relabel(CBPaper, QStringLiteral("Size"));
    relabel(SEFSMain, QStringLiteral("Size"));
    // The orientation combo was made with an empty label, so its items are translated instead.
    // They are found by enum value, which keeps this independent of their order.
    CBPaperO->setItemText(CBPaperO->findData(int(poPortrait)), PaperOrientationName(poPortrait));
    CBPaperO->setItemText(CBPaperO->findData(int(poLandscape)), PaperOrientationName(poLandscape));
}

// Unlike the relabelling above, this takes the label's own full name, with the "Lab" prefix
// included.
void TFBasePDFRepParamsDlgWnd::SetLabelTexts(std::initializer_list<std::pair<const char*, QString>> labels)
{
    for (const auto& [name, text] : labels)
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(name)))
            label->setText(text);
}

// --- list helpers

void TFBasePDFRepParamsDlgWnd::SetupDayCellContentCombo(QComboBox* list)
{
    list->clear();
    const std::vector<std::pair<const char*, TCellTextKind>> items = {
        {"Vahetuse nimi", cckDesc}, {"Vahetuse tähis", cckTahis}, {"Vahetuse liik", cckLiik},
        {"Vahetuse töötunnid", cckVahH}, {"Päeva töötunnid", cckPaevH}, {"Vahetuste arv", cckCount},
        {"Kellaajad", cckKellad}};
    // The kind is stored with each item, so the choice can be read, and the texts translated,
    // without relying on rows. The texts hold "ä" and "ö" and must be read as UTF-8.
    for (const auto& [text, kind] : items)
        list->addItem(QString::fromUtf8(text), int(kind));
}

void TFBasePDFRepParamsDlgWnd::EnglishDayCellContentCombo(QComboBox* list)
{
    const std::vector<std::pair<TCellTextKind, const char*>> texts = {
        {cckDesc, "Shift name"}, {cckTahis, "Shift code"}, {cckLiik, "Shift kind"},
        {cckVahH, "Shift working hours"}, {cckPaevH, "Day working hours"}, {cckCount, "Number of shifts"},
        {cckKellad, "Clock times"}};
    // Items are renamed in place, so the selection survives; a kind that a dialog has removed from
    // its list is skipped.
    for (const auto& [kind, text] : texts)
        if (const int i = list->findData(int(kind)); i >= 0)
            list->setItemText(i, QString::fromLatin1(text));
}

void TFBasePDFRepParamsDlgWnd::SetupTimeFormatCombo(QComboBox* list)
{
    list->clear();
    list->addItems(SplitCommaText(GUITimeFormatItems()));
    // Row 0 stands for tsFloat and row 1 for anything else, including no system setup;
    // LoadTimeFormatSetup relies on the same two rows.
    list->setCurrentIndex(SysSetup && SysSetup->GetTooajaFormaat() == tsFloat ? 0 : 1);
}

void TFBasePDFRepParamsDlgWnd::SetupFontNamesCombo(QComboBox* list)
{
    list->clear();
    list->addItem(QStringLiteral("Courier"), int(ffCourier));
    list->addItem(QStringLiteral("Helvetica"), int(ffHelvetica));
    list->addItem(QStringLiteral("Times-Roman"), int(ffTimes));
    list->setCurrentIndex(1);
    // Disabling stops only the user; InitReportParameters can still select the report's family
    // from code.
    list->setEnabled(false);
}

// Falls back to Helvetica when nothing is selected, as there would be no item data to convert.
TPDFFontFamily TFBasePDFRepParamsDlgWnd::GetFontFamily(const QComboBox* list)
{
    return list->currentIndex() < 0 ? ffHelvetica : TPDFFontFamily(list->currentData().toInt());
}

void TFBasePDFRepParamsDlgWnd::SetupMonthCombo(QComboBox* list)
{
    list->clear();
    // Months go in from 1 to 12 without item data, so a reader has to take the row plus 1.
    for (int m = 1; m <= 12; ++m)
        list->addItem(LongMonthName(m));
    // The popup shows ten rows by default, which would make the last two months need scrolling.
    list->setMaxVisibleItems(12);
}

void TFBasePDFRepParamsDlgWnd::FillListParamCombo(QComboBox* combo, const TReportParameter* param, int saved)
{
    if (!param)
        return;
    combo->clear();
    combo->addItems(GetListItems(param->Filter));
    bool ok = false;
    const int def = param->Default.toInt(&ok);
    // A saved row counts only if the list still has it; otherwise the parameter's default is used,
    // cut to the last row. With three items, saved 5 and default 1 give row 1, default 7 gives row
    // 2, and a default that is no number selects nothing.
    const int index = saved >= 0 && saved < combo->count() ? saved : std::min(ok ? def : -1, combo->count() - 1);
    combo->setCurrentIndex(index);
}

// The counterpart of FillListParamCombo: it turns the row back into the value from the same list.
// Without a parameter or a selection nothing is written.
void TFBasePDFRepParamsDlgWnd::TakeListParamChoice(const QComboBox* combo, TReportParameter* param)
{
    if (param && combo->currentIndex() >= 0)
        param->SetValue(GetListItemValue(param->Filter, combo->currentIndex()));
}

// Rows follow the display order and skip the excluded sums, so a row number says nothing about the
// sum. The enum value stored under UserRole is what the other helpers read.
void TFBasePDFRepParamsDlgWnd::InitTLKuuSumCheckList(QListWidget* list, const TLepinguSummaItms& excluded,
                                                     const TLepinguSummaItms& ticked)
{
    list->clear();
    const QStringList& captions = GUIConstants().LepinguSummaItemCaptions;
    for (const TLepinguSummaItem sum : sumDisplayOrder()) {
        if (excluded.contains(sum))
            continue;
        auto* item = new QListWidgetItem(captions.value(sum), list);
        item->setData(Qt::UserRole, int(sum));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The state has to be set even when unticked, because an item without one is drawn without
        // a check box.
        item->setCheckState(ticked.contains(sum) ? Qt::Checked : Qt::Unchecked);
    }
}

// The result follows the order of the rows, not of the enum.
std::vector<TLepinguSummaItem> TFBasePDFRepParamsDlgWnd::GetCheckedSumCols(const QListWidget* list)
{
    std::vector<TLepinguSummaItem> sums;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            sums.push_back(TLepinguSummaItem(list->item(i)->data(Qt::UserRole).toInt()));
    return sums;
}

TSumColumnsArray TFBasePDFRepParamsDlgWnd::GetCheckedSumColumns(const QListWidget* list)
{
    TSumColumnsArray sums;
    // The sums are narrowed to one byte, so their enum values must not exceed 255.
    for (const TLepinguSummaItem sum : GetCheckedSumCols(list))
        sums.push_back(quint8(sum));
    return sums;
}

void TFBasePDFRepParamsDlgWnd::SaveTLSumsColumnsSetup(IBOUsersReportParams& settings, const QListWidget* list)
{
    QStringList names;
    // Names are stored instead of numbers, so saved choices survive a renumbering of the enum, but
    // not a renamed entry.
    for (const TLepinguSummaItem sum : GetCheckedSumCols(list))
        names << LepinguSummaItemNimed().value(sum);
    settings.SetStringValue(list->objectName(), names.join(u','));
}

void TFBasePDFRepParamsDlgWnd::LoadTLSumsColumnsSetup(IBOUsersReportParams& settings, QListWidget* list)
{
    const QString text = settings.GetStringValue(list->objectName(), QStringLiteral("lsiTooH, lsiNormH, lsiYleH"));
    // Everything is unticked first, so the saved choice replaces the ticks given when the list was
    // built instead of adding to them.
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(Qt::Unchecked);
    for (const QString& part : text.split(u',')) {
        // Trimming is needed because the default text has spaces after its commas. A name that is
        // no longer known is skipped, and one this dialog excludes finds no row below.
        const int sum = LepinguSummaItemNimed().indexOf(part.trimmed());
        if (sum < 0)
            continue;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toInt() == sum) {
                list->item(i)->setCheckState(Qt::Checked);
                break;
            }
    }
}

void TFBasePDFRepParamsDlgWnd::InitTLepAndmedCheckList(QListWidget* list, const TColumnsTootaja& excluded,
                                                       const TColumnsTootaja& ticked)
{
    list->clear();
    const QStringList& captions = GUIConstants().ColumnTootajaCaptions;
    // Columns are listed in enum order, without the separate display order that the sums have.
    for (int k = 0; k < ColumnTootajaCount; ++k) {
        const auto kind = TColumnTootajaKind(k);
        if (excluded.contains(kind))
            continue;
        auto* item = new QListWidgetItem(captions.value(k), list);
        item->setData(Qt::UserRole, k);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ticked.contains(kind) ? Qt::Checked : Qt::Unchecked);
    }
}

// The result is a set, so it tells which columns are ticked but not their order in the list.
TColumnsTootaja TFBasePDFRepParamsDlgWnd::GetCheckedTLDataCols(const QListWidget* list)
{
    TColumnsTootaja columns;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            columns.include(TColumnTootajaKind(list->item(i)->data(Qt::UserRole).toInt()));
    return columns;
}

namespace {

// Gives the names in enum order; the space after each comma is trimmed away again on loading.
QString columnsText(const TColumnsTootaja& columns)
{
    QStringList names;
    for (int k = 0; k < ColumnTootajaCount; ++k)
        if (columns.contains(TColumnTootajaKind(k)))
            names << ColumnTootajaKindNimed().value(k);
    return names.join(QStringLiteral(", "));
}

}  // namespace

void TFBasePDFRepParamsDlgWnd::SaveTLInfoColumnsSetup(IBOUsersReportParams& settings, const QListWidget* list)
{
    settings.SetStringValue(list->objectName(), columnsText(GetCheckedTLDataCols(list)));
}

void TFBasePDFRepParamsDlgWnd::LoadTLInfoColumnsSetup(IBOUsersReportParams& settings, QListWidget* list,
                                                      const TColumnsTootaja& defaults)
{
    // Used when the user has saved nothing for this list. A caller that passes no defaults gets
    // the two columns ctkEesnimi and ctkPerenimi.
    const QString def = defaults.empty() ? QStringLiteral("ctkEesnimi, ctkPerenimi") : columnsText(defaults);
    TColumnsTootaja chosen;
    for (const QString& part : settings.GetStringValue(list->objectName(), def).split(u','))
        if (const int k = ColumnTootajaKindNimed().indexOf(part.trimmed()); k >= 0)
            chosen.include(TColumnTootajaKind(k));
    // Every row is set one way or the other, so ticks from before do not remain.
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(chosen.contains(TColumnTootajaKind(list->item(i)->data(Qt::UserRole).toInt()))
                                         ? Qt::Checked
                                         : Qt::Unchecked);
}

// The list's name later serves as its settings key, and the "Lab" name lets SetLabelTexts find the
// caption. The buddy link moves the focus to the list when the caption's shortcut is pressed.
QListWidget* TFBasePDFRepParamsDlgWnd::AddCheckList(TFieldBinder& fields, QWidget* page, const QString& name,
                                                    const QString& label, int minimumHeight)
{
    auto* list = new QListWidget(page);
    list->setObjectName(name);
    list->setMinimumHeight(minimumHeight);
    auto* caption = new QLabel(label, page);
    caption->setObjectName(QStringLiteral("Lab") + name);
    caption->setBuddy(list);
    fields.Form()->addRow(caption, list);
    return list;
}

void TFBasePDFRepParamsDlgWnd::LoadTimeFormatSetup(IBOUsersReportParams& settings, QComboBox* list)
{
    // The system's time format is preferred over the row now selected, but a row the user has
    // saved goes before both.
    const int preferred = SysSetup ? (SysSetup->GetTooajaFormaat() == tsFloat ? 0 : 1) : list->currentIndex();
    // The key is fixed instead of taken from the list's object name, so a dialog saving its choice
    // must use this very key.
    const int format = settings.GetIntegerValue(QStringLiteral("CBAjaFormaat"), preferred);
    if (format >= 0 && format < list->count())
        list->setCurrentIndex(format);
}

// The parameter's own filter decides which end of the month it gets. For February 2024 a filter of
// "0" gives the 29th, because daysInMonth counts the leap day, and any other filter gives the 1st.
void TFBasePDFRepParamsDlgWnd::CollectMonthParam(TReportParamEng& paramEng, int aasta, int kuu)
{
    if (TReportParameter* p = paramEng.GetParameterByName(QStringLiteral("kuupaev"))) {
        const QDate first(aasta, kuu, 1);
        p->SetValue(p->Filter.trimmed() == QStringLiteral("0") ? QDate(aasta, kuu, first.daysInMonth()) : first);
    }
}

// Turns a list of wanted sums into the excluded set that InitTLKuuSumCheckList expects: offering
// only lsiTooH excludes every other sum.
TLepinguSummaItms TFBasePDFRepParamsDlgWnd::AllSumsBut(const TLepinguSummaItms& offered)
{
    TLepinguSummaItms excluded;
    for (int i = 0; i < LepinguSummaCount; ++i)
        if (!offered.contains(TLepinguSummaItem(i)))
            excluded.include(TLepinguSummaItem(i));
    return excluded;
}
