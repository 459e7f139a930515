// The standard imports' register, definition editor and wizard on the demo organisation, offscreen. The editor:
// the driver's own controls following the driver text, the data-source chooser over the test's odbc.ini, what a
// save stores (DataDir kept for a file-based definition), the save rule. The wizard: the first page's checks,
// the file dialog in the folder of the last file, an ODBC definition without a file, the run's counts and what
// it stores, a missing field and a cancel storing nothing. Pictures under WEX_WINDOW_SHOTS.

#include "SourceFixtures.h"

#include "FormsTestSupport.h"
#include "domain/BOStdImpDef.h"
#include "exchange/uImpDataCmn.h"
#include "exchange/windows/FDlgSelectDsn.h"
#include "exchange/windows/FDlgWizStdImport.h"
#include "exchange/windows/FStdImportDef.h"
#include "exchange/windows/SqlEdit.h"
#include "forms/base/FBOListDlg.h"
#include "forms/base/FBaseDataDlg.h"
#include "forms/base/FShowProgress.h"
#include "forms/pickers/FDlgSelFromFilterList.h"
#include "forms/widgets/PickerEdit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QWizard>

#include <gtest/gtest.h>

#include <memory>

using namespace wextest;

namespace {

// Shared ground for the editor tests and, through StdImportWizard, for the wizard tests. The
// static helpers read and write TAB_StdImport behind the windows' back, so a test compares what a
// window did with what the table holds. The members are built before SetUp runs, so the login and
// the message recorder already stand when the first statement goes to the database.
class StdImportEditor : public DemoWindowsTest {
protected:
    // An empty table lets stored() and the list be compared whole, and lets scalar queries without
    // a WHERE hit the one row a test made.
    void SetUp() override { exec(QStringLiteral("DELETE FROM TAB_StdImport")); }

    // One string per definition, its columns joined with "|" in the order of the SELECT. COALESCE
    // turns NULL into the text <NULL>, so a column left unset can be told from one holding an
    // empty text. The two casts hold 200 characters, so the queries and schemas compared here must
    // stay within that.
    static QStringList stored()
    {
        return rows(QStringLiteral("SELECT Nimi, ImpObj, Driver, COALESCE(CAST(SQL AS VARCHAR(200)), '<NULL>'), FRCN, "
                                   "COALESCE(DataDir, '<NULL>'), COALESCE(CAST(Schema_ini AS VARCHAR(200)), '<NULL>') "
                                   "FROM TAB_StdImport ORDER BY Nimi"));
    }
    // Makes a definition through the business object, not through the editor, so a test can start
    // from a stored state without relying on the window it checks. dataDir takes what the driver
    // needs: a file path for a file-based driver, the name of a data source for ODBC.
    static void insert(const QString& name, TImpordiLiik kind, const QString& driver, const QString& sql,
                       const QString& dataDir, bool firstRow = false, const QString& schema = {})
    {
        const Ref<IBOStandardImport> d = OPFService->CreateNew<IBOStandardImport>();
        d->SetName(name);
        d->SetObjekt(kind);
        d->SetDriver(driver);
        d->SetSQL(sql);
        d->SetDataDir(dataDir);
        d->SetFirstRowAsNames(firstRow);
        d->SetSchema(schema);
        d->Save();
    }
    // The list of the "Standard impordid" menu item, the step run on it while it is open.
    void onList(std::function<void(TFBOListDlgWnd*)> step)
    {
        // The expectations live inside step, and a list that did not open would skip them without
        // a failure. The flag turns that into one.
        bool ran = false;
        // Set up before the list is opened, because the call that shows the list comes back only
        // when the list is closed. Closing it after step is therefore part of the helper, and a
        // step must leave the list itself open.
        whenModal<TFBOListDlgWnd>(&context, [&](TFBOListDlgWnd* list) {
            ran = true;
            step(list);
            list->BtnClose()->click();
        });
        ShowStdImportListDlg();
        EXPECT_TRUE(ran);
    }
    // Asks whether the widget would be seen if its window were, so the answer does not hang on the
    // window being on screen. A widget on a tab page that is not the current one counts as hidden,
    // so the driver's controls must be asked while their page is in front.
    static bool shown(QWidget* w) { return w->isVisibleTo(w->window()); }

