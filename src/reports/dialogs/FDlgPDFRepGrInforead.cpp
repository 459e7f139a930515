/*
 * Builds the dialog of the schedule report with info rows on top of the month filter dialog,
 * adding a settings tab and a weekend background group on the colour tab. Widgets hold the state:
 * loading fills them from the user's settings with program-wide values as fallbacks, saving writes
 * them back, and AssignParametersToReport copies them into the report. GetCheckedInforows turns
 * the info row list into a set, which the OK button, the saving and the report share. The info
 * rows are saved by name, while the list items carry their enum values.
 */
#include "reports/dialogs/FDlgPDFRepGrInforead.h"

#include "domain/BOSysOpt.h"
#include "domain/BOSysUser.h"
#include "domain/RunGlobals.h"
#include "forms/widgets/ColourPickerButton.h"
#include "opf/WinCodes.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

namespace {

// Gives an empty string while SysOptions is not set, so the dialog can be built without it.
QString firma()
{
    return SysOptions ? SysOptions->GetFirma() : QString();
}

// The program's weekend colour, or ColorNone while SysSetup is not set; used for the picker's
// default entry, its first colour and the fallback on loading.
qint32 weekendDefault()
{
    return SysSetup ? SysSetup->GetBkgNVColor() : ColorNone;
}

// Names to tick when nothing is saved, in the same comma-separated form that DoSaveReportSetup
// writes. They stand for the three rows the constructor ticks, so change both together.
const char* const DefaultInforead = "iriAlgKell, iriLopKell, iriTooH";

}  // namespace

