#include "domain/BOProjekt.h"
#include "domain/BORegistrid.h"
#include "forms/base/BOTreeModel.h"
#include "forms/pickers/FBOFilterListWnd.h"
#include "forms/base/FBaseBOChildListWnd.h"
#include "forms/base/FBaseDataDlg.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"

#include "FormsTestSupport.h"
#include "support/TestHelpers.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using wextest::pumpEvents;

bool nameContains(IBOBase* bo, const QString& text)
{
    return supports<IBORegister>(bo)->GetName().contains(text, Qt::CaseInsensitive);
}

// The job titles as a child list with an editor.
class TTestChildList : public TFBaseBOChildListWnd {
    Q_OBJECT
public:
    using TFBaseBOChildListWnd::TFBaseBOChildListWnd;

protected:
    TDataWndClass GetChildEditorClass() const override { return dataWndClass<wextest::TTestNameEditor>(IBOAmet::iid()); }
};

class ListWnd : public wextest::SqlDbTest {
protected:
    void SetUp() override
    {
        exec(QStringLiteral("UPDATE TAB_Projekt SET Projekt = NULL"));
        exec(QStringLiteral("DELETE FROM TAB_Projekt"));
        exec(QStringLiteral("DELETE FROM TAB_Amet"));
        for (const char* name : {"Kokk", "Abikokk", "Arst", "Müüja"})
            exec(QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi) VALUES (GEN_ID(GEN_TAB_Amet, 1), '%1')").arg(QString::fromUtf8(name)));
        refreshAllCaches();
        ametid = makeRef<TBaseBOList>(IBOAmet::iid(), true);
        ametid->Load(QString(), QStringLiteral("[Name]"));
    }
    static QStringList shown(TFBOListWnd& wnd)
    {
        QStringList names;
        for (int row = 0; row < wnd.Proxy().rowCount(); ++row)
            names << wnd.Proxy().index(row, 0).data().toString();
        return names;
    }
    template <class W>
    void fill(W& wnd)
    {
        wnd.SetOnGetBOList([this](QObject*, Ref<IBOList>& list) { list = Ref<IBOList>(ametid.get()); });
        wnd.SetColumnMap(QStringLiteral(R"("Nimi,Name,100,1","Kood,ExternalID,80")"));
        wnd.show();
        pumpEvents();
    }

    Ref<TBaseBOList> ametid;
    wextest::MsgRecorder boxes;
    wextest::PrivateIni ini;
};

