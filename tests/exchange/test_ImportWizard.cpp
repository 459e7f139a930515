// The import wizard on the demo organisation, offscreen: the row list over an importer's collected rows (ticks
// bound to the ignore marks, the ticking rules, mending a row in its editor, the filter, sorting, the reasons as
// tooltips) and the wizard's pages, checks, Finish guard and save, with what reached the database.

#include "FormsTestSupport.h"
#include "domain/BOAllyksus.h"
#include "domain/BOTooleping.h"
#include "exchange/cBaseDataImporter.h"
#include "exchange/uImpDataCmn.h"
#include "exchange/windows/FBaseImpSetup.h"
#include "exchange/windows/FImpCSVSetup.h"
#include "exchange/windows/FImpFinalSelection.h"
#include "exchange/windows/FImpMDBSetup.h"
#include "exchange/windows/FImportDataWiz.h"
#include "forms/base/FShowProgress.h"
#include "forms/editors/FAllyksus.h"
#include "forms/editors/FToolepingE.h"
#include "forms/widgets/DecimalEdit.h"
#include "shell/DemoBuild.h"
#include "store/cWEXQuerys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolTip>
#include <QTreeView>
#include <QWizard>
#include <QWizardPage>

using namespace wextest;

namespace {

using Read = std::vector<QStringList>;

// Runs the given cells through a real importer of the kind, with no wizard or file, and hands it
// back with collecting ended. The importer itself sorts the rows into a valid and an invalid list,
// each indexed from 0, so an index into one says nothing about the other.
Ref<IImporditavStuff> kogu(TImpordiLiik liik, const Read& read)
{
    const Ref<IImporditavStuff> imp = CreateImporter(liik);
    imp->StartCollectingData();
    for (size_t i = 0; i < read.size(); ++i)
        imp->AddRecord(read[i], int(i) + 2);
    imp->EndCollectingData();
    // As the wizard leaves its rows: every invalid row ignored.
    for (int i = 0; i < imp->GetInvalidBOs()->GetCount(); ++i)
        imp->SetIgnoreInvItm(i, true);
    return imp;
}

// The first cell of every row the list shows, with its tick ("+" or "-").
QStringList ticks(QTreeView* view)
{
    QStringList rows;
    const QAbstractItemModel* m = view->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        const QModelIndex i = m->index(r, 0);
        // A row with an empty first cell comes out as the bare mark, so "-" in the expected lists
        // means an unticked row without a name.
        rows << (i.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStringLiteral("+") : QStringLiteral("-"))
                    + i.data().toString();
    }
    return rows;
}

// A click on the row's check box.
void click(QTreeView* view, int row, bool ticked)
{
    // Goes through the model's setData, so the ticking rules run before it returns. For an invalid
    // row that can raise a message and open a modal editor: set the recorder's answers and any
    // whenModal handler before calling this.
    view->model()->setData(view->model()->index(row, 0), ticked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

// Finds a row by the text now shown in column 0, since positions shift with the filter and the
// sort. Gives -1 when no shown row has exactly that text, which includes a row the filter hides.
int rowOf(QTreeView* view, const QString& firstCell)
{
    const QModelIndexList hits = view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, firstCell, 1, Qt::MatchExactly);
    return hits.isEmpty() ? -1 : hits.first().row();
}

// Reads one property from each object of the list, in the list's own order. A null list gives an
// empty result.
QStringList names(IBOList* list, const QString& prop = QStringLiteral("Name"))
{
    QStringList t;
    for (int i = 0; list && i < list->GetCount(); ++i)
        t << list->GetItem(i)->AsString(prop);
    return t;
}

// The tooltip the list shows over the row, as the mouse resting there brings it.
QString tooltipOf(QTreeView* view, int row)
{
    QToolTip::hideText();
    // visualRect is in viewport coordinates, so the event is sent to the viewport and not to the
    // view. Its second position has to be the same point on the screen. The list must be shown and
    // laid out by now, or the rectangle is empty.
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    QHelpEvent e(QEvent::ToolTip, rect.center(), view->viewport()->mapToGlobal(rect.center()));
    QApplication::sendEvent(view->viewport(), &e);
    // An empty string stands for "no tooltip showing", so callers can test for one without a
    // separate flag.
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// A picture of the window with the tooltip that shows over it.
void saveShotWithTooltip(QWidget* window, const QString& name)
{
    // Pictures are made only when this environment variable names a folder; an ordinary run
    // returns here and writes nothing.
    const QString folder = qEnvironmentVariable("WEX_WINDOW_SHOTS");
    if (folder.isEmpty())
        return;
    refreshActions(window);
    QPixmap shot = window->grab();
    // A tooltip is a top-level window of its own, so grabbing the window leaves it out. It is
    // found by the class name of Qt's internal tooltip label and painted on top afterwards.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && QByteArray(w->metaObject()->className()) == "QTipLabel") {
            QPainter p(&shot);
            // Turns the tooltip's screen position into one inside the picture: a tooltip at (150,
            // 90) over a window whose corner is at (100, 50) is drawn at (50, 40).
            p.drawPixmap(w->pos() - window->mapToGlobal(QPoint(0, 0)), w->grab());
        }
    QDir().mkpath(folder);
    shot.save(QDir(folder).filePath(windowShotFile(name)));
}

// Fixture for the row list alone, without the wizard. Each test logs in as DEMO, collects rows
// with kogu and shows them with list(); the wizard fixtures further down derive from it for the
// same login and tear-down.
class ImportRowList : public DemoWindowsTest {
public:
    static void TearDownTestSuite()
    {
        // The shared query object goes first, while what the base fixture set up for the suite
        // still stands.
        WEXQuerys.reset();
        DemoWindowsTest::TearDownTestSuite();
    }

protected:
    void SetUp() override { user = std::make_unique<LoggedInUser>(QStringLiteral("DEMO")); }
    void TearDown() override { user.reset(); }

    // The row list of the kind over the importer, in a page of its own.
    TFImpFinalSelectionWnd* list(TImpordiLiik liik, IImporditavStuff* imp)
    {
        // Each call replaces the page, and the list inside goes with it, so a pointer from an
        // earlier call is dead after the next one.
        page = std::make_unique<QWidget>();
        page->resize(640, 300);
        auto* wnd = TFImpFinalSelectionWnd::CreateChild(page.get(),
                                                        TFImportDataWizDlgWnd::GetEditorWndClass(liik, imp->GetBOGUID()),
                                                        TFImportDataWizDlgWnd::GetFinalListColumns(liik), imp);
        page->show();
        // Lets the shown page process its events before the test asks for row rectangles or cell
        // texts.
        pumpEvents();
        return wnd;
    }

    std::unique_ptr<LoggedInUser> user;
    std::unique_ptr<QWidget> page;
    PrivateIni ini;
    ModalWatchdog watchdog;
};

// Five units as name and code. A missing name makes a row invalid, a missing code does not. So the
// valid list is Zeta (0), alfa (1), Beta (2) and the invalid one K1 (0), K2 (1). The names differ
// in case and stand out of order so that a case-sensitive or missing sort would show.
const Read Yksused{{QStringLiteral("Zeta imp"), QStringLiteral("Z1")},
                   {QString(), QStringLiteral("K1")},
                   {QStringLiteral("alfa imp"), QStringLiteral("A9")},
                   {QStringLiteral("Beta imp"), QString()},
                   {QString(), QStringLiteral("K2")}};

}  // namespace

