/*
 * Drives TFBaseDataWnd editors and the dialogs around them, checking window state, control text,
 * rows in TAB_Amet and recorded message boxes. Two small editors copy values between line edits
 * and an IBOAmet, while Toolbar supplies the actions that a host would trigger. A save takes data
 * from the controls to the object and on to the table; showing an object or cancelling brings it
 * back to the controls. Answers to questions have to be queued before the dialog asks, and code
 * that acts on a modal dialog is registered before the dialog is run.
 */
#include "domain/BORegistrid.h"
#include "domain/BOTooleping.h"
#include "forms/base/FBaseData.h"
#include "forms/base/FBaseDataDlg.h"
#include "forms/editors/FNamedObject.h"
#include "opf/OPFGlobal.h"

#include "FormsTestSupport.h"
#include "support/TestHelpers.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using wextest::pumpEvents;

// The job-title editor of the tests: name and code.
class TTestAmetWnd : public TFBaseDataWnd {
    Q_OBJECT
public:
    TTestAmetWnd(QWidget* host, const QUuid& type) : TFBaseDataWnd(host, type)
    {
        auto* layout = new QVBoxLayout(this);
        name = new QLineEdit(this);
        code = new QLineEdit(this);
        layout->addWidget(name);
        layout->addWidget(code);
        // The data dialog is expected to take over this title, whereas the edit dialog shows the
        // singular "Ametinimetus" instead.
        setWindowTitle(QStringLiteral("Ametinimetused"));
        setMinimumSize(220, 90);
    }
    QLineEdit* name;
    QLineEdit* code;
    // Lets a test tell a skipped state change from one that cleared and refilled the controls to
    // the same text.
    int clears = 0;

protected:
    void DoClearControls() override
    {
        ++clears;
        name->clear();
        code->clear();
    }
    // Copies into the object without validating, so after a refused save the object holds the
    // typed values until the edit is given up. The object must be an IBOAmet, as in DoShowBO.
    void DoCollectData(IBOBase* bo) override
    {
        auto* amet = supports<IBOAmet>(bo);
        amet->SetName(name->text());
        amet->SetExternalID(code->text());
    }
    void DoShowBO(IBOBase* bo) override
    {
        auto* amet = supports<IBOAmet>(bo);
        name->setText(amet->GetName());
        code->setText(amet->GetExternalID());
    }
    void DoSetControlsReadOnly(bool readOnly) override { SetReadOnly({name, code}, readOnly); }
};

// The inner editor of a named object: the code only.
class TTestKoodWnd : public TFBaseDataWnd {
    Q_OBJECT
public:
    TTestKoodWnd(QWidget* host, const QUuid& type) : TFBaseDataWnd(host, type)
    {
        auto* layout = new QVBoxLayout(this);
        code = new QLineEdit(this);
        layout->addWidget(code);
        setMinimumSize(200, 60);
    }
    QLineEdit* code;

protected:
    void DoClearControls() override { code->clear(); }
    // Leaves the name alone: the surrounding TFNamedObjectWnd has its own edit for that, and both
    // work on the same object.
    void DoCollectData(IBOBase* bo) override { supports<IBOAmet>(bo)->SetExternalID(code->text()); }
    void DoShowBO(IBOBase* bo) override { code->setText(supports<IBOAmet>(bo)->GetExternalID()); }
    void DoSetControlsReadOnly(bool readOnly) override { code->setReadOnly(readOnly); }
};

// A rights service that refuses everything and notes what it was asked.
class TRefusingRights : public IUserRightsService {
public:
    bool IsPermitted(RefCounted*, TRightsOperation operation, const QUuid& type) override
    {
        // The operation is stored as an int, so tests look for pairs such as (int(roAdd),
        // IBOAmet::iid()).
        asked << qMakePair(int(operation), type);
        return false;
    }
    QList<QPair<int, QUuid>> asked;
};

