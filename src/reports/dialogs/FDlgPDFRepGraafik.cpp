/*
 * Builds the settings pages of the schedule report dialog and carries their values between three
 * places: the widgets, the user's stored report parameters and the report object. The constructor
 * creates the widgets and gives them defaults, InitReportParameters then fits the visible fields
 * to the concrete report type, and load and save use the widgets' object names as setting keys.
 * AssignParametersToReport copies the choices into the report, with extra steps for the two
 * timesheet classes. The overrides that load, save, assign and translate call the base dialog
 * first and then handle the fields added here. The two extra-pay kinds live both in the pickers
 * and in Tasu1 and Tasu2, which must stay in step.
 */
#include "reports/dialogs/FDlgPDFRepGraafik.h"

#include "domain/BOSysOpt.h"
#include "domain/BOSysUser.h"
#include "domain/RunGlobals.h"
#include "forms/widgets/ColourPickerButton.h"
#include "opf/WinCodes.h"
#include "opf/cBOList.h"
#include "reports/cRepPDFGrA4.h"
#include "reports/cRepPDFTooTab.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QCheckBox>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

namespace {

// A widget on a tab of the base dialog, above the tab's closing stretch, that holds the fields of its binder.
QWidget* partOf(QWidget* tab, const char* name)
{
    // A separate child widget gives each binder its own layout inside a tab the base dialog has
    // already filled.
    auto* part = new QWidget(tab);
    part->setObjectName(QString::fromLatin1(name));
    // Index count - 1 is the place just before the last item: with three items the part goes in at
    // 2 and the stretch moves to 3. An empty layout would give -1, so max turns it into 0. A tab
    // without a box layout gets a new vertical one.
    if (auto* box = qobject_cast<QBoxLayout*>(tab->layout()))
        box->insertWidget(std::max(box->count() - 1, 0), part);
    else
        (new QVBoxLayout(tab))->addWidget(part);
    return part;
}

// Supplies the default heading, or an empty string while SysOptions is null. If the heading is
// still empty at printing time, AssignParametersToReport falls back to GetDefaultPealkiri.
QString firma()
{
    return SysOptions ? SysOptions->GetFirma() : QString();
}

}  // namespace