    PrivateIni ini;
    // Gathers the message boxes of the whole test. A test that runs several cases clears it
    // between them, or the texts of earlier cases would be counted again.
    MsgRecorder boxes;
    // The login under which the expected texts are Estonian. Tests that need another language put
    // a second login in a local scope on top of this one.
    LoggedInUser user{QStringLiteral("DOROROZO")};
    ModalWatchdog watchdog;
    QObject context;
};

// A driver text and what the editor must show for it. The flags stand for the first-row check box,
// the schema memo and the data source edit. An empty label means that the label's text and buddy
// are not compared.
struct DriverCase {
    const char* driver;
    bool firstRow;
    bool schema;
    bool dns;
    const char* label;
};

TEST_F(StdImportEditor, TheDriversOwnControlsFollowTheDriverText)
{
    // The pairs fix how the text is matched. Letter case does not count (Text and TEXT, Excel and
    // excel), and Excel is known with different version numbers after it. Text must stand alone:
    // "Text2" gets no controls of its own, the same as Access or an empty driver.
    const DriverCase cases[] = {
        {"Excel 8.0", true, false, false, ""},
        {"excel 12.0", true, false, false, ""},
        {"Text", false, true, false, "&Skeem"},
        {"TEXT", false, true, false, "&Skeem"},
        {"Text2", false, false, false, ""},
        {"ODBC", false, false, true, "DN&S"},
        {"Access", false, false, false, ""},
        {"", false, false, false, ""},
    };
    onList([&](TFBOListDlgWnd* list) {
        EXPECT_EQ(headersOf(list->VTList()), (QStringList{QStringLiteral("Nimi"), QStringLiteral("Objekt")}));
        onListAdd<TFStdImportDefWnd>(list, [&](TFBaseEditBODlgWnd*, TFStdImportDefWnd* e) {
            EXPECT_EQ(e->windowTitle(), QStringLiteral("Standard impordi definitsioon"));
            EXPECT_EQ(e->CBObjekt->count(), 14);
            EXPECT_GE(e->CBObjekt->maxVisibleItems(), 14);
            // Nothing is preselected for a new definition, and the index -1 has to come out as
            // ilUnknown, not as the first kind in the list.
            EXPECT_EQ(e->CBObjekt->currentIndex(), -1);
            EXPECT_EQ(e->GetObjektiLiik(), ilUnknown);
            EXPECT_TRUE(e->CBDriver->isEditable());
            EXPECT_EQ(e->PageControl->tabText(0), QStringLiteral("Andmeallikas"));
            EXPECT_EQ(e->PageControl->tabText(1), QStringLiteral("SQL"));
            // All cases run in one editor, so each also checks the change from the driver before
            // it. Going from TEXT to Text2, for instance, must hide the memo and empty it, while
            // going from Text to TEXT must keep its content.
            for (const DriverCase& c : cases) {
                SCOPED_TRACE(c.driver);
                // What the previous driver showed is there to be dropped.
                e->ChBFRowCaption->setChecked(true);
                e->MSchema->setPlainText(QStringLiteral("Format=Delimited(;)"));
                e->CEDNS->setText(QStringLiteral("allikas"));
                // The three controls were filled just above, while the previous driver was still
                // in force, so what is left in them now is the work of this change alone.
                e->CBDriver->setEditText(QString::fromUtf8(c.driver));
                EXPECT_EQ(shown(e->ChBFRowCaption), c.firstRow);
                // Visibility and content are checked apart: a hidden control that kept its value
                // would still hand it to a save. The control that belongs to the driver must keep
                // what was put in it.
                EXPECT_EQ(e->ChBFRowCaption->isChecked(), c.firstRow);
                EXPECT_EQ(shown(e->MSchema), c.schema);
                EXPECT_EQ(e->MSchema->toPlainText().isEmpty(), !c.schema);
                EXPECT_EQ(shown(e->CEDNS), c.dns);
                EXPECT_EQ(e->CEDNS->text().isEmpty(), !c.dns);
                // One label serves both the memo and the data source edit, so it shows for either.
                // Its text and buddy change with the driver, and the buddy decides which field the
                // label's shortcut key goes to.
                EXPECT_EQ(shown(e->LabSchema), c.schema || c.dns);
                if (*c.label) {
                    EXPECT_EQ(e->LabSchema->text(), QString::fromUtf8(c.label));
                    // The cast gives both branches of the conditional a common pointer type.
                    // Without it the two unrelated widget classes would not compile here.
                    EXPECT_EQ(e->LabSchema->buddy(), c.dns ? static_cast<QWidget*>(e->CEDNS) : e->MSchema);
                }
            }
        });
    });
}

TEST_F(StdImportEditor, ANewDefinitionIsStoredAsTypedAndNeedsANameAndAQuery)
{
    sourceFiles();  // the test's odbc.ini
    onList([&](TFBOListDlgWnd* list) {
        onListAdd<TFStdImportDefWnd>(list, [&](TFBaseEditBODlgWnd* dlg, TFStdImportDefWnd* e) {
            // The position in the combo box is tied to the kind by this pair: index 2 must give
            // ilAmet. A changed order of the kinds shows up here.
            e->CBObjekt->setCurrentIndex(2);
            EXPECT_EQ(e->GetObjektiLiik(), ilAmet);
            e->CBDriver->setEditText(QStringLiteral("ODBC"));
            // The chooser lists the data sources of the odbc.ini and writes the chosen one.
            bool listed = false;
            // Prepared before the button is clicked, since the click returns only after the
            // chooser has closed. The loop runs over all sources instead of taking a fixed row, so
            // other entries in the odbc.ini do no harm, and listed records that the wanted one was
            // found.
            whenModal<TFDlgSelectDsnWnd>(dlg, [&](TFDlgSelectDsnWnd* pick) {
                for (int i = 0; i < pick->VTList()->topLevelItemCount(); ++i)
                    if (pick->VTList()->topLevelItem(i)->text(0) == QLatin1String("wexuksed")) {
                        listed = true;
                        // The second column shows the driver that the odbc.ini names for the
                        // source.
                        EXPECT_EQ(pick->VTList()->topLevelItem(i)->text(1), QStringLiteral("SQLite3"));
                        pick->VTList()->setCurrentItem(pick->VTList()->topLevelItem(i));
                    }
                saveWindowShot(pick, QStringLiteral("DlgSelectDsn"));
                pressOk(pick);
            });
            e->BtnDNS->click();
            EXPECT_TRUE(listed);
            EXPECT_EQ(e->CEDNS->text(), QStringLiteral("wexuksed"));

            // A blank name or a blank query keeps Salvesta off.
            e->EName->setText(QStringLiteral("   "));
            e->ESQL->setPlainText(QStringLiteral("SELECT kaart AS [Ülem amet] FROM uksed"));
            EXPECT_FALSE(actionEnabled(dlg, dlg->ActBtnSave()));
            // Now the name is good and only the query is blank. Each of the two checks has just
            // one field wrong, so each shows its own rule, and white space with a line break
            // counts as blank.
            e->EName->setText(QStringLiteral("Ametid ODBC-st"));
            e->ESQL->setPlainText(QStringLiteral(" \n "));
            EXPECT_FALSE(actionEnabled(dlg, dlg->ActBtnSave()));
            // The hint on the disabled button names the field still to be filled, here the query.
            EXPECT_EQ(dlg->ActBtnSave()->toolTip(), QStringLiteral("Täida enne salvestamist väli \"SQL\""));
            // The alias in brackets has a space and a letter outside ASCII, so the stored row also
            // shows that the query goes in unchanged.
            e->ESQL->setPlainText(QStringLiteral("SELECT kaart AS [Ülem amet] FROM uksed"));
            e->PageControl->setCurrentIndex(0);
            saveWindowShot(dlg, QStringLiteral("StdImportDef_ODBC"));
            pressSave(dlg);
        });
    });
    EXPECT_EQ(boxes.texts, QStringList());
    // The chosen source ends up in DataDir, the same column that holds the last file of a
    // file-based definition. F is the first-row flag, which the ODBC driver does not offer, and
    // the schema stays NULL instead of becoming an empty text.
    EXPECT_EQ(stored(), QStringList{QStringLiteral("Ametid ODBC-st|ilAmet|ODBC|SELECT kaart AS [Ülem amet] FROM uksed|F|wexuksed|<NULL>")});
}

TEST_F(StdImportEditor, ARefusedDefinitionSaysWhyAndStoresNothing)
{
    // Name and query are filled, which is enough for the save button to be enabled. Driver and
    // kind are left out, and these are refused only when the save is tried.
    onList([&](TFBOListDlgWnd* list) {
        onListAdd<TFStdImportDefWnd>(list, [&](TFBaseEditBODlgWnd* dlg, TFStdImportDefWnd* e) {
            e->EName->setText(QStringLiteral("Ilma draiverita"));
            e->ESQL->setPlainText(QStringLiteral("SELECT 1"));
            pressSave(dlg);
            EXPECT_TRUE(dlg->isVisible());
        });
    });
    // Both missing fields must be named in a single box. The size is asserted first because the
    // next lines read the first element.
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("Driver"))) << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("Objekt"))) << boxes.texts[0].toStdString();
    EXPECT_EQ(stored(), QStringList());
}

