/*
 * Drives the job-title list dialog, the pick list and a find dialog against rows in a test
 * database. The fixture resets the table to five names before a test; the test builds a dialog,
 * shows it, lets pending events run and then works it through actions, header clicks or keys.
 * Results are read from the dialog's proxy and current object, and where storage matters also from
 * the table by SQL. A modal dialog blocks the call that opens it, so its handler has to be
 * registered before that call.
 */
#include "domain/BORegistrid.h"
#include "forms/base/DataDlgs.h"
#include "forms/base/FBOListDlg.h"
#include "forms/base/FBaseFindDlg.h"
#include "forms/base/FIncrementalSearch.h"
#include "forms/pickers/FSelectListDlg.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"

#include "FormsTestSupport.h"
#include "support/TestHelpers.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using wextest::pumpEvents;

// Each quoted group declares one column, with the caption first and then the property its cells
// show. The order of the groups is the column order: column 0 is the name that shown() reads,
// column 1 the ExternalID that the sort callback is told about.
const QString NameSpec = QStringLiteral(R"("Nimi,Name,100,1","Kood,ExternalID,90")");

// The job-title editor of these tests: a new job title gets a code.
class TTestAmetEditor : public wextest::TTestNameEditor {
    Q_OBJECT
public:
    using TTestNameEditor::TTestNameEditor;

protected:
    // Runs for a new object before the user sees it, so UUS reaches the table although no test
    // types it. The object has to be a job title, because the result of supports is used at once.
    void DoSetupDefaultBOValues(IBOBase* bo) override { supports<IBOAmet>(bo)->SetExternalID(QStringLiteral("UUS")); }
};

// A find dialog over job titles by the start of the name.
class TTestAmetFind : public TFBaseFindDlgWnd {
    Q_OBJECT
public:
    TTestAmetFind()
    {
        auto* layout = new QVBoxLayout(ClientArea());
        auto* label = new QLabel(QStringLiteral("&Nimi"), ClientArea());
        name = new QLineEdit(ClientArea());
        // The buddy gives the label's Alt+N shortcut a field to jump to. The defaults in the find
        // test, such as nimi=Ar, address the field by this label's text.
        label->setBuddy(name);
        layout->addWidget(label);
        layout->addWidget(name);
    }
    // Public so that the tests can read the text and cursor. The client area owns it as its Qt
    // parent, so it lives as long as the dialog.
    QLineEdit* name;

protected:
    QUuid GetBOGUID() const override { return IBOAmet::iid(); }
    QString GetColumns() const override { return NameSpec; }
    // Built from the text at the moment of the call. Ar selects the names beginning with Ar, and
    // an empty text selects every row. The find test expects l to hit Lukksepp, so the match must
    // disregard case.
    QString GetFilter() const override
    {
        return OPFFilterBuilder->StartingWith(QStringLiteral("[Name]"), name->text(), false);
    }
    // Also decides which row the pick list offers first: with all five names found, that is Arst.
    QString GetOrderBy() const override { return QStringLiteral("[Name]"); }
};

class BOListDlg : public wextest::SqlDbTest {
protected:
    void SetUp() override
    {
        // The map table refers to job titles through FAmet, so its rows go first; a job title
        // still referred to cannot be deleted.
        exec(QStringLiteral("DELETE FROM TAB_TsooniTegevusMap"));
        exec(QStringLiteral("DELETE FROM TAB_Amet"));
        // The generator hands out rising UIDs, so ordering by UID gives back this sequence. No
        // code is set, which leaves ExtID null in all five rows.
        for (const char* name : {"Tisler", "Kokk", "Arst", "Müüja", "Lukksepp"})
            exec(QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi) VALUES (GEN_ID(GEN_TAB_Amet, 1), '%1')").arg(QString::fromUtf8(name)));
        // The rows were written by plain SQL, past the object layer, so its caches are brought up
        // to date before a dialog reads through them.
        refreshAllCaches();
    }
    // The UIDs come from a generator and are not known in advance, so tests find a row's ID by its
    // name.
    static TBOID idOf(const QString& name)
    {
        return scalar(QStringLiteral("SELECT UID FROM TAB_Amet WHERE Nimi = '%1'").arg(name)).toInt();
    }
    static QStringList stored() { return column(QStringLiteral("SELECT Nimi FROM TAB_Amet ORDER BY UID")); }
    // Reads through the proxy, not the list, so both the order and the set of rows are those the
    // user sees.
    static QStringList shown(TFBOListDlgWnd& dlg)
    {
        QStringList names;
        for (int row = 0; row < dlg.Proxy().rowCount(); ++row)
            names << dlg.Proxy().index(row, 0).data().toString();
        return names;
    }
    static QString current(TFBOListDlgWnd& dlg)
    {
        const Ref<IBOBase> bo = dlg.GetCurrentBO();
        return bo ? bo->Description() : QStringLiteral("<none>");
    }
    // An action's enabled state is only as fresh as the last UpdateActions, and Qt ignores trigger
    // on a disabled action. Without the refresh a command could silently do nothing after the
    // active row has changed.
    static void run(TFBOListDlgWnd& dlg, const QString& action)
    {
        dlg.UpdateActions();
        dlg.Action(action)->trigger();
    }