// The actions a hosting dialog would own, bound to the editor.
struct Toolbar {
    explicit Toolbar(TFBaseDataWnd& wnd)
    {
        // The order of these names is shared with the enum below and with the letters in
        // enabled(). Inserting a name anywhere but at the end means changing both of them.
        for (const char* name : {"ActDBAdd", "ActDBEdit", "ActDBSave", "ActDBCancel", "ActDBFind"}) {
            // The owner member is the parent, so the actions are deleted with the toolbar. Tests
            // declare the toolbar after the window, hence the actions go first.
            auto* a = new QAction(&owner);
            a->setObjectName(QString::fromLatin1(name));
            actions << a;
        }
        wnd.HookActions(actions);
        this->wnd = &wnd;
    }
    QAction* operator[](int i) const { return actions[i]; }
    // Which of Add, Edit, Save, Cancel, Find are enabled, as "AESCF" letters or '-'.
    QString enabled() const
    {
        // Refreshes the actions before reading them, so this call has a side effect that some
        // tests use on its own. For an object being viewed with full rights the result is "AE--F":
        // Save and Cancel are off.
        wnd->UpdateActions(actions);
        QString s;
        for (int i = 0; i < actions.size(); ++i)
            s += actions[i]->isEnabled() ? QStringLiteral("AESCF")[i] : QLatin1Char('-');
        return s;
    }
    QObject owner;
    QList<QAction*> actions;
    TFBaseDataWnd* wnd = nullptr;
};
// Indexes into Toolbar's actions. Find, at index 4, has no name here because no test triggers it.
enum { Add, Edit, Save, Cancel };

class DataWnd : public wextest::SqlDbTest {
protected:
    // Starts each test with an empty table, so that names() can be compared with a complete list
    // of expected rows.
    void SetUp() override { exec(QStringLiteral("DELETE FROM TAB_Amet")); }
    // Gives one "name/code" string for each row, sorted so that comparisons do not depend on
    // storage order. COALESCE is needed because joining a NULL code would make the whole string
    // NULL; with it, a row without a code reads "Kokk/".
    static QStringList names() { return column(QStringLiteral("SELECT Nimi || '/' || COALESCE(ExtID, '') FROM TAB_Amet ORDER BY Nimi")); }
    // Ids come from a database generator, so tests look them up by name instead of assuming
    // numbers. The name is placed directly between SQL quotes and must therefore contain no
    // apostrophe.
    static TBOID idOf(const QString& name)
    {
        return scalar(QStringLiteral("SELECT UID FROM TAB_Amet WHERE Nimi = '%1'").arg(name)).toInt();
    }

    wextest::PrivateIni ini;
    // Records the text and kind of message boxes and replies from its answers list. GoogleTest
    // builds a new fixture for each test, so nothing recorded carries over to the next one.
    wextest::MsgRecorder boxes;
};

TEST_F(DataWnd, AddEditSaveAndCancelMoveThroughTheStatesAndTheDatabase)
{
    TTestAmetWnd wnd(nullptr, IBOAmet::iid());
    Toolbar bar(wnd);
    wnd.show();
    pumpEvents();
    EXPECT_EQ(wnd.GetAknaOlek(), aoTyhi);
    EXPECT_TRUE(wnd.name->isReadOnly());
    // An empty window offers Add and Find but not Edit, as there is no object to change.
    EXPECT_EQ(bar.enabled(), QStringLiteral("A---F"));

    bar[Add]->trigger();
    EXPECT_EQ(wnd.GetAknaOlek(), aoLisamine);
    EXPECT_FALSE(wnd.name->isReadOnly());
    EXPECT_EQ(bar.enabled(), QStringLiteral("--SC-"));
    wnd.name->setText(QStringLiteral("Kassapidaja"));
    wnd.code->setText(QStringLiteral("K1"));
    bar[Save]->trigger();
    EXPECT_EQ(wnd.GetAknaOlek(), aoVaatamine);
    EXPECT_TRUE(wnd.name->isReadOnly());
    EXPECT_EQ(names(), QStringList{QStringLiteral("Kassapidaja/K1")});
    // The object in the window must carry the id of the stored row after its first save, or a
    // later edit could not address that row.
    EXPECT_EQ(wnd.GetCurrentBO()->GetID(), idOf(QStringLiteral("Kassapidaja")));
    EXPECT_EQ(bar.enabled(), QStringLiteral("AE--F"));

    // An edit given up shows the stored values again and writes nothing.
    bar[Edit]->trigger();
    EXPECT_EQ(wnd.GetAknaOlek(), aoMuutmine);
    wnd.name->setText(QStringLiteral("Muudetud"));
    bar[Cancel]->trigger();
    EXPECT_EQ(wnd.GetAknaOlek(), aoVaatamine);
    EXPECT_EQ(wnd.name->text(), QStringLiteral("Kassapidaja"));
    EXPECT_EQ(names(), QStringList{QStringLiteral("Kassapidaja/K1")});

    bar[Edit]->trigger();
    wnd.name->setText(QStringLiteral("Vanemkassapidaja"));
    bar[Save]->trigger();
    EXPECT_EQ(names(), QStringList{QStringLiteral("Vanemkassapidaja/K1")});

    // Cancel while adding drops the new object and empties the window.
    bar[Add]->trigger();
    wnd.name->setText(QStringLiteral("Poolik"));
    bar[Cancel]->trigger();
    EXPECT_EQ(wnd.GetAknaOlek(), aoTyhi);
    EXPECT_EQ(wnd.name->text(), QString());
    EXPECT_TRUE(wnd.name->isReadOnly());
    // Cancelling an addition has to release the object as well as clear the controls; cancelling
    // the edit of a stored object, as above, keeps it.
    EXPECT_FALSE(wnd.GetCurrentBO());
    EXPECT_EQ(names(), QStringList{QStringLiteral("Vanemkassapidaja/K1")});
    EXPECT_TRUE(boxes.texts.isEmpty());
    wextest::saveWindowShot(&wnd, QStringLiteral("DataWnd"));
}

