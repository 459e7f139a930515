// What the register list and the find dialogs cost the database: a list the window opens is read in a
// fixed number of statements, whatever its number of rows, counted through the mappers' statement trace.

#include "domain/BORegistrid.h"
#include "domain/BOTooleping.h"
#include "forms/base/FBOListDlg.h"
#include "forms/base/FBaseDataDlg.h"
#include "forms/base/FBaseFindDlg.h"
#include "forms/pickers/FFindTooline.h"
#include "opf/BOCache.h"
#include "opf/OPFGlobal.h"

#include "FormsTestSupport.h"
#include "support/TestDatabase.h"
#include "support/TracedDataManager.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Forty job titles and forty employees are inserted once for the suite, and SetUp then gives both
// types an empty cache, so every test has to fetch its objects from the database. The tests drive
// a real list window, or a probe around a find dialog, and compare the number of entries in the
// trace that this reference shares with the traced data manager. A test that measures a second
// step clears the trace just before that step. The data manager is published for the whole suite
// and released before the base class takes down its part.
QStringList& traced = wextest::tracedStatements();

// The tests name "Amet 40" outright as the last title, so that text has to change with this
// number. Above 99 the two-digit padding fails too: "Amet 100" would sort between "Amet 10" and
// "Amet 11".
constexpr int Rows = 40;

// Runs a find dialog's search without its modal loop and reads every hit's description.
template <class Base>
class TLoadProbe : public Base {
public:
    // Asking every item for its description is what makes the count meaningful: an object read row
    // by row on first use would add its statements to the trace here.
    QStringList hits()
    {
        // Base is a template parameter, so its inherited members are found only through this->.
        const Ref<IEditableBOList> list = this->CreateBOList();
        list->Load(this->GetFilter(), this->GetOrderBy(), true);
        QStringList names;
        for (int i = 0; i < list->GetCount(); ++i)
            names << list->GetItem(i)->Description();
        return names;
    }
};

// Job titles by the start of the name.
class TAmetFind : public TFBaseFindDlgWnd {
public:
    // Read by GetFilter at each search, so it has to be set before hits() is called.
    QString start;

protected:
    QUuid GetBOGUID() const override { return IBOAmet::iid(); }
    QString GetColumns() const override { return QStringLiteral(R"("Nimi,Name,100,1")"); }
    QString GetFilter() const override { return OPFFilterBuilder->StartingWith(QStringLiteral("[Name]"), start, false); }
    QString GetOrderBy() const override { return QStringLiteral("[Name]"); }
};

// The smallest editor of a job title, counting how often it shows its object.
class TCountingEditor : public wextest::TTestNameEditor {
    Q_OBJECT
public:
    using TTestNameEditor::TTestNameEditor;
    // Static because the dialog creates the editor itself from its window class; the test resets
    // it before opening one.
    static inline int shows = 0;

protected:
    void DoShowBO(IBOBase* bo) override
    {
        ++shows;
        TTestNameEditor::DoShowBO(bo);
    }
};

class ListLoads : public wextest::DbTest {
public:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        for (int i = 1; i <= Rows; ++i) {
            // The number is padded to two digits so that text order equals number order: "Amet 02"
            // comes before "Amet 10", where "Amet 2" would come after it.
            exec(QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi) VALUES (%1, 'Amet %2')").arg(i).arg(i, 2, 10, QChar(u'0')));
            exec(QStringLiteral("INSERT INTO TAB_Tootaja (UID, Eesnimi, Perenimi) VALUES (%1, 'Eha', 'Kask %2')")
                     .arg(i)
                     .arg(i, 2, 10, QChar(u'0')));
        }
        s_dm = wextest::publishTracedDataManager(database().path());
    }
    static void TearDownTestSuite()
    {
        // The global references go first and the suite's own last, since clearCaches still needs
        // the manager.
        OPFService.reset();
        OPFFilterBuilder.reset();
        s_dm->clearCaches();
        s_dm.reset();
        DbTest::TearDownTestSuite();
    }