// What a definition holds before an edit and what its DataDir must be after it. The title only
// marks the failing case.
struct KeptCase {
    const char* title;
    const char* driverBefore;
    const char* dataDirBefore;
    const char* driverAfter;  // typed into the editor ("" keeps the driver)
    const char* dataDirAfter;
};

TEST_F(StdImportEditor, DataDirIsKeptForAFileAndDroppedForADataSourceNoLongerUsed)
{
    // DataDir means one thing for a file and another for ODBC, and the cases show when it may
    // survive. Excel to dBase III keeps /srv/tabel.xls, since both read files. ODBC to Text must
    // drop "wexuksed", because the name of a data source would otherwise be taken for a file path.
    const KeptCase cases[] = {
        {"a text definition keeps its last file", "Text", "/srv/uksed/tana.txt", "", "/srv/uksed/tana.txt"},
        {"an Excel definition keeps its last file", "Excel 8.0", "/srv/tabel.xls", "", "/srv/tabel.xls"},
        {"a file-based definition changing driver", "Excel 8.0", "/srv/tabel.xls", "dBase III", "/srv/tabel.xls"},
        {"an ODBC definition keeps its data source", "ODBC", "wexuksed", "", "wexuksed"},
        {"an ODBC definition turned to a file", "ODBC", "wexuksed", "Text", "<NULL>"},
    };
    for (const KeptCase& c : cases) {
        SCOPED_TRACE(c.title);
        // Each case starts from an empty table, so the SELECT at its end, which has no WHERE,
        // finds one row.
        exec(QStringLiteral("DELETE FROM TAB_StdImport"));
        insert(QStringLiteral("Def"), ilAmet, QString::fromUtf8(c.driverBefore), QStringLiteral("SELECT amet FROM [x]"),
               QString::fromUtf8(c.dataDirBefore));
        onList([&](TFBOListDlgWnd* list) {
            onListRow<TFStdImportDefWnd>(list, QStringLiteral("Def"), [&](TFBaseEditBODlgWnd* dlg, TFStdImportDefWnd* e) {
                EXPECT_EQ(e->CBDriver->currentText(), QString::fromUtf8(c.driverBefore));
                EXPECT_EQ(e->EName->text(), QStringLiteral("Def"));
                EXPECT_EQ(e->GetObjektiLiik(), ilAmet);
                EXPECT_EQ(e->ESQL->text(), QStringLiteral("SELECT amet FROM [x]"));
                if (*c.driverAfter)
                    e->CBDriver->setEditText(QString::fromUtf8(c.driverAfter));
                // The name changes in every case, also in those that leave the driver alone, so
                // there is an edit to store each time. "Def2" in the result then proves that the
                // row was written and not just left as it was.
                e->EName->setText(QStringLiteral("Def2"));
                pressSave(dlg);
            });
        });
        EXPECT_EQ(scalar(QStringLiteral("SELECT Nimi || '|' || COALESCE(DataDir, '<NULL>') FROM TAB_StdImport")),
                  QStringLiteral("Def2|") + QString::fromUtf8(c.dataDirAfter));
    }
    EXPECT_EQ(boxes.texts, QStringList());
}

TEST_F(StdImportEditor, ShowsEachDriverAsTyped)
{
    // Pictures of the three kinds of source, with what each stores shown again.
    insert(QStringLiteral("Uksed"), ilUkseSLogi, QStringLiteral("Text"), QStringLiteral("SELECT kaart, uks, aeg FROM [{file_name}]"),
           QStringLiteral("/srv/uksed/tana.txt"), false, QStringLiteral("ColNameHeader=True\r\nFormat=Delimited(;)"));
    insert(QStringLiteral("Töötajad"), ilTootaja, QStringLiteral("Excel 8.0"),
           QStringLiteral("SELECT eesnimi, perenimi, isikukood, tabnr FROM [Andmed$]"), QStringLiteral("/srv/tootajad.xls"), true);
    // A stored definition, the name of its picture and what the editor must show for it.
    struct Look {
        const char* name;
        const char* shot;
        const char* driver;
        bool firstRow;
        const char* schema;
        TImpordiLiik kind;
    };
    const Look looks[] = {
        {"Uksed", "StdImportDef_Text", "Text", false, "ColNameHeader=True\nFormat=Delimited(;)", ilUkseSLogi},
        {"Töötajad", "StdImportDef_Excel", "Excel 8.0", true, "", ilTootaja},
    };
    onList([&](TFBOListDlgWnd* list) {
        // The list comes sorted by name, so Töötajad stands before Uksed although it was inserted
        // second. The kind is shown by its display name, not by the identifier kept in the table.
        EXPECT_EQ(rowsOf(list->VTList()), (QStringList{QStringLiteral("Töötajad|") + ImpordiLiigiKuvanimi(ilTootaja),
                                                       QStringLiteral("Uksed|") + ImpordiLiigiKuvanimi(ilUkseSLogi)}));
        saveWindowShot(list, QStringLiteral("StdImportList"));
        for (const Look& l : looks) {
            SCOPED_TRACE(l.name);
            onListRow<TFStdImportDefWnd>(list, QString::fromUtf8(l.name), [&](TFBaseEditBODlgWnd* dlg, TFStdImportDefWnd* e) {
                EXPECT_EQ(e->CBDriver->currentText(), QString::fromUtf8(l.driver));
                EXPECT_EQ(e->ChBFRowCaption->isChecked(), l.firstRow);
                EXPECT_EQ(e->MSchema->toPlainText(), QString::fromUtf8(l.schema));
                // DataDir holds a file path for both definitions, and that path must not turn up
                // in the edit meant for data sources.
                EXPECT_TRUE(e->CEDNS->text().isEmpty());
                EXPECT_EQ(e->GetObjektiLiik(), l.kind);
                EXPECT_EQ(e->CBObjekt->currentText(), ImpordiLiigiKuvanimi(l.kind));
                saveWindowShot(dlg, QString::fromUtf8(l.shot));
                e->PageControl->setCurrentIndex(1);
                saveWindowShot(dlg, QString::fromUtf8(l.shot) + QStringLiteral("_SQL"));
            });
        }
    });
}

// --- the wizard

