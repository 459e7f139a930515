// The import wizard's source pages on the demo organisation, offscreen: the CSV page (separators, the header
// row found, captions and colours, mapping by hand, forced values, the rows stored through the carrier), the
// database-file page (tables of a workbook, the SELECT check, mapping through the column headers with the
// question, the collection and its refusals), the query dialog, cancels that keep the page, damaged files, and
// pictures under WEX_WINDOW_SHOTS in Estonian and English.

#include "SourceFixtures.h"

#include "FormsTestSupport.h"
#include "exchange/ImportTextFile.h"
#include "exchange/uImpDataCmn.h"
#include "exchange/windows/CSVPreviewModel.h"
#include "exchange/windows/FDlgEditSQL.h"
#include "exchange/windows/FImpCSVSetup.h"
#include "exchange/windows/FImpMDBSetup.h"
#include "forms/base/FShowProgress.h"
#include "forms/pickers/FAskDlgs.h"
#include "forms/widgets/VekCalendar.h"
#include "support/WindowShots.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

#include <random>

using namespace wextest;

namespace {

// Works the two source pages and the query dialog the way a user does and checks what reaches the
// importer and the database. A test usually opens a page with csvPage or mdbPage on the shown
// host, sets its controls and calls CollectData, which fills the importer given to the page; store
// then saves those rows and a query reads them back. The importer member is replaced with each
// page opened, so it belongs to the latest one. Modal dialogs block the line that opens them, so
// their handler is set up before that line.
class ImportPages : public DemoWindowsTest {
protected:
    void SetUp() override
    {
        // The host has a fixed size for the pictures and is shown at once, because a child widget
        // does not count as visible while its window is hidden.
        DemoWindowsTest::SetUp();
        host.resize(760, 420);
        host.show();
    }

    QString write(const QString& name, const QByteArray& bytes)
    {
        // An existing file of that name is overwritten, which lets a test write the same name
        // again and again. The file is closed when the function returns, so the bytes are on disk
        // before a page opens it.
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    // A CSV page on the file with a new importer of the kind, shown in the host.
    TFImpCSVSetupWnd* csvPage(const QString& file, int liik)
    {
        // The page is a child of the host, which deletes it unless the test does so earlier. The
        // file is set before the importer, and the member keeps the importer referenced while the
        // page works with it.
        auto* page = new TFImpCSVSetupWnd(&host);
        page->SetSourceFile(file);
        importer = CreateImporter(liik);
        page->SetImportData(importer.get());
        page->show();
        pumpEvents();
        return page;
    }

    TFImpMDBSetupWnd* mdbPage(const QString& file, int liik)
    {
        // The same order as in csvPage. For a file that is itself a table the query already runs
        // in here, so a test that expects a message from it needs its MsgRecorder before the call.
        auto* page = new TFImpMDBSetupWnd(&host);
        page->SetSourceFile(file);
        importer = CreateImporter(liik);
        page->SetImportData(importer.get());
        page->show();
        pumpEvents();
        return page;
    }

    static QAction* action(QMenu* menu, const QString& text)
    {
        // The text has to match exactly. A miss records a failure and returns null.
        for (QAction* a : menu->actions()) {
            if (a->text() == text)
                return a;
        }
        ADD_FAILURE() << "no menu item " << text.toStdString();
        return nullptr;
    }

    // The popup opened over the page's focused column and one of its items chosen.
    static void choose(TFImpCSVSetupWnd* page, const QString& text)
    {
        // The menu is really opened before the item is looked up, so that the check for an enabled
        // item sees it as a user would.
        page->PopMValiVeerg()->popup(page->mapToGlobal(QPoint(20, 60)));
        pumpEvents();
        QAction* a = action(page->PopMValiVeerg(), text);
        ASSERT_TRUE(a);
        EXPECT_TRUE(a->isEnabled()) << text.toStdString();
        // Closed before the trigger, because the item may open a modal dialog and trigger returns
        // only when that is done.
        page->PopMValiVeerg()->hide();
        a->trigger();
        pumpEvents();
    }

    // A property's text of every item of the list.
    static QStringList tekstid(IBOList* list, const QString& prop)
    {
        QStringList t;
        // A null list gives an empty result, not a crash.
        for (int i = 0; list && i < list->GetCount(); ++i)
            t << list->GetItem(i)->AsString(prop);
        return t;
    }

    static QStringList captions(const QTableView* view)
    {
        QStringList c;
        for (int i = 0; i < view->model()->columnCount(); ++i)
            c << view->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        return c;
    }

    static QColor background(const QTableView* view, int row, int column)
    {
        // A cell without a background gives an invalid variant, which would turn into a default
        // black brush here. Tests for no colour therefore ask the variant itself whether it is
        // valid.
        return view->model()->index(row, column).data(Qt::BackgroundRole).value<QBrush>().color();
    }

    // The stored carrier of the importer's rows that are not ignored.
    void store()
    {
        const Ref<IBOImportBOs> carrier = OPFService->CreateNew<IBOImportBOs>();
        carrier->SetData(importer.get());
        carrier->Save();
    }

    // "Katkesta" pressed in the progress dialog as soon as it is up.
    void cancelProgressDialog()
    {
        // Has to be called before the collection starts, since CollectData blocks. The timer of
        // zero milliseconds fires in the event loop that runs while the progress dialog is up, and
        // looks at the active modal window until it is that dialog.
        auto* timer = new QTimer(&host);
        QObject::connect(timer, &QTimer::timeout, &host, [timer] {
            if (auto* dlg = qobject_cast<TFDlgShowProgressWnd*>(QApplication::activeModalWidget())) {
                // Stopped before the press, so that a further round of the event loop does not
                // press again.
                timer->stop();
                dlg->ActBtnClose()->trigger();
                timer->deleteLater();
            }
        });
        timer->start(0);
    }

    // A picture of the host with the menu drawn where it is open.
    void saveShotWithMenu(QMenu* menu, const QString& name)
    {
        const QString folder = qEnvironmentVariable("WEX_WINDOW_SHOTS");
        if (folder.isEmpty())
            return;
        // An open menu is a window of its own and is missing from the grab of the host, so it is
        // drawn in at its position over the host.
        QPixmap shot = host.grab();
        QPainter painter(&shot);
        painter.drawPixmap(host.mapFromGlobal(menu->pos()), menu->grab());
        painter.end();
        shot.save(QDir(folder).filePath(windowShotFile(name)));
    }

    // Members go in reverse order: first the reference to the importer, then the host with the
    // pages still on it, and last the folder with their files.
    QTemporaryDir dir;
    QWidget host;
    Ref<IImporditavStuff> importer;
};

// A header and two units. The test of damaged copies counts on these two data rows too.
const QByteArray UnitsWithHeader = "Allüksuse nimi;Allüksuse kood\r\nCSV ladu;CL1\r\nCSV kontor;CK1\r\n";

// --- the query dialog

TEST_F(ImportPages, TheQueryDialogListsATablesFieldsAndInsertsTheirNames)
{
    const LoggedInUser user(QStringLiteral("DEMO"));
    QStringList asked;
    // The dialog gets the fields of a table through this callback; the list of calls shows that it
    // asks when a table is chosen and not before.
    TFDlgEditSQLWnd dlg({QStringLiteral("Andmed$"), QStringLiteral("Teine$")}, [&asked](const QString& table) {
        asked << table;
        return QStringList{QStringLiteral("Allüksuse nimi"), QStringLiteral("Kood")};
    });
    dlg.show();
    pumpEvents();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("SQL"));
    EXPECT_EQ(dlg.CBTabel()->count(), 2);
    EXPECT_EQ(dlg.LBFields()->count(), 0);
    // OK only with text.
    EXPECT_FALSE(actionEnabled(&dlg, dlg.ActBtnOK()));
    // Blanks and line breaks alone do not count as a query.
    dlg.SetSQL(QStringLiteral("  \n "));
    EXPECT_FALSE(actionEnabled(&dlg, dlg.ActBtnOK()));