protected:
    // Every object is new to the program again; the trace starts empty.
    void SetUp() override
    {
        // With the old cache, objects loaded by an earlier test could be served from memory and
        // the count would depend on the order of the tests.
        for (const QUuid& type : {IBOAmet::iid(), IBOTooline::iid()})
            s_dm->GetBOOPFInfo(type)->cache = std::make_unique<TRBTBOCache>();
        traced.clear();
    }

    static inline Ref<wextest::TTracedDataManager> s_dm;
    wextest::PrivateIni ini;
};

TEST_F(ListLoads, TheRegisterListReadsItsRowsInOneStatementToShowAndSortThem)
{
    TFBOListDlgWnd dlg(IBOAmet::iid(), TDataWndClass(), QStringLiteral(R"("Nimi,Name,100,1")"), QStringLiteral("[Name]"));
    dlg.show();
    wextest::pumpEvents();
    // Sorting happens before the count is checked, so the single statement covers opening, showing
    // and sorting together.
    dlg.VTList()->sortByColumn(0, Qt::DescendingOrder);
    QStringList shown;
    for (int row = 0; row < dlg.Proxy().rowCount(); ++row)
        shown << dlg.Proxy().index(row, 0).data().toString();
    ASSERT_EQ(shown.size(), Rows);
    EXPECT_EQ(shown.first(), QStringLiteral("Amet 40"));
    EXPECT_EQ(traced.size(), 1) << traced.join(u'\n').toStdString();

    traced.clear();
    dlg.RefreshList();
    // The descending sort survives the refresh, so "Amet 01" is in the last row, index 39.
    EXPECT_EQ(dlg.Proxy().index(Rows - 1, 0).data().toString(), QStringLiteral("Amet 01"));
    EXPECT_EQ(traced.size(), 1) << traced.join(u'\n').toStdString();
}

TEST_F(ListLoads, OpeningAnEditorFromTheListReadsTheRowOnceAndShowsItTwice)
{
    TFBOListDlgWnd dlg(IBOAmet::iid(), dataWndClass<TCountingEditor>(IBOAmet::iid()), QStringLiteral(R"("Nimi,Name,100,1")"),
                       QStringLiteral("[Name]"));
    dlg.show();
    wextest::pumpEvents();
    traced.clear();
    TCountingEditor::shows = 0;
    QObject context;
    wextest::whenModal<TFBaseEditBODlgWnd>(&context, [](TFBaseEditBODlgWnd* editor) {
        EXPECT_EQ(static_cast<TCountingEditor*>(editor->Editor())->name->text(), QStringLiteral("Amet 01"));
        // Once as it is, once again after the reload that editing starts with.
        EXPECT_EQ(TCountingEditor::shows, 2);
        EXPECT_EQ(traced.size(), 1) << traced.join(u'\n').toStdString();
        editor->BtnClose()->click();
    });
    // A disabled QAction ignores trigger(), so the actions are updated first.
    dlg.UpdateActions();
    dlg.Action(QStringLiteral("ActDBEdit"))->trigger();
    // Checked again after closing: the way out shows nothing more, and a handler that never ran
    // would leave 0 here.
    EXPECT_EQ(TCountingEditor::shows, 2);
}

TEST_F(ListLoads, TheFindDialogsReadTheirHitsInOneStatement)
{
    TLoadProbe<TAmetFind> titles;
    titles.start = QStringLiteral("Amet");
    EXPECT_EQ(titles.hits().size(), Rows);
    EXPECT_EQ(traced.size(), 1) << traced.join(u'\n').toStdString();

    traced.clear();
    TLoadProbe<TFDlgFindToolineWnd> employees;
    // All forty surnames begin with "Kask", so the search has to return every row.
    employees.InitDefaults(QStringLiteral("Perenimi=Kask"));
    const QStringList found = employees.hits();
    ASSERT_EQ(found.size(), Rows);
    EXPECT_TRUE(found.first().contains(QStringLiteral("Kask 01"))) << found.first().toStdString();
    EXPECT_EQ(traced.size(), 1) << traced.join(u'\n').toStdString();
}

}  // namespace

#include "test_ListLoads.moc"