TEST_F(DataWnd, ARefusingRightsServiceDisablesAddAndEditInEveryState)
{
    exec(QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi) VALUES (GEN_ID(GEN_TAB_Amet, 1), 'Koristaja')"));
    Ref<TRefusingRights> refusing = makeRef<TRefusingRights>();
    const Ref<IUserRightsService> old = OPFUserRights;
    OPFUserRights = refusing.get();
    // The rights service is a global that other tests use too, so the guard puts it back however
    // this test ends. Being declared before the window, it runs after the window is destroyed, and
    // the refusing service stays in place for the window's whole life.
    const auto restore = qScopeGuard([&] { OPFUserRights = old; });

    TTestAmetWnd wnd(nullptr, IBOAmet::iid());
    Toolbar bar(wnd);
    pumpEvents();
    // Find stays enabled although the service refuses everything; the refusal is expected to
    // affect Add and Edit.
    EXPECT_EQ(bar.enabled(), QStringLiteral("----F"));
    wnd.SetCurrentBO(OPFService->GetBO(IBOAmet::iid(), idOf(QStringLiteral("Koristaja"))));
    EXPECT_EQ(wnd.GetAknaOlek(), aoVaatamine);
    EXPECT_EQ(bar.enabled(), QStringLiteral("----F"));
    // Proves that the actions are off because the service was asked about this type, and not
    // merely because of the window's state.
    EXPECT_TRUE(refusing->asked.contains(qMakePair(int(roAdd), IBOAmet::iid())));
    EXPECT_TRUE(refusing->asked.contains(qMakePair(int(roEdit), IBOAmet::iid())));

    bar[Edit]->trigger();  // a disabled action does nothing
    bar[Add]->trigger();
    EXPECT_EQ(wnd.GetAknaOlek(), aoVaatamine);
}

TEST_F(DataWnd, AFailedValidationKeepsTheInputAndTheStateAndWritesNothing)
{
    exec(QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi) VALUES (GEN_ID(GEN_TAB_Amet, 1), 'Kokk')"));
    TTestAmetWnd wnd(nullptr, IBOAmet::iid());
    Toolbar bar(wnd);
    pumpEvents();

    bar[Add]->trigger();
    wnd.name->setText(QStringLiteral("Kokk"));  // a duplicate
    wnd.code->setText(QStringLiteral("X"));
    bar[Save]->trigger();
    EXPECT_EQ(wnd.GetAknaOlek(), aoLisamine);
    EXPECT_EQ(wnd.name->text(), QStringLiteral("Kokk"));
    EXPECT_EQ(wnd.code->text(), QStringLiteral("X"));
    // An assertion that ends the test, since the lines below index the first recorded box.
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0],
              QStringLiteral("Andmete salvestamine ei õnnestunud!\r\n\r\nSelline Ametinimetus juba on andmebaasis! (Name=Kokk)\r\n"));
    EXPECT_EQ(boxes.kinds[0], TMsgKind::Error);
    // The one row is the one inserted at the start; its empty part after the slash is the code
    // that was not given.
    EXPECT_EQ(names(), QStringList{QStringLiteral("Kokk/")});

    // A second save after the correction goes through.
    wnd.name->setText(QStringLiteral("Abikokk"));
    bar[Save]->trigger();
    EXPECT_EQ(wnd.GetAknaOlek(), aoVaatamine);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Abikokk/X"), QStringLiteral("Kokk/")}));
}