    wextest::PrivateIni ini;
    // Answers message boxes from the queued answers and keeps their texts in the order they
    // appeared.
    wextest::MsgRecorder boxes;
};

TEST_F(BOListDlg, TheJobTitleRegisterListsTheRowsByNameAndSearchesAsTheUserTypes)
{
    TFBOListDlgWnd dlg(IBOAmet::iid(), dataWndClass<TTestAmetEditor>(IBOAmet::iid()), NameSpec, QStringLiteral("[Name]"));
    dlg.show();
    pumpEvents();
    // The rows went in as Tisler, Kokk, Arst, Müüja, Lukksepp, so this order can only come from
    // the sort by name.
    EXPECT_EQ(shown(dlg), (QStringList{QStringLiteral("Arst"), QStringLiteral("Kokk"), QStringLiteral("Lukksepp"),
                                       QStringLiteral("Müüja"), QStringLiteral("Tisler")}));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Ametinimetus"));
    EXPECT_EQ(current(dlg), QStringLiteral("Arst"));  // the first row is active after show
    wextest::saveWindowShot(&dlg, QStringLiteral("BOListDlgWnd"));

    // A typed letter opens the search popup, which moves to the first match at every change.
    QTest::keyClick(dlg.VTList(), Qt::Key_L);
    auto* popup = dlg.findChild<TFIncrementalSearchWnd*>();
    // Stops the test here if no popup came up, since the following lines use the pointer.
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->EOtsitav()->text(), QStringLiteral("l"));
    EXPECT_EQ(current(dlg), QStringLiteral("Lukksepp"));
    // Capital MÜ has to find Müüja, so ignoring case must also work for letters outside ASCII.
    popup->EOtsitav()->setText(QStringLiteral("MÜ"));
    EXPECT_EQ(current(dlg), QStringLiteral("Müüja"));
    popup->EOtsitav()->setText(QStringLiteral("x"));  // no match: the active row stays
    EXPECT_EQ(current(dlg), QStringLiteral("Müüja"));
    QTest::keyClick(popup->EOtsitav(), Qt::Key_Escape);
    pumpEvents();
    // Qt's processEvents does not carry out deferred deletions, so they are sent by hand.
    // Otherwise a popup that is closed but not yet deleted would still be found as a child.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dlg.findChild<TFIncrementalSearchWnd*>());

    // A search in a list sorted backwards finds the first match in the shown order.
    dlg.VTList()->header()->setSortIndicator(0, Qt::DescendingOrder);
    // Searches without the popup. Only Kokk begins with k, and in descending order it is the
    // fourth of the five rows.
    dlg.IncrementalSearch(QStringLiteral("k"));
    EXPECT_EQ(current(dlg), QStringLiteral("Kokk"));
    EXPECT_EQ(shown(dlg).first(), QStringLiteral("Tisler"));
}

