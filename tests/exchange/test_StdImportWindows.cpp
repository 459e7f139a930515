// The standard imports' register and definition editor on the demo organisation, offscreen: the driver's own
// controls following the driver text, the data-source chooser over the test's odbc.ini, what a save stores
// (DataDir kept for a file-based definition), the save rule. Pictures under WEX_WINDOW_SHOTS.

#include "SourceFixtures.h"

#include "FormsTestSupport.h"
#include "domain/BOStdImpDef.h"
#include "exchange/windows/FDlgSelectDsn.h"
#include "exchange/windows/FStdImportDef.h"
#include "exchange/windows/SqlEdit.h"
#include "forms/base/FBOListDlg.h"
#include "forms/base/FBaseDataDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace wextest;

namespace {

class StdImportEditor : public DemoWindowsTest {
protected:
    void SetUp() override { exec(QStringLiteral("DELETE FROM TAB_StdImport")); }

    static QStringList stored()
    {
        return rows(QStringLiteral("SELECT Nimi, ImpObj, Driver, COALESCE(CAST(SQL AS VARCHAR(200)), '<NULL>'), FRCN, "
                                   "COALESCE(DataDir, '<NULL>'), COALESCE(CAST(Schema_ini AS VARCHAR(200)), '<NULL>') "
                                   "FROM TAB_StdImport ORDER BY Nimi"));
    }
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
        bool ran = false;
        whenModal<TFBOListDlgWnd>(&context, [&](TFBOListDlgWnd* list) {
            ran = true;
            step(list);
            list->BtnClose()->click();
        });
        ShowStdImportListDlg();
        EXPECT_TRUE(ran);
    }
    static bool shown(QWidget* w) { return w->isVisibleTo(w->window()); }

    PrivateIni ini;
    MsgRecorder boxes;
    LoggedInUser user{QStringLiteral("DOROROZO")};
    ModalWatchdog watchdog;
    QObject context;
};

struct DriverCase {
    const char* driver;
    bool firstRow;
    bool schema;
    bool dns;
    const char* label;
};