TEST_F(DataWnd, ASaveTheDatabaseRefusesKeepsWhatWasTypedAndPassesTheErrorOn)
{
    exec(QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi, ExtID) VALUES (GEN_ID(GEN_TAB_Amet, 1), 'Valvur', 'V')"));
    TTestAmetWnd wnd(nullptr, IBOAmet::iid());
    Toolbar bar(wnd);
    pumpEvents();
    wnd.SetCurrentBO(OPFService->GetBO(IBOAmet::iid(), idOf(QStringLiteral("Valvur"))));
    // Sets the state directly, without the Edit action, so the toolbar is not brought up to date
    // by this step.
    wnd.SetAknaOlek(aoMuutmine);
    wnd.code->setText(QString(60, QLatin1Char('x')));  // longer than the column holds

    // Unlike a validation refusal, which is shown in a message box, a database error leaves SaveBO
    // as an exception. The test calls SaveBO directly to catch it here, because Qt does not
    // support exceptions passing through its signal and slot calls.
    EXPECT_THROW(wnd.SaveBO(), EAppError);
    EXPECT_EQ(wnd.GetAknaOlek(), aoMuutmine);
    EXPECT_EQ(wnd.code->text(), QString(60, QLatin1Char('x')));
    EXPECT_EQ(names(), QStringList{QStringLiteral("Valvur/V")});

    // Corrected, it saves; given up instead, the stored values come back.
    wnd.code->setText(QStringLiteral("V2"));
    EXPECT_TRUE(wnd.SaveBO());
    EXPECT_EQ(names(), QStringList{QStringLiteral("Valvur/V2")});
    // This refresh matters because a disabled QAction ignores trigger(), and the next step relies
    // on Edit being enabled.
    bar.enabled();  // the actions follow the saves made without them
    bar[Edit]->trigger();
    ASSERT_EQ(wnd.GetAknaOlek(), aoMuutmine);
    wnd.code->setText(QString(60, QLatin1Char('y')));
    EXPECT_THROW(wnd.SaveBO(), EAppError);
    EXPECT_EQ(wnd.code->text(), QString(60, QLatin1Char('y')));
    bar.enabled();
    bar[Cancel]->trigger();
    // "V2" is the value of the last successful save, not the "V" the row began with, so cancelling
    // must go back to the current stored state.
    EXPECT_EQ(wnd.code->text(), QStringLiteral("V2"));
    EXPECT_EQ(wnd.GetAknaOlek(), aoVaatamine);
}

TEST_F(DataWnd, ANewObjectTheDatabaseRefusesKeepsWhatWasTyped)
{
    TTestAmetWnd wnd(nullptr, IBOAmet::iid());
    Toolbar bar(wnd);
    pumpEvents();
    bar[Add]->trigger();
    wnd.name->setText(QStringLiteral("Laohoidja"));
    wnd.code->setText(QString(60, QLatin1Char('x')));  // longer than the column holds

    EXPECT_THROW(wnd.SaveBO(), EAppError);
    EXPECT_EQ(wnd.GetAknaOlek(), aoLisamine);
    EXPECT_EQ(wnd.name->text(), QStringLiteral("Laohoidja"));
    EXPECT_EQ(wnd.code->text(), QString(60, QLatin1Char('x')));
    // The typed values were already collected into the object when the database refused them. The
    // window keeps that object, so the corrected save below adds one row and not a second object.
    EXPECT_EQ(supports<IBOAmet>(wnd.GetCurrentBO().get())->GetName(), QStringLiteral("Laohoidja"));
    EXPECT_TRUE(names().isEmpty());

    // Corrected, the same object saves.
    wnd.code->setText(QStringLiteral("L1"));
    EXPECT_TRUE(wnd.SaveBO());
    EXPECT_EQ(names(), QStringList{QStringLiteral("Laohoidja/L1")});
}