class StdImportWizard : public StdImportEditor {
protected:
    // Removes the job titles earlier tests imported. The prefix is a contract: every title a test
    // imports has to begin with "Importamet", otherwise it is neither cleaned up here nor seen by
    // importedTitles().
    void SetUp() override
    {
        StdImportEditor::SetUp();
        exec(QStringLiteral("DELETE FROM TAB_Amet WHERE Nimi LIKE 'Importamet%'"));
    }
    // A text file of job titles, "nimi;kood" with a header, and the definition's schema.ini lines for it.
    QString ametid(const QString& name, const QStringList& lines)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        // EXPECT and not ASSERT, because an asserting macro can only be used in a function
        // returning void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // With no lines the file is the header followed by one blank line. The test of the empty
        // file relies on that blank line not being counted as a row. The file is flushed and
        // closed when the function returns, so the wizard can read it right after.
        file.write((QStringLiteral("nimi;kood\r\n") + lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        return path;
    }
    // The character set is the code page number of UTF-8 and has to agree with the toUtf8() used
    // when the files are written, or the titles with Estonian letters would come back changed.
    static QString textSchema() { return QStringLiteral("ColNameHeader=True\r\nFormat=Delimited(;)\r\nCharacterSet=65001"); }
    // Tells whether a run moved the definition on to the file it read. NULL comes back as the text
    // <NULL>.
    static QString dataDir(const QString& name)
    {
        return scalar(QStringLiteral("SELECT COALESCE(DataDir, '<NULL>') FROM TAB_StdImport WHERE Nimi = '%1'").arg(name));
    }
    // Titles with their outside code, in the order of the names. A title without a code ends in a
    // bare "|", as in "Importamet tühi|".
    static QStringList importedTitles()
    {
        return rows(QStringLiteral("SELECT Nimi, COALESCE(ExtID, '') FROM TAB_Amet WHERE Nimi LIKE 'Importamet%' ORDER BY Nimi"));
    }
    // Picks the definition through the ellipsis button of CEImport.
    static void pick(TFDlgWizStdImportWnd& wiz, const QString& name)
    {
        // The answer to the pick list is prepared first, since the click on the button stays
        // inside the list until it is closed.
        pickInList(&wiz, name);
        wiz.CEImport()->Button()->click();
        // A failed assertion leaves only this helper. The calling test goes on, so its own checks
        // have to stand without a picked definition.
        ASSERT_TRUE(wiz.StdImport()) << name.toStdString();
    }
    // Runs the wizard modally; step gets it on its first page and leaves it running the import (or not).
    static int runModal(std::function<void(TFDlgWizStdImportWnd*)> step)
    {
        // The step is hooked to the wizard's showing because exec() blocks, and it then runs
        // inside exec()'s event loop. It has to end by pressing a button that closes the wizard,
        // as exec() would not return otherwise. The result is the dialog code: Accepted after the
        // closing button of a finished run, Rejected after a cancel.
        TFDlgWizStdImportWnd wiz;
        whenShown(&wiz, [&] { step(&wiz); });
        return wiz.exec();
    }
    // Used for the page of a run that failed. Moving on, going back and finishing must all be
    // gone, and the remaining button must carry the Estonian text for breaking off.
    static bool onlyCancelShown(QWizard* w)
    {
        for (const QWizard::WizardButton b : {QWizard::BackButton, QWizard::NextButton, QWizard::FinishButton,
                                              QWizard::CustomButton1, QWizard::CustomButton2})
            if (w->button(b)->isVisible())
                return false;
        return w->button(QWizard::CancelButton)->isVisible() && w->button(QWizard::CancelButton)->text() == QStringLiteral("Katkesta");
    }

    // Holds the files of one test and is deleted with them when the fixture goes.
    QTemporaryDir dir;
};

TEST_F(StdImportWizard, FirstPageNeedsADefinitionAndItsFile)
{
    insert(QStringLiteral("Ametid tekstist"), ilAmet, QStringLiteral("Text"), QStringLiteral("SELECT nimi AS amet FROM [x]"), {});
    insert(QStringLiteral("Ametid ODBC-st"), ilAmet, QStringLiteral("ODBC"), QStringLiteral("SELECT 1"), {});
    // Only the header is in it. The first page asks whether the file exists, not what it holds.
    const QString file = ametid(QStringLiteral("a.txt"), {});
    struct Case {
        const char* what;
        const char* definition;  // "" picks none
        QString file;
        QString says;  // "" leaves the page
    };
    const QString noFile = QStringLiteral("Palun vali fail milles olevaid andmeid soovid importida!");
    const QString noDefinition = QStringLiteral("Palun vali impordi tüüp!");
    // The second case has a good file but no definition and gets the message about the definition,
    // so that check comes first. A path to a file that is not there gives the same message as an
    // empty edit. ODBC passes with the edit empty.
    const Case cases[] = {
        {"nothing chosen", "", QString(), noDefinition},
        {"a file without a definition", "", file, noDefinition},
        {"a text definition without a file", "Ametid tekstist", QString(), noFile},
        {"a text definition with a missing file", "Ametid tekstist", dir.filePath(QStringLiteral("puudub.txt")), noFile},
        {"an ODBC definition needs no file", "Ametid ODBC-st", QString(), QString()},
    };
    // A new wizard for each case, so a definition picked in one cannot let the next one through.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFDlgWizStdImportWnd wiz;
        wiz.show();
        pumpEvents();
        EXPECT_EQ(wiz.windowTitle(), QStringLiteral("Standard import"));
        EXPECT_TRUE(wiz.CEImport()->Edit()->isReadOnly());
        EXPECT_EQ(wiz.FileFilterIndex(), 5);
        // value() gives an empty string when the list is shorter, so a missing filter fails the
        // comparison instead of stopping the whole program.
        EXPECT_EQ(wiz.FileFilters().value(5), QStringLiteral("Kõik importformaadid (*.csv *.txt *.mdb *.accdb *.xls *.xlsx *.dbf)"));
        if (*c.definition)
            pick(wiz, QString::fromUtf8(c.definition));
        wiz.ESisendFail()->setText(c.file);
        // Cleared after the pick and the file are in place, so only what the page check says is
        // compared.
        boxes.texts.clear();
        if (c.says.isEmpty()) {
            // The run that would follow is not this test's: a page check that lets the page go is asked alone.
            EXPECT_TRUE(wiz.WizardObj()->validateCurrentPage());
        } else {
            // A refused page shows in two ways: the wizard is still on its first page, and the box
            // has the expected text.
            wiz.WizardObj()->next();
            EXPECT_EQ(wiz.WizardObj()->currentPage(), wiz.WPEsileht());
        }
        EXPECT_EQ(boxes.texts, c.says.isEmpty() ? QStringList() : QStringList{c.says});
    }
}