TEST_F(StdImportEditor, TheDriversOwnControlsFollowTheDriverText)
{
    const DriverCase cases[] = {
        {"Excel 8.0", true, false, false, ""},
        {"excel 12.0", true, false, false, ""},
        {"Text", false, true, false, "&Schema"},
        {"TEXT", false, true, false, "&Schema"},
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
            EXPECT_EQ(e->CBObjekt->currentIndex(), -1);
            EXPECT_EQ(e->GetObjektiLiik(), ilUnknown);
            EXPECT_TRUE(e->CBDriver->isEditable());
            EXPECT_EQ(e->PageControl->tabText(0), QStringLiteral("Driver"));
            EXPECT_EQ(e->PageControl->tabText(1), QStringLiteral("SQL"));
            for (const DriverCase& c : cases) {
                SCOPED_TRACE(c.driver);
                // What the previous driver showed is there to be dropped.
                e->ChBFRowCaption->setChecked(true);
                e->MSchema->setPlainText(QStringLiteral("Format=Delimited(;)"));
                e->CEDNS->setText(QStringLiteral("allikas"));
                e->CBDriver->setEditText(QString::fromUtf8(c.driver));
                EXPECT_EQ(shown(e->ChBFRowCaption), c.firstRow);
                EXPECT_EQ(e->ChBFRowCaption->isChecked(), c.firstRow);
                EXPECT_EQ(shown(e->MSchema), c.schema);
                EXPECT_EQ(e->MSchema->toPlainText().isEmpty(), !c.schema);
                EXPECT_EQ(shown(e->CEDNS), c.dns);
                EXPECT_EQ(e->CEDNS->text().isEmpty(), !c.dns);
                EXPECT_EQ(shown(e->LabSchema), c.schema || c.dns);
                if (*c.label) {
                    EXPECT_EQ(e->LabSchema->text(), QString::fromUtf8(c.label));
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
            e->CBObjekt->setCurrentIndex(2);
            EXPECT_EQ(e->GetObjektiLiik(), ilAmet);
            e->CBDriver->setEditText(QStringLiteral("ODBC"));
            // The chooser lists the data sources of the odbc.ini and writes the chosen one.
            bool listed = false;
            whenModal<TFDlgSelectDsnWnd>(dlg, [&](TFDlgSelectDsnWnd* pick) {
                for (int i = 0; i < pick->VTList()->topLevelItemCount(); ++i)
                    if (pick->VTList()->topLevelItem(i)->text(0) == QLatin1String("wexuksed")) {
                        listed = true;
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
            e->ESQL->setPlainText(QStringLiteral("SELECT kaart AS amet FROM uksed"));
            EXPECT_FALSE(actionEnabled(dlg, dlg->ActBtnSave()));
            e->EName->setText(QStringLiteral("Ametid ODBC-st"));
            e->ESQL->setPlainText(QStringLiteral(" \n "));
            EXPECT_FALSE(actionEnabled(dlg, dlg->ActBtnSave()));
            e->ESQL->setPlainText(QStringLiteral("SELECT kaart AS amet FROM uksed"));
            e->PageControl->setCurrentIndex(0);
            saveWindowShot(dlg, QStringLiteral("StdImportDef_ODBC"));
            pressSave(dlg);
        });
    });
    EXPECT_EQ(boxes.texts, QStringList());
    EXPECT_EQ(stored(), QStringList{QStringLiteral("Ametid ODBC-st|ilAmet|ODBC|SELECT kaart AS amet FROM uksed|F|wexuksed|<NULL>")});
}

TEST_F(StdImportEditor, ARefusedDefinitionSaysWhyAndStoresNothing)
{
    onList([&](TFBOListDlgWnd* list) {
        onListAdd<TFStdImportDefWnd>(list, [&](TFBaseEditBODlgWnd* dlg, TFStdImportDefWnd* e) {
            e->EName->setText(QStringLiteral("Ilma draiverita"));
            e->ESQL->setPlainText(QStringLiteral("SELECT 1"));
            pressSave(dlg);
            EXPECT_TRUE(dlg->isVisible());
        });
    });
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("Driver"))) << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("Objekt"))) << boxes.texts[0].toStdString();
    EXPECT_EQ(stored(), QStringList());
}

struct KeptCase {
    const char* title;
    const char* driverBefore;
    const char* dataDirBefore;
    const char* driverAfter;  // typed into the editor ("" keeps the driver)
    const char* dataDirAfter;
};

TEST_F(StdImportEditor, DataDirIsKeptForAFileAndDroppedForADataSourceNoLongerUsed)
{
    const KeptCase cases[] = {
        {"a text definition keeps its last file", "Text", "/srv/uksed/tana.txt", "", "/srv/uksed/tana.txt"},
        {"an Excel definition keeps its last file", "Excel 8.0", "/srv/tabel.xls", "", "/srv/tabel.xls"},
        {"a file-based definition changing driver", "Excel 8.0", "/srv/tabel.xls", "dBase III", "/srv/tabel.xls"},
        {"an ODBC definition keeps its data source", "ODBC", "wexuksed", "", "wexuksed"},
        {"an ODBC definition turned to a file", "ODBC", "wexuksed", "Text", "<NULL>"},
    };
    for (const KeptCase& c : cases) {
        SCOPED_TRACE(c.title);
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
        EXPECT_EQ(rowsOf(list->VTList()), (QStringList{QStringLiteral("Töötajad|") + ImpordiLiigiKuvanimi(ilTootaja),
                                                       QStringLiteral("Uksed|") + ImpordiLiigiKuvanimi(ilUkseSLogi)}));
        saveWindowShot(list, QStringLiteral("StdImportList"));
        for (const Look& l : looks) {
            SCOPED_TRACE(l.name);
            onListRow<TFStdImportDefWnd>(list, QString::fromUtf8(l.name), [&](TFBaseEditBODlgWnd* dlg, TFStdImportDefWnd* e) {
                EXPECT_EQ(e->CBDriver->currentText(), QString::fromUtf8(l.driver));
                EXPECT_EQ(e->ChBFRowCaption->isChecked(), l.firstRow);
                EXPECT_EQ(e->MSchema->toPlainText(), QString::fromUtf8(l.schema));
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

}  // namespace