// Follows one importer through the filter, single ticks and the two tick commands, checking the
// view and the ignore marks side by side. In the unsorted full list rows 0 and 1 are invalid items
// 0 and 1, and rows 2 to 4 are valid items 0 to 2.
TEST_F(ImportRowList, FilterTicksAndReasons)
{
    const Ref<IImporditavStuff> imp = kogu(ilAllyksus, Yksused);
    ASSERT_EQ(imp->GetInvalidBOs()->GetCount(), 2);
    auto* wnd = list(ilAllyksus, imp.get());
    QTreeView* view = wnd->VTList();
    EXPECT_EQ(wnd->CBFilter()->currentText(), QStringLiteral("Kõik andmeread"));
    EXPECT_EQ(headersOf(view), (QStringList{QStringLiteral("Nimi"), QStringLiteral("Kood")}));
    // All rows, the invalid ones first and unticked, in collection order.
    EXPECT_EQ(ticks(view), (QStringList{"-", "-", "+Zeta imp", "+alfa imp", "+Beta imp"}));
    EXPECT_EQ(rowsOf(view)[1], QStringLiteral("|K2"));

    auto* reasons = dynamic_cast<TImporditavStuff*>(imp.get());
    EXPECT_FALSE(reasons->GetInvalidItmVead(0).isEmpty());
    // The row's line and record, then why.
    EXPECT_EQ(tooltipOf(view, 0), QStringLiteral("Rida 3 (K1):\n")
                                      + QString(reasons->GetInvalidItmVead(0)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // A valid row gives no value at all for the tooltip, not an empty text.
    EXPECT_EQ(view->model()->index(2, 1).data(Qt::ToolTipRole), QVariant());

    struct Case {
        int filter;
        QStringList rows;
    };
    // The case for filter 0 comes last so that the full list is back for the steps below.
    for (const Case& c : {Case{1, {"+Zeta imp", "+alfa imp", "+Beta imp"}}, Case{2, {"-", "-"}},
                          Case{0, {"-", "-", "+Zeta imp", "+alfa imp", "+Beta imp"}}}) {
        wnd->CBFilter()->setCurrentIndex(c.filter);
        EXPECT_EQ(ticks(view), c.rows) << c.filter;
    }

    // Unticking sets the ignore mark; "Tühista kõik valikud" unticks every row, "Vali kõik" ticks the valid ones.
    click(view, rowOf(view, QStringLiteral("alfa imp")), false);
    // "alfa imp" stands at row 3 of the view but is item 1 of the valid list, because the two
    // invalid rows come first.
    EXPECT_TRUE(imp->GetIgnoreValItm(1));
    EXPECT_EQ(names(imp->GetImporditavadBOd()), (QStringList{"Zeta imp", "Beta imp"}));
    wnd->ActTyhistaKoik()->trigger();
    EXPECT_EQ(ticks(view), (QStringList{"-", "-", "-Zeta imp", "-alfa imp", "-Beta imp"}));
    EXPECT_EQ(imp->GetImporditavadBOd()->GetCount(), 0);
    wnd->ActValiKoik()->trigger();
    EXPECT_EQ(ticks(view), (QStringList{"-", "-", "+Zeta imp", "+alfa imp", "+Beta imp"}));
    EXPECT_EQ(names(imp->GetImporditavadBOd()), (QStringList{"Zeta imp", "alfa imp", "Beta imp"}));

    // Under a filter the commands reach the rows shown only.
    wnd->CBFilter()->setCurrentIndex(TFImpFinalSelectionWnd::flEbakorrektsed);
    // Only the two invalid rows are shown here and both are unticked already, so after returning
    // to the full list the three valid ticks must be untouched.
    wnd->ActTyhistaKoik()->trigger();
    wnd->CBFilter()->setCurrentIndex(TFImpFinalSelectionWnd::flKoik);
    EXPECT_EQ(ticks(view), (QStringList{"-", "-", "+Zeta imp", "+alfa imp", "+Beta imp"}));

    wnd->CBFilter()->setCurrentIndex(TFImpFinalSelectionWnd::flKorrektsed);
    // The other way round: now the valid rows are the ones shown, and the command has to reach all
    // three of them.
    wnd->ActTyhistaKoik()->trigger();
    wnd->CBFilter()->setCurrentIndex(TFImpFinalSelectionWnd::flKoik);
    EXPECT_EQ(ticks(view), (QStringList{"-", "-", "-Zeta imp", "-alfa imp", "-Beta imp"}));
}

// An invalid row's reasons, in its tooltip and in the message a tick of it raises, in the user's language; the
// Estonian texts as they always were.
TEST_F(ImportRowList, TheReasonsSpeakTheUsersLanguage)
{
    // Each case expects the same two failures. The first row has no name, so its tooltip falls
    // back to the code, "K1". The second has a name with "Ω", which WIN1252 lacks, while its "Ü"
    // is in that code page and passes. The tooltip breaks lines with LF, the message with CR LF.
    const struct {
        TUILanguage language;
        QStringList tooltips;
        QString asked;
    } cases[] = {
        {uilEstonian,
         {QStringLiteral("Rida 2 (K1):\n\"Name\" ei tohi olla väärtustamata"),
          QStringLiteral("Rida 3 (Üksus Ω):\nTeksti \"Üksus Ω\" ei saa andmebaasi salvestada: märki \"Ω\" (U+03A9) ei ole "
                         "andmebaasi kooditabelis (WIN1252).")},
         QStringLiteral("Seda rida ei saa importida kuna: \r\n\r\n\"Name\" ei tohi olla väärtustamata\r\nKas soovid seda "
                        "kirjet muuta?")},
        {uilEnglish,
         {QStringLiteral("Row 2 (K1):\n\"Name\" must not be empty"),
          QStringLiteral("Row 3 (Üksus Ω):\nThe text \"Üksus Ω\" cannot be stored in the database: the character \"Ω\" "
                         "(U+03A9) is not in the database's code page (WIN1252).")},
         QStringLiteral("This row cannot be imported because: \r\n\r\n\"Name\" must not be empty\r\nDo you want to edit "
                        "this record?")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.language));
        // The old login must end before the new one starts. Without this reset the assignment
        // would construct the second LoggedInUser first and only then destroy the first.
        user.reset();
        user = std::make_unique<LoggedInUser>(QStringLiteral("DEMO"), c.language);
        const Ref<IImporditavStuff> imp = kogu(ilAllyksus, {{QString(), QStringLiteral("K1")}, {QStringLiteral("Üksus Ω"), QStringLiteral("K2")}});
        ASSERT_EQ(imp->GetInvalidBOs()->GetCount(), 2);
        auto* wnd = list(ilAllyksus, imp.get());
        QTreeView* view = wnd->VTList();
        // The braces evaluate from left to right, so the tooltip of row 1 is the last one brought
        // up and the one the picture below catches.
        EXPECT_EQ((QStringList{tooltipOf(view, 0), tooltipOf(view, 1)}), c.tooltips);
        saveShotWithTooltip(wnd, QStringLiteral("ImpFinalSelection_Reasons")
                                     + (c.language == uilEnglish ? QStringLiteral("_en") : QString()));
        MsgRecorder msgs;
        // "No" keeps the editor closed, so the test needs no handler for it and the ignore mark
        // has to stay.
        msgs.answers = {TMsgAnswer::No};
        click(view, 0, true);
        EXPECT_EQ(msgs.texts, QStringList{c.asked});
        EXPECT_TRUE(imp->GetIgnoreInvItm(0));
    }
}

// Clicks on the header are imitated by emitting its signal. The test then checks that order,
// filter and ticks stay independent of each other, and what the list does with a property or a
// call it cannot serve.
TEST_F(ImportRowList, SortingByCellTextAndMissingProperties)
{
    const Ref<IImporditavStuff> imp = kogu(ilAllyksus, Yksused);
    auto* wnd = list(ilAllyksus, imp.get());
    QTreeView* view = wnd->VTList();
    QHeaderView* header = view->header();
    const auto firstCells = [view] {
        QStringList t;
        for (const QString& row : rowsOf(view))
            t << row.section(u'|', 0, 0);
        return t;
    };
    // Without regard to case; a second click reverses, another column starts ascending.
    emit header->sectionClicked(0);
    // Empty cells come first in ascending order. A case-sensitive sort would put "Beta imp" and
    // "Zeta imp" before "alfa imp".
    EXPECT_EQ(firstCells(), (QStringList{"", "", "alfa imp", "Beta imp", "Zeta imp"}));
    emit header->sectionClicked(0);
    EXPECT_EQ(firstCells(), (QStringList{"Zeta imp", "Beta imp", "alfa imp", "", ""}));
    emit header->sectionClicked(1);
    // By code: empty, A9, K1, K2, Z1. The descending order left on the name column does not carry
    // over.
    EXPECT_EQ(rowsOf(view), (QStringList{"Beta imp|", "alfa imp|A9", "|K1", "|K2", "Zeta imp|Z1"}));
    // The sort stays under a new filter, and over the rows collected anew.
    wnd->CBFilter()->setCurrentIndex(TFImpFinalSelectionWnd::flKorrektsed);
    EXPECT_EQ(rowsOf(view), (QStringList{"Beta imp|", "alfa imp|A9", "Zeta imp|Z1"}));
    // Hands the same importer over again, which rebuilds the rows; neither the filter for valid
    // rows nor the sort by code may be lost.
    wnd->SetImportData(imp.get());
    EXPECT_EQ(rowsOf(view), (QStringList{"Beta imp|", "alfa imp|A9", "Zeta imp|Z1"}));
    // Ticks follow their rows, not their places.
    click(view, 0, false);
    // Row 0 now shows "Beta imp", which was collected as valid item 2. A tick bound to the
    // position would have marked item 0, "Zeta imp".
    EXPECT_TRUE(imp->GetIgnoreValItm(2));

    // A property the objects' type lacks shows "?".
    wnd->SetColumnMap(QStringLiteral("\"Nimi,Name,100\",\"Puudub,EiOleSellist,60\""));
    for (const QString& row : rowsOf(view))
        EXPECT_TRUE(row.endsWith(QStringLiteral("imp|?"))) << row.toStdString();

    // The list takes its rows from the importer and reads no source itself: collecting reports
    // false, and setting a file throws an error with exactly this text.
    EXPECT_FALSE(wnd->CollectData());
    try {
        wnd->SetSourceFile(QStringLiteral("x.csv"));
        ADD_FAILURE() << "no error";
    } catch (const EAppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Seda meetodit ei tohiks olla vaja kunagi käivitada..."));
    }
}

// Every kind's columns name properties its objects have, and its editor (where it has one) edits its objects.
TEST_F(ImportRowList, EveryKindHasItsColumnsAndEditor)
{
    // Walks the kinds by number, so it relies on them being consecutive from ilAllyksus to
    // ilUkseSLogi. A kind added after the last one is not covered until the bound moves.
    for (int k = ilAllyksus; k <= ilUkseSLogi; ++k) {
        const auto liik = TImpordiLiik(k);
        SCOPED_TRACE(k);
        const Ref<IImporditavStuff> imp = CreateImporter(liik);
        imp->StartCollectingData();
        imp->EndCollectingData();
        const Ref<IBOBase> bo = OPFService->CreateNewBO(imp->GetBOGUID());
        // No view is attached, so the callbacks do nothing; only the column texts are wanted.
        TBOColumns columns(TBOColumns::TextKind::Display);
        columns.Add(TFImportDataWizDlgWnd::GetFinalListColumns(liik), nullptr, [](int) {}, [] {});
        // Without this check a kind with no columns would skip the loop below and pass untested.
        ASSERT_GT(columns.Count(), 0);
        // The object is new and its properties may well be empty; that is fine, as "?" is shown
        // only for a property the type lacks.
        for (int c = 0; c < columns.Count(); ++c)
            EXPECT_NE(columns.Text(bo.get(), c), QStringLiteral("?")) << columns.Columns()[size_t(c)].propPath.toStdString();

        const TDataWndClass editor = TFImportDataWizDlgWnd::GetEditorWndClass(liik, imp->GetBOGUID());
        // Absences, projects and door logs have no editor; for them a bad row can be explained but
        // not mended. A kind that gains or loses its editor must be changed here too.
        EXPECT_EQ(bool(editor), liik != ilPuudumine && liik != ilProjekt && liik != ilUkseSLogi);
        if (editor) {
            QWidget host;
            // The editor is created inside the host widget. Its object type has to equal the
            // importer's, since the row list opens it on the importer's own objects.
            EXPECT_EQ(editor(&host)->GetBOGUID(), imp->GetBOGUID());
        }
    }
}

// With no editor for the kind there is nothing to offer: the tick is refused with an error that
// gives the reasons and leaves out the question about editing, and the ignore mark stays.
TEST_F(ImportRowList, TickingAnInvalidRowWithoutAnEditorSaysWhy)
{
    const Ref<IImporditavStuff> imp =
        kogu(ilPuudumine, {{QStringLiteral("39912319998"), QString(), QStringLiteral("P"), QStringLiteral("2030-01-05"),
                            QStringLiteral("2030-01-06"), QStringLiteral("L")}});
    ASSERT_EQ(imp->GetInvalidBOs()->GetCount(), 1);
    auto* wnd = list(ilPuudumine, imp.get());
    QTreeView* view = wnd->VTList();
    EXPECT_EQ(headersOf(view),
              (QStringList{QStringLiteral("Töötaja"), QStringLiteral("Puudumine"), QStringLiteral("Alates"),
                           QStringLiteral("Kuni"), QStringLiteral("Päevi")}));
    MsgRecorder msgs;
    click(view, 0, true);
    ASSERT_EQ(msgs.texts.size(), 1);
    EXPECT_TRUE(msgs.texts[0].startsWith(QStringLiteral("Seda rida ei saa importida kuna: \r\n\r\n"))) << msgs.texts[0].toStdString();
    EXPECT_FALSE(msgs.texts[0].contains(QStringLiteral("Kas soovid seda kirjet muuta?")));
    EXPECT_EQ(msgs.kinds, QList<TMsgKind>{TMsgKind::Error});
    EXPECT_EQ(ticks(view)[0].left(1), QStringLiteral("-"));
    EXPECT_TRUE(imp->GetIgnoreInvItm(0));
    // No editor: nothing to mend.
    selectRow(view, 0);
    EXPECT_FALSE(actionEnabled(wnd, wnd->ActMuudaKirjet()));
}

// Takes the invalid row K1 through the three ways a tick can end: refused, editor closed without
// saving, and mended. Then it edits a valid row with the command.
TEST_F(ImportRowList, AnInvalidRowMendedInItsEditorIsTicked)
{
    const Ref<IImporditavStuff> imp = kogu(ilAllyksus, Yksused);
    auto* wnd = list(ilAllyksus, imp.get());
    QTreeView* view = wnd->VTList();
    MsgRecorder msgs;

    // No: the row stays unticked and nothing opens.
    msgs.answers = {TMsgAnswer::No};
    click(view, 0, true);
    ASSERT_EQ(msgs.texts.size(), 1);
    EXPECT_TRUE(msgs.texts[0].startsWith(QStringLiteral("Seda rida ei saa importida kuna: \r\n\r\n")));
    EXPECT_TRUE(msgs.texts[0].endsWith(QStringLiteral("\r\nKas soovid seda kirjet muuta?")));
    EXPECT_TRUE(imp->GetIgnoreInvItm(0));

    // Yes, the editor given up: still unticked, the row as it was.
    msgs.answers = {TMsgAnswer::Yes};
    // Must be armed before the click, because the click does not return until the modal editor has
    // closed. The handler runs while it is open.
    whenModal<TFBaseEditBODlgWnd>(wnd, [](TFBaseEditBODlgWnd* dlg) {
        auto* e = qobject_cast<TFAllyksusWnd*>(dlg->Editor());
        ASSERT_TRUE(e);
        e->EKood->setText(QStringLiteral("K7"));
        dlg->ActBtnClose()->trigger();
    });
    click(view, 0, true);
    EXPECT_TRUE(imp->GetIgnoreInvItm(0));
    // The code typed into the editor, K7, was never saved, so the row must still read K1.
    EXPECT_EQ(rowsOf(view)[0], QStringLiteral("|K1"));
    EXPECT_FALSE(tooltipOf(view, 0).isEmpty());

    // Yes, a name given: ticked, and the carrier takes it.
    msgs.answers = {TMsgAnswer::Yes};
    whenModal<TFBaseEditBODlgWnd>(wnd, [](TFBaseEditBODlgWnd* dlg) {
        auto* e = qobject_cast<TFAllyksusWnd*>(dlg->Editor());
        ASSERT_TRUE(e);
        e->ENimi->setText(QStringLiteral("Parandatud imp"));
        pressSave(dlg);
    });
    click(view, 0, true);
    EXPECT_FALSE(imp->GetIgnoreInvItm(0));
    // The mended row keeps its place at the top of the view although it now counts as importable.
    EXPECT_EQ(ticks(view)[0], QStringLiteral("+Parandatud imp"));
    EXPECT_EQ(view->model()->index(0, 0).data(Qt::ToolTipRole), QVariant());
    // The carrier's order differs from the view's: the mended row is added after the valid ones,
    // not at the place it was read from.
    EXPECT_EQ(names(imp->GetImporditavadBOd()), (QStringList{"Zeta imp", "alfa imp", "Beta imp", "Parandatud imp"}));

    // "Muuda kirjet" on a valid row: its new text shown, its tick kept.
    const int zeta = rowOf(view, QStringLiteral("Zeta imp"));
    selectRow(view, zeta);
    whenModal<TFBaseEditBODlgWnd>(wnd, [](TFBaseEditBODlgWnd* dlg) {
        qobject_cast<TFAllyksusWnd*>(dlg->Editor())->ENimi->setText(QStringLiteral("Zeta imp 2"));
        pressSave(dlg);
    });
    ASSERT_TRUE(actionEnabled(wnd, wnd->ActMuudaKirjet()));
    wnd->ActMuudaKirjet()->trigger();
    // Checked by position because the name that found the row has just changed; no sort is active,
    // so the row has not moved.
    EXPECT_EQ(ticks(view)[zeta], QStringLiteral("+Zeta imp 2"));
    EXPECT_FALSE(imp->GetIgnoreValItm(0));
}

namespace {

// The source page the wizard's tests stand in for the CSV and database-file pages: it feeds the file's lines,
// split at ";", to the importer.
class TFeedPage : public TFBaseImpSetupWnd {
public:
    using TFBaseImpSetupWnd::TFBaseImpSetupWnd;
    // Returns false when the file cannot be opened, before the importer is touched. Otherwise the
    // rows go in between StartCollectingData and EndCollectingData, so a second call collects
    // anew.
    bool CollectData() override
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        ImportData()->StartCollectingData();
        int rida = 0;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.isEmpty())
                ImportData()->AddRecord(QString::fromUtf8(line).split(u';'), ++rida);
        ImportData()->EndCollectingData();
        // Lets a test see that going Back and Next really read the file again instead of showing
        // the old rows.
        ++collected;
        return true;
    }
    void SetSourceFile(const QString& fileName) override { file = fileName; }
    QString file;
    int collected = 0;
};

