/*
 * Checks how a loaded object list becomes table cells and how a proxy on top sorts and searches
 * them. Data passes from the database into the list, from there into the model and then into the
 * proxy. Model rows follow the list and proxy rows the sort, so a row number has a meaning in only
 * one of them. After the list is reloaded, the model must be told through ListChanged.
 */
#include "domain/BORegistrid.h"
#include "forms/base/BOListModel.h"
#include "opf/cBOList.h"

#include "support/TestHelpers.h"

#include <QAbstractItemModelTester>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

class BOListModel : public wextest::SqlDbTest {
protected:
    void SetUp() override
    {
        exec(QStringLiteral("DELETE FROM TAB_Amet"));
        // Mixed case, a letter outside ASCII and a null code are there for the sorting and
        // empty-cell checks.
        for (const char* row : {"'Õmbleja', 'Õ1'", "'autojuht', 'A2'", "'Kokk', NULL", "'Arst', 'A1'", "'kassapidaja', 'K1'"})
            exec(QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi, ExtID) VALUES (GEN_ID(GEN_TAB_Amet, 1), %1)")
                     .arg(QString::fromUtf8(row)));
        list = makeRef<TBaseBOList>(IBOAmet::iid(), false);
        list->Load(QString(), QString());
        model.AddColumns(QStringLiteral(R"("Nimi,Name,100,1","Kood,ExternalID,90")"));
        model.SetList(Ref<IBOList>(list.get()));
        proxy.setSourceModel(&model);
    }

    QStringList shownColumn(int column) const
    {
        QStringList texts;
        for (int row = 0; row < proxy.rowCount(); ++row)
            texts << proxy.index(row, column).data().toString();
        return texts;
    }

    // Destroyed in reverse order: the proxy goes before its model, and the model before this
    // reference to the list.
    Ref<TBaseBOList> list;
    TBOListModel model;
    TBOListProxy proxy;
};

TEST_F(BOListModel, PassesTheModelTesterThroughLoadsAndChanges)
{
    // The testers recheck the models whenever they signal a change, and Fatal aborts at the first
    // broken rule, so the calls below are themselves the test.
    QAbstractItemModelTester sourceTester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    proxy.sort(0);
    exec(QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi) VALUES (GEN_ID(GEN_TAB_Amet, 1), 'Lukksepp')"));
    list->Load(QString(), QString());
    model.ListChanged();
    EXPECT_EQ(proxy.rowCount(), 6);
    model.RowChanged(0);
    model.ClearColumns();
    model.AddColumns(QStringLiteral(R"("Nimi,Name,100")"));
    EXPECT_EQ(proxy.columnCount(), 1);
}

TEST_F(BOListModel, ShowsThePropertyTextsAndTheObjectIDs)
{
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Kood"));
    // The list was loaded without an order, so the row is looked up by ID and not assumed.
    const int kokk = list->IndexOf(scalar(QStringLiteral("SELECT UID FROM TAB_Amet WHERE Nimi = 'Kokk'")).toInt());
    ASSERT_GE(kokk, 0);
    EXPECT_EQ(model.index(kokk, 0).data().toString(), QStringLiteral("Kokk"));
    // A null code shows as empty text, not as a question mark.
    EXPECT_EQ(model.index(kokk, 1).data().toString(), QString());
    EXPECT_EQ(model.index(kokk, 0).data(int(TBOListModel::Role::ObjectID)).toInt(), list->GetItem(kokk)->GetID());
    EXPECT_EQ(model.RowOf(list->GetItem(kokk)), kokk);
    // Five rows are numbered 0 to 4, so 5 is just past the end.
    EXPECT_FALSE(model.index(5, 0).isValid());

}

TEST_F(BOListModel, ColumnsThatAreNoPropertyAskTheCallbackOrShowAQuestionMark)
{
    TBOListModel stored(nullptr, TBOListModel::TextKind::Stored);
    stored.AddColumns(QStringLiteral(R"("Nimi,Name,100","Tunnus,Tunnus,50","Puudub,EiOle,50")"));
    stored.SetList(Ref<IBOList>(list.get()));
    EXPECT_EQ(stored.index(0, 0).data().toString(), list->GetItem(0)->AsString(QStringLiteral("Name")));
    EXPECT_EQ(stored.index(0, 2).data().toString(), QStringLiteral("?"));
    stored.SetCellTextFunc([](IBOBase* bo, const QString& column, QString& text) {
        if (column == QLatin1String("Tunnus"))
            text = QStringLiteral("#") + QString::number(bo->GetID());
    });
    EXPECT_EQ(stored.index(0, 1).data().toString(), QStringLiteral("#") + QString::number(list->GetItem(0)->GetID()));
    // The callback left the text alone for EiOle, so the question mark remains.
    EXPECT_EQ(stored.index(0, 2).data().toString(), QStringLiteral("?"));

    model.ClearColumns();
    model.AddColumns(QStringLiteral(R"("Puudub,EiOle,50")"));
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("?"));
}

TEST_F(BOListModel, SortsByTextWithoutRegardToCase)
{
    proxy.sort(0);
    // Comparing by character code would put autojuht after Kokk, since capitals come before small
    // letters.
    EXPECT_EQ(shownColumn(0), (QStringList{QStringLiteral("Arst"), QStringLiteral("autojuht"), QStringLiteral("kassapidaja"),
                                           QStringLiteral("Kokk"), QStringLiteral("Õmbleja")}));
    proxy.sort(1, Qt::DescendingOrder);
    EXPECT_EQ(shownColumn(1).first(), QStringLiteral("Õ1"));
}

TEST_F(BOListModel, IncrementalSearchFindsTheFirstMatchInTheShownOrder)
{
    proxy.sort(0);
    // In sorted order kassapidaja is row 2 and Kokk row 3; the earlier one wins.
    EXPECT_EQ(proxy.FindPrefix(QStringLiteral("K"), 0).row(), 2);
    EXPECT_EQ(proxy.FindPrefix(QStringLiteral("ko"), 0).data().toString(), QStringLiteral("Kokk"));
    // The searched column need not be the sorted one.
    EXPECT_EQ(proxy.FindPrefix(QStringLiteral("a1"), 1).data().toString(), QStringLiteral("A1"));
    EXPECT_FALSE(proxy.FindPrefix(QStringLiteral("x"), 0).isValid());
    // An empty prefix matches nothing rather than everything, and a column that does not exist
    // gives an invalid index.
    EXPECT_FALSE(proxy.FindPrefix(QString(), 0).isValid());
    EXPECT_FALSE(proxy.FindPrefix(QStringLiteral("K"), 5).isValid());
}

}  // namespace