    dlg.CBTabel()->setCurrentIndex(0);
    EXPECT_EQ(asked, QStringList{QStringLiteral("Andmed$")});
    ASSERT_EQ(dlg.LBFields()->count(), 2);

    dlg.SetSQL(QStringLiteral("SELECT  FROM [Andmed$]"));
    // Column 7 lies between the two blanks after SELECT, so what is inserted there keeps a blank
    // on both sides.
    dlg.SQLEditor()->setCursorPosition(0, 7);
    // A double click puts the name at the cursor, bracketed when it has a blank.
    QListWidget* fields = dlg.LBFields();
    emit fields->itemDoubleClicked(fields->item(0));
    // Nothing is selected, so this inserts at the cursor, which stands behind the bracketed name.
    // The next field follows the comma.
    dlg.SQLEditor()->replaceSelectedText(QStringLiteral(", "));
    dlg.InsertFieldName(fields->item(1)->text());
    EXPECT_EQ(dlg.GetSQL(), QStringLiteral("SELECT [Allüksuse nimi], Kood FROM [Andmed$]"));
    EXPECT_TRUE(actionEnabled(&dlg, dlg.ActBtnOK()));
    // GetSQL cuts blanks and line breaks off both ends, so its result can differ from the text
    // set.
    dlg.SetSQL(QStringLiteral("\n  SELECT 1 \n"));
    EXPECT_EQ(dlg.GetSQL(), QStringLiteral("SELECT 1"));
    dlg.ActBtnClose()->trigger();
}

// --- the CSV page

TEST_F(ImportPages, ASemicolonHeaderMapsTheUnitFieldsAndTheRowsAreStored)
{
    const LoggedInUser user(QStringLiteral("DEMO"));
    TFImpCSVSetupWnd* page = csvPage(write(QStringLiteral("yksused.csv"), UnitsWithHeader), ilAllyksus);
    QComboBox* separators = page->CBSeparator();
    ASSERT_EQ(separators->count(), 4);
    EXPECT_EQ(separators->itemText(0), QStringLiteral(", (koma)"));
    EXPECT_EQ(separators->itemText(1), QStringLiteral("; (semikoolon)"));
    EXPECT_EQ(separators->itemText(2), QStringLiteral("TAB (tabulaator)"));
    EXPECT_EQ(separators->itemText(3), QStringLiteral("[ ] (tühik)"));
    // The file's own separator is proposed.
    EXPECT_EQ(separators->currentIndex(), 1);
    EXPECT_EQ(page->CBFieldKind()->count(), 2);
    // Split at commas the file is one column that names nothing.
    separators->setCurrentIndex(0);
    pumpEvents();
    EXPECT_EQ(captions(page->VTPreview()), QStringList{QString()});
    // Without a recognised header the data start in the first line.
    EXPECT_EQ(page->SEFirstRow()->value(), 1);

    separators->setCurrentIndex(1);
    pumpEvents();
    QTableView* view = page->VTPreview();
    EXPECT_EQ(captions(view), (QStringList{"Allüksuse nimi", "Allüksuse kood"}));
    EXPECT_EQ(page->SEFirstRow()->value(), 2);
    EXPECT_EQ(page->SEFirstRow()->maximum(), 3);
    EXPECT_EQ(rowsOf(view), (QStringList{"Allüksuse nimi|Allüksuse kood", "CSV ladu|CL1", "CSV kontor|CK1"}));
    // The header row grey, the focused column's data cells in the tooltip colour.
    const QColor tooltip = QGuiApplication::palette().color(QPalette::ToolTipBase);
    EXPECT_EQ(background(view, 0, 0), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(background(view, 0, 1), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(background(view, 1, 0), tooltip);
    EXPECT_FALSE(view->model()->index(1, 1).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(page->CBFieldKind()->currentText(), QStringLiteral("Allüksuse nimi"));

    // A click on the second column's header focuses it.
    QHeaderView* header = view->horizontalHeader();
    // Ten pixels into the section, clear of the edge where a press would resize the column.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 10, header->height() / 2));
    EXPECT_EQ(page->FocusedColumn(), 1);
    EXPECT_EQ(background(view, 2, 1), tooltip);
    EXPECT_FALSE(view->model()->index(2, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(page->CBFieldKind()->currentText(), QStringLiteral("Allüksuse kood"));

    // The first data row moved to the third line greys the second.
    page->SEFirstRow()->setValue(3);
    // The spin box counts lines from 1 and the layout from 0, so 3 becomes 2.
    EXPECT_EQ(page->Layout().FirstDataLine(), 2);
    EXPECT_EQ(background(view, 1, 1), QColor(0xC0, 0xC0, 0xC0));
    // Set back before the collection; with 3 the row of "CSV ladu" would count as header and be
    // left out.
    page->SEFirstRow()->setValue(2);

    MsgRecorder msgs;
    ASSERT_TRUE(page->CollectData()) << msgs.texts.join(u'\n').toStdString();
    EXPECT_TRUE(msgs.texts.isEmpty());
    EXPECT_EQ(importer->GetValidBOs()->GetCount(), 2);
    store();
    // The list is ordered by name, so the second row of the file comes first.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LIST(Nimi || '=' || ExtID, ',') FROM (SELECT Nimi, ExtID FROM TAB_Allyksus "
                                    "WHERE Nimi STARTING WITH 'CSV ' ORDER BY Nimi)")),
              QStringLiteral("CSV kontor=CK1,CSV ladu=CL1"));
}

TEST_F(ImportPages, WithoutAHeaderTheUserMapsTheColumnsOneFieldEach)
{
    const LoggedInUser user(QStringLiteral("DEMO"));
    TFImpCSVSetupWnd* page = csvPage(write(QStringLiteral("pais.csv"), "Pealkirjata ladu;PL1;x\r\nTeine;PL2;y\r\n"), ilAllyksus);
    page->CBSeparator()->setCurrentIndex(1);
    pumpEvents();
    // Three columns are found but their first line names no field, so the captions stay empty and
    // the line counts as data.
    EXPECT_EQ(captions(page->VTPreview()), (QStringList{"", "", ""}));
    EXPECT_EQ(page->SEFirstRow()->value(), 1);
    EXPECT_EQ(page->CBFieldKind()->currentIndex(), -1);
    {
        // The block ends this recorder before a later one takes over the messages.
        MsgRecorder msgs;
        EXPECT_FALSE(page->CollectData());
        EXPECT_EQ(msgs.texts, QStringList{QStringLiteral("Palun määra millistes veergudes andmed on!")});
        EXPECT_EQ(msgs.kinds.value(0), TMsgKind::Error);
    }

    // A right click on a cell opens the popup over its column.
    QTableView* view = page->VTPreview();
    // Row 1, column 2: a cell away from the focused column, so the focus has to follow the click.
    const QPoint cell = view->visualRect(view->model()->index(1, 2)).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, cell, view->viewport()->mapToGlobal(cell));
    QApplication::sendEvent(view->viewport(), &click);
    EXPECT_TRUE(page->PopMValiVeerg()->isVisible());
    EXPECT_EQ(page->FocusedColumn(), 2);
    page->PopMValiVeerg()->hide();

    // The popup and the field combo map the focused column; a field moves to the column last chosen.
    page->SetFocusedColumn(0);
    choose(page, QStringLiteral("Allüksuse nimi"));
    page->SetFocusedColumn(2);
    choose(page, QStringLiteral("Allüksuse kood"));
    EXPECT_EQ(captions(page->VTPreview()), (QStringList{"Allüksuse nimi", "", "Allüksuse kood"}));
    page->SetFocusedColumn(1);
    page->CBFieldKind()->setCurrentIndex(1);
    // setCurrentIndex from code does not emit activated, which Qt sends for a user's choice only,
    // so the signal is emitted by hand.
    emit page->CBFieldKind()->activated(1);
    // The code was fed by column 2. Choosing it for column 1 takes it away there, as a field has
    // one column at most.
    EXPECT_EQ(captions(page->VTPreview()), (QStringList{"Allüksuse nimi", "Allüksuse kood", ""}));
    page->SetFocusedColumn(0);
    EXPECT_EQ(page->CBFieldKind()->currentText(), QStringLiteral("Allüksuse nimi"));
    choose(page, QStringLiteral("Ignoreeri seda veergu"));
    EXPECT_EQ(captions(page->VTPreview()), (QStringList{"", "Allüksuse kood", ""}));
    EXPECT_EQ(page->CBFieldKind()->currentIndex(), -1);
    // The name was just taken off this column and is mapped again, because a unit row without a
    // name would not be collected as valid.
    page->SetFocusedColumn(0);
    choose(page, QStringLiteral("Allüksuse nimi"));
    // The same importer again changes nothing.
    page->SetImportData(importer.get());
    EXPECT_EQ(captions(page->VTPreview()), (QStringList{"Allüksuse nimi", "Allüksuse kood", ""}));
    EXPECT_EQ(page->CBSeparator()->currentIndex(), 1);

    MsgRecorder msgs;
    ASSERT_TRUE(page->CollectData());
    // The third column feeds no field and does not keep its rows from being valid.
    EXPECT_EQ(importer->GetValidBOs()->GetCount(), 2);
    store();
    EXPECT_EQ(scalar(QStringLiteral("SELECT ExtID FROM TAB_Allyksus WHERE Nimi = 'Pealkirjata ladu'")), QStringLiteral("PL1"));
}

TEST_F(ImportPages, ForcedValuesFillEveryDataRowAndANewSeparatorDropsThem)
{
    const LoggedInUser user(QStringLiteral("DEMO"));
    // A short row and the file's empty last line.
    TFImpCSVSetupWnd* page = csvPage(
        write(QStringLiteral("projektid.csv"), "Nimi;Kood;Alates\r\nSundprojekt A;SPA;2013-01-01\r\nSundprojekt B\r\n\r\n"),
        ilProjekt);
    page->CBSeparator()->setCurrentIndex(1);
    pumpEvents();
    ASSERT_EQ(captions(page->VTPreview()), (QStringList{"Nimi", "Kood", "Alates"}));

    // A date field takes its value from the calendar, as "yyyy-mm-dd"; a cancel there clears it.
    page->SetFocusedColumn(2);
    // Set up before choose, which returns only after the calendar has closed.
    whenModal<TFSelectDateDlgWnd>(&host, [](TFSelectDateDlgWnd* dlg) {
        dlg->Calendar()->SetDate(QDate(2014, 3, 1));
        EXPECT_TRUE(pressOk(dlg));
    });
    choose(page, QStringLiteral("Sisesta veeru väärtus..."));
    // The forced date also replaces the 2013-01-01 that the file has in its first data row.
    EXPECT_EQ(page->Layout().Forced(2), QStringLiteral("2014-03-01"));
    // The header row keeps its own text. The short row and the empty last line are filled up to
    // three columns and get the date as well.
    EXPECT_EQ(rowsOf(page->VTPreview()),
              (QStringList{"Nimi|Kood|Alates", "Sundprojekt A|SPA|2014-03-01", "Sundprojekt B||2014-03-01", "||2014-03-01"}));
    saveWindowShot(&host, QStringLiteral("ImpCSVSetup_forced"));

    // A text field takes a typed text; blanks alone deliver an empty text.
    page->SetFocusedColumn(1);
    whenModal<QInputDialog>(&host, [](QInputDialog* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Palun sisesta Kood"));
        EXPECT_EQ(dlg->labelText(), QStringLiteral("Väärtus"));
        dlg->setTextValue(QStringLiteral("   "));
        dlg->accept();
    });
    choose(page, QStringLiteral("Sisesta veeru väärtus..."));
    // Forced returns an optional. An empty text is a forced value that blanks the column, which
    // differs from nullopt, where the file's own values count.
    EXPECT_EQ(page->Layout().Forced(1), QString());
    EXPECT_EQ(page->VTPreview()->model()->index(1, 1).data().toString(), QString());

    MsgRecorder msgs;
    ASSERT_TRUE(page->CollectData());
    // The empty line became a row of the forced date alone, which has no name.
    EXPECT_EQ(importer->GetValidBOs()->GetCount(), 2);
    EXPECT_EQ(importer->GetInvalidBOs()->GetCount(), 1);
    store();
    // The forced empty code is stored as null, which the query turns into a dash. Both rows have
    // it, though the file gives SPA for the first.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LIST(Alates || '/' || COALESCE(ExtID, '-'), ',') FROM TAB_Projekt "
                                    "WHERE Nimi STARTING WITH 'Sundprojekt'")),
              QStringLiteral("2014-03-01/-,2014-03-01/-"));

    // The original values come back; the calendar's cancel clears a value.
    choose(page, QStringLiteral("Taasta veeru originaalväärtused"));
    EXPECT_EQ(page->Layout().Forced(1), std::nullopt);
    EXPECT_EQ(page->VTPreview()->model()->index(1, 1).data().toString(), QStringLiteral("SPA"));
    page->SetFocusedColumn(2);
    whenModal<TFSelectDateDlgWnd>(&host, [](TFSelectDateDlgWnd* dlg) { dlg->BtnClose()->click(); });
    choose(page, QStringLiteral("Sisesta veeru väärtus..."));
    EXPECT_EQ(page->Layout().Forced(2), std::nullopt);

    // Another separator lays the file out anew, without forced values.
    page->SetFocusedColumn(1);
    whenModal<QInputDialog>(&host, [](QInputDialog* dlg) {
        dlg->setTextValue(QStringLiteral("X"));
        dlg->accept();
    });
    choose(page, QStringLiteral("Sisesta veeru väärtus..."));
    EXPECT_EQ(page->Layout().Forced(1), QStringLiteral("X"));
    // Away to the comma and back to the semicolon: the layout ends up with the separator it had,
    // so the lost value comes from laying the file out again.
    page->CBSeparator()->setCurrentIndex(0);
    page->CBSeparator()->setCurrentIndex(1);
    EXPECT_EQ(page->Layout().Forced(1), std::nullopt);
    EXPECT_EQ(captions(page->VTPreview()), (QStringList{"Nimi", "Kood", "Alates"}));
    EXPECT_EQ(page->SEFirstRow()->value(), 2);
}