TEST_F(ListWnd, TheFilterBoxNarrowsTheListAndPicksTheOnlyRowLeft)
{
    TFBOFilterListWnd wnd(nullptr, IBOAmet::iid());
    wnd.SetMatchFunc(nameContains);
    int selected = 0;
    wnd.SetOnSelectItem([&] { ++selected; });
    fill(wnd);
    EXPECT_EQ(shown(wnd), (QStringList{QStringLiteral("Abikokk"), QStringLiteral("Arst"), QStringLiteral("Kokk"),
                                       QStringLiteral("Müüja")}));
    EXPECT_EQ(wnd.PropNames(), (QStringList{QStringLiteral("Name"), QStringLiteral("ExternalID")}));

    wnd.SetFilterText(QStringLiteral("KOK"));
    EXPECT_EQ(shown(wnd), (QStringList{QStringLiteral("Abikokk"), QStringLiteral("Kokk")}));
    EXPECT_FALSE(wnd.GetSelectedItem());

    // A letter typed in the list goes on with the filter; a blank does not.
    QTest::keyClick(wnd.VTList(), Qt::Key_A);
    EXPECT_EQ(wnd.EFilter()->text(), QStringLiteral("KOKa"));
    EXPECT_TRUE(shown(wnd).isEmpty());
    EXPECT_FALSE(wnd.GetSelectedItem());
    wnd.SetFilterText(QStringLiteral("abi"));
    QTest::keyClick(wnd.VTList(), Qt::Key_Space);
    EXPECT_EQ(wnd.EFilter()->text(), QStringLiteral("abi"));
    ASSERT_EQ(shown(wnd), QStringList{QStringLiteral("Abikokk")});
    EXPECT_EQ(supports<IBORegister>(wnd.GetSelectedItem())->GetName(), QStringLiteral("Abikokk"));  // nothing selected

    // Up and Down in the filter box move the selection over the visible rows.
    wnd.SetFilterText(QString());
    EXPECT_EQ(shown(wnd).size(), 4);
    QTest::keyClick(wnd.EFilter(), Qt::Key_Down);
    QTest::keyClick(wnd.EFilter(), Qt::Key_Down);
    EXPECT_EQ(supports<IBORegister>(wnd.GetSelectedItem())->GetName(), QStringLiteral("Arst"));
    QTest::keyClick(wnd.EFilter(), Qt::Key_Up);
    EXPECT_EQ(supports<IBORegister>(wnd.GetSelectedItem())->GetName(), QStringLiteral("Abikokk"));
    EXPECT_EQ(wnd.EFilter()->text(), QString());  // the arrows do not edit the text

    emit wnd.VTList()->doubleClicked(wnd.Proxy().index(0, 0));
    EXPECT_EQ(selected, 1);
    wnd.SetFilterText(QStringLiteral("zzz"));
    emit wnd.VTList()->doubleClicked(QModelIndex());  // nothing to choose: no call
    EXPECT_EQ(selected, 1);
    wextest::saveWindowShot(&wnd, QStringLiteral("BOFilterListWnd"));
}

TEST_F(ListWnd, WithoutAMatchFunctionTheFilterBoxDoesNothing)
{
    TFBOFilterListWnd wnd(nullptr, IBOAmet::iid());
    fill(wnd);
    wnd.SetFilterText(QStringLiteral("zzz"));
    EXPECT_EQ(shown(wnd).size(), 4);
}

TEST_F(ListWnd, TheTreeShowsAMatchingSubProjectUnderItsOpenedParent)
{
    exec(QStringLiteral("INSERT INTO TAB_Projekt (UID, Nimi) VALUES (101, 'Ehitus')"));
    exec(QStringLiteral("INSERT INTO TAB_Projekt (UID, Nimi) VALUES (102, 'Remont')"));
    exec(QStringLiteral("INSERT INTO TAB_Projekt (UID, Nimi, Projekt, Alates) VALUES (103, 'Katus', 101, '2024-01-01')"));
    exec(QStringLiteral("INSERT INTO TAB_Projekt (UID, Nimi, Projekt, Alates) VALUES (104, 'Vundament', 101, '2024-02-01')"));
    exec(QStringLiteral("INSERT INTO TAB_Projekt (UID, Nimi, Projekt, Alates) VALUES (105, 'Katusekivid', 103, '2024-03-01')"));
    Ref<TBaseBOList> roots = makeRef<TBaseBOList>(IBOProjekt::iid(), true);
    roots->Load(QStringLiteral("[Projekt] IS NULL"), QStringLiteral("[Name]"));

    TBOTreeModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.AddColumns(QStringLiteral(R"("Nimi,Name,100")"));
    model.SetList(Ref<IBOList>(roots.get()));
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 2);  // Ehitus: Katus, Vundament
    EXPECT_FALSE(model.hasChildren(model.index(1, 0)));

    TFBOFilterTreeWnd wnd(nullptr, IBOProjekt::iid());
    wnd.SetMatchFunc(nameContains);
    wnd.SetOnGetBOList([&](QObject*, Ref<IBOList>& list) { list = Ref<IBOList>(roots.get()); });
    wnd.SetColumnMap(QStringLiteral(R"("Nimi,Name,100,1")"));
    wnd.show();
    pumpEvents();

    wnd.SetFilterText(QStringLiteral("kivid"));
    QTreeView* tree = wnd.VTList();
    ASSERT_EQ(wnd.Proxy().rowCount(), 1);
    const QModelIndex ehitus = wnd.Proxy().index(0, 0);
    EXPECT_EQ(ehitus.data().toString(), QStringLiteral("Ehitus"));
    EXPECT_TRUE(tree->isExpanded(ehitus));
    ASSERT_EQ(wnd.Proxy().rowCount(ehitus), 1);
    const QModelIndex katus = wnd.Proxy().index(0, 0, ehitus);
    EXPECT_TRUE(tree->isExpanded(katus));
    EXPECT_EQ(supports<IBORegister>(wnd.GetSelectedItem())->GetName(), QStringLiteral("Katusekivid"));

    // A node the user opens shows all of its subtree whatever the filter.
    tree->collapse(ehitus);
    tree->expand(ehitus);
    ASSERT_EQ(wnd.Proxy().rowCount(ehitus), 2);
    EXPECT_EQ(wnd.Proxy().index(1, 0, ehitus).data().toString(), QStringLiteral("Vundament"));
    wextest::saveWindowShot(&wnd, QStringLiteral("BOFilterTreeWnd"));
}