// The order matters: tabs come before their binders, group boxes before the widgets parented to
// them, and defaults before the signal connections. Object names set here are also setting keys
// and the names DoSetFormLanguage searches for, so renaming a widget loses its saved value or its
// translation.
TFDlgPDFRepGraafikWnd::TFDlgPDFRepGraafikWnd(QWidget* parent) : TFBasePDFRepKuuFilterDlgWnd(parent)
{
    setWindowTitle(QStringLiteral("Graafik"));
    TabSSeaded = new QWidget(PCMain);
    TabSSeaded->setObjectName(QStringLiteral("TabSSeaded"));
    // The position is taken from the filter tab and not fixed, so the page follows it wherever the
    // base dialog has put it.
    PCMain->insertTab(PCMain->indexOf(TabSFilter) + 1, TabSSeaded, QStringLiteral("Seaded"));
    TabSLisatasud = new QWidget(PCMain);
    TabSLisatasud->setObjectName(QStringLiteral("TabSLisatasud"));
    PCMain->insertTab(PCMain->indexOf(TabSSeaded) + 1, TabSLisatasud, QStringLiteral("Lisatasud"));

    m_seaded = std::make_unique<TFieldBinder>(TabSSeaded);
    TFieldBinder& s = *m_seaded;
    CBNimetus = s.Combo(QStringLiteral("CBNimetus"), QStringLiteral("&Nimetus"), {}, {});
    // The user may type a name that is not in the list. Load and save therefore handle this box by
    // its text and not by its index.
    CBNimetus->setEditable(true);
    ChBPealkiri = new QCheckBox(QStringLiteral("Pealkiri"), TabSSeaded);
    ChBPealkiri->setObjectName(QStringLiteral("ChBPealkiri"));
    EPealkiri = new QLineEdit(TabSSeaded);
    EPealkiri->setObjectName(QStringLiteral("EPealkiri"));
    // The check box stands in the label column of the row, so it both names the edit and switches
    // it on and off through ChBKKKItemChange.
    s.Form()->addRow(ChBPealkiri, EPealkiri);
    ChBKoostas = new QCheckBox(QStringLiteral("Koostas"), TabSSeaded);
    CEKoostas = signerRow(s, ChBKoostas, "Koostas");
    ChBKKolastas = new QCheckBox(QStringLiteral("Kooskõlastas"), TabSSeaded);
    CEKKolastas = signerRow(s, ChBKKolastas, "KKolastas");
    ChBKinnitas = new QCheckBox(QStringLiteral("Kinnitas"), TabSSeaded);
    CEKinnitas = signerRow(s, ChBKinnitas, "Kinnitas");
    CBCellText = s.Combo(QStringLiteral("CBCellText"), QStringLiteral("Lahtri &sisu"), {}, {});
    CLBTootaja = new QListWidget(TabSSeaded);
    CLBTootaja->setObjectName(QStringLiteral("CLBTootaja"));
    CLBSummaItms = new QListWidget(TabSSeaded);
    CLBSummaItms->setObjectName(QStringLiteral("CLBSummaItms"));
    for (QListWidget* list : {CLBTootaja, CLBSummaItms})
        list->setMinimumHeight(110);
    auto* labTL = new QLabel(QStringLiteral("&Töötaja"), TabSSeaded);
    labTL->setObjectName(QStringLiteral("LabTLColumns"));
    labTL->setBuddy(CLBTootaja);
    auto* labSum = new QLabel(QStringLiteral("&Summad"), TabSSeaded);
    labSum->setObjectName(QStringLiteral("LabSumColumns"));
    labSum->setBuddy(CLBSummaItms);
    // Both lists share one form row: a grid with the labels in row 0 and the lists in row 1, side
    // by side.
    auto* lists = new QWidget(TabSSeaded);
    auto* grid = new QGridLayout(lists);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(labTL, 0, 0);
    grid->addWidget(labSum, 0, 1);
    grid->addWidget(CLBTootaja, 1, 0);
    grid->addWidget(CLBSummaItms, 1, 1);
    s.Form()->addRow(lists);
    ChBTopeltrida = s.Check(QStringLiteral("ChBTopeltrida"), QStringLiteral("Trüki töötaja andmed kahel real"), {});
    CBAjaFormaat = s.Combo(QStringLiteral("CBAjaFormaat"), QStringLiteral("Aja &formaat"), {}, {});
    SEWeekPerRow = new QSpinBox(TabSSeaded);
    SEWeekPerRow->setObjectName(QStringLiteral("SEWeekPerRow"));
    // The spin box clamps whatever is set later, so a stored or report value of 4 becomes 3 and 0
    // becomes 1.
    SEWeekPerRow->setRange(1, 3);
    // The label, spin box and trailing word sit in one container so that InitReportParameters can
    // hide the whole line with a single call.
    m_weekRow = new QWidget(TabSSeaded);
    m_weekRow->setObjectName(QStringLiteral("PnlWeekPerRow"));
    auto* weekLayout = new QHBoxLayout(m_weekRow);
    weekLayout->setContentsMargins(0, 0, 0, 0);
    auto* labWeek = new QLabel(QStringLiteral("Ühel real on"), m_weekRow);
    labWeek->setObjectName(QStringLiteral("LabWeekPerRow"));
    labWeek->setBuddy(SEWeekPerRow);
    auto* labWeek2 = new QLabel(QStringLiteral("nädalat"), m_weekRow);
    labWeek2->setObjectName(QStringLiteral("LabWeekPR2"));
    weekLayout->addWidget(labWeek);
    weekLayout->addWidget(SEWeekPerRow);
    weekLayout->addSpacing(6);
    weekLayout->addWidget(labWeek2);
    weekLayout->addStretch(1);
    s.Form()->addRow(m_weekRow);
    ChBSumRow = s.Check(QStringLiteral("ChBSumRow"), QStringLiteral("Trüki summade rida"), {});
    ChBEmptyWZero = s.Check(QStringLiteral("ChBEmptyWZero"), QStringLiteral("Tühi lahter kui summa on null"), {});
    ChBMarkusedCol = new QCheckBox(QStringLiteral("Lisaveerg"), TabSSeaded);
    ChBMarkusedCol->setObjectName(QStringLiteral("ChBMarkusedCol"));
    EExtraColCapt = new QLineEdit(TabSSeaded);
    EExtraColCapt->setObjectName(QStringLiteral("EExtraColCapt"));
    s.Form()->addRow(ChBMarkusedCol, EExtraColCapt);

    m_lisatasud = std::make_unique<TFieldBinder>(TabSLisatasud);
    CETasu1 = m_lisatasud->Picker(QStringLiteral("CETasu1"), QStringLiteral("Tasu1"), {}, IBOLisatasu::iid());
    CETasu2 = m_lisatasud->Picker(QStringLiteral("CETasu2"), QStringLiteral("Tasu 2"), {}, IBOLisatasu::iid());
    m_lisatasud->MainLayout()->addStretch(1);
    CETasu1->setProperty("tag", 1);
    CETasu2->setProperty("tag", 2);
    // One handler serves both pickers; the captured edit decides which member is updated. ObjectAs
    // yields the picked object as an extra-pay kind, so a choice made by hand reaches Tasu1 or
    // Tasu2 without going through SetLisatasu.
    for (TPickerEdit* edit : {CETasu1, CETasu2})
        connect(edit, &TPickerEdit::objectChanged, this,
                [this, edit] { (edit == CETasu1 ? Tasu1 : Tasu2) = edit->ObjectAs<IBOLisatasu>(); });

    // The font and colour tabs belong to the base dialog, so the fields of this report go into a
    // part of their own there.
    m_fonts = std::make_unique<TFieldBinder>(partOf(TabSFontSetup, "PnlGraafikFonts"));
    GBTLFont = m_fonts->Group(QStringLiteral(" Töölepingud "), QStringLiteral("GBTLFont"));
    CBTLFont = m_fonts->Combo(QStringLiteral("CBTLFont"), QStringLiteral("Font"), {}, {});
    SEFSTLep = m_fonts->Spin(QStringLiteral("SEFSTLep"), QStringLiteral("Suurus"), {}, 5, 20);
    GBSumFont = m_fonts->Group(QStringLiteral(" Summad "), QStringLiteral("GBSumFont"));
    CBSumFont = m_fonts->Combo(QStringLiteral("CBSumFont"), QStringLiteral("Font"), {}, {});
    SEFSSum = m_fonts->Spin(QStringLiteral("SEFSSum"), QStringLiteral("Suurus"), {}, 5, 20);

    m_colours = std::make_unique<TFieldBinder>(partOf(TabSColorSetup, "PnlGraafikColours"));
    GBColorTaust = m_colours->Group(QStringLiteral(" Taust "), QStringLiteral("GBColorTaust"));
    ChBUseNVBkColor = m_colours->Check(QStringLiteral("ChBUseNVBkColor"), QStringLiteral("Nädalavahetus"), {});
    // The group box made two statements earlier is the button's parent, so the group has to be
    // created first.
    BtnNVBackground = m_colours->Widget(new TColourPickerButton(GBColorTaust), QStringLiteral("Värv"));
    BtnNVBackground->setObjectName(QStringLiteral("BtnNVBackground"));
    BtnNVBackground->SetCustomText(QStringLiteral("Vali värv"));
    // The default entry offers the weekend colour from the system setup, or ColorNone when no
    // setup is loaded.
    BtnNVBackground->SetDefaultEntry(QStringLiteral("Vaikimisi"),
                                     static_cast<quint32>(SysSetup ? SysSetup->GetBkgNVColor() : ColorNone));
    ChBUseBKColorForSysVah = m_colours->Check(QStringLiteral("ChBUseBKColorForSysVah"),
                                              QStringLiteral("Trüki süsteemsed vahetused taustavärviga"), {});

    // The defaults of a run without saved settings.
    for (QCheckBox* box : {ChBPealkiri, ChBKoostas, ChBKKolastas, ChBKinnitas})
        box->setChecked(true);
    // The heading starts as the firm's name; DoLoadReportSetup uses the same value when nothing is
    // stored.
    EPealkiri->setText(firma());
    CBNimetus->addItems({QStringLiteral("Tööajakava"), QStringLiteral("Tööaja arvestuse tabel"), QStringLiteral("Graafik")});
    CBNimetus->setCurrentIndex(0);
    // The ticked columns given here are repeated as the fallback in DoLoadReportSetup; change both
    // together.
    InitTLepAndmedCheckList(CLBTootaja, {}, TColumnsTootaja{ctkEesnimi, ctkPerenimi});
    InitTLKuuSumCheckList(CLBSummaItms, {}, TLepinguSummaItms{lsiTooH, lsiNormH, lsiYleH});
    SetupDayCellContentCombo(CBCellText);
    // Selects the last content kind. With an empty list the index would be -1, which means no
    // selection.
    CBCellText->setCurrentIndex(CBCellText->count() - 1);
    SetupTimeFormatCombo(CBAjaFormaat);
    SetupFontNamesCombo(CBTLFont);
    SetupFontNamesCombo(CBSumFont);
    SEFSTLep->setValue(8);
    SEFSSum->setValue(8);
    BtnNVBackground->SetColour(ColorNone);

    // These connections are made after the defaults are set, so the setChecked calls above do not
    // reach ChBKKKItemChange. The explicit call below brings the edits into line once.
    for (QCheckBox* box : {ChBKoostas, ChBKKolastas, ChBKinnitas, ChBPealkiri, ChBMarkusedCol})
        connect(box, &QCheckBox::toggled, this, [this] { ChBKKKItemChange(); });
    // toggled passes its bool straight to setEnabled. It fires on a change of state and not on
    // every setChecked, which is why the loading code sets the button's state itself as well.
    connect(ChBUseNVBkColor, &QCheckBox::toggled, BtnNVBackground, &QWidget::setEnabled);
    ChBKKKItemChange();
    BtnNVBackground->setEnabled(false);
}