// --- the database-file page

// The query field's table list and query dialog are buttons a user sees and reaches with the keyboard.
TEST_F(ImportPages, TheQueryButtonsShowAndTakeTheKeyboard)
{
    const LoggedInUser user(QStringLiteral("DEMO"));
    TFImpMDBSetupWnd* page = mdbPage(sourceFiles().xlsx, ilAllyksus);
    host.activateWindow();
    // Focus moves between widgets only in an active window, so the host is made active before keys
    // are sent.
    QApplication::setActiveWindow(&host);
    pumpEvents();
    for (QToolButton* b : {page->BtnTabelid(), page->BtnParing()}) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_TRUE(b->isVisible());
        EXPECT_FALSE(b->text().isEmpty());
        EXPECT_GT(b->width(), 16);
        EXPECT_NE(b->focusPolicy() & Qt::TabFocus, 0);
    }
    EXPECT_EQ(page->BtnTabelid()->text(), QStringLiteral("Tabelid"));
    EXPECT_EQ(page->BtnParing()->text(), QStringLiteral("Muuda päringut"));
    page->CEQuery()->setFocus();
    pumpEvents();
    // Sent to the widget that has the focus, not to a named one, so the tab order itself is under
    // test.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), page->BtnTabelid());
    QTest::keyClick(page->BtnTabelid(), Qt::Key_Space);
    pumpEvents();
    EXPECT_TRUE(page->PopMTabelid()->isVisible());
    // Down marks the first table in the open menu and Return chooses it, which fills in the query
    // checked below.
    QTest::keyClick(page->PopMTabelid(), Qt::Key_Down);
    QTest::keyClick(page->PopMTabelid(), Qt::Key_Return);
    pumpEvents();
    EXPECT_EQ(page->CEQuery()->text(), QStringLiteral("SELECT * FROM [Andmed$]"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), page->BtnParing());
    bool opened = false;
    // The space key below does not return before the dialog closes, so the handler is set first
    // and leaves a flag that shows it ran.
    whenModal<TFDlgEditSQLWnd>(&host, [&](TFDlgEditSQLWnd* dlg) {
        opened = true;
        dlg->ActBtnClose()->trigger();
    });
    QTest::keyClick(page->BtnParing(), Qt::Key_Space);
    pumpEvents();
    EXPECT_TRUE(opened);
    delete page;
}