TEST_F(BOListDlg, ASearchCallbackDecidesTheMatchAndHearsTheSortColumn)
{
    TFBOListDlgWnd dlg(IBOAmet::iid(), TDataWndClass(), NameSpec, QStringLiteral("[Name]"));
    dlg.show();
    pumpEvents();
    // The plain callback: a match anywhere in the name.
    dlg.SetIncrSearchFunc([](IBOBase* bo, const QString& text) { return bo->Description().contains(text) ? 0 : 1; });
    // The callback answers 0 for a match, as a comparison does. The letters sep lie inside
    // Lukksepp, where a search by prefix would miss them.
    dlg.IncrementalSearch(QStringLiteral("sep"));
    EXPECT_EQ(current(dlg), QStringLiteral("Lukksepp"));

    // The extended one wins and is told the property of the sort column.
    QStringList sortProperties;
    // The plain callback stays set, and it too would find Müüja for ja. The recorded sort
    // properties are therefore what proves that this one was asked.
    dlg.SetIncrSearchExFunc([&](IBOBase* bo, const QString& text, const QString& sortProperty) {
        sortProperties << sortProperty;
        return bo->Description().endsWith(text) ? 0 : 1;
    });
    // All codes are null here, so the resulting order is of no interest; the point is that the
    // callback hears the property ExternalID and not the caption Kood.
    dlg.VTList()->header()->setSortIndicator(1, Qt::AscendingOrder);
    dlg.IncrementalSearch(QStringLiteral("ja"));
    EXPECT_EQ(current(dlg), QStringLiteral("Müüja"));
    ASSERT_FALSE(sortProperties.isEmpty());
    EXPECT_EQ(sortProperties.last(), QStringLiteral("ExternalID"));
}

TEST_F(BOListDlg, ADeleteTheDatabaseRefusesShowsWhyAndKeepsTheRow)
{
    // Gives Kokk a reference from another table, which is what makes the database refuse its
    // deletion.
    exec(QStringLiteral("INSERT INTO TAB_TsooniTegevusMap (UID, FAmet) VALUES (1, %1)").arg(idOf(QStringLiteral("Kokk"))));
    TFBOListDlgWnd dlg(IBOAmet::iid(), dataWndClass<TTestAmetEditor>(IBOAmet::iid()), NameSpec, QStringLiteral("[Name]"));
    dlg.show();
    pumpEvents();
    dlg.SetActiveBOID(idOf(QStringLiteral("Kokk")));
    // One answer is enough for two boxes: the first asks for confirmation, the second only reports
    // the refusal.
    boxes.answers = {TMsgAnswer::Yes};
    run(dlg, QStringLiteral("ActDBDelete"));
    ASSERT_EQ(boxes.texts.size(), 2);
    EXPECT_EQ(boxes.texts[0], QStringLiteral("Kas tõesti soovid kirjet \"Kokk\" kustutada?"));
    // Only the beginning is compared; whatever detail follows it is left open.
    EXPECT_TRUE(boxes.texts[1].startsWith(QStringLiteral(
        "Ei saa kirjet \"Ametinimetus: Kokk\" kustutada kuna see on mingite teiste andmete kirjeldamisel "
        "kasutusel.\r\n\r\n\r\nEi saa andmeid kustutada")))
        << boxes.texts[1].toStdString();
    EXPECT_TRUE(stored().contains(QStringLiteral("Kokk")));
    EXPECT_TRUE(shown(dlg).contains(QStringLiteral("Kokk")));
    EXPECT_EQ(current(dlg), QStringLiteral("Kokk"));

    // No keeps the row; Yes on a row not in use deletes it and leaves no active row.
    dlg.SetActiveBOID(idOf(QStringLiteral("Tisler")));
    boxes.answers = {TMsgAnswer::No};
    run(dlg, QStringLiteral("ActDBDelete"));
    EXPECT_TRUE(stored().contains(QStringLiteral("Tisler")));
    boxes.answers = {TMsgAnswer::Yes};
    run(dlg, QStringLiteral("ActDBDelete"));
    EXPECT_FALSE(stored().contains(QStringLiteral("Tisler")));
    EXPECT_FALSE(shown(dlg).contains(QStringLiteral("Tisler")));
    // An index of -1 means no active row and has to agree with the missing current object: the
    // selection must not slide to a neighbour.
    EXPECT_EQ(dlg.ItemIndex(), -1);
    EXPECT_EQ(current(dlg), QStringLiteral("<none>"));
}