// After a save refused by validation, every way of giving the edit up leaves the shared object as stored,
// so that a list or another holder does not show the refused values.
TEST_F(DataWnd, GivingUpAfterARefusedSaveLeavesTheObjectAsStored)
{
    exec(QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi, ExtID) VALUES (GEN_ID(GEN_TAB_Amet, 1), 'Kokk', 'K')"));
    exec(QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi, ExtID) VALUES (GEN_ID(GEN_TAB_Amet, 1), 'Koristaja', 'R')"));
    // Held for the whole test and handed to each dialog in turn, so it plays the part of another
    // holder of the object. A block that left refused values behind would be noticed through this
    // reference.
    const Ref<IBOAmet> shared = OPFService->Get<IBOAmet>(idOf(QStringLiteral("Koristaja")));
    // "Kokk" clashes with the first row inserted above. The code changes as well, so that the
    // check covers both fields being restored.
    const auto typeDuplicate = [](TTestAmetWnd* editor) {
        editor->name->setText(QStringLiteral("Kokk"));  // a duplicate: validation refuses
        editor->code->setText(QStringLiteral("X"));
    };
    // Checks the fields and also the state, since an object with the right values but still marked
    // as changed would not be as stored. The text tells which block failed.
    const auto expectStored = [&](const char* way) {
        EXPECT_EQ(shared->GetName(), QStringLiteral("Koristaja")) << way;
        EXPECT_EQ(shared->GetExternalID(), QStringLiteral("R")) << way;
        EXPECT_EQ(shared->GetState(), boData) << way;
    };

    {  // the edit dialog's "Tühista"
        TFBaseEditBODlgWnd dlg(dataWndClass<TTestAmetWnd>(IBOAmet::iid()));
        auto* editor = static_cast<TTestAmetWnd*>(dlg.Editor());
        // EditBO does not return until the dialog is closed, so the steps to perform inside it
        // have to be registered beforehand.
        wextest::whenShown(&dlg, [&] {
            typeDuplicate(editor);
            dlg.ActBtnSave()->trigger();
            EXPECT_TRUE(dlg.isVisible());
            dlg.BtnClose()->click();
        });
        EXPECT_FALSE(dlg.EditBO(Ref<IBOBase>(shared.get())));
        expectStored("edit dialog");
    }
    {  // the edit dialog's close box, answering that the changes be saved: refused again, the dialog stays
        // until "Tühista"
        TFBaseEditBODlgWnd dlg(dataWndClass<TTestAmetWnd>(IBOAmet::iid()));
        auto* editor = static_cast<TTestAmetWnd*>(dlg.Editor());
        wextest::whenShown(&dlg, [&] {
            typeDuplicate(editor);
            dlg.close();
            EXPECT_TRUE(dlg.isVisible());
            dlg.BtnClose()->click();
        });
        // Queued before EditBO starts, although it stands below the lambda that needs it. One
        // answer is enough: the close box asks once and "Tühista" does not ask.
        boxes.answers.push_back(TMsgAnswer::Yes);
        EXPECT_FALSE(dlg.EditBO(Ref<IBOBase>(shared.get())));
        expectStored("close box");
    }
    {  // the editor's own Cancel
        TTestAmetWnd wnd(nullptr, IBOAmet::iid());
        Toolbar bar(wnd);
        pumpEvents();
        wnd.SetCurrentBO(Ref<IBOBase>(shared.get()));
        EXPECT_EQ(bar.enabled(), QStringLiteral("AE--F"));
        bar[Edit]->trigger();
        typeDuplicate(&wnd);
        bar[Save]->trigger();
        // The refused save must leave the window in editing state, otherwise Cancel would have
        // nothing to give up.
        EXPECT_EQ(wnd.GetAknaOlek(), aoMuutmine);
        bar[Cancel]->trigger();
        EXPECT_EQ(wnd.name->text(), QStringLiteral("Koristaja"));
        expectStored("cancel");
    }
    {  // the data dialog closed after the save it asked for was refused
        TFBaseDataDlgWnd dlg(dataWndClass<TTestAmetWnd>(IBOAmet::iid()), Ref<IBOBase>(shared.get()));
        auto* editor = static_cast<TTestAmetWnd*>(dlg.DataWnd());
        dlg.show();
        pumpEvents();
        dlg.Action(QStringLiteral("ActDBEdit"))->trigger();
        typeDuplicate(editor);
        boxes.answers.push_back(TMsgAnswer::Yes);
        dlg.close();
        EXPECT_TRUE(dlg.isVisible());  // refused: still open with the input
        // The second close asks again because the input is still unsaved; No now discards it and
        // lets the dialog close.
        boxes.answers.push_back(TMsgAnswer::No);
        dlg.close();
        EXPECT_FALSE(dlg.isVisible());
        expectStored("data dialog");
    }
    // Both rows are compared at the end, which shows that none of the four ways wrote anything.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Kokk/K"), QStringLiteral("Koristaja/R")}));
}