TEST_F(ImportPages, TheWorkbookPageMapsColumnsThroughTheirHeadersAndStoresTheRows)
{
    const LoggedInUser user(QStringLiteral("DEMO"));
    TFImpMDBSetupWnd* page = mdbPage(sourceFiles().xlsx, ilAllyksus);
    EXPECT_EQ(page->Driver(), QStringLiteral("Excel 12.0"));
    QStringList items;
    for (QAction* a : page->PopMTabelid()->actions())
        items << a->text();
    EXPECT_EQ(items, (QStringList{"Kõik andmed tabelist Andmed$", "Kõik andmed tabelist Teine$"}));
    EXPECT_EQ(page->LabTyhi()->text(), QStringLiteral("Palun sisesta päring"));
    EXPECT_TRUE(page->LabTyhi()->isVisible());
    {
        // Without a query there are no columns to map, so the collection is refused with the
        // request for a query and not with one for fields.
        MsgRecorder msgs;
        EXPECT_FALSE(page->CollectData());
        EXPECT_EQ(msgs.texts, QStringList{QStringLiteral("Palun sisesta päring mille alusel soovid andmeid importida.")});
    }

    // Choosing a table writes its query and runs it at once: the grid shows without a further
    // step.
    action(page->PopMTabelid(), QStringLiteral("Kõik andmed tabelist Andmed$"))->trigger();
    EXPECT_EQ(page->CEQuery()->text(), QStringLiteral("SELECT * FROM [Andmed$]"));
    EXPECT_TRUE(page->GDBView()->isVisible());
    EXPECT_EQ(page->GDBView()->model()->rowCount(), 2);
    // The index is the importer's field and the value the grid column that feeds it, -1 for none.
    // Here the name was found in column 0 by its caption and the code has no column yet.
    EXPECT_EQ(page->Fields(), (TDBFieldsArray{0, -1}));
    // A caption has two lines: the source's column name and the field it feeds, the second one
    // empty when it feeds none.
    EXPECT_EQ(captions(page->GDBView()).value(0), QStringLiteral("Allüksuse nimi\nAllüksuse nimi"));
    EXPECT_EQ(captions(page->GDBView()).value(5), QStringLiteral("Märge\n"));
    {
        MsgRecorder msgs;
        EXPECT_FALSE(page->CollectData());
        EXPECT_EQ(msgs.texts, QStringList{QStringLiteral("Välja \"Allüksuse kood\" andmeveerg on määramata!\r\n"
                                                         "Palun määra kõikide väljade andmeveerud.")});
        // Null and not an empty list: the refusal comes before the importer has collected
        // anything.
        EXPECT_EQ(importer->GetValidBOs(), nullptr);
    }

    MsgRecorder msgs;
    // The arguments are the grid column and then the field: column 5 feeds field 1, the code. That
    // field was free, so no question comes.
    page->MapColumn(5, 1);
    EXPECT_EQ(page->Fields(), (TDBFieldsArray{0, 5}));
    EXPECT_TRUE(msgs.texts.isEmpty());
    // A field already fed asks first; No changes nothing.
    page->MapColumn(1, 0);
    EXPECT_EQ(msgs.texts, QStringList{QStringLiteral("Välja \"Allüksuse nimi\" andmeveeruks on juba valitud veerg "
                                                     "\"Allüksuse nimi\". Kas soovid selle asendada veeruga \"Kuupäev\"?")});
    EXPECT_EQ(page->Fields(), (TDBFieldsArray{0, 5}));
    // Yes moves the field; the column leaves the field it fed.
    msgs.answers.push_back(TMsgAnswer::Yes);
    // Column 5 fed the code until now. With Yes it feeds the name instead, so {0, 5} becomes {5,
    // -1}: column 0 loses the name and the code is without a column.
    page->MapColumn(5, 0);
    EXPECT_EQ(page->Fields(), (TDBFieldsArray{5, -1}));
    EXPECT_EQ(captions(page->GDBView()).value(0), QStringLiteral("Allüksuse nimi\n"));
    EXPECT_EQ(captions(page->GDBView()).value(5), QStringLiteral("Märge\nAllüksuse nimi"));
    // Gives the name back to column 0, again with a question to answer. The code stays unmapped
    // until the header's menu maps it below.
    msgs.answers.push_back(TMsgAnswer::Yes);
    page->MapColumn(0, 0);
    // Through the column header's list of fields: a click on the header opens it.
    QHeaderView* header = page->GDBView()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(5) + 10, header->height() / 2));
    EXPECT_TRUE(page->PopMVali()->isVisible());
    // Looked up while the menu is open for the clicked header, since the item acts on that column.
    // It is hidden before the trigger, as in choose.
    QAction* kood = action(page->PopMVali(), QStringLiteral("Allüksuse kood"));
    page->PopMVali()->hide();
    ASSERT_TRUE(kood);
    kood->trigger();
    EXPECT_EQ(page->Fields(), (TDBFieldsArray{0, 5}));

    // Another importer of the kind (the wizard's first page left again) keeps the mapping; another kind maps anew.
    page->SetImportData(CreateImporter(ilAllyksus).get());
    EXPECT_EQ(page->Fields(), (TDBFieldsArray{0, 5}));
    // The columns of this workbook name no field of the other kind, so both stay unmapped.
    page->SetImportData(CreateImporter(ilOsakond).get());
    EXPECT_EQ(page->Fields(), (TDBFieldsArray{-1, -1}));
    page->SetImportData(importer.get());
    // After a change of kind the columns are mapped by their names again; the code that was mapped
    // by hand is not remembered and has to be set once more.
    EXPECT_EQ(page->Fields(), (TDBFieldsArray{0, -1}));
    page->MapColumn(5, 1);

    msgs.texts.clear();
    ASSERT_TRUE(page->CollectData()) << msgs.texts.join(u'\n').toStdString();
    EXPECT_TRUE(msgs.texts.isEmpty());
    // The second row has no remark, so its code is empty, and the unit is valid all the same.
    EXPECT_EQ(tekstid(importer->GetValidBOs(), QStringLiteral("ExternalID")), (QStringList{"esimene", ""}));
    store();
    EXPECT_EQ(scalar(QStringLiteral("SELECT ExtID FROM TAB_Allyksus WHERE Nimi = 'Šveitsi ladu 1'")),
              QStringLiteral("esimene"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Allyksus WHERE Nimi = 'Ladu 2'")), QStringLiteral("1"));
}

TEST_F(ImportPages, OnlyASelectRunsAndAFailedQueryLeavesTheGridEmpty)
{
    const LoggedInUser user(QStringLiteral("DEMO"));
    TFImpMDBSetupWnd* page = mdbPage(sourceFiles().xlsx, ilAllyksus);
    MsgRecorder msgs;
    // A refused statement returns false and leaves the query field as it was, here empty.
    EXPECT_FALSE(page->SetQuery(QStringLiteral("DELETE FROM [Andmed$]")));
    EXPECT_EQ(msgs.texts, QStringList{QStringLiteral("Lubatud on kasutada ainult SELECT lauset!")});
    EXPECT_EQ(page->CEQuery()->text(), QString());

    // A query whose columns name both fields feeds them.
    msgs.texts.clear();
    // The check does not mind a lower-case select. The alias gives the second column the caption
    // of the code field, so both fields are mapped by name, and the WHERE drops the row without a
    // remark.
    EXPECT_TRUE(page->SetQuery(
        QStringLiteral("select [Allüksuse nimi], Märge AS [Allüksuse kood] FROM [Andmed$] WHERE Märge IS NOT NULL")));
    EXPECT_TRUE(msgs.texts.isEmpty()) << msgs.texts.join(u'\n').toStdString();
    EXPECT_EQ(page->Fields(), (TDBFieldsArray{0, 1}));
    EXPECT_EQ(rowsOf(page->GDBView()), QStringList{QStringLiteral("Šveitsi ladu 1|esimene")});

    // The source's refusal is shown after the page's words, the grid is emptied and nothing can be collected.
    EXPECT_TRUE(page->SetQuery(QStringLiteral("SELECT * FROM [Puudub$]")));
    ASSERT_EQ(msgs.texts.size(), 1);
    EXPECT_TRUE(msgs.texts[0].startsWith(QStringLiteral(
        "Päringu käivitamine ebaõnnestus - palun kontrolli kas päring on korrektne.\r\n\r\n")));
    // The page's own words with their two line breaks are 78 characters long, so a longer text has
    // the source's message behind them.
    EXPECT_GT(msgs.texts[0].size(), 80);
    EXPECT_EQ(page->GDBView()->model()->columnCount(), 0);
    EXPECT_TRUE(page->LabTyhi()->isVisible());
    msgs.texts.clear();
    EXPECT_FALSE(page->CollectData());
    EXPECT_EQ(msgs.texts, QStringList{QStringLiteral("Palun sisesta päring mille alusel soovid andmeid importida.")});

    // A key typed into the query edit opens the dialog with the query; its text is checked as above.
    page->SetQuery(QStringLiteral("SELECT * FROM [Teine$]"));
    // The key press below blocks until the dialog closes, so its handler comes first. OK is
    // accepted by the dialog; the refusal comes from the page afterwards.
    whenModal<TFDlgEditSQLWnd>(&host, [](TFDlgEditSQLWnd* dlg) {
        EXPECT_EQ(dlg->GetSQL(), QStringLiteral("SELECT * FROM [Teine$]"));
        EXPECT_EQ(dlg->CBTabel()->count(), 2);
        dlg->CBTabel()->setCurrentIndex(0);
        EXPECT_EQ(dlg->LBFields()->item(0)->text(), QStringLiteral("Allüksuse nimi"));
        dlg->SetSQL(QStringLiteral("UPDATE x SET y = 1"));
        EXPECT_TRUE(pressOk(dlg));
    });
    msgs.texts.clear();
    QTest::keyClick(page->CEQuery(), Qt::Key_S);
    EXPECT_EQ(msgs.texts, QStringList{QStringLiteral("Lubatud on kasutada ainult SELECT lauset!")});
    // A refused text from the dialog leaves the earlier query in place.
    EXPECT_EQ(page->CEQuery()->text(), QStringLiteral("SELECT * FROM [Teine$]"));
}

TEST_F(ImportPages, ATextTableIsPreviewedAtOnceAndADBaseTableByItsName)
{
    const LoggedInUser user(QStringLiteral("DEMO"));
    TFImpMDBSetupWnd* text = mdbPage(write(QStringLiteral("yksused.txt"), "\"Allüksus\",\"Yksuse_ID\"\r\nTekstiladu,TL1\r\n"),
                                     ilAllyksus);
    EXPECT_EQ(text->Driver(), QStringLiteral("Text"));
    // A text table keeps its extension in the name, while the dBase table below goes by its name
    // without one.
    EXPECT_EQ(text->TableName(), QStringLiteral("yksused.txt"));
    EXPECT_EQ(text->CEQuery()->text(), QStringLiteral("SELECT * FROM [yksused.txt]"));
    // These captions differ from the fields' own names and are still recognised, so both fields
    // are mapped without a hand.
    EXPECT_EQ(text->Fields(), (TDBFieldsArray{0, 1}));
    EXPECT_EQ(rowsOf(text->GDBView()), QStringList{QStringLiteral("Tekstiladu|TL1")});
    delete text;

    TFImpMDBSetupWnd* dbf = mdbPage(sourceFiles().dbfFolder + QStringLiteral("/laod.dbf"), ilAllyksus);
    EXPECT_EQ(dbf->Driver(), QStringLiteral("dBase 5.0"));
    // For dBase the folder is the database and the file one table in it.
    EXPECT_EQ(dbf->Database(), sourceFiles().dbfFolder);
    EXPECT_EQ(dbf->TableName(), QStringLiteral("laod"));
    EXPECT_EQ(dbf->CEQuery()->text(), QStringLiteral("SELECT * FROM [laod]"));
    EXPECT_GT(dbf->GDBView()->model()->rowCount(), 0);
    delete dbf;

    // An Access database names no table; its tables are in the menu.
    TFImpMDBSetupWnd* mdb = mdbPage(sourceFiles().accdb, ilAllyksus);
    EXPECT_EQ(mdb->Driver(), QStringLiteral("Access"));
    EXPECT_TRUE(mdb->TableName().isEmpty());
    EXPECT_FALSE(mdb->PopMTabelid()->actions().isEmpty());
    EXPECT_TRUE(mdb->LabTyhi()->isVisible());
}

// A schema.ini that declares ANSI over a UTF-8 file: the preview reads as declared and says why the letters are
// wrong, for the table opened at once and for a query; a file of plain letters says nothing.
TEST_F(ImportPages, AnAnsiDeclarationOverUtf8IsToldWhenPreviewed)
{
    const LoggedInUser user(QStringLiteral("DEMO"));
    // It has to lie in the folder of the text files and be there before a page opens them. Each
    // section applies to the file it names.
    write(QStringLiteral("schema.ini"), "[utf.txt]\r\nColNameHeader=True\r\nCharacterSet=ANSI\r\n"
                                        "[ascii.txt]\r\nColNameHeader=True\r\nCharacterSet=ANSI\r\n");
    const QString utf = write(QStringLiteral("utf.txt"), QStringLiteral("\"Allüksus\",\"Yksuse_ID\"\r\nÕunaladu,ÕL1\r\n").toUtf8());
    // Created before the page, because the warning comes while mdbPage is still opening the table.
    MsgRecorder msgs;
    TFImpMDBSetupWnd* page = mdbPage(utf, ilAllyksus);
    ASSERT_EQ(msgs.texts.size(), 1) << msgs.texts.join(u'\n').toStdString();
    EXPECT_EQ(msgs.kinds.value(0), TMsgKind::Warning);
    EXPECT_TRUE(msgs.texts[0].startsWith(QStringLiteral("Fail \"")) && msgs.texts[0].contains(QStringLiteral("utf.txt\" on UTF-8 kodeeringus, "
                                                                                                              "kuid schema.ini määrab märgistikuks \"ANSI\"")))
        << msgs.texts[0].toStdString();
    // Õ is the two bytes C3 95 in UTF-8. Read as Windows-1252 they are the two letters Ã and •,
    // which is what the preview shows.
    EXPECT_EQ(rowsOf(page->GDBView()), QStringList{QStringLiteral("Ã•unaladu|Ã•L1")});

    msgs.texts.clear();
    // The list was cleared, so this one message shows that a query of one's own warns again. It
    // does not keep the query from running.
    ASSERT_TRUE(page->SetQuery(QStringLiteral("SELECT Yksuse_ID FROM [utf.txt]")));
    EXPECT_EQ(msgs.texts.size(), 1) << msgs.texts.join(u'\n').toStdString();
    delete page;

    msgs.texts.clear();
    TFImpMDBSetupWnd* plain = mdbPage(write(QStringLiteral("ascii.txt"), "\"Allyksus\",\"Yksuse_ID\"\r\nLadu,L1\r\n"), ilAllyksus);
    EXPECT_EQ(rowsOf(plain->GDBView()), QStringList{QStringLiteral("Ladu|L1")});
    EXPECT_TRUE(msgs.texts.isEmpty()) << msgs.texts.join(u'\n').toStdString();
    delete plain;
}

// --- cancels and damaged files

TEST_F(ImportPages, ACancelledCollectionSaysSoAndKeepsThePage)
{
    const LoggedInUser user(QStringLiteral("DEMO"));
    QByteArray lines = "Allüksuse nimi,Allüksuse kood\r\n";
    // Enough rows for the cancel to arrive while the collection is still running.
    for (int i = 0; i < 3000; ++i)
        lines += QByteArray("Katkestatud ladu ") + QByteArray::number(i) + ",KL" + QByteArray::number(i) + "\r\n";
    // The same lines go through both pages: the .csv through the CSV page and the .txt through the
    // database-file page.
    for (const QString& name : {QStringLiteral("katkesta.csv"), QStringLiteral("katkesta.txt")}) {
        SCOPED_TRACE(name.toStdString());
        const QString file = write(name, lines);
        // One branch is cast to the common base, since the two pointer types have no common type
        // for the conditional operator otherwise.
        TFBaseImpSetupWnd* page = name.endsWith(QLatin1String(".csv"))
                                      ? static_cast<TFBaseImpSetupWnd*>(csvPage(file, ilAllyksus))
                                      : mdbPage(file, ilAllyksus);
        MsgRecorder msgs;
        cancelProgressDialog();
        EXPECT_FALSE(page->CollectData());
        EXPECT_EQ(msgs.texts, QStringList{QStringLiteral("Andmete import katkestati!")});
        EXPECT_EQ(msgs.kinds.value(0), TMsgKind::Information);
        // The rows read before the cancel may stay in the importer, so the check asks for fewer
        // than all, not for none.
        EXPECT_LT(importer->GetValidBOs()->GetCount(), 3000);
        // The page is as it was: a second try collects every row.
        msgs.texts.clear();
        EXPECT_TRUE(page->CollectData());
        // Exactly 3,000: the second try starts its lists anew and does not add to what the
        // cancelled one left.
        EXPECT_EQ(importer->GetValidBOs()->GetCount(), 3000);
        delete page;
    }
    // CollectData fills the importer alone. Without store nothing reaches the database, not even
    // after the complete second try.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Allyksus WHERE Nimi STARTING WITH 'Katkestatud'")),
              QStringLiteral("0"));
}