TEST_F(StdImportWizard, ATypedKeyOpensThePickWithIt)
{
    insert(QStringLiteral("Ametid tekstist"), ilAmet, QStringLiteral("Text"), QStringLiteral("SELECT nimi AS amet FROM [x]"), {});
    TFDlgWizStdImportWnd wiz;
    wiz.show();
    pumpEvents();
    QString searched;
    // The callback reads the filter while the pick list is open, as the list and its text are gone
    // once the key press returns.
    pickInList(&wiz, QStringLiteral("Ametid tekstist"),
               [&](TFDlgSelFromFilterListWnd* dlg) { searched = dlg->ListWnd()->EFilter()->text(); });
    // The edit is read-only, so the letter cannot land in it. It opens the pick list and starts
    // the search there, in lower case because no modifier is held, and the edit ends up with the
    // picked name.
    QTest::keyClick(wiz.CEImport()->Edit(), Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(searched, QStringLiteral("a"));
    ASSERT_TRUE(wiz.StdImport());
    EXPECT_EQ(wiz.CEImport()->Edit()->text(), QStringLiteral("Ametid tekstist"));
}

TEST_F(StdImportWizard, AFileBasedRunStoresTheValidRowsAndRemembersTheFile)
{
    // The last file lies in the root of the folder and the new one in a subfolder. The file dialog
    // is expected to start in the root, and only the path kept in the definition can lead it
    // there.
    const QString earlier = ametid(QStringLiteral("eile.txt"), {});
    insert(QStringLiteral("Ametid tekstist"), ilAmet, QStringLiteral("Text"),
           QStringLiteral("SELECT nimi AS amet, kood AS amet_id FROM [{file_name}]"), earlier, false, textSchema());
    // Has to come before the file is written, since opening a file for writing does not create its
    // folder.
    QDir(dir.path()).mkdir(QStringLiteral("tana"));
    // Three rows, of which the middle one has a code but no title. That one must be left out
    // without stopping the others. The file name has a space and a letter outside ASCII, to take
    // that through the {file_name} placeholder as well.
    const QString file = ametid(QStringLiteral("tana/ametid täna.txt"),
                                {QStringLiteral("Importamet üks;IA1"), QStringLiteral(";IA2"), QStringLiteral("Importamet kaks;IA3")});
    QStringList asked;
    QString srcRec;
    QString impRec;
    QString saved;
    QString skipped;
    bool closeOnly = false;
    const int result = runModal([&](TFDlgWizStdImportWnd* wiz) {
        pick(*wiz, QStringLiteral("Ametid tekstist"));
        // The file edit stays empty; its dialog starts where the definition read last.
        EXPECT_EQ(wiz->ESisendFail()->text(), QString());
        // Takes the place of the real file dialog. The last argument is the folder it would open
        // in, noted for the check after the run, and the returned path counts as the user's
        // choice.
        wiz->SetFileDialog([&](const QString&, const QString&, const QString&, const QString& folder) {
            asked << folder;
            return file;
        });
        wiz->BtnSisendFail()->click();
        EXPECT_EQ(wiz->ESisendFail()->text(), file);
        saveWindowShot(wiz, QStringLiteral("DlgWizStdImport_Esileht"));
        // The last page as the run ends, before the wizard closes.
        boxes.texts.clear();
        // The labels are read from inside the message box, the moment at which the run reports its
        // end. The handler in use so far is kept and put back after the run, because this one
        // refers to locals of the step and must not outlive it.
        TMsgHandler old = SetMsgHandler([&, wiz](QWidget*, const TMsgRequest& r) {
            boxes.texts << r.text;
            srcRec = wiz->LabSrcRec()->text();
            impRec = wiz->LabImpRec()->text();
            return TMsgAnswer::Ok;
        });
        // Going on from the first page starts the import, and pumping the events lets it run to
        // its end before anything is checked.
        wiz->WizardObj()->next();
        pumpEvents();
        SetMsgHandler(std::move(old));
        // The run is over and the page stays with its counts and the row left out until "Sulge".
        ASSERT_TRUE(wiz->Done());
        EXPECT_EQ(wiz->WizardObj()->currentPage(), wiz->WPSave());
        saved = wiz->LabSaved()->text();
        skipped = wiz->MSkipped()->isVisibleTo(wiz) ? wiz->MSkipped()->toPlainText() : QString();
        // The closing button is the wizard's third custom button. It must be the way out here,
        // with the cancel button gone, as there is nothing left to break off.
        QAbstractButton* sulge = wiz->WizardObj()->button(QWizard::CustomButton3);
        closeOnly = sulge->isVisible() && sulge->text() == QStringLiteral("&Sulge")
                 && !wiz->WizardObj()->button(QWizard::CancelButton)->isVisible();
        saveWindowShot(wiz, QStringLiteral("DlgWizStdImport_WPSave"));
        sulge->click();
    });
    // The dialog was opened once, and in the folder of the earlier file.
    EXPECT_EQ(asked, QStringList{dir.path()});
    EXPECT_EQ(result, int(QDialog::Accepted));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Andmed on imporditud!")});
    // The counts follow the rows: 3 read, 1 without a title, so 2 fit and 2 are stored.
    EXPECT_EQ(srcRec, QStringLiteral("Failis on 3 kirjet"));
    EXPECT_EQ(impRec, QStringLiteral("Importimiseks sobib 2 kirjet"));
    EXPECT_EQ(saved, QStringLiteral("Salvestati 2 kirjet"));
    // The row by its line in the file (the header is line 1).
    EXPECT_EQ(skipped, QStringLiteral("Vahele jäeti 1 rida:\nRida 3 (Ametid, IA2): \"Name\" ei tohi olla väärtustamata"));
    EXPECT_TRUE(closeOnly);
    EXPECT_EQ(importedTitles(), (QStringList{QStringLiteral("Importamet kaks|IA3"), QStringLiteral("Importamet üks|IA1")}));
    // After a run that stored rows the definition points to the new file, which gives the next
    // file dialog its folder.
    EXPECT_EQ(dataDir(QStringLiteral("Ametid tekstist")), file);
}

// The result page in both languages: the counts, the row left out, the one button that closes.
TEST_F(StdImportWizard, TheResultPageInEstonianAndEnglish)
{
    insert(QStringLiteral("Ametid tekstist"), ilAmet, QStringLiteral("Text"),
           QStringLiteral("SELECT nimi AS amet, kood AS amet_id FROM [{file_name}]"), {}, false, textSchema());
    for (const TUILanguage keel : {uilEstonian, uilEnglish}) {
        SCOPED_TRACE(int(keel));
        // Covers the fixture's login for this pass and ends with it, so the second pass begins
        // from the same state.
        const LoggedInUser kasutaja(QStringLiteral("DOROROZO"), keel);
        const QString suffix = keel == uilEnglish ? QStringLiteral("_en") : QString();
        // Both passes expect one stored row, so the title of the first pass must not be there when
        // the second one runs.
        exec(QStringLiteral("DELETE FROM TAB_Amet WHERE Nimi LIKE 'Importamet%'"));
        // One good row and one without a title, so the page has both a count and a left-out row to
        // show. The suffix keeps the files of the two passes apart.
        const QString file = ametid(QStringLiteral("tulemus%1.txt").arg(suffix),
                                    {QStringLiteral("Importamet %1;IT1").arg(suffix), QStringLiteral(";IT2")});
        QString saved;
        QString sulge;
        const int result = runModal([&](TFDlgWizStdImportWnd* wiz) {
            pick(*wiz, QStringLiteral("Ametid tekstist"));
            wiz->ESisendFail()->setText(file);
            // The first field has the focus.
            pumpEvents();
            // The pick field must be ready for typing as soon as the page is shown, since a key
            // pressed there opens the pick list.
            EXPECT_EQ(wiz->focusWidget(), wiz->CEImport()->Edit());
            wiz->WizardObj()->next();
            pumpEvents();
            ASSERT_TRUE(wiz->Done());
            saved = wiz->LabSaved()->text();
            sulge = wiz->WizardObj()->button(QWizard::CustomButton3)->text();
            EXPECT_TRUE(wiz->MSkipped()->isVisibleTo(wiz));
            saveWindowShot(wiz, QStringLiteral("DlgWizStdImport_Tulemus") + suffix);
            wiz->WizardObj()->button(QWizard::CustomButton3)->click();
        });
        EXPECT_EQ(result, int(QDialog::Accepted));
        EXPECT_EQ(saved, keel == uilEnglish ? QStringLiteral("1 records were stored") : QStringLiteral("Salvestati 1 kirjet"));
        EXPECT_EQ(sulge, keel == uilEnglish ? QStringLiteral("&Close") : QStringLiteral("&Sulge"));
    }
}

// The list of skipped rows in the user's language: each reason made by the importer or by the record's own checks
// with its values, the lines around them, the kinds of data they name. Estonian as it always was.
struct SkippedCase {
    // Serves as the name of the test case and as part of the picture's file name, so it may hold
    // only ASCII letters, digits and underscores and must differ between the cases.
    const char* name;
    TImpordiLiik kind;
    const char* sql;
    const char* header;
    QStringList lines;
    // The whole text of the memo, compared as one string, so the order of the rows and of the
    // reasons within a row counts too.
    QString estonian;
    QString english;
};

class StdImportSkipped : public StdImportWizard, public ::testing::WithParamInterface<SkippedCase> {};

TEST_P(StdImportSkipped, ReasonsInTheUsersLanguage)
{
    const SkippedCase& c = GetParam();
    // The job titles are cleared by SetUp, the shifts are not. A shift left from an earlier run
    // would be reported as already stored in the Estonian pass, which expects it to be new.
    exec(QStringLiteral("DELETE FROM TAB_Vahetus WHERE Tahis STARTING WITH 'VX'"));
    insert(QStringLiteral("Vahelejaetud"), c.kind, QStringLiteral("Text"), QString::fromUtf8(c.sql), {}, false, textSchema());
    const QString path = dir.filePath(QStringLiteral("vahelejaetud.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((QString::fromUtf8(c.header) + QStringLiteral("\r\n") + c.lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    // The object lives on to the end of the test, so the text has to be written out here for the
    // wizard to find it.
    file.close();
    // The order matters and nothing is deleted between the passes. The Estonian run stores the
    // good row, and the English run then meets it as a duplicate. That is why the two expected
    // texts differ by one row and one line, for instance 3 rows left out and then 4.
    for (const TUILanguage keel : {uilEstonian, uilEnglish}) {
        SCOPED_TRACE(int(keel));
        const LoggedInUser kasutaja(QStringLiteral("DOROROZO"), keel);
        QString skipped;
        runModal([&](TFDlgWizStdImportWnd* wiz) {
            pick(*wiz, QStringLiteral("Vahelejaetud"));
            wiz->ESisendFail()->setText(path);
            wiz->WizardObj()->next();
            pumpEvents();
            ASSERT_TRUE(wiz->Done());
            skipped = wiz->MSkipped()->toPlainText();
            saveWindowShot(wiz, QStringLiteral("DlgWizStdImport_Vahelejaetud_%1").arg(QString::fromUtf8(c.name))
                                    + (keel == uilEnglish ? QStringLiteral("_en") : QString()));
            wiz->WizardObj()->button(QWizard::CustomButton3)->click();
        });
        EXPECT_EQ(skipped, keel == uilEnglish ? c.english : c.estonian);
    }
}

// The first argument is empty, so the tests get no prefix. The long title shows how a row is
// named: "Importamet " has 11 characters and 120 more follow, 131 in all, over the limit of 100.
// The list shows the first 80, that is 11 and 69, then an ellipsis and the full length. A row
// without a title is named by its code, as with IS2. In the shift case one bad value brings
// further reasons, because the field it should have filled stays empty; they follow in the same
// line, parted by semicolons.
INSTANTIATE_TEST_SUITE_P(
    , StdImportSkipped,
    ::testing::Values(
        // The English run finds the first run's good row stored: the line of rows stored already names the kind.
        // A long name is cut where the list names the row.
        SkippedCase{"Ametid", ilAmet, "SELECT nimi AS amet, kood AS amet_id FROM [{file_name}]", "nimi;kood",
                    {QStringLiteral("Importamet jääb;IS1"), QStringLiteral(";IS2"), QStringLiteral("Importamet Ω;IS3"),
                     QStringLiteral("Importamet ") + QString(120, u'x') + QStringLiteral(";IS4")},
                    QStringLiteral("Vahele jäeti 3 rida:\n"
                                   "Rida 3 (Ametid, IS2): \"Name\" ei tohi olla väärtustamata\n"
                                   "Rida 4 (Ametid, Importamet Ω): Teksti \"Importamet Ω\" ei saa andmebaasi salvestada: "
                                   "märki \"Ω\" (U+03A9) ei ole andmebaasi kooditabelis (WIN1252).\n"
                                   "Rida 5 (Ametid, Importamet ") + QString(69, u'x') + QStringLiteral("… (131 märki)): "
                                   "Välja \"Nimi\" väärtus on liiga pikk: lubatud on kuni 100 märki, antud 131."),
                    QStringLiteral("4 rows were left out:\n"
                                   "1 rows are in the database already (Positions).\n"
                                   "Row 3 (Positions, IS2): \"Name\" must not be empty\n"
                                   "Row 4 (Positions, Importamet Ω): The text \"Importamet Ω\" cannot be stored in the "
                                   "database: the character \"Ω\" (U+03A9) is not in the database's code page (WIN1252).\n"
                                   "Row 5 (Positions, Importamet ") + QString(69, u'x') + QStringLiteral("… (131 characters)): "
                                   "The value of the field \"Nimi\" is too long: at most 100 characters are allowed, 131 were "
                                   "given.")},
        // A reason inside a reason: the field's text and what it is not; the record's own checks after it.
        SkippedCase{"Vahetused", ilVahetus,
                    "SELECT nimi AS vahetus, tahis, algus, lopp, kestus FROM [{file_name}]", "nimi;tahis;algus;lopp;kestus",
                    {QStringLiteral("VX hea;VX1;08:00;16:00;"), QStringLiteral("VX kell;VX2;25:00;;"),
                     QStringLiteral("VX kestus;VX3;08:00;;99")},
                    QStringLiteral("Vahele jäeti 2 rida:\n"
                                   "Rida 3 (Vahetused, VX kell): Välja \"Alguskellaaeg\" väärtus \"25:00\" ei ole kellaaeg "
                                   "(tt:mm)!; \"AlgKell\" ei tohi olla väärtustamata; \"AlgMinut\" ei tohi olla väärtustamata; "
                                   "\"Kestus\" ei tohi olla väärtustamata\n"
                                   "Rida 4 (Vahetused, VX kestus): Välja \"Kestus\" väärtus \"99\" ei ole kestus (tt:mm või "
                                   "tunnid, kuni 36 tundi)!; \"Kestus\" ei tohi olla väärtustamata"),
                    QStringLiteral("3 rows were left out:\n"
                                   "1 rows are in the database already (Shifts).\n"
                                   "Row 3 (Shifts, VX kell): The value \"25:00\" of the field \"Alguskellaaeg\" is not a clock "
                                   "time (hh:mm)!; \"AlgKell\" must not be empty; \"AlgMinut\" must not be empty; \"Kestus\" "
                                   "must not be empty\n"
                                   "Row 4 (Shifts, VX kestus): The value \"99\" of the field \"Kestus\" is not a duration "
                                   "(hh:mm or hours, up to 36 hours)!; \"Kestus\" must not be empty")}),
    [](const ::testing::TestParamInfo<SkippedCase>& p) { return std::string(p.param.name); });

// A run that stores nothing says so and why, on the page and in its box: a file imported again, an empty file,
// a file of refused rows.
TEST_F(StdImportWizard, ARunThatStoresNothingSaysWhy)
{
    insert(QStringLiteral("Ametid tekstist"), ilAmet, QStringLiteral("Text"),
           QStringLiteral("SELECT nimi AS amet, kood AS amet_id FROM [{file_name}]"), {}, false, textSchema());
    const QString twice = ametid(QStringLiteral("kaks korda.txt"), {QStringLiteral("Importamet A;IK1"), QStringLiteral("Importamet B;IK2")});
    // The order of the cases is part of the test. The first run stores the two titles that the
    // second run, on the same file, must find already there. The files of the last two are written
    // while this array is filled.
    const struct {
        const char* what;
        QString file;
        // Expected word for word both on the page and in the box.
        QString why;
        int stored;
    } cases[] = {
        {"the first run", twice, QStringLiteral("Andmed on imporditud!"), 2},
        {"the same file again", twice, QStringLiteral("Andmeid ei imporditud: kõik 2 rida on juba andmebaasis."), 0},
        {"a file without rows", ametid(QStringLiteral("tühi.txt"), {}),
         QStringLiteral("Andmeid ei imporditud: failis ei ole ühtegi rida."), 0},
        {"a file of refused rows", ametid(QStringLiteral("vigane.txt"), {QStringLiteral(";IK3")}),
         QStringLiteral("Andmeid ei imporditud: ükski rida ei sobinud importimiseks (põhjused on vahele jäetud ridade juures)."), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.texts.clear();
        QString info;
        QString saved;
        const int result = runModal([&](TFDlgWizStdImportWnd* wiz) {
            pick(*wiz, QStringLiteral("Ametid tekstist"));
            wiz->ESisendFail()->setText(c.file);
            wiz->WizardObj()->next();
            pumpEvents();
            ASSERT_TRUE(wiz->Done());
            info = wiz->LabProgrInfo()->text();
            saved = wiz->LabSaved()->text();
            // Wrapping the text in a QByteArray compares the characters. Comparing the two bare
            // pointers would not.
            if (c.stored == 0 && QByteArray(c.what) == "the same file again")
                saveWindowShot(wiz, QStringLiteral("DlgWizStdImport_EiImporditud"));
            wiz->WizardObj()->button(QWizard::CustomButton3)->click();
        });
        // A run that finds nothing to store is still a finished run, closed with the same button
        // and result as a successful one. A run that fails ends as Rejected.
        EXPECT_EQ(result, int(QDialog::Accepted));
        EXPECT_EQ(info, c.why);
        EXPECT_EQ(boxes.texts, QStringList{c.why});
        EXPECT_EQ(saved, QStringLiteral("Salvestati %1 kirjet").arg(c.stored));
    }
    // After four runs there are still just the two titles of the first: the repeated file made no
    // duplicates and the refused row left nothing behind.
    EXPECT_EQ(importedTitles(), (QStringList{QStringLiteral("Importamet A|IK1"), QStringLiteral("Importamet B|IK2")}));
}

// The query editor's own menu speaks the user's language.
TEST_F(StdImportEditor, TheQueryEditorsMenuIsEstonian)
{
    TSqlEdit edit;
    edit.setPlainText(QStringLiteral("SELECT 1"));
    // The menu belongs to the caller. Being declared after the edit, it is deleted before it, so
    // neither can be left pointing at the other.
    std::unique_ptr<QMenu> menu(edit.CreateContextMenu());
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            texts << a->text();
    EXPECT_EQ(texts, (QStringList{"&Võta tagasi", "&Tee uuesti", "&Lõika", "&Kopeeri", "Kl&eebi", "K&ustuta", "&Vali kõik"}));
}

TEST_F(StdImportWizard, AnOdbcDefinitionReadsItsDataSourceWithoutAFile)
{
    sourceFiles();  // the test's odbc.ini with "wexuksed"
    // The query itself puts "Importamet " before each value, so the imported titles fall under the
    // prefix that SetUp cleans and importedTitles() reads.
    insert(QStringLiteral("Ametid ODBC-st"), ilAmet, QStringLiteral("ODBC"),
           QStringLiteral("SELECT 'Importamet ' || kaart AS amet, kogus AS amet_id FROM uksed"), QStringLiteral("wexuksed"));
    insert(QStringLiteral("Ametid tekstist"), ilAmet, QStringLiteral("Text"), QStringLiteral("SELECT nimi AS amet FROM [x]"), {});
    QString offered;
    const int result = runModal([&](TFDlgWizStdImportWnd* wiz) {
        // The data source stands in the file edit, which takes no file for it; a file-based definition picked
        // after it wants a file again.
        pick(*wiz, QStringLiteral("Ametid ODBC-st"));
        EXPECT_EQ(wiz->ESisendFail()->text(), QStringLiteral("wexuksed"));
        EXPECT_TRUE(wiz->ESisendFail()->isReadOnly());
        EXPECT_FALSE(wiz->BtnSisendFail()->isEnabled());
        // From ODBC to a file the name of the source must vanish, or it would be taken for a path,
        // and both the edit and its button must work again.
        pick(*wiz, QStringLiteral("Ametid tekstist"));
        EXPECT_EQ(wiz->ESisendFail()->text(), QString());
        EXPECT_FALSE(wiz->ESisendFail()->isReadOnly());
        EXPECT_TRUE(wiz->BtnSisendFail()->isEnabled());
        // Picked a second time so that the run starts from a state reached by switching to and
        // fro, with the source filled in again.
        pick(*wiz, QStringLiteral("Ametid ODBC-st"));
        offered = wiz->ESisendFail()->text();
        wiz->WizardObj()->next();
        pumpEvents();
        wiz->WizardObj()->button(QWizard::CustomButton3)->click();
    });
    EXPECT_EQ(offered, QStringLiteral("wexuksed"));
    EXPECT_EQ(result, int(QDialog::Accepted));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Andmed on imporditud!")});
    // A row without a quantity is stored with no outside code and not left out, hence the bare "|"
    // after the first title.
    EXPECT_EQ(importedTitles(), (QStringList{QStringLiteral("Importamet tühi|"), QStringLiteral("Importamet Šveitsi 1|12")}));
    EXPECT_EQ(dataDir(QStringLiteral("Ametid ODBC-st")), QStringLiteral("wexuksed"));
}

// A run that cannot store its rows says why as an error, stores nothing, keeps the definition's file and leaves
// the wizard on its last page with only "Katkesta".
TEST_F(StdImportWizard, ARunThatFailsStoresNothingAndStays)
{
    // The file the definition remembers differs from the one the run is given, so a DataDir
    // changed by a failed run would show.
    const QString earlier = ametid(QStringLiteral("eile.txt"), {});
    const QString file = ametid(QStringLiteral("uus.txt"), {QStringLiteral("Importamet üks;IA1")});
    // The names come from the importer, so the expected message follows its list of fields. The
    // first case supplies only amet and is told that the second field is missing, which is why
    // there must be exactly two.
    const QStringList fields = CreateImporter(ilAmet)->GetFieldNames();
    ASSERT_EQ(fields.size(), 2);
    const struct {
        const char* what;
        const char* sql;
        // Left empty where the wording comes from the data source. Any text passes the comparison
        // then, and what is checked is that one box came up and that it was an error.
        QString says;  // the message, or its start
    } cases[] = {
        {"a field without a column", "SELECT nimi AS amet FROM [{file_name}]",
         QStringLiteral("Ei leidnud kõiki vajalikke andmevälju, puudu on: ") + fields[1]},
        {"a query the source refuses", "SELECT nimi AS amet, puudub AS amet_id FROM [{file_name}]", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases use the same name, and dataDir() looks a definition up by name, so the
        // earlier one has to go.
        exec(QStringLiteral("DELETE FROM TAB_StdImport"));
        insert(QStringLiteral("Vigane"), ilAmet, QStringLiteral("Text"), QString::fromUtf8(c.sql), earlier, false, textSchema());
        boxes.texts.clear();
        boxes.kinds.clear();
        bool onlyCancel = false;
        bool stayed = false;
        const int result = runModal([&](TFDlgWizStdImportWnd* wiz) {
            pick(*wiz, QStringLiteral("Vigane"));
            wiz->ESisendFail()->setText(file);
            wiz->WizardObj()->next();
            pumpEvents();
            // Read before the cancel button is pressed, as the wizard is closed after that.
            stayed = wiz->isVisible() && wiz->WizardObj()->currentPage() == wiz->WPSave();
            onlyCancel = onlyCancelShown(wiz->WizardObj());
            wiz->WizardObj()->button(QWizard::CancelButton)->click();
        });
        EXPECT_EQ(result, int(QDialog::Rejected));
        EXPECT_TRUE(stayed);
        EXPECT_TRUE(onlyCancel);
        ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join(u'\n').toStdString();
        EXPECT_EQ(boxes.kinds.value(0), TMsgKind::Error);
        EXPECT_TRUE(boxes.texts[0].startsWith(c.says)) << boxes.texts[0].toStdString();
        if (!c.says.isEmpty()) {
            EXPECT_EQ(boxes.texts[0], c.says);
        }
        EXPECT_EQ(importedTitles(), QStringList());
        // The file is remembered only after a run that went through. Here the definition still
        // points to the earlier one.
        EXPECT_EQ(dataDir(QStringLiteral("Vigane")), earlier);
    }
}

TEST_F(StdImportWizard, KatkestaStoresNothing)
{
    const QString earlier = ametid(QStringLiteral("eile.txt"), {});
    insert(QStringLiteral("Palju ameteid"), ilAmet, QStringLiteral("Text"),
           QStringLiteral("SELECT nimi AS amet, kood AS amet_id FROM [{file_name}]"), earlier, false, textSchema());
    QStringList lines;
    // arg() fills both places in the text with the same number, so row 7 is "Importamet 7;K7" and
    // no title or code comes twice.
    for (int i = 0; i < 3000; ++i)
        lines << QStringLiteral("Importamet %1;K%1").arg(i);
    const QString file = ametid(QStringLiteral("palju.txt"), lines);
    bool stayed = false;
    const int result = runModal([&](TFDlgWizStdImportWnd* wiz) {
        pick(*wiz, QStringLiteral("Palju ameteid"));
        wiz->ESisendFail()->setText(file);
        // Set up before the run starts, because the progress window lives only while the run does.
        // Triggering its close action is what breaks the run off.
        whenModal<TFDlgShowProgressWnd>(wiz, [](TFDlgShowProgressWnd* progress) { progress->ActBtnClose()->trigger(); });
        wiz->WizardObj()->next();
        pumpEvents();
        stayed = wiz->isVisible() && wiz->WizardObj()->currentPage() == wiz->WPSave();
        // Breaking off the run leaves the wizard open on its last page. This second cancel closes
        // it and gives the Rejected result.
        wiz->WizardObj()->button(QWizard::CancelButton)->click();
    });
    EXPECT_EQ(result, int(QDialog::Rejected));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Andmeid ei imporditud!")});
    // None of the 3000 rows may be left in the table, including those the run had dealt with
    // before it was stopped.
    EXPECT_EQ(importedTitles(), QStringList());
    EXPECT_EQ(dataDir(QStringLiteral("Palju ameteid")), earlier);
}

}  // namespace