// Builds one signer line: the check box as row label, then an edit and a button that picks an
// employee. The name "Koostas" gives the object names ChBKoostas, CEKoostas and BtnKoostas; the
// first two are also setting keys. Edit and button must share the same parent row, because
// ChBKKKItemChange finds the edit through the button's parent.
QLineEdit* TFDlgPDFRepGraafikWnd::signerRow(TFieldBinder& fields, QCheckBox* check, const char* name)
{
    check->setObjectName(QStringLiteral("ChB") + QString::fromLatin1(name));
    auto* row = new QWidget(TabSSeaded);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* edit = new QLineEdit(row);
    edit->setObjectName(QStringLiteral("CE") + QString::fromLatin1(name));
    auto* button = new QToolButton(row);
    button->setObjectName(QStringLiteral("Btn") + QString::fromLatin1(name));
    button->setText(QStringLiteral("..."));
    button->setToolTip(QStringLiteral("Vali töötaja"));
    layout->addWidget(edit, 1);
    layout->addWidget(button);
    fields.Form()->addRow(check, row);
    // The edit is captured by value as a pointer, so each button fills the edit of its own row.
    connect(button, &QToolButton::clicked, this, [this, edit] { CEAllkirjastajaButtonClick(edit); });
    return edit;
}

void TFDlgPDFRepGraafikWnd::ActBtnOKUpdate(QAction* action)
{
    action->setEnabled(true);
}