TEST_F(ImportPages, DamagedFilesAreToldAndCollectNothing)
{
    const LoggedInUser user(QStringLiteral("DEMO"));
    // A file that cannot be read and one too large to read are refused when the page opens them.
    EXPECT_THROW(TFImpCSVSetupWnd(&host).SetSourceFile(dir.filePath(QStringLiteral("puudub.csv"))), EAppError);
    const QString large = write(QStringLiteral("suur.csv"), "Allüksuse nimi\r\n");
    // One byte over the limit. The file is extended by its size and its content need not be
    // written out.
    QFile(large).resize(importtext::MaxImportSize + 1);
    {
        TFImpCSVSetupWnd page(&host);
        // Caught by hand and not with EXPECT_THROW, because the text of the message is checked as
        // well.
        try {
            page.SetSourceFile(large);
            ADD_FAILURE() << "a file over the limit was read";
        } catch (const EAppError& e) {
            EXPECT_EQ(e.message(), importtext::tooLargeMessage(large));
        }
    }

    // Damaged copies of a workbook: either the page refuses the file or the query with the source's message,
    // and then nothing can be collected, or the file still reads.
    const QByteArray xlsx = readFileBytes(sourceFiles().xlsx);
    const QByteArray csv = UnitsWithHeader;
    // The fixed seed repeats the run of random numbers, so a copy that fails a check can be made
    // again.
    std::mt19937 random(20261215);
    QTemporaryDir copies;
    int refused = 0;
    for (int i = 0; i < 40; ++i) {
        const QString copy = writeDamagedCopy(copies.path(), sourceFiles().xlsx, xlsx, {}, random);
        // A recorder for each copy, so that the single message expected below belongs to this one.
        MsgRecorder msgs;
        TFImpMDBSetupWnd page(&host);
        try {
            page.SetSourceFile(copy);
        } catch (const EAppError& e) {
            // A refusal while opening has to name the file. The rest of the pass is skipped, as
            // there is no source to query.
            EXPECT_TRUE(e.message().contains(copy)) << e.message().toStdString();
            ++refused;
            continue;
        }
        importer = CreateImporter(ilAllyksus);
        page.SetImportData(importer.get());
        const QList<QAction*> tables = page.PopMTabelid()->actions();
        // A copy that opens without a table has nothing to query; it is not counted as refused.
        if (tables.isEmpty())
            continue;
        tables.first()->trigger();
        // No columns after choosing a table means that the query failed. That has to give exactly
        // one message, and the collection has to be refused before the importer gets a list.
        if (page.GDBView()->model()->columnCount() == 0) {
            ASSERT_EQ(msgs.texts.size(), 1);
            EXPECT_TRUE(msgs.texts[0].startsWith(QStringLiteral("Päringu käivitamine ebaõnnestus")));
            ++refused;
            EXPECT_FALSE(page.CollectData());
            EXPECT_EQ(importer->GetValidBOs(), nullptr);
        }
    }
    // At least one copy must have been refused; otherwise the damage did not reach what the checks
    // above are for.
    EXPECT_GT(refused, 0);

    // Damaged copies of a CSV file still lay out (any bytes are text) and collect without an error.
    for (int i = 0; i < 40; ++i) {
        const QString copy = writeDamagedCopy(copies.path(), write(QStringLiteral("vigane.csv"), csv), csv, {}, random);
        TFImpCSVSetupWnd page(&host);
        page.SetSourceFile(copy);
        importer = CreateImporter(ilAllyksus);
        page.SetImportData(importer.get());
        // Set by hand, since the damage may change which separator the page proposes.
        page.CBSeparator()->setCurrentIndex(1);
        MsgRecorder msgs;
        // Damage to the header can leave no column recognised. Then the page has to ask for the
        // columns; with one mapped it has to collect.
        if (page.Layout().AnyColumnMapped()) {
            EXPECT_TRUE(page.CollectData()) << msgs.texts.join(u'\n').toStdString();
            // The undamaged file has two data rows. The limit leaves room for one more line, and
            // rows may turn out invalid.
            EXPECT_LE(importer->GetValidBOs()->GetCount() + importer->GetInvalidBOs()->GetCount(), 3);
        } else {
            EXPECT_FALSE(page.CollectData());
            EXPECT_EQ(msgs.texts, QStringList{QStringLiteral("Palun määra millistes veergudes andmed on!")});
        }
    }
}