TEST_F(BOListDlg, AddThroughTheEditDialogKeepsTheSortAndMakesTheNewRowActive)
{
    TFBOListDlgWnd dlg(IBOAmet::iid(), dataWndClass<TTestAmetEditor>(IBOAmet::iid()), NameSpec, QStringLiteral("[Name]"));
    dlg.show();
    pumpEvents();
    dlg.VTList()->header()->setSortIndicator(0, Qt::DescendingOrder);

    // Registered before the action is run, because the run call below does not return until this
    // handler has closed the edit dialog.
    wextest::whenModal<TFBaseEditBODlgWnd>(&dlg, [](TFBaseEditBODlgWnd* edit) {
        // The cast holds because the list dialog was constructed with TTestAmetEditor as its
        // editor class.
        auto* editor = static_cast<TTestAmetEditor*>(edit->Editor());
        editor->name->setText(QStringLiteral("Kelner"));
        edit->ActBtnSave()->trigger();
    });
    run(dlg, QStringLiteral("ActDBAdd"));
    EXPECT_EQ(current(dlg), QStringLiteral("Kelner"));
    // The new row takes its sorted place between Kokk and Arst instead of being appended at the
    // end.
    EXPECT_EQ(shown(dlg), (QStringList{QStringLiteral("Tisler"), QStringLiteral("Müüja"), QStringLiteral("Lukksepp"),
                                       QStringLiteral("Kokk"), QStringLiteral("Kelner"), QStringLiteral("Arst")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ExtID FROM TAB_Amet WHERE Nimi = 'Kelner'")), QStringLiteral("UUS"));

    // An add given up leaves no trace.
    wextest::whenModal<TFBaseEditBODlgWnd>(&dlg, [](TFBaseEditBODlgWnd* edit) {
        static_cast<TTestAmetEditor*>(edit->Editor())->name->setText(QStringLiteral("Poolik"));
        edit->BtnClose()->click();
    });
    run(dlg, QStringLiteral("ActDBAdd"));
    // Five rows from the fixture plus Kelner; Poolik was typed but closed without saving.
    EXPECT_EQ(stored().size(), 6);
    EXPECT_EQ(current(dlg), QStringLiteral("Kelner"));

    // Edit through the same dialog.
    wextest::whenModal<TFBaseEditBODlgWnd>(&dlg, [](TFBaseEditBODlgWnd* edit) {
        static_cast<TTestAmetEditor*>(edit->Editor())->name->setText(QStringLiteral("Ettekandja"));
        edit->ActBtnSave()->trigger();
    });
    run(dlg, QStringLiteral("ActDBEdit"));
    EXPECT_TRUE(stored().contains(QStringLiteral("Ettekandja")));
    EXPECT_EQ(current(dlg), QStringLiteral("Ettekandja"));
}

TEST_F(BOListDlg, NavigationAndWhatIsEnabledWithoutAnEditor)
{
    // An empty window class means there is no editor. Add and Edit then have nothing to open,
    // while Delete needs only an active row.
    TFBOListDlgWnd dlg(IBOAmet::iid(), TDataWndClass(), NameSpec, QStringLiteral("[Name]"));
    dlg.show();
    pumpEvents();
    // Refreshes the actions at each question, so the answer belongs to the row active at that
    // moment.
    auto enabled = [&](const char* name) {
        dlg.UpdateActions();
        return dlg.Action(QString::fromLatin1(name))->isEnabled();
    };
    EXPECT_FALSE(enabled("ActDBAdd"));
    EXPECT_FALSE(enabled("ActDBEdit"));
    EXPECT_TRUE(enabled("ActDBDelete"));
    EXPECT_FALSE(enabled("ActDBGoToFirst"));
    EXPECT_FALSE(enabled("ActDBGoToPrev"));
    EXPECT_TRUE(enabled("ActDBGoToNext"));
    run(dlg, QStringLiteral("ActDBGoToLast"));
    EXPECT_EQ(current(dlg), QStringLiteral("Tisler"));
    EXPECT_FALSE(enabled("ActDBGoToNext"));
    run(dlg, QStringLiteral("ActDBGoToPrev"));
    EXPECT_EQ(current(dlg), QStringLiteral("Müüja"));
    run(dlg, QStringLiteral("ActDBGoToFirst"));
    EXPECT_EQ(dlg.ItemIndex(), 0);
    EXPECT_FALSE(dlg.findChild<QAction*>(QStringLiteral("ActCloneBO"))->isVisible());  // regimes only
}

TEST_F(BOListDlg, AnEditFunctionReplacesTheEditDialog)
{
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOAmet::iid(), true);
    list->Load(QStringLiteral("[Name] <> 'Arst'"), QStringLiteral("[Name]"));
    int calls = 0;
    // The callback changes and saves the object itself and reports success with true. The counter
    // shows that it ran exactly once.
    TFBOListDlgWnd dlg(Ref<IBOList>(list.get()), [&](IBOBase* bo) {
        ++calls;
        supports<IBOAmet>(bo)->SetName(QStringLiteral("Koka abi"));
        bo->Save();
        return true;
    }, NameSpec);
    dlg.show();
    pumpEvents();
    // Five rows less Arst, which the list's own load condition leaves out.
    EXPECT_EQ(shown(dlg).size(), 4);  // the list's own filter holds
    dlg.SetActiveBOID(idOf(QStringLiteral("Kokk")));
    run(dlg, QStringLiteral("ActDBEdit"));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(shown(dlg).contains(QStringLiteral("Koka abi")));
    EXPECT_EQ(current(dlg), QStringLiteral("Koka abi"));
}

TEST_F(BOListDlg, ThePickListReturnsTheChosenRowOrNothing)
{
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOAmet::iid(), true);
    list->Load(QString(), QStringLiteral("[Name]"));
    // The pick dialog is created inside SelectBOFromList, so there is no dialog of the test's own
    // to tie the handler to; this object serves instead.
    QObject context;
    wextest::whenModal<TFSelectListDlgWnd>(&context, [](TFSelectListDlgWnd* pick) {
        EXPECT_EQ(pick->windowTitle(), QStringLiteral("Vali ametinimetus..."));
        EXPECT_TRUE(pick->BtnOK()->isEnabled());  // the first row is selected
        // Row 2 in name order, after Arst and Kokk, is Lukksepp.
        pick->VTList()->setCurrentIndex(pick->VTList()->model()->index(2, 0));
        wextest::saveWindowShot(pick, QStringLiteral("SelectListDlgWnd"));
        pick->BtnOK()->click();
    });
    Ref<IBOBase> picked;
    EXPECT_TRUE(SelectBOFromList(NameSpec, Ref<IBOList>(list.get()), picked));
    EXPECT_EQ(picked->Description(), QStringLiteral("Lukksepp"));

    wextest::whenModal<TFSelectListDlgWnd>(&context, [](TFSelectListDlgWnd* pick) { pick->BtnClose()->click(); });
    EXPECT_FALSE(SelectBOFromList(NameSpec, Ref<IBOList>(list.get()), picked));
    // The variable still held Lukksepp from the first call, so closing the list has to reset it
    // and not just return false.
    EXPECT_FALSE(picked);
}

TEST_F(BOListDlg, TheFindDialogGivesTheHitAMessageOrThePickList)
{
    QObject context;
    // Runs one whole search in a fresh dialog and returns the name found. Without a pick handler
    // the search is expected to end with no list, by a single hit or a message.
    auto find = [&](const QString& defaults, const std::function<void(TFSelectListDlgWnd*)>& pick = {}) {
        TTestAmetFind dlg;
        dlg.InitDefaults(defaults);
        wextest::whenShown(&dlg, [&] {
            // The cursor stands behind the prefilled text, so that typing continues it.
            EXPECT_EQ(dlg.name->cursorPosition(), dlg.name->text().size());
            // The click on OK opens the pick list before it returns, so the handler must be
            // waiting by then.
            if (pick)
                wextest::whenModal<TFSelectListDlgWnd>(&context, pick);
            dlg.BtnOK()->click();
        });
        const Ref<IBOBase> bo = dlg.Select();
        return bo ? bo->Description() : QStringLiteral("<none>");
    };
    EXPECT_EQ(find(QStringLiteral("nimi=Ar")), QStringLiteral("Arst"));
    EXPECT_EQ(find(QStringLiteral("Nimi=Kelner")), QStringLiteral("<none>"));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Tingimusele vastavat kirjet ei leitud!")});
    // The label is matched without its hotkey marker and case; the value without regard to case.
    EXPECT_EQ(find(QStringLiteral("NIMI=l")), QStringLiteral("Lukksepp"));
    // An empty value matches all five: the pick list offers them.
    EXPECT_EQ(find(QStringLiteral("Nimi="),
                   [](TFSelectListDlgWnd* pick) {
                       // All five rows are offered, and OK without choosing takes the first one.
                       EXPECT_EQ(pick->VTList()->model()->rowCount(), 5);
                       pick->BtnOK()->click();
                   }),
              QStringLiteral("Arst"));
}

}  // namespace

#include "test_BOListDlg.moc"