// The real wizard with only its source page replaced, so checks, page changes, guard and save run
// as in the program. The list of formats gains an entry each time a page is made; a reused page
// leaves it unchanged.
class TTestImportDataWiz : public TFImportDataWizDlgWnd {
public:
    QList<int> formats;  // the formats pages were made for

protected:
    TFBaseImpSetupWnd* CreateSetupWnd(int format, QWidget* host) override
    {
        formats << format;
        return new TFeedPage(host);
    }
};

// The time the wizard sees, in milliseconds. It stands still until a test moves it, so the Finish
// guard can be tested to the millisecond without waiting.
qint64 Kell = 0;

class ImportDataWizard : public ImportRowList {
public:
    static void SetUpTestSuite()
    {
        ImportRowList::SetUpTestSuite();
        // The clock is static in the wizard class and so applies to every wizard made afterwards,
        // including the plain ones of the CSV tests. That is why the suite has to take it out
        // again at the end.
        TFImportDataWizDlgWnd::SetClock([] { return Kell; });
    }
    static void TearDownTestSuite()
    {
        TFImportDataWizDlgWnd::SetClock({});
        ImportRowList::TearDownTestSuite();
    }

protected:
    // Puts a file into the test's own temporary folder and gives its path. The QFile closes as the
    // function returns, so the text is on disk before a wizard opens it; the folder goes with the
    // fixture.
    QString file(const QString& name, const QByteArray& text)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return path;
    }
    std::unique_ptr<TTestImportDataWiz> wizard(TImpordiLiik liik, const QString& path)
    {
        auto wiz = std::make_unique<TTestImportDataWiz>();
        wiz->resize(720, 480);
        wiz->show();
        pumpEvents();
        // ilUnknown leaves the kind box as the wizard starts it, for the checks of a missing kind.
        // The kind is looked up by its data because its place in the box need not equal its
        // number.
        if (liik != ilUnknown)
            wiz->CBObject()->setCurrentIndex(wiz->CBObject()->findData(int(liik)));
        wiz->ESisendFail()->setText(path);
        return wiz;
    }
    // Names the current page by its object name. It hides the base fixture's member of the same
    // name; list() still uses that member.
    static QString page(TFImportDataWizDlgWnd& wiz) { return wiz.WizardObj()->currentPage()->objectName(); }
    // Presses "Impordi"; the dialog's result, -1 while it stays open.
    static int finish(TFImportDataWizDlgWnd& wiz)
    {
        int result = -1;
        const QMetaObject::Connection c = QObject::connect(&wiz, &QDialog::finished, &wiz, [&result](int r) { result = r; });
        wiz.WizardObj()->button(QWizard::FinishButton)->click();
        // The lambda writes to a local variable, so the connection has to go before this returns:
        // the wizard outlives the call and may finish later.
        QObject::disconnect(c);
        return result;
    }
    static QString units(const QString& like)
    {
        // COALESCE turns the null that LIST gives for no rows into an empty text, so "nothing
        // stored" compares equal to an empty string. The inner query sorts the names before they
        // are joined.
        return scalar(QStringLiteral("SELECT COALESCE(LIST(Nimi, ','), '') FROM (SELECT Nimi FROM TAB_Allyksus WHERE Nimi LIKE '%1' ORDER BY Nimi)").arg(like));
    }

    QTemporaryDir dir;
};

}  // namespace