// --- pictures

TEST_F(ImportPages, PicturesInEstonianAndEnglish)
{
    for (const TUILanguage keel : {uilEstonian, uilEnglish}) {
        SCOPED_TRACE(int(keel));
        // Logged in anew in each pass, because the pages take their language from the user and are
        // created after this.
        const LoggedInUser user(QStringLiteral("DEMO"), keel);
        const QString suffix = keel == uilEnglish ? QStringLiteral("_en") : QString();

        TFImpCSVSetupWnd* csv = csvPage(write(QStringLiteral("pildid.csv"),
                                              "Allüksuste nimekiri\r\nAllüksuse nimi;Allüksuse kood;Märkus\r\n"
                                              "Ladu;L1;kõik\r\nKontor;K1;\r\nSaal;S1;uus\r\n"),
                                        ilAllyksus);
        csv->CBSeparator()->setCurrentIndex(1);
        csv->SetFocusedColumn(1);
        EXPECT_EQ(csv->SEFirstRow()->value(), 3);
        saveWindowShot(&host, QStringLiteral("ImpCSVSetup_header") + suffix);
        csv->SetFocusedColumn(2);
        // Opened directly and not with choose, because the menu has to stay open for the picture.
        csv->PopMValiVeerg()->popup(csv->VTPreview()->viewport()->mapToGlobal(QPoint(160, 60)));
        pumpEvents();
        saveShotWithMenu(csv->PopMValiVeerg(), QStringLiteral("ImpCSVSetup_menu") + suffix);
        csv->PopMValiVeerg()->hide();
        csv->SetFocusedColumn(1);
        whenModal<QInputDialog>(&host, [](QInputDialog* dlg) {
            dlg->setTextValue(QStringLiteral("K99"));
            dlg->accept();
        });
        // Chosen by its place, second from the end, because the text depends on the language. It
        // is the item for a typed value, which opens the input dialog awaited above.
        choose(csv, csv->PopMValiVeerg()->actions().value(csv->PopMValiVeerg()->actions().size() - 2)->text());
        saveWindowShot(&host, QStringLiteral("ImpCSVSetup_forcedvalue") + suffix);
        delete csv;

        TFImpMDBSetupWnd* mdb = mdbPage(sourceFiles().xlsx, ilAllyksus);
        saveWindowShot(&host, QStringLiteral("ImpMDBSetup_buttons") + suffix);
        // The first table is chosen before the menu is opened, so that the picture has the filled
        // grid behind it.
        mdb->PopMTabelid()->actions().first()->trigger();
        mdb->PopMTabelid()->popup(mdb->CEQuery()->mapToGlobal(QPoint(0, mdb->CEQuery()->height())));
        pumpEvents();
        saveShotWithMenu(mdb->PopMTabelid(), QStringLiteral("ImpMDBSetup_xlsx") + suffix);
        mdb->PopMTabelid()->hide();
        whenModal<TFDlgEditSQLWnd>(&host, [suffix](TFDlgEditSQLWnd* dlg) {
            dlg->CBTabel()->setCurrentIndex(0);
            // This text is drawn and not run: the dialog is closed without OK, so the page keeps
            // its query.
            dlg->SetSQL(QStringLiteral("SELECT [Allüksuse nimi], Märge AS [Allüksuse kood]\nFROM [Andmed$]\n"
                                       "WHERE Kogus > 5 AND Märge <> 'x' -- ainult suured\nORDER BY 1"));
            saveWindowShot(dlg, QStringLiteral("DlgEditSQL") + suffix);
            dlg->ActBtnClose()->trigger();
        });
        // Returns after the dialog has closed, so the picture is saved by then and the page can be
        // deleted.
        mdb->ActParing()->trigger();
        delete mdb;
    }
}

}  // namespace