TEST_F(DataWnd, StateAndCurrentObjectEdgeCases)
{
    exec(QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi) VALUES (GEN_ID(GEN_TAB_Amet, 1), 'Autojuht')"));
    TTestAmetWnd wnd(nullptr, IBOAmet::iid());
    pumpEvents();
    wnd.SetCurrentBO(OPFService->GetBO(IBOAmet::iid(), idOf(QStringLiteral("Autojuht"))));
    EXPECT_EQ(wnd.name->text(), QStringLiteral("Autojuht"));

    // Taken after the object is shown, as loading it may clear the controls; just the difference
    // caused by the next call counts.
    const int clears = wnd.clears;
    wnd.SetAknaOlek(aoVaatamine);  // the same state: nothing is cleared or reloaded
    EXPECT_EQ(wnd.clears, clears);

    wnd.SetCurrentBO(OPFService->CreateNewBO(IBOAmet::iid()));  // an object without ID empties the window
    EXPECT_EQ(wnd.GetAknaOlek(), aoTyhi);
    EXPECT_EQ(wnd.name->text(), QString());

    // Saving with no current object is expected to throw EDataWndError, not to return false.
    wnd.SetCurrentBO(nullptr);
    try {
        wnd.SaveBO();
        FAIL() << "a save without an object went through";
    } catch (const EDataWndError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("CurrentBO is nil!"));
    }
}

TEST_F(DataWnd, TheNamedObjectEditorSavesTheNameAndTheInnerEditorsFields)
{
    // The outer window edits the name and builds the inner editor from the given class, which is
    // what makes the cast of InnerEditor() below valid.
    TFNamedObjectWnd wnd(nullptr, dataWndClass<TTestKoodWnd>(), IBOAmet::iid());
    Toolbar bar(wnd);
    wnd.show();
    pumpEvents();
    auto* inner = static_cast<TTestKoodWnd*>(wnd.InnerEditor());
    EXPECT_TRUE(wnd.NameEdit()->isReadOnly());

    bar[Add]->trigger();
    EXPECT_FALSE(wnd.NameEdit()->isReadOnly());
    // The state change made on the outer window has to reach the inner editor; the read-only check
    // after the save covers the way back.
    EXPECT_FALSE(inner->code->isReadOnly());
    wnd.NameEdit()->setText(QStringLiteral("Müüja"));
    inner->code->setText(QStringLiteral("M7"));
    bar[Save]->trigger();
    EXPECT_EQ(names(), QStringList{QStringLiteral("Müüja/M7")});
    EXPECT_TRUE(inner->code->isReadOnly());
    // Both windows must hold the very same object, not equal copies: one save then writes the name
    // and the code together as "Müüja/M7".
    EXPECT_EQ(inner->GetCurrentBO().get(), wnd.GetCurrentBO().get());
    wextest::saveWindowShot(&wnd, QStringLiteral("NamedObjectWnd"));
}