TEST_F(ImportDataWizard, FirstPage)
{
    // The format comes from the last extension alone, without regard to case: "a.TSV" gives 1,
    // "a.csv.bak" gives 0, and "csv" without a dot gives 0 too. XML has a number of its own, 2,
    // though the wizard refuses it further down.
    const struct {
        const char* file;
        int format;
    } formats[] = {{"a.csv", 1}, {"a.TSV", 1}, {"a.xml", 2}, {"a.Mdb", 3}, {"a.accdb", 3}, {"a.txt", 3}, {"a.XLS", 3},
                   {"a.xlsx", 3}, {"a.dbf", 3}, {"a.ods", 0}, {"csv", 0}, {"a.csv.bak", 0}};
    for (const auto& f : formats)
        EXPECT_EQ(TFImportDataWizDlgWnd::GetImportFormat(QString::fromUtf8(f.file)), f.format) << f.file;

    auto wiz = wizard(ilUnknown, QString());
    EXPECT_EQ(wiz->windowTitle(), QStringLiteral("Impordi..."));
    EXPECT_EQ(wiz->CBObject()->count(), 14);
    EXPECT_EQ(wiz->CBObject()->maxVisibleItems(), 14);
    EXPECT_EQ(wiz->GetObjektiLiik(), ilUnknown);
    EXPECT_EQ(wiz->FileFilters().value(wiz->FileFilterIndex()),
              QStringLiteral("Kõik importformaadid (*.csv *.txt *.mdb *.accdb *.xls *.xlsx *.dbf)"));
    EXPECT_FALSE(wiz->BtnIgnoreeri()->isVisible());
    EXPECT_EQ(wiz->WizardObj()->buttonText(QWizard::FinishButton), QStringLiteral("&Impordi"));
    wiz->CBObject()->setCurrentIndex(wiz->CBObject()->findData(int(ilTooleping)));
    wiz->ESisendFail()->setText(QStringLiteral("/home/planeerija/lepingud.csv"));
    saveWindowShot(wiz.get(), QStringLiteral("ImportDataWiz_Esileht"));

    const QString csv = file(QStringLiteral("x.TSV"), "Uus imp;U1\n");
    struct Case {
        const char* what;
        TImpordiLiik liik;
        QString path;
        QString message;
        TMsgKind kind;
        QString page;
    };
    // A row with an empty message is the one that gets through; its message kind is not looked at.
    // The others must stay on the first page.
    const Case cases[] = {
        {"no file", ilAllyksus, QString(), QStringLiteral("Palun vali fail milles olevaid andmeid soovid importida!"),
         TMsgKind::Information, QStringLiteral("WPEsileht")},
        {"no kind", ilUnknown, csv, QStringLiteral("Palun vali mis tüüpi andmeid (objekte) soovid importida!"),
         TMsgKind::Information, QStringLiteral("WPEsileht")},
        {"xml", ilAllyksus, file(QStringLiteral("x.xml"), "<a/>"), QStringLiteral("Tundmatu impordi formaat!"),
         TMsgKind::Error, QStringLiteral("WPEsileht")},
        {"unknown extension", ilAllyksus, file(QStringLiteral("x.ods"), "a"), QStringLiteral("Tundmatu impordi formaat!"),
         TMsgKind::Error, QStringLiteral("WPEsileht")},
        {"upper-case TSV", ilAllyksus, csv, QString(), TMsgKind::Information, QStringLiteral("WPImpSetup")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MsgRecorder msgs;
        auto w = wizard(c.liik, c.path);
        w->WizardObj()->next();
        EXPECT_EQ(page(*w), c.page);
        EXPECT_EQ(msgs.texts, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        if (!c.message.isEmpty()) {
            EXPECT_EQ(msgs.kinds.value(0), c.kind);
        }
        // An importer may exist only once the first page has let the user through; a refused Next
        // leaves none behind.
        EXPECT_EQ(w->Importer() != nullptr, c.message.isEmpty());
    }
}

// Checks when the wizard keeps its source page and importer and when it throws them away: both are
// kept while kind and file stay the same, both go as soon as the kind changes.
TEST_F(ImportDataWizard, ANewKindOrFileStartsAfresh)
{
    const QString a = file(QStringLiteral("a.csv"), "Uus imp;U1\n");
    const QString b = file(QStringLiteral("b.xlsx"), "Uus imp;U1\n");
    auto wiz = wizard(ilAllyksus, a);
    wiz->WizardObj()->next();
    ASSERT_EQ(page(*wiz), QStringLiteral("WPImpSetup"));
    // TFeedPage has no Q_OBJECT, so qobject_cast could not tell it from its base class.
    auto* feed = dynamic_cast<TFeedPage*>(wiz->SetupWnd());
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->file, a);
    EXPECT_EQ(feed->ImportData(), wiz->Importer());
    EXPECT_EQ(wiz->Importer()->GetBOGUID(), IBOAllyksus::iid());
    wiz->WizardObj()->next();
    ASSERT_EQ(page(*wiz), QStringLiteral("WPSave"));
    ASSERT_TRUE(wiz->FinalSelectionWnd());

    // Back and Next again without a change: the same page and importer, the rows collected anew.
    const IImporditavStuff* importer = wiz->Importer();
    // Two steps, from the save page over the source page to the first one.
    wiz->WizardObj()->back();
    wiz->WizardObj()->back();
    wiz->WizardObj()->next();
    EXPECT_EQ(wiz->SetupWnd(), feed);
    EXPECT_EQ(wiz->Importer(), importer);
    wiz->WizardObj()->next();
    // One collection for each pass over the source page. The list below still holds a single row,
    // so the second pass replaced the first instead of adding to it.
    EXPECT_EQ(feed->collected, 2);
    EXPECT_EQ(wiz->FinalSelectionWnd()->ImportData(), wiz->Importer());
    EXPECT_EQ(rowsOf(wiz->FinalSelectionWnd()->VTList()), QStringList{QStringLiteral("Uus imp|U1")});

    wiz->WizardObj()->back();
    wiz->WizardObj()->back();
    // Changing the kind drops importer, source page and row list at once, without waiting for
    // Next. The feed pointer must not be used from here on.
    wiz->CBObject()->setCurrentIndex(wiz->CBObject()->findData(int(ilProjekt)));
    EXPECT_EQ(wiz->Importer(), nullptr);
    EXPECT_EQ(wiz->SetupWnd(), nullptr);
    EXPECT_EQ(wiz->FinalSelectionWnd(), nullptr);
    wiz->ESisendFail()->setText(b);
    wiz->WizardObj()->next();
    // One page for the CSV file and one for the XLSX file; the Back and Next in between made none.
    // The feed page reads the XLSX as plain text, so its content need not be a real workbook.
    EXPECT_EQ(wiz->formats, (QList<int>{1, 3}));
    EXPECT_EQ(wiz->Importer()->GetBOGUID(), CreateImporter(ilProjekt)->GetBOGUID());
    wiz->WizardObj()->next();
    EXPECT_EQ(headersOf(wiz->FinalSelectionWnd()->VTList()),
              (QStringList{QStringLiteral("Nimi"), QStringLiteral("Kood"), QStringLiteral("Alates"), QStringLiteral("Kuni")}));
}

// Takes one wizard through each way Finish can end: too early, nothing ticked, cancelled and
// saved. After each of the first three the wizard must still be on its last page with nothing
// stored.
TEST_F(ImportDataWizard, CollectGuardAndSave)
{
    MsgRecorder msgs;
    auto tyhi = wizard(ilAllyksus, file(QStringLiteral("tyhi.csv"), ""));
    tyhi->WizardObj()->next();
    tyhi->WizardObj()->next();
    EXPECT_EQ(page(*tyhi), QStringLiteral("WPImpSetup"));
    EXPECT_EQ(msgs.texts, QStringList{QStringLiteral("Importimiseks sobivaid andmeid ei ole!")});
    tyhi.reset();

    msgs.texts.clear();
    auto wiz = wizard(ilAllyksus, file(QStringLiteral("yksused.csv"), "Guard imp B;GB\n;GX\nguard imp a;GA\n"));
    wiz->WizardObj()->next();
    // Set before Next, because collecting the rows is what starts the guard's time.
    Kell = 100000;
    wiz->WizardObj()->next();
    ASSERT_EQ(page(*wiz), QStringLiteral("WPSave"));
    QTreeView* view = wiz->FinalSelectionWnd()->VTList();
    EXPECT_EQ(ticks(view), (QStringList{"-", "+Guard imp B", "+guard imp a"}));
    EXPECT_TRUE(wiz->Importer()->GetIgnoreInvItm(0));
    EXPECT_EQ(wiz->WPSave()->subTitle(),
              QStringLiteral("Palun vali andmeread mida soovid importida. Impordi käivitamiseks vajuta nupule \"Impordi\""));
    selectRow(view, 0);
    saveShotWithTooltip(wiz.get(), QStringLiteral("ImportDataWiz_Read"));
    EXPECT_FALSE(tooltipOf(view, 0).isEmpty());
    saveShotWithTooltip(wiz.get(), QStringLiteral("ImportDataWiz_Read"));
    QToolTip::hideText();

    // Within 3 s of the collection Finish does nothing; at 3 s the guard has passed.
    Kell += TFImportDataWizDlgWnd::FinishGuardMs - 1;
    EXPECT_EQ(finish(*wiz), -1);
    EXPECT_EQ(msgs.texts, QStringList());
    // The pattern leaves out the first letter so that it covers "Guard imp B" and "guard imp a"
    // alike.
    EXPECT_EQ(units(QStringLiteral("%uard imp%")), QString());

    Kell += 1;
    wiz->FinalSelectionWnd()->ActTyhistaKoik()->trigger();
    EXPECT_EQ(finish(*wiz), -1);
    // This message also proves the guard has passed, since a press within it says nothing.
    EXPECT_EQ(msgs.texts, QStringList{QStringLiteral("Imporditavaks ei ole märgitud ühtegi rida!")});
    EXPECT_EQ(page(*wiz), QStringLiteral("WPSave"));

    // "Katkesta" in the save's progress dialog: nothing is stored, the rows stay.
    msgs.texts.clear();
    wiz->FinalSelectionWnd()->ActValiKoik()->trigger();
    QString caption;
    int steps = 0;
    // finish() blocks inside the modal progress dialog, so the cancel has to come from that
    // dialog's event loop. The timer fires on each pass until the progress dialog is the active
    // one, then stops itself so it cannot act on a later dialog.
    auto* timer = new QTimer(wiz.get());
    QObject::connect(timer, &QTimer::timeout, wiz.get(), [timer, &caption, &steps] {
        if (auto* dlg = qobject_cast<TFDlgShowProgressWnd*>(QApplication::activeModalWidget())) {
            timer->stop();
            caption = dlg->LabCaption()->text();
            steps = dlg->ProgressBar()->maximum();
            EXPECT_TRUE(dlg->GetIsCancellable());
            dlg->ActBtnClose()->trigger();
        }
    });
    timer->start(0);
    EXPECT_EQ(finish(*wiz), -1);
    EXPECT_EQ(caption, QStringLiteral("Import käib..."));
    EXPECT_EQ(steps, 2);  // a step a ticked row
    EXPECT_EQ(msgs.texts, QStringList{QStringLiteral("Andmeid ei imporditud!")});
    EXPECT_EQ(units(QStringLiteral("%uard imp%")), QString());
    EXPECT_EQ(page(*wiz), QStringLiteral("WPSave"));
    EXPECT_EQ(ticks(view), (QStringList{"-", "+Guard imp B", "+guard imp a"}));

    // Imported: the ticked rows only, said so, and the wizard ends.
    msgs.texts.clear();
    click(view, 2, false);
    EXPECT_EQ(finish(*wiz), QDialog::Accepted);
    // One row left out is the invalid one, the other the row unticked just before: 3 read, 1
    // imported, 2 skipped.
    EXPECT_EQ(msgs.texts, QStringList{QStringLiteral("Andmed on imporditud!\r\nImporditi 1 rida. Vahele jäeti 2 rida.")});
    EXPECT_EQ(wiz->WPSave()->subTitle(), QStringLiteral("Import on lõppenud."));
    EXPECT_EQ(units(QStringLiteral("%uard imp%")), QStringLiteral("Guard imp B"));
}

// A person whose personal code fails its check digit may be imported, but the row stands out: marked, listed
// under "Ebakorrektsed andmeread" and not under "Korrektsed andmeread", and named in the message after the
// import, as the standard import's result page names it.
TEST_F(ImportDataWizard, ARowWithADoubtfulPersonalCodeIsMarkedListedAndNamed)
{
    MsgRecorder msgs;
    // The check digit of 38001010014 is wrong. The first weights (1 to 9, then 1) give 32, and 32
    // mod 11 is 10, so the second weights (3 to 9, then 1 to 3) apply: they give 60, and 60 mod 11
    // is 5, not the 4 at the end. For 37605030299 the first sum is 108, and 108 mod 11 is 9, as it
    // should be.
    auto wiz = wizard(ilTootaja, file(QStringLiteral("isikud.csv"),
                                      "Õige;Kontrollnumber;KN1;37605030299\nVale;Kontrollnumber;KN2;38001010014\n"));
    wiz->WizardObj()->next();
    Kell = 900000;
    wiz->WizardObj()->next();
    ASSERT_EQ(page(*wiz), QStringLiteral("WPSave"));
    TFImpFinalSelectionWnd* list = wiz->FinalSelectionWnd();
    QTreeView* view = list->VTList();
    // Both rows are valid and ticked: a wrong check digit is a warning, not a reason to ignore the
    // row.
    EXPECT_EQ(ticks(view), (QStringList{"+Õige", "+Vale"}));
    const QAbstractItemModel* m = view->model();
    EXPECT_FALSE(m->index(rowOf(view, QStringLiteral("Õige")), 0).data(Qt::DecorationRole).isValid());
    EXPECT_TRUE(m->index(rowOf(view, QStringLiteral("Vale")), 0).data(Qt::DecorationRole).isValid());
    EXPECT_EQ(tooltipOf(view, rowOf(view, QStringLiteral("Vale"))),
              QStringLiteral("Rida 2 (Vale Kontrollnumber (38001010014)):\nIsikukoodi kontrollnumber ei klapi! (peaks olema 5)"));
    QToolTip::hideText();
    const struct {
        int filter;
        QStringList rows;
    } filters[] = {{TFImpFinalSelectionWnd::flKorrektsed, {"+Õige"}}, {TFImpFinalSelectionWnd::flEbakorrektsed, {"+Vale"}}};
    // The doubtful row stays ticked while it is listed among the incorrect ones, so that filter
    // does not mean "will not be imported".
    for (const auto& f : filters) {
        list->CBFilter()->setCurrentIndex(f.filter);
        EXPECT_EQ(ticks(view), f.rows) << f.filter;
    }
    saveWindowShot(wiz.get(), QStringLiteral("ImportDataWiz_Kontrollnumber"));
    list->CBFilter()->setCurrentIndex(TFImpFinalSelectionWnd::flKoik);

    Kell += TFImportDataWizDlgWnd::FinishGuardMs;
    EXPECT_EQ(finish(*wiz), QDialog::Accepted);
    // Nothing was left out, so the sentence about skipped rows is missing. The doubtful row
    // follows as a list of its own, with the unit added to the name the tooltip gives.
    EXPECT_EQ(msgs.texts, QStringList{QStringLiteral("Andmed on imporditud!\r\nImporditi 2 rida.\r\n\r\n"
                                                     "Kontrolli 1 imporditud rida:\r\n"
                                                     "Rida 2 (Töölised, Vale Kontrollnumber (38001010014)): "
                                                     "Isikukoodi kontrollnumber ei klapi! (peaks olema 5)")});
    // The code is stored as it was read, not corrected to the expected digit.
    EXPECT_EQ(rows(QStringLiteral("SELECT Eesnimi, Isikukood FROM TAB_Tootaja WHERE Perenimi = 'Kontrollnumber' ORDER BY ExtID")),
              (QStringList{"Õige|37605030299", "Vale|38001010014"}));
}

namespace {

// The wizard with its own pages, on a file of the CSV page.
class ImportDataWizardCsv : public ImportDataWizard {
protected:
    std::unique_ptr<TFImportDataWizDlgWnd> csvWizard(TImpordiLiik liik, const QString& path)
    {
        auto wiz = std::make_unique<TFImportDataWizDlgWnd>();
        wiz->resize(760, 520);
        wiz->show();
        pumpEvents();
        wiz->CBObject()->setCurrentIndex(wiz->CBObject()->findData(int(liik)));
        wiz->ESisendFail()->setText(path);
        return wiz;
    }
};

}  // namespace

TEST_F(ImportDataWizardCsv, UnitsFromAnUpperCaseTsvFile)
{
    MsgRecorder msgs;
    // The extension is upper-case and the cells are separated by commas. The heading line is no
    // row, which leaves three, the middle one invalid for want of a name.
    auto wiz = csvWizard(ilAllyksus, file(QStringLiteral("yksused.TSV"),
                                          "Allüksuse nimi,Allüksuse kood\nCsv imp üks,CU1\n,CU2\nCsv imp kaks,CU3\n"));
    wiz->WizardObj()->next();
    ASSERT_EQ(page(*wiz), QStringLiteral("WPImpSetup"));
    ASSERT_TRUE(qobject_cast<TFImpCSVSetupWnd*>(wiz->SetupWnd()));
    Kell = 500000;
    wiz->WizardObj()->next();
    ASSERT_EQ(page(*wiz), QStringLiteral("WPSave")) << msgs.texts.join(u'\n').toStdString();
    EXPECT_EQ(ticks(wiz->FinalSelectionWnd()->VTList()), (QStringList{"-", "+Csv imp üks", "+Csv imp kaks"}));
    Kell += TFImportDataWizDlgWnd::FinishGuardMs;
    EXPECT_EQ(finish(*wiz), QDialog::Accepted);
    EXPECT_EQ(msgs.texts, QStringList{QStringLiteral("Andmed on imporditud!\r\nImporditi 2 rida. Vahele jäeti 1 rida.")});
    EXPECT_EQ(units(QStringLiteral("Csv imp%")), QStringLiteral("Csv imp kaks,Csv imp üks"));
}

// A contract without its workload is mended from the wizard's last page and saved together with a
// good one, which shows that the edited object itself reaches the database.
TEST_F(ImportDataWizardCsv, AContractMendedInItsEditorIsImported)
{
    const demo::TDemoKuud kuud = DemoTestKuud();
    const Ref<IBOList> lepingud = EnsureWEXQuerys().GetToolepingud(quint16(kuud.aasta), quint16(kuud.kuu));
    ASSERT_GE(lepingud->GetCount(), 2);
    const Ref<IBOTooleping> a = lepingud->itemAs<IBOTooleping>(0);
    Ref<IBOTooleping> b;
    // Looks for a second contract of another person. The stored rows are counted by person further
    // down, so two contracts of one person could not be told apart.
    for (int i = 1; i < lepingud->GetCount() && !b; ++i)
        if (lepingud->itemAs<IBOTooleping>(i)->GetTooline()->GetID() != a->GetTooline()->GetID())
            b = lepingud->itemAs<IBOTooleping>(i);
    ASSERT_TRUE(b);
    const auto rida = [](IBOTooleping* l, const char* koormus) {
        // All four values go into one arg call, so a percent sign and digit inside a unit or job
        // name would not be taken for a placeholder. The last cell is the personal code by which
        // the import finds the person.
        return QStringLiteral("%1,%2,%3,2031-01-01,%4\n")
            .arg(l->GetAllyksys()->GetName(), l->GetAmet()->GetName(), QString::fromLatin1(koormus),
                 TImporditavStuff::Isikukood(l->GetTooline().get()))
            .toUtf8();
    };
    MsgRecorder msgs;
    auto wiz = csvWizard(ilTooleping, file(QStringLiteral("lepingud.csv"),
                                           "Allüksus,Amet,Koormus,Tööl alates,Isikukood\n" + rida(a.get(), "1") + rida(b.get(), "")));
    wiz->WizardObj()->next();
    Kell = 900000;
    wiz->WizardObj()->next();
    ASSERT_EQ(page(*wiz), QStringLiteral("WPSave")) << msgs.texts.join(u'\n').toStdString();
    QTreeView* view = wiz->FinalSelectionWnd()->VTList();
    ASSERT_EQ(ticks(view).size(), 2);
    // The line without a workload is second in the file but first in the list, since invalid rows
    // come first. Row 0 is therefore contract b.
    EXPECT_EQ(ticks(view)[0].left(1), QStringLiteral("-"));
    EXPECT_EQ(ticks(view)[1].left(1), QStringLiteral("+"));

    msgs.answers = {TMsgAnswer::Yes};
    whenModal<TFBaseEditBODlgWnd>(wiz.get(), [](TFBaseEditBODlgWnd* dlg) {
        auto* e = qobject_cast<TFToolepingEWnd*>(dlg->Editor());
        ASSERT_TRUE(e);
        e->SEKoormus->setValue(0.5);
        pressSave(dlg);
    });
    click(view, 0, true);
    ASSERT_EQ(msgs.texts.size(), 1);
    // The message must name the missing workload, which shows that this, and not some other cell,
    // made the row invalid.
    EXPECT_TRUE(msgs.texts[0].contains(QStringLiteral("Koormus"))) << msgs.texts[0].toStdString();
    EXPECT_EQ(ticks(view)[0].left(1), QStringLiteral("+"));

    msgs.texts.clear();
    Kell += TFImportDataWizDlgWnd::FinishGuardMs;
    EXPECT_EQ(finish(*wiz), QDialog::Accepted);
    EXPECT_EQ(msgs.texts, QStringList{QStringLiteral("Andmed on imporditud!\r\nImporditi 2 rida.")});
    // The count and the workload in one text: "1/0.5000" means exactly one contract from that date
    // with the value given in the editor. The date of 2031 keeps the person's other contracts out
    // of the count.
    const auto stored = [](IBOTooleping* l) {
        return scalar(QStringLiteral("SELECT COUNT(*) || '/' || MAX(Koormus) FROM TAB_Tooleping WHERE Tooline = %1 AND Alates = '2031-01-01'")
                          .arg(l->GetTooline()->GetID()));
    };
    EXPECT_EQ(stored(a.get()), QStringLiteral("1/1.0000"));
    EXPECT_EQ(stored(b.get()), QStringLiteral("1/0.5000"));
}

// The database itself refuses the second of two rows. The first insert has gone through by then,
// so finding neither row afterwards shows that the whole save was undone.
TEST_F(ImportDataWizard, AFailedSaveStoresNothingAndKeepsTheRows)
{
    exec(QStringLiteral("CREATE EXCEPTION E_TEST_KEELATUD 'Keelatud allüksus'"));
    // The trigger refers to the exception, so the exception is created before it and dropped after
    // it.
    exec(QStringLiteral("CREATE TRIGGER T_TEST_KEELATUD FOR TAB_Allyksus BEFORE INSERT AS BEGIN "
                        "IF (NEW.Nimi = 'Keelatud imp') THEN EXCEPTION E_TEST_KEELATUD; END"));
    MsgRecorder msgs;
    auto wiz = wizard(ilAllyksus, file(QStringLiteral("keelatud.csv"), "Lubatud imp;L1\nKeelatud imp;K1\n"));
    wiz->WizardObj()->next();
    Kell = 2000000;
    wiz->WizardObj()->next();
    Kell += TFImportDataWizDlgWnd::FinishGuardMs;
    EXPECT_EQ(finish(*wiz), -1);
    ASSERT_EQ(msgs.texts.size(), 1);
    EXPECT_TRUE(msgs.texts[0].contains(QStringLiteral("Keelatud allüksus"))) << msgs.texts[0].toStdString();
    EXPECT_EQ(msgs.kinds, QList<TMsgKind>{TMsgKind::Error});
    // The ending is shared by "Lubatud imp" and "Keelatud imp", so an empty result covers both.
    EXPECT_EQ(units(QStringLiteral("%atud imp")), QString());
    EXPECT_EQ(page(*wiz), QStringLiteral("WPSave"));
    EXPECT_EQ(wiz->WPSave()->subTitle(),
              QStringLiteral("Palun vali andmeread mida soovid importida. Impordi käivitamiseks vajuta nupule \"Impordi\""));
    QTreeView* view = wiz->FinalSelectionWnd()->VTList();
    EXPECT_EQ(ticks(view), (QStringList{"+Lubatud imp", "+Keelatud imp"}));

    // The same rows again without the refused one.
    msgs.texts.clear();
    click(view, 1, false);
    // The clock is not moved again: the guard counts from the collection, and a failed save does
    // not start it anew.
    EXPECT_EQ(finish(*wiz), QDialog::Accepted);
    EXPECT_EQ(msgs.texts, QStringList{QStringLiteral("Andmed on imporditud!\r\nImporditi 1 rida. Vahele jäeti 1 rida.")});
    EXPECT_EQ(units(QStringLiteral("%atud imp")), QStringLiteral("Lubatud imp"));
    exec(QStringLiteral("DROP TRIGGER T_TEST_KEELATUD"));
    exec(QStringLiteral("DROP EXCEPTION E_TEST_KEELATUD"));
}

// The file has the right extension but no workbook inside, so the error comes from the source page
// when it opens the file, after the wizard's own format check has passed.
TEST_F(ImportDataWizardCsv, ADatabaseFileThePageCannotOpenKeepsTheFirstPage)
{
    MsgRecorder msgs;
    auto wiz = csvWizard(ilAllyksus, file(QStringLiteral("vigane.xlsx"), "ei ole tabel"));
    // The second round matters because the source page now exists already: Next must try the file
    // again and report it again, not walk on to the page left from the first attempt.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        msgs.texts.clear();
        msgs.kinds.clear();
        wiz->WizardObj()->next();
        EXPECT_EQ(page(*wiz), QStringLiteral("WPEsileht"));
        EXPECT_EQ(msgs.kinds, QList<TMsgKind>{TMsgKind::Error});
        EXPECT_TRUE(msgs.texts.value(0).contains(QStringLiteral("vigane.xlsx"))) << msgs.texts.join(u'\n').toStdString();
        EXPECT_TRUE(qobject_cast<TFImpMDBSetupWnd*>(wiz->SetupWnd()));
        // The page is kept but the importer is not, so there is nothing rows could be collected
        // into.
        EXPECT_EQ(wiz->Importer(), nullptr);
    }
}