// Enables each edit according to its check box. It reads the current states and not a signal
// argument, so it can be called at any time and repeated without harm.
void TFDlgPDFRepGraafikWnd::ChBKKKItemChange()
{
    CEKoostas->setEnabled(ChBKoostas->isChecked());
    CEKKolastas->setEnabled(ChBKKolastas->isChecked());
    CEKinnitas->setEnabled(ChBKinnitas->isChecked());
    EPealkiri->setEnabled(ChBPealkiri->isChecked());
    EExtraColCapt->setEnabled(ChBMarkusedCol->isChecked());
    // The pick buttons are not kept as members. Each is found under the tab and takes the state of
    // the line edit beside it, so this loop has to run after the edits have been set.
    for (QToolButton* button : TabSSeaded->findChildren<QToolButton*>())
        if (QLineEdit* edit = button->parentWidget()->findChild<QLineEdit*>())
            button->setEnabled(edit->isEnabled());
}

// Only the full name is copied as text; no link to the contract or employee is kept, and the user
// can edit the name afterwards.
void TFDlgPDFRepGraafikWnd::CEAllkirjastajaButtonClick(QLineEdit* edit)
{
    const Ref<IBOTooleping> leping = supports<IBOTooleping>(DoSelectTooleping(QString()));
    // Without a contract the edit keeps its previous text; the same holds for a contract without
    // an employee.
    if (!leping)
        return;
    if (const Ref<IBOTooline> tooline = leping->GetTooline())
        edit->setText(tooline->GetTaisNimi());
}

// Updates picker and member together, so the member is right whether or not the picker signals the
// change. A null kind clears the choice. Any tag other than 1 means the second kind.
void TFDlgPDFRepGraafikWnd::SetLisatasu(int tag, const Ref<IBOLisatasu>& kind)
{
    (tag == 1 ? CETasu1 : CETasu2)->SetObject(Ref<IBOBase>(kind.get()));
    (tag == 1 ? Tasu1 : Tasu2) = kind;
}