TFDlgPDFRepGrInforeadWnd::TFDlgPDFRepGrInforeadWnd(QWidget* parent) : TFBasePDFRepKuuFilterDlgWnd(parent)
{
    TabSSeaded = new QWidget(PCMain);
    TabSSeaded->setObjectName(QStringLiteral("TabSSeaded"));
    PCMain->insertTab(PCMain->indexOf(TabSFilter) + 1, TabSSeaded, QStringLiteral("Seaded"));
    m_seaded = std::make_unique<TFieldBinder>(TabSSeaded);
    TFieldBinder& s = *m_seaded;
    CBNimetus = s.Combo(QStringLiteral("CBNimetus"), QStringLiteral("&Nimetus"), {}, {});
    CBNimetus->setEditable(true);
    ChBPealkiri = new QCheckBox(QStringLiteral("Pealkiri"), TabSSeaded);
    ChBPealkiri->setObjectName(QStringLiteral("ChBPealkiri"));
    EPealkiri = new QLineEdit(TabSSeaded);
    EPealkiri->setObjectName(QStringLiteral("EPealkiri"));
    // The check box takes the label's place in the form row, so the title's switch and its text
    // sit side by side.
    s.Form()->addRow(ChBPealkiri, EPealkiri);
    CLBTootaja = AddCheckList(s, TabSSeaded, QStringLiteral("CLBTootaja"), QStringLiteral("&Töötaja"));
    CLBSummaItms = AddCheckList(s, TabSSeaded, QStringLiteral("CLBSummaItms"), QStringLiteral("&Summad"));
    ChLBInforead = AddCheckList(s, TabSSeaded, QStringLiteral("ChLBInforead"), QStringLiteral("&Inforead"));
    ChBInfoVeerg = s.Check(QStringLiteral("ChBInfoVeerg"), QStringLiteral("Trüki veerg inforea andmetega"), {});
    ChBEmptyWZero = s.Check(QStringLiteral("ChBEmptyWZero"), QStringLiteral("Tühi lahter kui summa on null"), {});
    CBAjaFormaat = s.Combo(QStringLiteral("CBAjaFormaat"), QStringLiteral("Aja &formaat"), {}, {});

    auto* colourPart = new QWidget(TabSColorSetup);
    // Goes in before the layout's last item: with three items the index is 2. An empty layout
    // would give -1, which the lower bound turns into 0.
    if (auto* box = qobject_cast<QBoxLayout*>(TabSColorSetup->layout()))
        box->insertWidget(std::max(box->count() - 1, 0), colourPart);
    m_colours = std::make_unique<TFieldBinder>(colourPart);
    GBColorTaust = m_colours->Group(QStringLiteral(" Taust "), QStringLiteral("GBColorTaust"));
    ChBUseNVBkColor = m_colours->Check(QStringLiteral("ChBUseNVBkColor"), QStringLiteral("Nädalavahetus"), {});
    BtnNVBackground = m_colours->Widget(new TColourPickerButton(GBColorTaust), QStringLiteral("Värv"));
    BtnNVBackground->setObjectName(QStringLiteral("BtnNVBackground"));
    BtnNVBackground->SetCustomText(QStringLiteral("Vali värv"));
    BtnNVBackground->SetDefaultEntry(QStringLiteral("Vaikimisi"), static_cast<quint32>(weekendDefault()));

    SetTabVisible(TabSColorSetup, true);
    GBColorNum->setVisible(false);
    ChBFitPageSize->setVisible(true);
    EPealkiri->setText(firma());
    CBNimetus->addItems({QStringLiteral("Tööajakava"), QStringLiteral("Tööaja arvestuse tabel"), QStringLiteral("Graafik")});
    CBNimetus->setCurrentIndex(0);
    InitTLepAndmedCheckList(CLBTootaja, {}, TColumnsTootaja{ctkEesnimi, ctkPerenimi});
    InitTLKuuSumCheckList(CLBSummaItms, {}, TLepinguSummaItms{lsiTooH, lsiNormH, lsiYleH});
    SetupTimeFormatCombo(CBAjaFormaat);
    for (int i = 0; i < InforeaCount; ++i) {
        auto* item = new QListWidgetItem(QString::fromUtf8(InforeaInfo(TInforeaItem(i)).longCaption), ChLBInforead);
        // The enum value travels with the item, so readers of the list use this data and do not
        // depend on the row's position.
        item->setData(Qt::UserRole, i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(i == iriAlgKell || i == iriLopKell || i == iriTooH ? Qt::Checked : Qt::Unchecked);
    }
    ChBPealkiri->setChecked(true);
    ChBInfoVeerg->setChecked(true);
    ChBUseNVBkColor->setChecked(true);
    BtnNVBackground->SetColour(static_cast<quint32>(weekendDefault()));
    // toggled fires only on a change of state. Both boxes are ticked before this point and their
    // partners start enabled, so the pairs already agree.
    connect(ChBPealkiri, &QCheckBox::toggled, EPealkiri, &QWidget::setEnabled);
    connect(ChBUseNVBkColor, &QCheckBox::toggled, BtnNVBackground, &QWidget::setEnabled);
    // Connected after the list is filled, so building the items does not trigger the OK check;
    // later ticks, including those made while loading, do.
    connect(ChLBInforead, &QListWidget::itemChanged, this, [this] { ActBtnOKUpdate(ActBtnOK()); });
}

// At least one info row has to be ticked before the report can be run.
void TFDlgPDFRepGrInforeadWnd::ActBtnOKUpdate(QAction* action)
{
    action->setEnabled(!GetCheckedInforows().empty());
}

TInforead TFDlgPDFRepGrInforeadWnd::GetCheckedInforows() const
{
    TInforead rows;
    for (int i = 0; i < ChLBInforead->count(); ++i)
        if (ChLBInforead->item(i)->checkState() == Qt::Checked)
            rows.include(TInforeaItem(ChLBInforead->item(i)->data(Qt::UserRole).toInt()));
    return rows;
}

void TFDlgPDFRepGrInforeadWnd::InitReportParameters(TBasePDFReport& report)
{
    TFBasePDFRepKuuFilterDlgWnd::InitReportParameters(report);
    // Repeated from the constructor after the base call, so that this dialog's choice of visible
    // parts has the last word.
    SetTabVisible(TabSColorSetup, true);
    GBColorNum->setVisible(false);
    ChBFitPageSize->setVisible(true);
}

void TFDlgPDFRepGrInforeadWnd::DoLoadReportSetup(IBOUsersReportParams& s)
{
    TFBasePDFRepKuuFilterDlgWnd::DoLoadReportSetup(s);
    // Without a saved format the program's working time format decides: tsFloat selects item 0 and
    // any other kind item 1. Without SysSetup the current selection stays, as it does for an index
    // outside the combo.
    const int format = s.GetIntegerValue(QStringLiteral("CBAjaFormaat"),
                                         SysSetup ? (SysSetup->GetTooajaFormaat() == tsFloat ? 0 : 1) : CBAjaFormaat->currentIndex());
    if (format >= 0 && format < CBAjaFormaat->count())
        CBAjaFormaat->setCurrentIndex(format);
    ChBPealkiri->setChecked(s.GetBooleanValue(QStringLiteral("ChBPealkiri"), ChBPealkiri->isChecked()));
    // The fallback is the firm's name and not the text now in the field, unlike the check boxes,
    // which fall back to their current state.
    EPealkiri->setText(s.GetStringValue(QStringLiteral("EPealkiri"), firma()));
    CBNimetus->setEditText(s.GetStringValue(QStringLiteral("CBNimetus"), CBNimetus->currentText()));
    ChBInfoVeerg->setChecked(s.GetBooleanValue(QStringLiteral("ChBInfoVeerg"), ChBInfoVeerg->isChecked()));
    ChBEmptyWZero->setChecked(s.GetBooleanValue(QStringLiteral("ChBEmptyWZero"), ChBEmptyWZero->isChecked()));
    // The colour is kept as text. The weekend default is passed twice: as text for a missing
    // entry, and as a colour for textToColor to fall back on.
    BtnNVBackground->SetColour(static_cast<quint32>(
        textToColor(s.GetStringValue(QStringLiteral("BtnNVBackground"), colorToText(weekendDefault())), weekendDefault())));
    ChBUseNVBkColor->setChecked(s.GetBooleanValue(QStringLiteral("ChBUseNVBkColor"), ChBUseNVBkColor->isChecked()));
    LoadTLInfoColumnsSetup(s, CLBTootaja, TColumnsTootaja{ctkEesnimi, ctkPerenimi});
    LoadTLSumsColumnsSetup(s, CLBSummaItms);
    QStringList names;
    // Entries are joined with a comma and a space, so splitting "iriAlgKell, iriLopKell" leaves a
    // leading space on the second name; untrimmed, it would match no item.
    for (const QString& part : s.GetStringValue(QStringLiteral("ChLBInforead"), QString::fromLatin1(DefaultInforead)).split(u','))
        names << part.trimmed();
    for (int i = 0; i < ChLBInforead->count(); ++i) {
        const auto item = TInforeaItem(ChLBInforead->item(i)->data(Qt::UserRole).toInt());
        // Every item is set either way, so ticks from the constructor do not survive a saved list
        // without them. Names match exactly, including case, and a saved name that fits no item is
        // ignored.
        ChLBInforead->item(i)->setCheckState(names.contains(QString::fromLatin1(InforeaInfo(item).name)) ? Qt::Checked
                                                                                                       : Qt::Unchecked);
    }
    // Set directly because toggled stays silent when loading leaves a box in the state it already
    // had.
    EPealkiri->setEnabled(ChBPealkiri->isChecked());
    BtnNVBackground->setEnabled(ChBUseNVBkColor->isChecked());
}

void TFDlgPDFRepGrInforeadWnd::DoSaveReportSetup(IBOUsersReportParams& s)
{
    TFBasePDFRepKuuFilterDlgWnd::DoSaveReportSetup(s);
    s.SetIntegerValue(QStringLiteral("CBAjaFormaat"), CBAjaFormaat->currentIndex());
    s.SetBooleanValue(QStringLiteral("ChBPealkiri"), ChBPealkiri->isChecked());
    s.SetStringValue(QStringLiteral("EPealkiri"), EPealkiri->text());
    s.SetStringValue(QStringLiteral("CBNimetus"), CBNimetus->currentText());
    s.SetBooleanValue(QStringLiteral("ChBInfoVeerg"), ChBInfoVeerg->isChecked());
    s.SetBooleanValue(QStringLiteral("ChBEmptyWZero"), ChBEmptyWZero->isChecked());
    // Saved even when the weekend colour is switched off, so the user's pick is still there when
    // it is switched on again.
    s.SetStringValue(QStringLiteral("BtnNVBackground"), colorToText(static_cast<qint32>(BtnNVBackground->Colour())));
    s.SetBooleanValue(QStringLiteral("ChBUseNVBkColor"), ChBUseNVBkColor->isChecked());
    SaveTLInfoColumnsSetup(s, CLBTootaja);
    SaveTLSumsColumnsSetup(s, CLBSummaItms);
    QStringList names;
    const TInforead rows = GetCheckedInforows();
    // Walking the enum writes the names in enum order. Names rather than numbers keep saved
    // settings valid if the enum is reordered, but renaming an entry drops it from them.
    for (int i = 0; i < InforeaCount; ++i)
        if (rows.contains(TInforeaItem(i)))
            names << QString::fromLatin1(InforeaInfo(TInforeaItem(i)).name);
    s.SetStringValue(QStringLiteral("ChLBInforead"), names.join(QStringLiteral(", ")));
}

void TFDlgPDFRepGrInforeadWnd::AssignParametersToReport(TBasePDFReport& report)
{
    TFBasePDFRepKuuFilterDlgWnd::AssignParametersToReport(report);
    auto* r = dynamic_cast<TPDFReportGraafikInforidadena*>(&report);
    if (!r)
        return;
    r->Aasta = static_cast<quint16>(GetAasta());
    r->Kuu = static_cast<quint16>(GetKuu());
    r->ShowPealkiri = ChBPealkiri->isChecked();
    r->Pealkiri = ReplaceVariablePlaceholders(EPealkiri->text());
    // The raw field is tested, not the replaced text: an empty field gets the default title, while
    // a placeholder that resolves to nothing leaves the title empty.
    if (EPealkiri->text().isEmpty())
        r->Pealkiri = GetDefaultPealkiri();
    r->Nimetus = ReplaceVariablePlaceholders(CBNimetus->currentText());
    r->InfoVeerg = ChBInfoVeerg->isChecked();
    r->Inforead = GetCheckedInforows();
    // The combo index becomes the enum value directly, so the item order has to match
    // TTimeStrKind; no selection (-1) counts as 0.
    r->TimeFormat = TTimeStrKind(std::max(CBAjaFormaat->currentIndex(), 0));
    r->TLAndmed = GetCheckedTLDataCols(CLBTootaja);
    r->SumColumns = GetCheckedSumColumns(CLBSummaItms);
    r->EmptyWhenZero = ChBEmptyWZero->isChecked();
    // ColorNone tells the report that the weekend colour is off, whatever colour the picker still
    // holds.
    r->WeekendColor = ChBUseNVBkColor->isChecked() ? static_cast<qint32>(BtnNVBackground->Colour()) : ColorNone;
}
