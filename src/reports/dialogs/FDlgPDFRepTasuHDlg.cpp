/*
 * Builds the settings tab of the pay type hours dialog and carries its choices to and from the
 * saved setup and into the report. The hour parts are the special case: each list item holds its
 * enum value as item data, GetCheckedTasuPOOSCols turns the ticks into a set, and the setup stores
 * that set as a comma-separated list of names. The other lists go through the shared load and save
 * helpers. Values set in the constructor act as fallbacks for several controls when nothing is
 * saved, so they must be in place before loading.
 */
#include "reports/dialogs/FDlgPDFRepTasuHDlg.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

namespace {

const TColumnsTootaja DefaultTLColumns{ctkEesnimi, ctkPerenimi};
// The position of a text is the numeric value of its TTasuTundideInfoKind, and the English array
// below must keep the same order and length. The texts hold letters outside ASCII and are
// therefore read as UTF-8.
const char* const PartItems[] = {"Kokku", "Päevased", "Õhtused", "Öised"};
const char* const EnglishPartItems[] = {"Total", "Day", "Evening", "Night"};

}  // namespace

TFDlgPDFRepTasuHDlgWnd::TFDlgPDFRepTasuHDlgWnd(QWidget* parent) : TFBasePDFRepKuuFilterDlgWnd(parent)
{
    TabSSeaded = new QWidget(PCMain);
    TabSSeaded->setObjectName(QStringLiteral("TabSSeaded"));
    PCMain->insertTab(PCMain->indexOf(TabSFilter) + 1, TabSSeaded, QStringLiteral("Seaded"));
    m_seaded = std::make_unique<TFieldBinder>(TabSSeaded);
    TFieldBinder& s = *m_seaded;
    ChBTLColumns = AddCheckList(s, TabSSeaded, QStringLiteral("ChBTLColumns"), QStringLiteral("Töö&leping"));
    CBAjaFormaat = s.Combo(QStringLiteral("CBAjaFormaat"), QStringLiteral("Aja &formaat"), {}, {});
    ChLBTLSummad = AddCheckList(s, TabSSeaded, QStringLiteral("ChLBTLSummad"), QStringLiteral("&Summad"));
    ChBTrykiKaTasuliigitaH =
        s.Check(QStringLiteral("ChBTrykiKaTasuliigitaH"), QStringLiteral("Trüki ka tasuliigita töötunnid"), {});
    ChBSumRow = s.Check(QStringLiteral("ChBSumRow"), QStringLiteral("Trüki summade rida"), {});
    // Only the layout with every pay type in one column exists: the box stays hidden and checked.
    ChBKoikLiigidYhesVeerus =
        s.Check(QStringLiteral("ChBKoikLiigidYhesVeerus"), QStringLiteral("Trüki kõik tasuliigid ühes veerus"), {});
    ChBKoikLiigidYhesVeerus->setVisible(false);
    GBTasuliik = s.Group(QStringLiteral(" Iga Tasuliigi kohta trüki "), QStringLiteral("GBTasuliik"));
    CBTasuColHdr = s.Combo(QStringLiteral("CBTasuColHdr"), QStringLiteral("&Veeru pealkiri"), {},
                           {QStringLiteral("Tasuliigi Kood"), QStringLiteral("Tasuliigi Nimi")});
    ChLBTasuHOsad = AddCheckList(s, GBTasuliik, QStringLiteral("ChLBTasuHOsad"), QStringLiteral("&Töötunnid"));
    // Creating an item with the list as parent also appends it, and the list then owns it. The
    // loop index is stored as the item's data, so later code identifies a part by that value and
    // not by its text, which changes with the language. Only the item equal to thiKokku starts
    // ticked.
    for (int i = 0; i < 4; ++i) {
        auto* item = new QListWidgetItem(QString::fromUtf8(PartItems[i]), ChLBTasuHOsad);
        item->setData(Qt::UserRole, i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(i == thiKokku ? Qt::Checked : Qt::Unchecked);
    }
    InitTLepAndmedCheckList(ChBTLColumns, {}, DefaultTLColumns);
    InitTLKuuSumCheckList(ChLBTLSummad, {}, TLepinguSummaItms{lsiTooH, lsiNormH, lsiYleH});
    // Fills the combo that was created empty above; LoadTimeFormatSetup and the report's
    // TimeFormat both work with its rows.
    SetupTimeFormatCombo(CBAjaFormaat);
    ChBTrykiKaTasuliigitaH->setChecked(true);
    ChBKoikLiigidYhesVeerus->setChecked(true);
    CBTasuColHdr->setCurrentIndex(0);
}

// Builds the set from the enum values stored in the items. With items 0 and 2 ticked the set holds
// kinds 0 and 2; with nothing ticked it is empty, and OK stays enabled all the same.
TTasuTundideItems TFDlgPDFRepTasuHDlgWnd::GetCheckedTasuPOOSCols() const
{
    TTasuTundideItems parts;
    for (int i = 0; i < ChLBTasuHOsad->count(); ++i)
        if (ChLBTasuHOsad->item(i)->checkState() == Qt::Checked)
            parts.include(TTasuTundideInfoKind(ChLBTasuHOsad->item(i)->data(Qt::UserRole).toInt()));
    return parts;
}

void TFDlgPDFRepTasuHDlgWnd::ActBtnOKUpdate(QAction* action)
{
    action->setEnabled(true);
}

void TFDlgPDFRepTasuHDlgWnd::DoLoadReportSetup(IBOUsersReportParams& s)
{
    TFBasePDFRepKuuFilterDlgWnd::DoLoadReportSetup(s);
    // The default columns are passed again here, so the fallback for loading is the same as the
    // first state of the list.
    LoadTLInfoColumnsSetup(s, ChBTLColumns, DefaultTLColumns);
    LoadTimeFormatSetup(s, CBAjaFormaat);
    LoadTLSumsColumnsSetup(s, ChLBTLSummad);
    // The box's own state is the fallback, so without a saved value it stays ticked as the
    // constructor left it.
    ChBTrykiKaTasuliigitaH->setChecked(
        s.GetBooleanValue(QStringLiteral("ChBTrykiKaTasuliigitaH"), ChBTrykiKaTasuliigitaH->isChecked()));
    const int hdr = s.GetIntegerValue(QStringLiteral("CBTasuColHdr"), CBTasuColHdr->currentIndex());
    // A saved index that does not fit the two captions falls back to the first one; 2 or -1 both
    // give 0.
    CBTasuColHdr->setCurrentIndex(hdr >= 0 && hdr < CBTasuColHdr->count() ? hdr : 0);
    QStringList names;
    // Saving joins the names with a comma and a blank, while the split here is at the comma alone,
    // so each part is trimmed or every name after the first would fail to match. Without a saved
    // value the single name thiKokku is used.
    for (const QString& part : s.GetStringValue(QStringLiteral("ChLBTasuHOsad"), QStringLiteral("thiKokku")).split(u','))
        names << part.trimmed();
    // Each item is set both ways, so ticks from the constructor do not survive when their name is
    // missing from the saved list. A saved name that matches no item has no effect.
    for (int i = 0; i < ChLBTasuHOsad->count(); ++i) {
        const int kind = ChLBTasuHOsad->item(i)->data(Qt::UserRole).toInt();
        ChLBTasuHOsad->item(i)->setCheckState(names.contains(TasuTundideInfoKindNimed().value(kind)) ? Qt::Checked
                                                                                                    : Qt::Unchecked);
    }
    ChBSumRow->setChecked(s.GetBooleanValue(QStringLiteral("ChBSumRow"), ChBSumRow->isChecked()));
    // An old saved "off" would give a report with the title alone: the only layout there is stays on.
    ChBKoikLiigidYhesVeerus->setChecked(true);
}

void TFDlgPDFRepTasuHDlgWnd::DoSaveReportSetup(IBOUsersReportParams& s)
{
    TFBasePDFRepKuuFilterDlgWnd::DoSaveReportSetup(s);
    SaveTLInfoColumnsSetup(s, ChBTLColumns);
    s.SetIntegerValue(QStringLiteral("CBAjaFormaat"), CBAjaFormaat->currentIndex());
    SaveTLSumsColumnsSetup(s, ChLBTLSummad);
    s.SetBooleanValue(QStringLiteral("ChBTrykiKaTasuliigitaH"), ChBTrykiKaTasuliigitaH->isChecked());
    s.SetIntegerValue(QStringLiteral("CBTasuColHdr"), CBTasuColHdr->currentIndex());
    QStringList names;
    const TTasuTundideItems parts = GetCheckedTasuPOOSCols();
    // Walks the kinds by number and not by list row, so the saved names come out in enum order.
    // Kinds 0 and 2 give the name at 0, a comma and a blank, then the name at 2. Loading compares
    // against the same name table, so changing a name there drops the choice saved under the old
    // one.
    for (int i = 0; i < TasuTundideInfoKindNimed().size(); ++i)
        if (parts.contains(TTasuTundideInfoKind(i)))
            names << TasuTundideInfoKindNimed().value(i);
    s.SetStringValue(QStringLiteral("ChLBTasuHOsad"), names.join(QStringLiteral(", ")));
    s.SetBooleanValue(QStringLiteral("ChBSumRow"), ChBSumRow->isChecked());
    s.SetBooleanValue(QStringLiteral("ChBKoikLiigidYhesVeerus"), ChBKoikLiigidYhesVeerus->isChecked());
}

void TFDlgPDFRepTasuHDlgWnd::AssignParametersToReport(TBasePDFReport& report)
{
    TFBasePDFRepKuuFilterDlgWnd::AssignParametersToReport(report);
    // A report of another type gets only what the base has assigned.
    auto* r = dynamic_cast<TPDFReportTasuliigiTunnid*>(&report);
    if (!r)
        return;
    r->Aasta = static_cast<quint16>(GetAasta());
    r->Kuu = static_cast<quint16>(GetKuu());
    // The row number becomes the enum value, so the combo's rows must follow the order of
    // TTimeStrKind; a combo without a selection counts as row 0.
    r->TimeFormat = TTimeStrKind(std::max(CBAjaFormaat->currentIndex(), 0));
    r->TLAndmed = GetCheckedTLDataCols(ChBTLColumns);
    r->SumColumns = GetCheckedSumColumns(ChLBTLSummad);
    r->TasuliigitaH = ChBTrykiKaTasuliigitaH->isChecked();
    // The index is raised to 0 before the cast, because -1 would turn into 255 in a quint8. Value
    // 0 stands for the pay type code as column caption and 1 for the name.
    r->PealdiseLiik = static_cast<quint8>(std::max(CBTasuColHdr->currentIndex(), 0));
    r->TasuOsad = GetCheckedTasuPOOSCols();
    r->SumRow = ChBSumRow->isChecked();
    r->KoikLiigidYhesVeerus = ChBKoikLiigidYhesVeerus->isChecked();
}

void TFDlgPDFRepTasuHDlgWnd::DoSetFormLanguage(TUILanguage language)
{
    TFBasePDFRepKuuFilterDlgWnd::DoSetFormLanguage(language);
    // The constructor's texts are the default, so only English needs replacements.
    if (language != uilEnglish)
        return;
    PCMain->setTabText(PCMain->indexOf(TabSSeaded), QStringLiteral("Setup"));
    SetLabelTexts({{"LabChBTLColumns", QStringLiteral("&Contract")},
                   {"LabCBAjaFormaat", QStringLiteral("&Time format")},
                   {"LabChLBTLSummad", QStringLiteral("&Sums")},
                   {"LabCBTasuColHdr", QStringLiteral("Column &caption")},
                   {"LabChLBTasuHOsad", QStringLiteral("&Work hours")}});
    ChBTrykiKaTasuliigitaH->setText(QStringLiteral("Print also the hours without pay type"));
    ChBSumRow->setText(QStringLiteral("Print the totals row"));
    GBTasuliik->setTitle(QStringLiteral(" For each pay type print "));
    CBTasuColHdr->setItemText(0, QStringLiteral("Pay type code"));
    CBTasuColHdr->setItemText(1, QStringLiteral("Pay type name"));
    // The second limit keeps the index inside the array of four English texts. Only the text is
    // replaced; the tick and the stored kind of the item remain.
    for (int i = 0; i < ChLBTasuHOsad->count() && i < 4; ++i)
        ChLBTasuHOsad->item(i)->setText(QString::fromLatin1(EnglishPartItems[i]));
}