Ref<IBOLisatasu> TFDlgPDFRepGraafikWnd::LoadLisatasuBO(int uid)
{
    // DoSaveReportSetup writes 0 for an unset kind, so no query is needed.
    if (uid == 0)
        return {};
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOLisatasu::iid(), true);
    list->Load(QStringLiteral("UID=%1").arg(uid), QString());
    // A kind is returned when exactly one row matches; no row or several rows count as none.
    return list->GetCount() == 1 ? list->itemAs<IBOLisatasu>(0) : Ref<IBOLisatasu>();
}

// Fits the dialog to the report by its runtime type. The base runs first, so the visibility set
// here has the last word.
void TFDlgPDFRepGraafikWnd::InitReportParameters(TBasePDFReport& report)
{
    TFBasePDFRepKuuFilterDlgWnd::InitReportParameters(report);
    SetTabVisible(TabSColorSetup, true);
    GBColorNum->setVisible(false);
    ChBUseBKColorForSysVah->setVisible(false);
    ChBFitPageSize->setVisible(true);
    // The cast gives null for other reports. The result is kept in m_a4, which ForA4 reports to
    // callers; the A4 form gets weeks per row, extra pays and fonts, the others get the two-line
    // option instead.
    auto* a4 = dynamic_cast<TPDFReportTooajatabelA4*>(&report);
    m_a4 = a4 != nullptr;
    m_weekRow->setVisible(m_a4);
    SetTabVisible(TabSLisatasud, m_a4);
    ChBTopeltrida->setVisible(!m_a4);
    SetTabVisible(TabSFontSetup, m_a4);
    if (a4)
        SEWeekPerRow->setValue(a4->WeeksPerRow);
}

// Each value is read with a fallback, mostly the widget's current state, so a user without stored
// settings keeps the constructor's defaults and a newly added field needs no migration.
void TFDlgPDFRepGraafikWnd::DoLoadReportSetup(IBOUsersReportParams& s)
{
    TFBasePDFRepKuuFilterDlgWnd::DoLoadReportSetup(s);
    for (QCheckBox* box : {ChBPealkiri, ChBKoostas, ChBKKolastas, ChBKinnitas, ChBMarkusedCol, ChBSumRow,
                           ChBEmptyWZero, ChBTopeltrida, ChBUseNVBkColor})
        box->setChecked(s.GetBooleanValue(box->objectName(), box->isChecked()));
    // The heading is read apart from the other edits because its fallback is the firm's name and
    // not the text now in the edit.
    EPealkiri->setText(s.GetStringValue(QStringLiteral("EPealkiri"), firma()));
    for (QLineEdit* edit : {CEKoostas, CEKKolastas, CEKinnitas, EExtraColCapt})
        edit->setText(s.GetStringValue(edit->objectName(), edit->text()));
    CBNimetus->setEditText(s.GetStringValue(QStringLiteral("CBNimetus"), CBNimetus->currentText()));
    // A stored index is used only if the list still has it. With four entries, 4 or -1 is ignored
    // and the current selection stays.
    const auto index = [&](QComboBox* box, int def) {
        const int i = s.GetIntegerValue(box->objectName(), def);
        if (i >= 0 && i < box->count())
            box->setCurrentIndex(i);
    };
    index(CBCellText, CBCellText->currentIndex());
    // Without a stored choice the format follows the system setup: index 0 for tsFloat, 1 for any
    // other format. Without a setup the current selection is the fallback.
    index(CBAjaFormaat, SysSetup ? (SysSetup->GetTooajaFormaat() == tsFloat ? 0 : 1) : CBAjaFormaat->currentIndex());
    for (QSpinBox* spin : {SEWeekPerRow, SEFSTLep, SEFSSum})
        spin->setValue(s.GetIntegerValue(spin->objectName(), spin->value()));
    // The colour is stored as text; a missing entry reads as clNone, and ColorNone is passed as
    // the fallback for the conversion.
    BtnNVBackground->SetColour(
        static_cast<quint32>(textToColor(s.GetStringValue(QStringLiteral("BtnNVBackground"), QStringLiteral("clNone")), ColorNone)));
    LoadTLInfoColumnsSetup(s, CLBTootaja, TColumnsTootaja{ctkEesnimi, ctkPerenimi});
    LoadTLSumsColumnsSetup(s, CLBSummaItms);
    // Only the UIDs are stored, so the kinds are fetched again here. A kind deleted since then
    // leaves the picker empty.
    SetLisatasu(1, LoadLisatasuBO(s.GetIntegerValue(QStringLiteral("Tasu1"), 0)));
    SetLisatasu(2, LoadLisatasuBO(s.GetIntegerValue(QStringLiteral("Tasu2"), 0)));
    // The loaded check box may have kept its state and sent no signal, so the button and the edits
    // are brought into line explicitly.
    BtnNVBackground->setEnabled(ChBUseNVBkColor->isChecked());
    ChBKKKItemChange();
}