TEST_F(ListWnd, TheChildListAddsEditsAndDeletesThroughItsEditor)
{
    TTestChildList wnd(nullptr, IBOAmet::iid());
    wnd.SetOnGetBOList([this](QObject*, Ref<IBOList>& list) {
        ametid->Refresh();
        list = Ref<IBOList>(ametid.get());
    });
    wnd.SetColumnMap(QStringLiteral(R"("Nimi,Name,100,1")"));
    wnd.show();
    pumpEvents();
    wnd.RefreshList();
    EXPECT_EQ(supports<IBORegister>(wnd.GetSelectedBO())->GetName(), QStringLiteral("Abikokk"));

    wextest::whenModal<TFBaseEditBODlgWnd>(&wnd, [](TFBaseEditBODlgWnd* dlg) {
        static_cast<wextest::TTestNameEditor*>(dlg->Editor())->name->setText(QStringLiteral("Kelner"));
        dlg->ActBtnSave()->trigger();
    });
    wnd.UpdateActions();
    wnd.ActListChildOps()[0]->trigger();
    EXPECT_TRUE(shown(wnd).contains(QStringLiteral("Kelner")));
    EXPECT_EQ(supports<IBORegister>(wnd.GetSelectedBO())->GetName(), QStringLiteral("Abikokk"));

    // After an edit the same object is selected again.
    wnd.VTList()->setCurrentIndex(wnd.Proxy().index(3, 0));
    const TBOID kokk = wnd.GetSelectedBO()->GetID();
    wextest::whenModal<TFBaseEditBODlgWnd>(&wnd, [](TFBaseEditBODlgWnd* dlg) {
        static_cast<wextest::TTestNameEditor*>(dlg->Editor())->name->setText(QStringLiteral("Peakokk"));
        dlg->ActBtnSave()->trigger();
    });
    wnd.UpdateActions();
    wnd.ActListChildOps()[1]->trigger();
    EXPECT_EQ(wnd.GetSelectedBO()->GetID(), kokk);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Nimi FROM TAB_Amet WHERE UID = %1").arg(kokk)), QStringLiteral("Peakokk"));

    // After the selected object is deleted the first row is selected.
    boxes.answers = {TMsgAnswer::Yes};
    wnd.UpdateActions();
    wnd.ActListChildOps()[2]->trigger();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Kas soovid objekti Ametinimetus \"Peakokk\" kustutada?")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Amet WHERE UID = %1").arg(kokk)), QStringLiteral("0"));
    EXPECT_EQ(supports<IBORegister>(wnd.GetSelectedBO())->GetName(), QStringLiteral("Abikokk"));
}

}  // namespace

#include "test_ListWnd.moc"