TEST_F(DataWnd, TheEmployeeNameFollowsTheUsersFormat)
{
    // None of these objects is saved, so the formatted name must come from the values held in
    // memory.
    Ref<IBOTooline> tooline = OPFService->CreateNew<IBOTooline>();
    tooline->SetEesnimi(QStringLiteral("Mari"));
    tooline->SetPerenimi(QStringLiteral("Maasikas"));
    tooline->SetIsikukood(QStringLiteral("48001010000"));
    tooline->SetExternID(QStringLiteral("T7"));
    Ref<IBOAmet> amet = OPFService->CreateNew<IBOAmet>();
    amet->SetName(QStringLiteral("Kokk"));
    Ref<IBOTooleping> leping = OPFService->CreateNew<IBOTooleping>();
    leping->SetTooline(tooline);
    leping->SetAmet(amet);

    // The arguments are numbered from zero: first name, surname, personal code, external id, unit,
    // job title. In "%1:s, %0:s (%3:s) %2:s" the withheld code becomes an empty string, which
    // leaves the blank at the end of "Maasikas, Mari (T7) ". An empty format falls back to first
    // name and surname, and "%-6s" pads "Mari" on the right to six characters.
    const struct {
        const char* format;
        const char* name;
    } rows[] = {{"", "Mari Maasikas"},
                {"%1:s %0:s", "Maasikas Mari"},
                {"%1:s, %0:s (%3:s) %2:s", "Maasikas, Mari (T7) "},  // this user may not see personal codes
                {"%4:s/%5:s", "/Kokk"},  // no unit: empty
                {"%s %s 100%%", "Mari Maasikas 100%"},
                {"%-6s|", "Mari  |"}};
    for (const auto& row : rows) {
        // Created inside the loop so that each row has its own user with its own format, ended
        // before the next row begins.
        wextest::LoggedInUser user(QStringLiteral("MARI"), uilEstonian, tsTime, QString::fromUtf8(row.format));
        EXPECT_EQ(TFBaseDataWnd::TooliseNimi(leping), QString::fromUtf8(row.name)) << row.format;
    }
}

// --- the dialogs around an editor

TEST_F(DataWnd, TheEditDialogSavesWithItsButtonAndTheCloseBoxAsksFirst)
{
    TFBaseEditBODlgWnd dlg(dataWndClass<TTestAmetWnd>(IBOAmet::iid()));
    auto* editor = static_cast<TTestAmetWnd*>(dlg.Editor());
    wextest::whenShown(&dlg, [&] {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Ametinimetus"));
        EXPECT_EQ(editor->GetAknaOlek(), aoMuutmine);  // also for a new object
        editor->name->setText(QStringLiteral("Laadija"));
        wextest::saveWindowShot(&dlg, QStringLiteral("EditBODlgWnd"));
        dlg.findChild<QPushButton*>(QStringLiteral("BtnSave"))->click();
    });
    // True means that the object was saved; giving up makes EditBO return false, as the second and
    // fourth dialogs show.
    EXPECT_TRUE(dlg.EditBO(OPFService->CreateNewBO(IBOAmet::iid())));
    EXPECT_EQ(names(), QStringList{QStringLiteral("Laadija/")});
    // Joins the dialog class and the editor class, so the same dialog around another editor gets a
    // section of its own.
    EXPECT_EQ(dlg.GetIniSectionName(), QStringLiteral("TFBaseEditBODlgWnd\\TTestAmetWnd"));

    // The close box after an edit asks; No discards.
    TFBaseEditBODlgWnd second(dataWndClass<TTestAmetWnd>(IBOAmet::iid()));
    wextest::whenShown(&second, [&] {
        static_cast<TTestAmetWnd*>(second.Editor())->name->setText(QStringLiteral("Ära salvesta"));
        second.close();
    });
    boxes.answers.push_back(TMsgAnswer::No);
    // The lookup for the third dialog still uses "Laadija", which works only if answering No here
    // really left the row unchanged.
    EXPECT_FALSE(second.EditBO(OPFService->GetBO(IBOAmet::iid(), idOf(QStringLiteral("Laadija")))));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Kas soovid tehtud muutusi salvestada?")});

    // Yes saves and ends the dialog with OK.
    TFBaseEditBODlgWnd third(dataWndClass<TTestAmetWnd>(IBOAmet::iid()));
    wextest::whenShown(&third, [&] {
        static_cast<TTestAmetWnd*>(third.Editor())->name->setText(QStringLiteral("Laadija 2"));
        third.close();
    });
    boxes.answers.push_back(TMsgAnswer::Yes);
    EXPECT_TRUE(third.EditBO(OPFService->GetBO(IBOAmet::iid(), idOf(QStringLiteral("Laadija")))));
    EXPECT_EQ(names(), QStringList{QStringLiteral("Laadija 2/")});

    // "Tühista" closes without asking.
    boxes.texts.clear();
    TFBaseEditBODlgWnd fourth(dataWndClass<TTestAmetWnd>(IBOAmet::iid()));
    wextest::whenShown(&fourth, [&] {
        static_cast<TTestAmetWnd*>(fourth.Editor())->name->setText(QStringLiteral("Ei"));
        fourth.BtnClose()->click();
    });
    EXPECT_FALSE(fourth.EditBO(OPFService->GetBO(IBOAmet::iid(), idOf(QStringLiteral("Laadija 2")))));
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(names(), QStringList{QStringLiteral("Laadija 2/")});
}