// The counterpart of DoLoadReportSetup: keys and value types must match there, or a saved choice
// will not be found again. Values of hidden or disabled fields are saved too.
void TFDlgPDFRepGraafikWnd::DoSaveReportSetup(IBOUsersReportParams& s)
{
    TFBasePDFRepKuuFilterDlgWnd::DoSaveReportSetup(s);
    for (QCheckBox* box : {ChBPealkiri, ChBKoostas, ChBKKolastas, ChBKinnitas, ChBMarkusedCol, ChBSumRow,
                           ChBEmptyWZero, ChBTopeltrida, ChBUseNVBkColor})
        s.SetBooleanValue(box->objectName(), box->isChecked());
    for (QLineEdit* edit : {EPealkiri, CEKoostas, CEKKolastas, CEKinnitas, EExtraColCapt})
        s.SetStringValue(edit->objectName(), edit->text());
    s.SetStringValue(QStringLiteral("CBNimetus"), CBNimetus->currentText());
    for (QComboBox* box : {CBCellText, CBAjaFormaat})
        s.SetIntegerValue(box->objectName(), box->currentIndex());
    for (QSpinBox* spin : {SEWeekPerRow, SEFSTLep, SEFSSum})
        s.SetIntegerValue(spin->objectName(), spin->value());
    s.SetStringValue(QStringLiteral("BtnNVBackground"), colorToText(static_cast<qint32>(BtnNVBackground->Colour())));
    SaveTLInfoColumnsSetup(s, CLBTootaja);
    SaveTLSumsColumnsSetup(s, CLBSummaItms);
    s.SetIntegerValue(QStringLiteral("Tasu1"), Tasu1 ? Tasu1->GetID() : 0);
    s.SetIntegerValue(QStringLiteral("Tasu2"), Tasu2 ? Tasu2->GetID() : 0);
}

// The base hands over its own parameters first. The fields below exist from TPDFBaseGraafikReport
// on, so any other report leaves after the base step.
void TFDlgPDFRepGraafikWnd::AssignParametersToReport(TBasePDFReport& report)
{
    TFBasePDFRepKuuFilterDlgWnd::AssignParametersToReport(report);
    auto* r = dynamic_cast<TPDFBaseGraafikReport*>(&report);
    if (!r)
        return;
    r->Aasta = static_cast<quint16>(GetAasta());
    r->Kuu = static_cast<quint16>(GetKuu());
    // The content kind comes from the entry's data and not its position, so the list can be
    // reordered without changing the meaning.
    r->CellContent = TCellTextKind(CBCellText->currentData().toInt());
    // Placeholders are replaced in the copy given to the report. The edits keep the raw text, so
    // the saved setting still holds the placeholders and is worked out anew for each run.
    r->Nimetus = ReplaceVariablePlaceholders(CBNimetus->currentText());
    r->Pealkiri = ReplaceVariablePlaceholders(EPealkiri->text());
    // Tested after the replacement, so a heading whose placeholders yield nothing also gets the
    // default.
    if (r->Pealkiri.isEmpty())
        r->Pealkiri = GetDefaultPealkiri();
    r->ShowPealkiri = ChBPealkiri->isChecked();
    r->ShowKoostas = ChBKoostas->isChecked();
    r->ShowKinnitas = ChBKinnitas->isChecked();
    r->ShowKooskolastas = ChBKKolastas->isChecked();
    r->Koostas = CEKoostas->text();
    r->Kinnitas = CEKinnitas->text();
    r->Kooskolastas = CEKKolastas->text();
    r->FiltriKirjeldus = GetFilterDescription();
    r->TLAndmed = GetCheckedTLDataCols(CLBTootaja);
    // Here the position itself is the enum value, so the order of the entries must match
    // TTimeStrKind. No selection gives -1, which max turns into 0.
    r->TimeFormat = TTimeStrKind(std::max(CBAjaFormaat->currentIndex(), 0));
    r->SumColumns = GetCheckedSumColumns(CLBSummaItms);
    r->SumRow = ChBSumRow->isChecked();
    r->EmptyWhenZero = ChBEmptyWZero->isChecked();
    r->ExtraColumn = ChBMarkusedCol->isChecked();
    r->TLFontFamily = GetFontFamily(CBTLFont);
    r->SumFontFamily = GetFontFamily(CBSumFont);
    r->TLFontSize = SEFSTLep->value();
    r->SumFontSize = SEFSSum->value();
    r->ExtraColCaption = EExtraColCapt->text();
    // ColorNone tells the report to use no weekend colour; the colour chosen on the button is kept
    // in the dialog even while the box is unticked.
    r->WeekendColor = ChBUseNVBkColor->isChecked() ? static_cast<qint32>(BtnNVBackground->Colour()) : ColorNone;
    if (auto* tt = dynamic_cast<TPDFReportTooajatabel*>(&report))
        tt->SetTLAndmedKahelReal(ChBTopeltrida->isChecked());
    // The weeks and extra pays exist in the A4 class alone, so they are set through a second cast
    // and not through r.
    if (auto* a4 = dynamic_cast<TPDFReportTooajatabelA4*>(&report)) {
        a4->WeeksPerRow = SEWeekPerRow->value();
        a4->Tasu1 = Tasu1;
        a4->SetTasu2(Tasu2);
    }
}

// The constructor's texts are Estonian, so that language needs no work here. Other languages get
// the captions available from GUIText, and English then replaces the remaining ones with fixed
// texts.
void TFDlgPDFRepGraafikWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBasePDFRepKuuFilterDlgWnd::DoSetFormLanguage(language);
    if (language == uilEstonian)
        return;
    // Labels are looked up by object name, since most are not members. A name that is not found is
    // skipped silently, so a renamed label would keep its Estonian text.
    const auto label = [this](const char* name, const QString& text) {
        if (auto* l = findChild<QLabel*>(QString::fromLatin1(name)))
            l->setText(text);
    };
    // The leading ampersand makes the first letter the keyboard shortcut, whatever the language.
    label("LabCBKuu", u'&' + GUIText(gtKuu));
    ChBKoostas->setText(GUIText(gtKoostas));
    ChBKKolastas->setText(GUIText(gtKooskolastas));
    ChBKinnitas->setText(GUIText(gtKinnitas));
    ChBUseNVBkColor->setText(GUIText(gtNadalavahetus));
    label("LabTLColumns", u'&' + GUIText(gtTootaja));
    label("LabSumColumns", u'&' + GUIText(gtKokku));
    GBTLFont->setTitle(u' ' + GUIText(gtTootaja) + u' ');
    GBColorTaust->setTitle(u' ' + GUIText(gtTaust) + u' ');
    if (language != uilEnglish)
        return;
    label("LabCBAjaFormaat", QStringLiteral("&Time format"));
    PCMain->setTabText(PCMain->indexOf(TabSSeaded), QStringLiteral("Setup"));
    PCMain->setTabText(PCMain->indexOf(TabSLisatasud), QStringLiteral("Extra pays"));
    label("LabCBNimetus", QStringLiteral("Sub caption"));
    ChBPealkiri->setText(QStringLiteral("Caption"));
    label("LabCBCellText", QStringLiteral("&Cell content"));
    EnglishDayCellContentCombo(CBCellText);
    ChBEmptyWZero->setText(QStringLiteral("Empty cell when total is zero"));
    ChBSumRow->setText(QStringLiteral("Grand Total row"));
    ChBTopeltrida->setText(QStringLiteral("Two rows per employee"));
    label("LabWeekPerRow", QStringLiteral("&Weeks per row"));
    // The English label already says the whole phrase, so the word after the spin box is hidden.
    if (auto* l = findChild<QLabel*>(QStringLiteral("LabWeekPR2")))
        l->setVisible(false);
    ChBMarkusedCol->setText(QStringLiteral("Column for comments"));
    GBSumFont->setTitle(QStringLiteral(" Totals "));
}