TEST_F(DataWnd, CollectingCopiesTheControlsWithoutSavingAndTheHandlerMayRefuse)
{
    Ref<IBOAmet> amet = OPFService->CreateNew<IBOAmet>();
    int asked = 0;
    TFBaseEditBODlgWnd dlg(dataWndClass<TTestAmetWnd>(IBOAmet::iid()));
    auto* editor = static_cast<TTestAmetWnd*>(dlg.Editor());
    wextest::whenShown(&dlg, [&] {
        editor->name->setText(QStringLiteral("Kogutud"));
        dlg.ActBtnSave()->trigger();  // refused with no text: stays open without a message
        EXPECT_TRUE(dlg.isVisible());
        dlg.ActBtnSave()->trigger();  // refused with a text: the text is shown
        EXPECT_TRUE(dlg.isVisible());
        dlg.ActBtnSave()->trigger();
    });
    // The handler runs at each attempt to save, after the controls have been copied into the
    // object. With accept false and no error text the dialog silently stays open (attempt 1); with
    // a text it shows it (attempt 2); accept true closes it (attempt 3).
    const bool ok = dlg.CollectData(amet.get(), [&](TFBaseDataWnd*, IBOBase* bo, QString& error, bool& accept) {
        ++asked;
        EXPECT_EQ(supports<IBOAmet>(bo)->GetName(), QStringLiteral("Kogutud"));
        accept = asked == 3;
        if (asked == 2)
            error = QStringLiteral("Nimi ei sobi!");
    });
    EXPECT_TRUE(ok);
    // A single message for two refusals confirms that the first one was silent.
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Nimi ei sobi!")});
    EXPECT_EQ(amet->GetName(), QStringLiteral("Kogutud"));
    // An id of 0 marks an object that was not stored: CollectData fills the object and leaves
    // saving to its caller.
    EXPECT_EQ(amet->GetID(), 0);
    EXPECT_TRUE(names().isEmpty());
    EXPECT_THROW(dlg.EditBO(nullptr), EDataWndError);
}

TEST_F(DataWnd, TheDataDialogShowsItsFirstObjectAndRunsTheEditorsHandlers)
{
    exec(QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi) VALUES (GEN_ID(GEN_TAB_Amet, 1), 'Tisler')"));
    // Declared before the dialog because the user's name is expected as the first part of the
    // section name checked below.
    wextest::LoggedInUser mari(QStringLiteral("MARI"));
    TFBaseDataDlgWnd dlg(dataWndClass<TTestAmetWnd>(IBOAmet::iid()),
                         OPFService->GetBO(IBOAmet::iid(), idOf(QStringLiteral("Tisler"))));
    auto* editor = static_cast<TTestAmetWnd*>(dlg.DataWnd());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Ametinimetused"));
    EXPECT_EQ(dlg.GetIniSectionName(), QStringLiteral("MARI\\TFBaseDataDlgWnd\\TTestAmetWnd"));
    EXPECT_EQ(dlg.Action(QStringLiteral("ActDBFind"))->toolTip(), QStringLiteral("Otsi tingimusele vastavat kirjet (Ctrl+F)"));
    dlg.show();
    // Events are processed before the checks, so that work the dialog puts off until it is shown
    // has been done.
    pumpEvents();
    EXPECT_EQ(editor->name->text(), QStringLiteral("Tisler"));
    EXPECT_TRUE(dlg.Action(QStringLiteral("ActDBEdit"))->isEnabled());
    EXPECT_FALSE(dlg.Action(QStringLiteral("ActDBGoToNext"))->isEnabled());  // no handler of that name

    dlg.Action(QStringLiteral("ActDBEdit"))->trigger();
    editor->name->setText(QStringLiteral("Puusepp"));
    // Queued before close(), which asks at once. Yes has to save first and then close, so both the
    // hidden dialog and the new row are checked.
    boxes.answers.push_back(TMsgAnswer::Yes);
    dlg.close();  // asked, saved and closed
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(names(), QStringList{QStringLiteral("Puusepp/")});
    wextest::saveWindowShot(&dlg, QStringLiteral("DataDlgWnd"));
}

}  // namespace

#include "test_DataWnd.moc"
