/*
 * Tests query lists from building to loading: joins, filter nodes and order chains are put
 * together, compiled to Firebird SQL, and the resulting keys become business objects in the list.
 * The first part checks the model by itself, with a compiler that just sets a fixed text, so that
 * tree shapes, argument checks and the clearing of a compiled statement can be seen without a
 * database. The second part creates a database, fills it with a small set of rows and compares
 * both the exact SQL and the IDs found. Expected IDs are worked out from those shared rows, so
 * changing a row can break many cases. The alias counter, the recorded statements and the global
 * OPFService are shared state: the fixture resets the first two before each test and sets up and
 * releases the third around each suite.
 */
#include "opf/cQFilter.h"

#include "opf/BOCache.h"
#include "opf/OPFBaseFBMngr.h"
#include "opf/OPFGlobal.h"
#include "store/WEXDataManager.h"
#include "store/WEXSchemaMap.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"
#include "support/TestAllKinds.h"
#include "support/TestDatabase.h"
#include "support/TestHelpers.h"
#include "support/TestMapper.h"

#include <gtest/gtest.h>

namespace {

using wextest::ITestKoik;
using wextest::ITestTooline;
using wextest::TTestDataManager;
using wextest::TTestKoik;
using wextest::TTestMapper;
using wextest::tlB;
using wextest::tlC;

// An employee: every property of its map is published, so it loads like the real one.
class TTestTooline : public TBOBase, public virtual ITestTooline {
    WEX_BO_CLASS(TTestTooline)
public:
    // The object answers with the IID of its interface, which is also the value that queries use
    // to name the type.
    QUuid GetBOGUID() override { return ITestTooline::iid(); }
    // The load without the lazy flag expects one column for each of these four fields, with
    // ExternID read from column ExtID. Publishing or removing a mapped property here can therefore
    // change that expected statement.
    WEX_OWN_FIELD(QString, Eesnimi, m_eesnimi, SetStrProp)
    WEX_OWN_FIELD(QString, Perenimi, m_perenimi, SetStrProp)
    WEX_OWN_FIELD(QString, Isikukood, m_isikukood, SetStrProp)
    WEX_OWN_FIELD(QString, ExternID, m_externId, SetStrProp)

protected:
    void DoSetEmpty() override { m_eesnimi = m_perenimi = m_isikukood = m_externId = QString(); }
    void DoValidate() override {}

private:
    QString m_eesnimi, m_perenimi, m_isikukood, m_externId;
};

// The info is built on the first call and lives until the program ends, so pointers found in its
// property table stay usable. Asking TBOBase::staticClass() inside the initialiser makes sure the
// base table exists before it is extended, whatever the order of static initialisation.
const BOClassInfo& TTestTooline::staticClass()
{
    using C = TTestTooline;
    static const BOClassInfo info{QStringLiteral("TTestTooline"), &TBOBase::staticClass(),
                                  PropertyTable(&TBOBase::staticClass().properties,
                                                {
                                                    prop::string("Eesnimi", &C::GetEesnimi, &C::SetEesnimi),
                                                    prop::string("Perenimi", &C::GetPerenimi, &C::SetPerenimi),
                                                    prop::string("Isikukood", &C::GetIsikukood, &C::SetIsikukood),
                                                    prop::string("ExternID", &C::GetExternID, &C::SetExternID),
                                                }),
                                  boFactory<C>()};
    return info;
}

// A project only as a referenced value (its type is not registered here).
class ITestProjekt : public virtual IBOBase {
    WEX_INTERFACE(ITestProjekt, "{21DBC50A-E118-4FC5-BEA1-000000000014}")
};

// Publishes nothing beyond the base properties, because a reference needs only the key of its
// target: a term holding project 12 compiles to Projekt=12.
class TTestProjekt : public TBOBase, public virtual ITestProjekt {
    WEX_BO_CLASS(TTestProjekt)
public:
    QUuid GetBOGUID() override { return ITestProjekt::iid(); }

protected:
    void DoSetEmpty() override {}
    void DoValidate() override {}
};

const BOClassInfo& TTestProjekt::staticClass()
{
    static const BOClassInfo info{QStringLiteral("TTestProjekt"), &TBOBase::staticClass(),
                                  PropertyTable(&TBOBase::staticClass().properties, {}), boFactory<TTestProjekt>()};
    return info;
}

// Makes a new object that knows its ID but no data, without reading the database. It serves as a
// reference value, and also as an object of the wrong class for a list of another type. The cast
// through ITestProjekt picks the interface path by which IBOBase is reached.
Ref<IBOBase> projekt(TBOID id)
{
    Ref<TTestProjekt> p = newBO<TTestProjekt>();
    p->SetIDState(id, boID);
    return Ref<IBOBase>(static_cast<ITestProjekt*>(p.get()));
}

class ITestTooleping : public virtual IBOBase {
    WEX_INTERFACE(ITestTooleping, "{21DBC50A-E118-4FC5-BEA1-00000000000D}")
};

// A contract version with the properties the queries name; "Amet" of the map stays unpublished on purpose.
class TTestTooleping : public TBOBase, public virtual ITestTooleping {
    WEX_BO_CLASS(TTestTooleping)
public:
    QUuid GetBOGUID() override { return ITestTooleping::iid(); }
    // The fields give the filters different kinds to work on: Alates a date, Koormus a currency
    // and Projekt a reference. Parool supplies a value that must not show up in the log.
    WEX_OWN_FIELD(TDateTime, Alates, m_alates, SetDateProp)
    WEX_OWN_FIELD(TDateTime, Kuni, m_kuni, SetDateProp)
    WEX_OWN_FIELD(QString, Parool, m_parool, SetStrProp)
    WEX_OWN_FIELD(QString, LepinguNr, m_lepinguNr, SetStrProp)
    WEX_OWN_FIELD(int, OPFNHLiik, m_nhLiik, SetProp)
    WEX_OWN_FIELD(Currency, Koormus, m_koormus, SetProp)
    WEX_OWN_REF_FIELD(ITestTooline, Tooline, m_tooline)
    WEX_OWN_REF_FIELD(ITestProjekt, Projekt, m_projekt)

protected:
    // Puts back the same values as the member initialisers below, references included. A new field
    // needs its empty value in both places, or an emptied object would differ from a new one.
    void DoSetEmpty() override
    {
        m_alates = m_kuni = EmptyDate;
        m_parool.clear();
        m_lepinguNr.clear();
        m_nhLiik = 0;
        m_koormus = {};
        m_tooline.reset();
        m_projekt.reset();
    }
    void DoValidate() override {}

private:
    TDateTime m_alates = EmptyDate, m_kuni = EmptyDate;
    QString m_parool, m_lepinguNr;
    int m_nhLiik = 0;
    Currency m_koormus;
    Ref<ITestTooline> m_tooline;
    Ref<ITestProjekt> m_projekt;
};

// The entries tie property names, as used in filters and order items, to typed accessors; the kind
// chosen here decides how a value is written or bound. Two tests also borrow the entry of Tooline
// for terms that have no type of their own from which to look up such information.
const BOClassInfo& TTestTooleping::staticClass()
{
    using C = TTestTooleping;
    static const BOClassInfo info{QStringLiteral("TTestTooleping"), &TBOBase::staticClass(),
                                  PropertyTable(&TBOBase::staticClass().properties,
                                                {
                                                    prop::reference("Tooline", &C::GetTooline, &C::SetTooline),
                                                    prop::reference("Projekt", &C::GetProjekt, &C::SetProjekt),
                                                    prop::date("Alates", &C::GetAlates, &C::SetAlates),
                                                    prop::date("Kuni", &C::GetKuni, &C::SetKuni),
                                                    prop::string("Parool", &C::GetParool, &C::SetParool),
                                                    prop::string("LepinguNr", &C::GetLepinguNr, &C::SetLepinguNr),
                                                    prop::integer("OPFNHLiik", &C::GetOPFNHLiik, &C::SetOPFNHLiik),
                                                    prop::currency("Koormus", &C::GetKoormus, &C::SetKoormus),
                                                }),
                                  boFactory<C>()};
    return info;
}

// In the compiled statements C stands for TAB_Tooleping, E for TAB_Tootaja and K for
// TAB_QueryTest.
const QUuid C = ITestTooleping::iid();
const QUuid E = ITestTooline::iid();
const QUuid K = ITestKoik::iid();

// --- the test types beside the program's own mappers

void registerTypes(TTestMapper& m, IBOTypeMap* map)
{
    // These two take their tables and columns from the entries of the schema map, so the tests
    // compile against the program's own mapping.
    m.registerFromSchema(map, QStringLiteral("TBOTooline"), TTestTooline::staticClass());
    m.registerFromSchema(map, QStringLiteral("TBOTooleping"), TTestTooleping::staticClass());
    // The table of this type exists only in the test database, so its mapping is spelled out as
    // column=property pairs. Nimi=Name, for example, makes the property Name compile to
    // TAB_QueryTest.Nimi.
    map->RegisterBOOPFInfo(K, m.CreateBOInfo(TTestKoik::staticClass(), QStringLiteral("TAB_QueryTest"),
                                             QStringLiteral("Nimi=Name,Aktiivne=Aktiivne,Liik=Liik,Kogus=Kogus,Hetk=Hetk,"
                                                            "Kell=Kell,Alates=Alates,Summa=Summa,Tooline=Tooline,"
                                                            "Tunnused=Tunnused,Andmed=:Andmed")));
}

// A query list that counts how often it is compiled.
class TCountingQueryList : public TQueryBOList {
public:
    using TQueryBOList::TQueryBOList;
    // Load and Refresh reach this override when they need a statement, so the counter shows
    // whether one was reused. It goes up before the real work, so a compilation that throws is
    // counted too.
    void CompileQueryFilter(const TQueryListCompiler& compiler) override
    {
        ++compiles;
        TQueryBOList::CompileQueryFilter(compiler);
    }
    int compiles = 0;
};

// A compiler that only sets a statement: the model's own rules, without a database.
const TQueryListCompiler fakeCompiler = [](IQueryBOList*, QString& sql, Ref<IQueryFilter>&) { sql = QStringLiteral("SELECT 1"); };

// Builds a term that belongs to no filter yet. Without a parameter name the value is written into
// the SQL as a literal; with one the SQL holds a marker such as :Kuni and the value is bound at
// load. The order of arguments differs from the constructor's, which takes the join first and the
// property last.
Ref<IQFilterNode> term(const QUuid& type, const QString& prop, const QVariant& value, TQFilterTermOperator op = ftoEq,
                       const QString& param = QString(), IQueryJOIN* join = nullptr)
{
    return Ref<IQFilterNode>(new TQFilterTerm(type, join, param, value, op, prop));
}

// Runs f and demands an error of type T with exactly this message. An error of another type is not
// caught here and goes on to the test runner. The caught error is returned as a copy, so a caller
// can look at it further.
template <class T>
T expectError(const std::function<void()>& f, const QString& message)
{
    try {
        f();
    } catch (const T& e) {
        EXPECT_EQ(e.message(), message);
        return e;
    }
    // Records the failure without leaving the function: the fatal FAIL() contains a plain return
    // and does not compile in a function that gives back a value. The empty error after it is only
    // there to satisfy the return type.
    ADD_FAILURE() << "no error, expected " << message.toStdString();
    return T(QString());
}

// Parameterised cases are named by their name field.
struct CaseName {
    // One template serves the different case structs because they share a field called name.
    // GoogleTest makes the result part of the test's name, so it must be unique within its
    // instantiation and consist of letters, digits and underscores.
    template <class T>
    std::string operator()(const ::testing::TestParamInfo<T>& i) const
    {
        return i.param.name;
    }
};
const CaseName caseName;

// The employee of the ID, through the data manager of the running suite.
Ref<IBOBase> tooline(TBOID id)
{
    // Needs the global data manager, which exists only while a database suite runs. Case tables
    // must therefore call it inside a lambda and not while the table itself is being built.
    return OPFService->GetBO(ITestTooline::iid(), id);
}

// Keeps the list's order and its repeated entries, so a comparison with the result also checks
// sorting and duplicates.
std::vector<TBOID> ids(IBOList& list)
{
    std::vector<TBOID> result;
    for (int i = 0; i < list.GetCount(); ++i)
        result.push_back(list.GetItem(i)->GetID());
    return result;
}

}  // namespace

// ================================================================ the model, without a database

TEST(QueryModel, NotOfNotGivesTheInnerNodeButTheFilterWrapsAgain)
{
    Ref<IQFilterNode> a = term(K, "Kogus", 1);
    // Negating a NOT node gives back the very node it wraps, hence the comparison of pointers and
    // not of contents.
    Ref<IQFilterNode> notA = a->_NOT();
    EXPECT_EQ(notA->GetNodeKind(), fnkNOT);
    EXPECT_EQ(notA->_NOT().get(), a.get());

    auto list = makeRef<TQueryBOList>(K, true);
    Ref<IQueryFilter> f = list->GetFilter();
    f->_SetROOT(notA);
    // The filter's own _NOT does not unwrap. The root was already NOT(Kogus=1), and the new root
    // holds that node as its expression, so the tree becomes NOT(NOT(Kogus=1)).
    f->_NOT();
    Ref<IQFilterNode> root = f->GetFilterRoot();
    ASSERT_EQ(root->GetNodeKind(), fnkNOT);
    EXPECT_EQ(supports<IQFilterUnaryNode>(root)->GetExpression().get(), notA.get());
}

// _Term places its node at the root when the filter is empty; later it merely creates the node and
// hands it back for the caller to attach. That is why further conditions are written as
// f->_AND(f->_Term(...)): without the outer call the second term would have no effect on the
// query.
TEST(QueryModel, TermBecomesTheRootOnlyOfAnEmptyFilter)
{
    auto list = makeRef<TQueryBOList>(K, true);
    Ref<IQueryFilter> f = list->GetFilter();
    EXPECT_EQ(f.get(), list->GetFilter().get());  // made once
    Ref<IQFilterNode> a = f->_Term(K, "Kogus", 1, ftoEq, QStringLiteral("  A  "));
    EXPECT_EQ(f->GetFilterRoot().get(), a.get());
    EXPECT_EQ(supports<IQFilterTerm>(a)->GetParamName(), "A");  // trimmed
    Ref<IQFilterNode> b = f->_Term(K, "Name", QStringLiteral("x"));
    EXPECT_EQ(f->GetFilterRoot().get(), a.get());
    f->_OR(b);
    Ref<IQFilterNode> root = f->GetFilterRoot();
    ASSERT_EQ(root->GetNodeKind(), fnkOR);
    EXPECT_EQ(supports<IQFilterBinaryNode>(root)->GetOperandL().get(), a.get());
    EXPECT_EQ(supports<IQFilterBinaryNode>(root)->GetOperandR().get(), b.get());

    // The old root becomes the left operand and the new nodes together form one list node on the
    // right: (Kogus=1 OR Name=x) AND (Kogus=2 AND Kogus=3). The count of 2 checked below is that
    // of the right side alone.
    f->_AND(TQFilterNodes{term(K, "Kogus", 2), term(K, "Kogus", 3)});
    root = f->GetFilterRoot();
    ASSERT_EQ(root->GetNodeKind(), fnkAND);
    auto right = supports<IQFilterNodeList>(supports<IQFilterBinaryNode>(root)->GetOperandR());
    ASSERT_TRUE(right);
    EXPECT_EQ(right->GetCount(), 2);
}

// An operation with the existing root needs one, so an empty filter refuses it, and the refused
// calls leave the filter empty.
TEST(QueryModel, OperationsOnAFilterWithoutRootAreRefused)
{
    auto list = makeRef<TQueryBOList>(K, true);
    Ref<IQueryFilter> f = list->GetFilter();
    Ref<IQFilterNode> a = term(K, "Kogus", 1);
    expectError<EBOError>([&] { f->_AND(a); }, QStringLiteral("AND operatsiooni lisamiseks peab filtril olema juur!"));
    expectError<EBOError>([&] { f->_OR(a); }, QStringLiteral("OR operatsiooni lisamiseks peab filtril olema juur!"));
    expectError<EBOError>([&] { f->_NOT(); }, QStringLiteral("NOT operatsiooni lisamiseks peab filtril olema juur!"));
    EXPECT_FALSE(f->GetFilterRoot());
    // A multi-operand AND needs no root.
    f->_AND(TQFilterNodes{a, term(K, "Kogus", 2)});
    EXPECT_EQ(f->GetFilterRoot()->GetNodeKind(), fnkAND);
}

// A multi-operand node takes at least two operands and only AND or OR; both rules are checked in
// the constructor. Positions run from 0 to count minus 1, so with three operands item 2 is the
// last and item 3 raises an error.
TEST(QueryModel, MultiNodesAndNodeListsCheckTheirArguments)
{
    Ref<IQFilterNode> a = term(K, "Kogus", 1), b = term(K, "Kogus", 2), c = term(K, "Kogus", 3);
    expectError<EBOError>([&] { TQFilterMultyNode({a}, fnkAND); }, QStringLiteral("Operande peab olema vähemalt kaks!"));
    expectError<EBOError>([&] { TQFilterMultyNode({a, b}, fnkNOT); }, QStringLiteral("Lubatud operatsioonid on AND ja OR!"));

    Ref<IQFilterNode> multi(new TQFilterMultyNode({a, b, c}, fnkOR));
    auto list = supports<IQFilterNodeList>(multi);
    EXPECT_EQ(multi->GetNodeKind(), fnkOR);
    EXPECT_EQ(list->GetCount(), 3);
    EXPECT_EQ(list->GetItem(2).get(), c.get());
    expectError<EBOError>([&] { list->GetItem(3); }, QStringLiteral("List Index out of bounds! (3)"));

    // Binary and unary nodes can be walked through the same list interface, with two items and one
    // item. The unary node words its bounds error differently, so its text has to be checked
    // separately.
    auto binary = supports<IQFilterNodeList>(a->_AND(b));
    EXPECT_EQ(binary->GetCount(), 2);
    EXPECT_EQ(binary->GetItem(1).get(), b.get());
    expectError<EBOError>([&] { binary->GetItem(2); }, QStringLiteral("List Index out of bounds! (2)"));

    auto unary = supports<IQFilterNodeList>(a->_NOT());
    EXPECT_EQ(unary->GetCount(), 1);
    EXPECT_EQ(unary->GetItem(0).get(), a.get());
    expectError<EBOError>([&] { unary->GetItem(1); }, QStringLiteral("Index out of range! (1)"));
}

TEST(QueryModel, ParametersAreFoundDepthFirstWithoutRegardToCase)
{
    auto list = makeRef<TQueryBOList>(K, true);
    Ref<IQueryFilter> f = list->GetFilter();
    Ref<IQFilterNode> a = term(K, "Kogus", 1, ftoEq, QStringLiteral("Esimene"));
    // This term sits inside the SQL node and not in the tree of operators; the walk and the search
    // by name must find it there as well.
    Ref<IQFilterTerm> inSql(new TQFilterTerm(K, nullptr, QStringLiteral("Teine"), 2, ftoEq, QStringLiteral("Kogus")));
    Ref<IQFilterNode> sql(new TQFilterSQL(QStringLiteral("EXISTS({params})"), inSql.get()));
    Ref<IQFilterNode> value(new TQFilterValueTerm(3, QStringLiteral("esimene"), QStringLiteral("  Kolmas ")));
    Ref<IQFilterNode> literal = term(K, "Kogus", 4);
    // The tree is ((a AND (sql OR value)) AND literal). Depth first and left to right, this gives
    // Esimene, Teine, esimene and then the term without a name.
    f->_SetROOT(a->_AND(sql->_OR(value))->_AND(literal));

    // Four terms are visited but three are counted: the literal has no parameter name. Esimene and
    // esimene count separately, although a search by name treats them as equal.
    EXPECT_EQ(f->GetParamCount(), 3);
    QStringList order;
    f->ForEachTerm([&](IQueryFilter* filter, IQFilterTerm* t) {
        EXPECT_EQ(filter, f.get());
        order << t->GetParamName() + u'=' + t->GetValue().toString();
    });
    EXPECT_EQ(order, (QStringList{"Esimene=1", "Teine=2", "esimene=3", "=4"}));

    // Two terms of one name: the first in depth-first order.
    EXPECT_EQ(f->GetParameter(QStringLiteral("ESIMENE")).get(), supports<IQFilterTerm>(a).get());
    EXPECT_EQ(f->GetParamByName(QStringLiteral("teine")).toInt(), 2);
    // The new value goes into the term object itself, so it can be seen through the handle taken
    // before the term was put into the tree.
    f->SetParamByName(QStringLiteral("TEINE"), 20);
    EXPECT_EQ(inSql->GetValue().toInt(), 20);
    EXPECT_FALSE(f->GetParameter(QStringLiteral("Puudub")));
    expectError<EBOError>([&] { f->GetParamByName(QStringLiteral("Puudub")); },
                          QStringLiteral("Tundmatu filtri parameeter \"Puudub\"."));
    expectError<EBOError>([&] { f->SetParamByName(QStringLiteral("Puudub"), 1); },
                          QStringLiteral("Tundmatu filtri parameeter \"Puudub\"."));

    // A value term is not tied to a property. It reports equality as its operator, IBOBase as its
    // type, and neither a property name nor a join, and its caption comes back trimmed.
    auto v = supports<IQFilterTerm>(value);
    EXPECT_EQ(v->GetCaption(), "Kolmas");
    EXPECT_EQ(v->GetOperation(), ftoEq);
    EXPECT_EQ(v->GetBOClass(), IBOBase::iid());
    EXPECT_TRUE(v->GetPropName().isEmpty());
    EXPECT_FALSE(v->GetJoin());
    EXPECT_EQ(v->GetNodeKind(), fnkValue);

    // Once compiled, the compiled parameter array answers first.
    TQueryFilter compiled(list.get(), TQFParameters{supports<IQFilterTerm>(value)}, f->GetFilterRoot().get());
    // The parameter array holds just the value term, named esimene. It wins over the earlier
    // Esimene of the tree, and Teine, which is in the tree but not in the array, is not found:
    // with a filled array the search does not go back to the tree.
    EXPECT_EQ(compiled.GetParameter(QStringLiteral("Esimene")).get(), v.get());
    EXPECT_FALSE(compiled.GetParameter(QStringLiteral("Teine")));
}

TEST(QueryModel, TermWithoutTypeCarriesTheNoTypeMarker)
{
    // This constructor takes a join in place of a type. With a null join the term still answers
    // with a fixed marker ID and not a null one; the compile errors further on show that the
    // marker is refused when it reaches the compiler.
    TQFilterTerm t(nullptr, QStringLiteral("P"), 1, ftoGT, QStringLiteral("Tunnus"));
    EXPECT_EQ(t.GetBOClass(), QUuid(QStringLiteral("{FFFFFFFF-0000-0000-0000-FFFFFFFFFFFF}")));
    t.SetCaption(QStringLiteral(" Pealkiri "));
    EXPECT_EQ(t.GetCaption(), "Pealkiri");
    EXPECT_EQ(t.GetPropInfo(), nullptr);
}

// The text is trimmed and the marker is found in either case of letters. Both places receive the
// same compiled text, but the callback runs once, so the parameter is collected once even though
// :P appears twice in the SQL.
TEST(QueryModel, SqlNodeReplacesEveryParamsMarkerWithTheCompiledParameter)
{
    Ref<IQFilterTerm> p(new TQFilterTerm(K, nullptr, QStringLiteral("P"), 1, ftoEq, QStringLiteral("Kogus")));
    TQFilterSQL withParam(QStringLiteral("  A({params})B({PARAMS})  "), p.get());
    TQFParameters params;
    int calls = 0;
    const QString sql = withParam.GetSQL(params, [&](IQFilterTerm* node, TQFParameters& ps) {
        ++calls;
        EXPECT_EQ(node, p.get());
        // Collecting the parameter is the callback's task, not the node's; the size check below
        // relies on this line.
        ps.emplace_back(node);
        return QStringLiteral("x=:P");
    });
    EXPECT_EQ(sql, "A(x=:P)B(x=:P)");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(params.size(), 1u);
    // A callback is required only when the node carries a parameter. The plain node below compiles
    // with an empty one.
    expectError<EBOError>([&] { withParam.GetSQL(params, {}); }, QStringLiteral("Compiler callback isn't assigned"));

    TQFilterSQL plain(QStringLiteral(" UID > 0 "), nullptr);
    EXPECT_EQ(plain.GetSQL(params, {}), "UID > 0");
    EXPECT_FALSE(plain.GetParam());
}

// The alias counter is global and not kept per list, so lists made in the same run do not share
// generated names. It is set to 0 here because the expected J_1, J_2 and J_3 depend on what
// earlier tests used up.
TEST(QueryModel, GeneratedAliasesNeverRepeatWithinARun)
{
    ResetQueryJoinCounter(0);
    auto first = makeRef<TQueryBOList>(C, true);
    auto second = makeRef<TQueryBOList>(C, true);
    Ref<IQueryJOIN> a = first->GetJoins()->JOIN(QStringLiteral(" Tooline "), E, QStringLiteral(" ID "));
    // An alias made of spaces counts as none given, so this join receives the next generated name.
    Ref<IQueryJOIN> b = second->GetJoins()->JOIN(QStringLiteral("Tooline"), E, QStringLiteral("ID"), QStringLiteral("   "));
    Ref<IQueryJOIN> named = second->GetJoins()->LeftJOIN(QStringLiteral("ID"), QStringLiteral(" TAB_Graafik "),
                                                         QStringLiteral("Tooleping"), QStringLiteral(" LjGr "));
    // AddChild takes the child's type and key first and the master's key last, while JOIN starts
    // with the master's key. The alias is J_3 and not J_4 because the named join LjGr used no
    // number.
    Ref<IQueryJOIN> nested = a->AddChild(K, QStringLiteral("Tooline"), jkLeft, QStringLiteral("ID"));
    EXPECT_EQ(a->GetAlias(), "J_1");
    EXPECT_EQ(b->GetAlias(), "J_2");
    EXPECT_EQ(named->GetAlias(), "LjGr");
    EXPECT_EQ(nested->GetAlias(), "J_3");

    EXPECT_EQ(a->GetMasterKey(), "Tooline");
    EXPECT_EQ(a->GetChildKey(), "ID");
    EXPECT_EQ(a->GetMasterBOClass(), C);  // the list's ID-field type
    EXPECT_EQ(a->GetChildBOClass(), E);
    EXPECT_EQ(a->GetJoinKind(), jkInner);
    EXPECT_FALSE(a->GetMaster());
    EXPECT_EQ(named->GetChildTableName(), "TAB_Graafik");
    // A join to a table given by name has no business type, so it reports the no-type ID as its
    // child type.
    EXPECT_EQ(named->GetChildBOClass(), QueryNoBOType());
    EXPECT_EQ(named->GetJoinKind(), jkLeft);
    EXPECT_EQ(nested->GetMaster().get(), a.get());
    EXPECT_EQ(nested->GetMasterBOClass(), E);
    EXPECT_EQ(second->GetJoins()->_DescriptionStr(), "ChildCount: 2");
    EXPECT_EQ(second->GetJoins()->GetBOClass(), C);
    EXPECT_FALSE(second->GetJoins()->GetChild(2));

    // The master goes first: the child it held loses its link, not its memory.
    first.reset();
    // Once the list and this last handle are gone, the master join is destroyed. The nested join
    // lives on through its own handle and reports no master, so code holding a child must expect
    // GetMaster to come back empty.
    a.reset();
    EXPECT_FALSE(nested->GetMaster());
}

// IsJoined looks for an existing join with the same master type, both keys, kind and target, so a
// caller can reuse it and not join the same table twice. Names are compared without regard to
// case, and one overload takes a table name while the other takes a type.
TEST(QueryModel, IsJoinedComparesEverythingButTheAlias)
{
    ResetQueryJoinCounter(0);
    auto list = makeRef<TQueryBOList>(C, true);
    Ref<IQueryJOINs> root = list->GetJoins();
    Ref<IQueryJOIN> gr = root->LeftJOIN(QStringLiteral("ID"), QStringLiteral("TAB_Graafik"), QStringLiteral("Tooleping"),
                                        QStringLiteral("LjGr"));
    Ref<IQueryJOIN> te = gr->AddChild(K, QStringLiteral("Graafik"), jkLeft, QStringLiteral("ID"));
    Ref<IQueryJOIN> tl = root->JOIN(QStringLiteral("Tooline"), E, QStringLiteral("ID"));

    EXPECT_EQ(root->IsJoined(C, QStringLiteral("id"), jkLeft, QStringLiteral("TOOLEPING"), QStringLiteral("tab_graafik")).get(),
              gr.get());
    // The search from the root goes down to nested joins. The master here is TAB_Graafik, joined
    // by name, so its type has to be given as the no-type ID.
    EXPECT_EQ(root->IsJoined(QueryNoBOType(), QStringLiteral("ID"), jkLeft, QStringLiteral("Graafik"), K).get(), te.get());
    EXPECT_EQ(root->IsJoined(C, QStringLiteral("Tooline"), jkInner, QStringLiteral("ID"), E).get(), tl.get());
    // Any difference but the alias: no match.
    EXPECT_FALSE(root->IsJoined(C, QStringLiteral("Tooline"), jkLeft, QStringLiteral("ID"), E));
    EXPECT_FALSE(root->IsJoined(C, QStringLiteral("Tooline"), jkInner, QStringLiteral("ID"), K));
    EXPECT_FALSE(root->IsJoined(K, QStringLiteral("Tooline"), jkInner, QStringLiteral("ID"), E));
    EXPECT_FALSE(root->IsJoined(C, QStringLiteral("Amet"), jkInner, QStringLiteral("ID"), E));
    EXPECT_FALSE(root->IsJoined(C, QStringLiteral("ID"), jkLeft, QStringLiteral("Tooleping"), QStringLiteral("TAB_Muu")));
    // A join made by table name is not found through the overload that takes a type, even when the
    // no-type ID is passed.
    EXPECT_FALSE(root->IsJoined(C, QStringLiteral("ID"), jkLeft, QStringLiteral("Tooleping"), QueryNoBOType()));
    // A join answers for itself before its children.
    EXPECT_EQ(gr->IsJoined(C, QStringLiteral("ID"), jkLeft, QStringLiteral("Tooleping"), QStringLiteral("TAB_Graafik")).get(),
              gr.get());

    root->SetEmpty();  // only walks the children
    EXPECT_EQ(root->GetChildCount(), 2);
    EXPECT_EQ(gr->GetChildCount(), 1);
}

struct OrderCase {
    const char* name;
    // A function and not a ready chain, so the objects are created when the case runs and not when
    // the table of cases is built.
    std::function<Ref<IQueryOrderBy>()> other;
    bool different;
};
// GoogleTest finds this overload through the type's namespace and uses it to show the parameter by
// its name; without it the bytes of the struct would be printed. The other case structs have one
// for the same reason.
void PrintTo(const OrderCase& c, std::ostream* os)
{
    *os << c.name;
}

class QueryOrderDifference : public ::testing::TestWithParam<OrderCase> {};

// The reference chain is Name ascending followed by Kogus descending. A list uses this comparison
// to tell whether an order passed to Load asks for something new.
TEST_P(QueryOrderDifference, ComparesFlagNameTypeAndTheRestOfTheChain)
{
    Ref<IQueryOrderBy> mine(new TQueryOrderByItem(K, true, QStringLiteral("Name")));
    mine->AddItem(K, QStringLiteral("Kogus"), false);
    EXPECT_EQ(mine->IsDifferent(GetParam().other().get()), GetParam().different);
}

// Builds a chain of one item, or of two when a second name is given; both items have the same
// type.
Ref<IQueryOrderBy> chain(const QUuid& type, const QString& first, bool asc, const QString& second = QString(), bool asc2 = false)
{
    Ref<IQueryOrderBy> head(new TQueryOrderByItem(type, asc, first));
    if (!second.isEmpty())
        head->AddItem(type, second, asc2);
    return head;
}

// The None case passes a null pointer to IsDifferent, and that counts as different. A shorter
// chain differs too, even though its only item agrees with the first one here.
INSTANTIATE_TEST_SUITE_P(
    Chains, QueryOrderDifference,
    ::testing::Values(OrderCase{"SameInOtherCase", [] { return chain(K, "NAME", true, "kogus", false); }, false},
                      OrderCase{"None", [] { return Ref<IQueryOrderBy>(); }, true},
                      OrderCase{"OtherFlag", [] { return chain(K, "Name", false, "Kogus", false); }, true},
                      OrderCase{"OtherName", [] { return chain(K, "Alates", true, "Kogus", false); }, true},
                      OrderCase{"OtherType", [] { return chain(C, "Name", true, "Kogus", false); }, true},
                      OrderCase{"ShorterChain", [] { return chain(K, "Name", true); }, true},
                      OrderCase{"OtherSecondItem", [] { return chain(K, "Name", true, "Kogus", true); }, true},
                      OrderCase{"JoinNotCompared",
                                [] {
                                    // The join leads to K, so its order item has the same type and
                                    // name as the reference and differs only in having a join,
                                    // which the comparison leaves out.
                                    Ref<IQueryJOIN> j(new TQueryJOIN(C, "X", jkInner, "ID", "ID", K));
                                    Ref<IQueryOrderBy> head(new TQueryOrderByItem(j.get(), true, "Name"));
                                    head->AddItem(K, "Kogus", false);
                                    return head;
                                },
                                false}),
    caseName);

TEST(QueryModel, ListOperationsOfTheEditableInterface)
{
    auto list = makeRef<TQueryBOList>(K, true);
    // A new list is keyed by its own type's ID and has no DISTINCT, no order and no statement
    // until something sets them.
    EXPECT_EQ(list->GetIDField(), "ID");
    EXPECT_EQ(list->GetIDFieldClass(), K);
    EXPECT_TRUE(list->GetLazyLoad());
    EXPECT_FALSE(list->GetDistinct());
    EXPECT_FALSE(list->GetOrderBy());
    EXPECT_TRUE(list->GetSQLString().isEmpty());
    EXPECT_EQ(list->GetFilterBuilder(), nullptr);

    Ref<TTestKoik> a = newBO<TTestKoik>(), b = newBO<TTestKoik>();
    a->SetIDState(5, boID);
    b->SetIDState(6, boID);
    // The same object may be added twice. The list is then a, b, a, so the search from the end
    // finds a at position 2.
    list->Add(a.get());
    list->Add(b.get());
    list->Add(a.get());
    EXPECT_EQ(list->GetCount(), 3);
    EXPECT_EQ(list->IndexOf(a.get()), 2);  // searched from the end
    EXPECT_EQ(list->IndexOf(TBOID(6)), 1);
    EXPECT_EQ(list->IndexOf(nullptr), -1);
    // A position outside the list gives an empty reference here, unlike the filter's node lists,
    // which raise an error.
    EXPECT_FALSE(list->GetItem(3));
    EXPECT_FALSE(list->GetItem(-1));
    // This object has ID 5 just as a does, but belongs to another class. The search raises an
    // error and does not match by ID.
    Ref<IBOBase> other = projekt(5);
    expectError<EBOError>([&] { list->IndexOf(other.get()); }, QStringLiteral("Vale BO class!"));
    // Removes one occurrence and not both, so the count goes from three to two.
    EXPECT_TRUE(list->Delete(a.get()));
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_FALSE(list->DeleteAt(5));
    // Descriptions are added behind what the string list already holds: one existing line and two
    // objects give three.
    QStringList descriptions{QStringLiteral("enne")};
    list->GetDescriptions(descriptions);
    EXPECT_EQ(descriptions.size(), 3);

    // Loading by a raw condition and refreshing by an order text belong to the editable list
    // interface; a query list refuses both with the same message.
    expectError<EBOError>([&] { list->Load(QStringLiteral("UID=1"), QString()); },
                          QStringLiteral("This method is only implemented to support IEditableBOList"));
    expectError<EBOError>([&] { list->RefreshOrdered(QStringLiteral("Nimi")); },
                          QStringLiteral("This method is only implemented to support IEditableBOList"));
    expectError<EBOError>([&] { list->CompileQueryFilter({}); }, QStringLiteral("Compiler callback isn't assigned"));
}

struct InvalidationCase {
    const char* name;
    std::function<void(TQueryBOList&)> change;
    // Tells whether the statement text must be empty after the change; an empty text is what makes
    // the next load compile again.
    bool clearsStatement;
};
void PrintTo(const InvalidationCase& c, std::ostream* os)
{
    *os << c.name;
}

class QueryInvalidation : public ::testing::TestWithParam<InvalidationCase> {};

// Which changes make the list compile again before its next load.
TEST_P(QueryInvalidation, ClearsTheCompiledStatementExactlyWhenItChanges)
{
    // The list starts with one join, one condition with a bound parameter and one order item, so
    // the cases can change each part. The fixed compiler then sets a statement, and any text left
    // afterwards shows that the change did not clear it.
    auto list = makeRef<TQueryBOList>(C, true);
    Ref<IQueryJOIN> j = list->GetJoins()->JOIN(QStringLiteral("Tooline"), E, QStringLiteral("ID"));
    list->GetFilter()->_Term(C, QStringLiteral("Alates"), 1.0, ftoLTEq, QStringLiteral("Kuni"));
    list->AddOrderBy(j, QStringLiteral("Perenimi"));
    list->CompileQueryFilter(fakeCompiler);
    ASSERT_EQ(list->GetSQLString(), "SELECT 1");
    GetParam().change(*list);
    EXPECT_EQ(list->GetSQLString().isEmpty(), GetParam().clearsStatement);
}

// Changes to the filter tree, the top-level joins or the order clear the statement. Parameter
// values do not, since the SQL holds a marker in their place, and neither does _Term on a filter
// that has a root, because the new node is not attached. Joins added below another join leave the
// text as it is, so nested joins have to be complete before the first compilation.
INSTANTIATE_TEST_SUITE_P(
    Changes, QueryInvalidation,
    ::testing::Values(
        InvalidationCase{"SetParamByName", [](TQueryBOList& l) { l.GetFilter()->SetParamByName("kuni", 2.0); }, false},
        InvalidationCase{"TermValue",
                         [](TQueryBOList& l) { supports<IQFilterTerm>(l.GetFilter()->GetFilterRoot())->SetValue(3.0); },
                         false},
        InvalidationCase{"TermOnFilterWithRoot", [](TQueryBOList& l) { l.GetFilter()->_Term(C, "Kuni", 1.0); }, false},
        InvalidationCase{"FilterAND", [](TQueryBOList& l) { l.GetFilter()->_AND(term(C, "Kuni", 1.0)); }, true},
        InvalidationCase{"FilterANDNodes",
                         [](TQueryBOList& l) { l.GetFilter()->_AND({term(C, "Kuni", 1.0), term(C, "Kuni", 2.0)}); }, true},
        InvalidationCase{"FilterOR", [](TQueryBOList& l) { l.GetFilter()->_OR(term(C, "Kuni", 1.0)); }, true},
        InvalidationCase{"FilterNOT", [](TQueryBOList& l) { l.GetFilter()->_NOT(); }, true},
        InvalidationCase{"FilterSetROOT", [](TQueryBOList& l) { l.GetFilter()->_SetROOT(nullptr); }, true},
        InvalidationCase{"TopLevelJOIN", [](TQueryBOList& l) { l.GetJoins()->JOIN("Projekt", K, "ID"); }, true},
        InvalidationCase{"TopLevelLeftJOINTable",
                         [](TQueryBOList& l) { l.GetJoins()->LeftJOIN("ID", QStringLiteral("TAB_Graafik"), "Tooleping"); },
                         true},
        InvalidationCase{"ReplacedJoins", [](TQueryBOList& l) { l.GetJoins()->SetJOINs({}); }, true},
        InvalidationCase{"NestedJoin", [](TQueryBOList& l) { l.GetJoins()->GetChild(0)->AddChild(K, "Tooline", jkLeft, "ID"); },
                         false},
        InvalidationCase{"NestedJoinThroughJOIN",
                         [](TQueryBOList& l) { l.GetJoins()->GetChild(0)->JOIN("ID", K, "Tooline"); }, false},
        InvalidationCase{"NewOrderItem", [](TQueryBOList& l) { l.AddOrderBy(C, "Alates", false); }, true},
        InvalidationCase{"NewOrderItemOnJoin", [](TQueryBOList& l) { l.AddOrderBy(l.GetJoins()->GetChild(0), "Eesnimi"); },
                         true},
        InvalidationCase{"ClearedOrder", [](TQueryBOList& l) { l.ClearOrderBy(); }, true},
        InvalidationCase{"ClearingNoOrder",
                         [](TQueryBOList& l) {
                             // The first call drops the order item of the setup and so clears the
                             // statement. After a new compilation there is no order left, and the
                             // second call has nothing to change.
                             l.ClearOrderBy();
                             l.CompileQueryFilter(fakeCompiler);
                             l.ClearOrderBy();
                         },
                         false}),
    caseName);

// ================================================================ the compiler and loading, on a real database

class QueryDbTest : public wextest::DbTest {
public:
    // Runs once for each suite, and GoogleTest treats each fixture and each instantiation prefix
    // as a suite of its own. The steps build on each other: the database first, then the table and
    // rows, and last the data manager that opens the same file.
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        // The columns cover the kinds that filters have to write or bind: a one-letter boolean,
        // text, integer, timestamp, time, date, fixed point, a reference and a blob.
        exec("CREATE TABLE TAB_QueryTest (UID INTEGER NOT NULL PRIMARY KEY, Changed TIMESTAMP, Nimi VARCHAR(100), "
             "Aktiivne CHAR(1), Liik VARCHAR(20), Kogus INTEGER, Hetk TIMESTAMP, Kell TIME, Alates DATE, "
             "Summa NUMERIC(18,4), Tooline INTEGER REFERENCES TAB_Tootaja(UID), Tunnused VARCHAR(100), "
             "Andmed BLOB SUB_TYPE 0)");
        exec("CREATE GENERATOR GEN_TAB_QueryTest");
        // The order matters, as rows of TAB_QueryTest point to employees. Contracts 201, 202, 203
        // and 205 are on project 12 and 204 is on 13. Their start dates lie around 31 January
        // 2008, with 202 on that day and 203 one day later. Employee 102 has two contracts, 202
        // and 204, which gives a repeated key. Row 303 leaves number, dates, sum and reference
        // NULL, so comparisons on those columns do not find it.
        const char* rows[] = {
            "INSERT INTO TAB_Tootaja (UID, Eesnimi, Perenimi) VALUES (101, 'Aasa', 'Tamm')",
            "INSERT INTO TAB_Tootaja (UID, Eesnimi, Perenimi) VALUES (102, 'Mari', 'Kask')",
            "INSERT INTO TAB_Tootaja (UID, Eesnimi, Perenimi) VALUES (103, 'Jaan', 'Ots')",
            "INSERT INTO TAB_Tootaja (UID, Eesnimi, Perenimi) VALUES (104, 'Peeter', 'Aru')",
            "INSERT INTO TAB_Projekt (UID, Nimi, Alates) VALUES (12, 'Ehitus', '2007-01-01')",
            "INSERT INTO TAB_Projekt (UID, Nimi, Alates) VALUES (13, 'Remont', '2007-01-01')",
            "INSERT INTO TAB_Allyksus (UID, Nimi, Alates) VALUES (31, 'Ladu', '2000-01-01')",
            "INSERT INTO TAB_Amet (UID, Nimi) VALUES (41, 'Laotööline')",
            "INSERT INTO TAB_TootundideMeetod (UID, Nimi, TooHKuuluvus, PyhaLyh, PaAlgMin, PaKestus, OhAlgMin, OhKestus, "
            "OoAlgMin, OoKestus) VALUES (51, 'Katse', 0, 180, 360, 720, 1080, 240, 1320, 480)",
            "INSERT INTO TAB_Tooleping (UID, Tooline, Amet, Allyksus, Projekt, TooHLiik, Koormus, NormHLiik, Parool, Alates, "
            "Kuni, ExtID) VALUES (201, 101, 41, 31, 12, 51, 1, 0, 'salajane', '2007-05-01', NULL, 'L-201')",
            "INSERT INTO TAB_Tooleping (UID, Tooline, Amet, Allyksus, Projekt, TooHLiik, Koormus, NormHLiik, Alates) "
            "VALUES (202, 102, 41, 31, 12, 51, 0.5, 0, '2008-01-31')",
            "INSERT INTO TAB_Tooleping (UID, Tooline, Amet, Allyksus, Projekt, TooHLiik, Koormus, NormHLiik, Alates) "
            "VALUES (203, 103, 41, 31, 12, 51, 1, 0, '2008-02-01')",
            "INSERT INTO TAB_Tooleping (UID, Tooline, Amet, Allyksus, Projekt, TooHLiik, Koormus, NormHLiik, Alates, Kuni) "
            "VALUES (204, 102, 41, 31, 13, 51, 1, 0, '2007-01-01', '2007-12-31')",
            "INSERT INTO TAB_Tooleping (UID, Tooline, Amet, Allyksus, Projekt, TooHLiik, Koormus, NormHLiik, Alates) "
            "VALUES (205, 104, 41, 31, 12, 51, 1, 0, '2008-01-15')",
            "INSERT INTO TAB_Graafik (UID, Kuupaev, Tooleping) VALUES (401, '2008-01-10', 201)",
            "INSERT INTO TAB_Graafik (UID, Kuupaev, Tooleping) VALUES (402, '2008-02-10', 205)",
            "INSERT INTO TAB_QueryTest (UID, Nimi, Aktiivne, Liik, Kogus, Hetk, Kell, Alates, Summa, Tooline) "
            "VALUES (301, 'Alfa', 'T', 'tlA', 5, '2024-01-15 08:30', '08:45', '2024-01-15', 12.5, 101)",
            "INSERT INTO TAB_QueryTest (UID, Nimi, Aktiivne, Liik, Kogus, Hetk, Kell, Alates, Summa, Tooline) "
            "VALUES (302, 'Beeta', 'F', 'tlC', 7, '2024-02-01 10:00', '09:00', '2024-02-01', 3.25, 102)",
            "INSERT INTO TAB_QueryTest (UID, Nimi, Aktiivne, Liik) VALUES (303, 'O''Brien', 'T', 'tlB')",
        };
        // The literals are UTF-8 with letters such as those in 'Laotööline', so they are converted
        // explicitly before they are run.
        for (const char* sql : rows)
            exec(QString::fromUtf8(sql));

        s_dm = wextest::openTestDataManager(database().path(), QStringLiteral("SYSDBA"), TTestDataManager::Mappers::TestOnly,
                                            registerTypes);
        // The helper tooline() and the direct GetBO calls go through this global and not through
        // s_dm.
        OPFService = s_dm.get();
    }
    static void TearDownTestSuite()
    {
        // The order matters: first the global handle goes, then the caches are cleared while the
        // manager still exists, then the manager itself is released, and only after that does the
        // base class take down the database that it was using.
        OPFService.reset();
        s_dm->clearCaches();
        s_dm.reset();
        DbTest::TearDownTestSuite();
    }

protected:
    void SetUp() override
    {
        // Expected texts name J_1 and J_2, and some tests compare the whole record of statements,
        // so both must start afresh for each test. The rows are not restored, and tests must
        // therefore leave them as they found them.
        ResetQueryJoinCounter(0);
        mapper().statements.clear();
    }

    static TTestMapper& mapper() { return *s_dm->mapper; }

    // Compiles through the mapper straight into a local string. The list itself does not receive
    // the statement, so a later Refresh still has to compile on its own.
    static QString compile(IQueryBOList* list)
    {
        QString sql;
        Ref<IQueryFilter> filter;
        mapper().CompileQueryFilterFB(list, sql, filter);
        return sql;
    }

    // Shared by the tests of a suite and by the fixtures derived from this class. It is empty
    // before setup and after teardown.
    static Ref<TTestDataManager> s_dm;
};

Ref<TTestDataManager> QueryDbTest::s_dm;

// The other tests name types by the constants while the mapping comes from the schema map. If the
// two drifted apart, this check would show it more plainly than a failing statement would.
TEST_F(QueryDbTest, TheTestTypesStandWhereTheSchemaMapPutsThem)
{
    EXPECT_EQ(findSchemaEntry(QStringLiteral("TBOTooleping"))->type(), C);
    EXPECT_EQ(findSchemaEntry(QStringLiteral("TBOTooline"))->type(), E);
    EXPECT_EQ(s_dm->GetBOOPFInfo(C)->tableName, "TAB_Tooleping");
}

// Contracts of project 12 starting on or before 31 January 2008, by the employee's surname.
TEST_F(QueryDbTest, TheDesignsExampleCompilesToItsTextAndLoadsTheRightContracts)
{
    // Contract 203 starts on 1 February and 204 belongs to project 13, so 201, 202 and 205 remain.
    // By surname of the employee they come as Aru (205), Kask (202) and Tamm (201).
    auto list = makeRef<TQueryBOList>(C, true);
    Ref<IQueryJOIN> tootaja = list->GetJoins()->JOIN(QStringLiteral("Tooline"), E, QStringLiteral("ID"));
    Ref<IQueryFilter> f = list->GetFilter();
    // This first term becomes the root by itself; the second one has to be attached with _AND.
    // Neither has a parameter name, so both values appear in the SQL as literals.
    f->_Term(C, QStringLiteral("Alates"), encodeDate(2008, 1, 31), ftoLTEq);
    f->_AND(f->_Term(C, QStringLiteral("Projekt"), BOVariant(projekt(12))));
    list->AddOrderBy(tootaja, QStringLiteral("Perenimi"), true);

    EXPECT_TRUE(list->Load(false));
    EXPECT_EQ(list->GetSQLString(),
              "SELECT TAB_Tooleping.UID FROM TAB_Tooleping JOIN TAB_Tootaja J_1 ON(TAB_Tooleping.Tooline = J_1.UID) WHERE "
              "(TAB_Tooleping.Alates<='2008-01-31')AND(TAB_Tooleping.Projekt=12) ORDER BY J_1.Perenimi ASC");
    // One statement in the record shows that the lazy load fetched keys only and did not read the
    // contracts themselves.
    EXPECT_EQ(mapper().statements, QStringList{list->GetSQLString()});
    EXPECT_EQ(ids(*list), (std::vector<TBOID>{205, 202, 201}));  // Aru, Kask, Tamm
    // The items are the data manager's objects of the list's type.
    EXPECT_EQ(list->GetItem(2).get(), OPFService->GetBO(C, 201).get());
    EXPECT_TRUE(supports<ITestTooleping>(list->GetItem(0)));
    EXPECT_EQ(list->GetItem(0)->GetState(), boID);
    // The compiled filter is the list's filter: same root, now with its (here empty) parameter array.
    EXPECT_EQ(list->GetFilter().get(), f.get());
    EXPECT_EQ(f->GetFilterRoot()->GetNodeKind(), fnkAND);
}

TEST_F(QueryDbTest, LoadedObjectsReadTheirRowsOnFirstUse)
{
    auto list = makeRef<TQueryBOList>(E, true);
    list->GetFilter()->_Term(E, QStringLiteral("Perenimi"), QStringLiteral("K"), ftoStarting);
    list->AddOrderBy(E, QStringLiteral("ID"), false);
    ASSERT_TRUE(list->Load(false));
    EXPECT_EQ(list->GetSQLString(),
              "SELECT TAB_Tootaja.UID FROM TAB_Tootaja WHERE TAB_Tootaja.Perenimi STARTING 'K' ORDER BY TAB_Tootaja.UID DESC");
    ASSERT_EQ(ids(*list), std::vector<TBOID>{102});
    // The list's statement selects nothing but the key, so the first name is supplied by the
    // object itself when the getter is called.
    EXPECT_EQ(list->itemAs<TTestTooline>(0)->GetEesnimi(), "Mari");
}

TEST_F(QueryDbTest, AListWithoutTheLazyFlagHoldsTheSameObjects)
{
    // Checks just which objects are found. The wider statement that a list without the lazy flag
    // sends is compared in its own test.
    auto list = makeRef<TQueryBOList>(C, false);
    list->GetFilter()->_Term(C, QStringLiteral("Projekt"), BOVariant(projekt(13)));
    EXPECT_TRUE(list->Load(false));
    EXPECT_EQ(ids(*list), std::vector<TBOID>{204});
}

TEST_F(QueryDbTest, TheKeyMayComeFromAnotherType)
{
    // Employees with a contract on project 12: their keys are the contracts' Tooline column.
    auto list = makeRef<TQueryBOList>(E, true, QStringLiteral("Tooline"), C);
    // The list holds employees, but its key field belongs to the contracts, so the statement
    // selects from TAB_Tooleping. Contracts 201, 202, 203 and 205 lead to employees 101, 102, 103
    // and 104. Ordering by the selected column itself keeps the statement valid with DISTINCT.
    list->GetFilter()->_Term(C, QStringLiteral("Projekt"), BOVariant(projekt(12)));
    list->AddOrderBy(C, QStringLiteral("Tooline"), true);
    EXPECT_TRUE(list->Load(true));
    EXPECT_EQ(list->GetSQLString(), "SELECT DISTINCT TAB_Tooleping.Tooline FROM TAB_Tooleping WHERE TAB_Tooleping.Projekt=12 "
                                    "ORDER BY TAB_Tooleping.Tooline ASC");
    EXPECT_EQ(ids(*list), (std::vector<TBOID>{101, 102, 103, 104}));
    EXPECT_TRUE(supports<ITestTooline>(list->GetItem(0)));
}

TEST_F(QueryDbTest, WithoutTheLazyFlagTheListsOwnStatementReadsTheObjectsToo)
{
    // A new cache replaces the one that may hold employees from earlier tests, so the boData state
    // checked below is the result of this load.
    s_dm->GetBOOPFInfo(E)->cache = std::make_unique<TRBTBOCache>();
    // Employees of the contracts that start by a date, by surname: the key is the contracts' Tooline.
    auto list = makeRef<TQueryBOList>(E, false, QStringLiteral("Tooline"), C);
    Ref<IQueryJOIN> tootaja = list->GetJoins()->JOIN(QStringLiteral("Tooline"), E, QStringLiteral("ID"));
    list->GetFilter()->_Term(C, QStringLiteral("Alates"), encodeDate(2008, 1, 31), ftoLTEq, QStringLiteral("Kuni"));
    list->AddOrderBy(tootaja, QStringLiteral("Perenimi"), true);
    ASSERT_TRUE(list->Load(false));
    // The compiled statement stays the key statement; the load adds the listed type's columns to it.
    EXPECT_EQ(list->GetSQLString(), "SELECT TAB_Tooleping.Tooline FROM TAB_Tooleping JOIN TAB_Tootaja J_1 ON(TAB_Tooleping.Tooline = "
                                    "J_1.UID) WHERE TAB_Tooleping.Alates<=:Kuni ORDER BY J_1.Perenimi ASC");
    // The load puts the key first, then the columns of the listed type from its table under the
    // alias bot, and last the record version. The bot join stands before the list's own joins, and
    // the same table appears a second time as J_1 for the order.
    const QString setSql = "SELECT TAB_Tooleping.Tooline, bot.Eesnimi, bot.Perenimi, bot.Isikukood, bot.ExtID, bot.RDB$RECORD_VERSION "
                           "FROM TAB_Tooleping "
                           "JOIN TAB_Tootaja bot ON(bot.UID = TAB_Tooleping.Tooline) JOIN TAB_Tootaja J_1 ON(TAB_Tooleping.Tooline = "
                           "J_1.UID) WHERE TAB_Tooleping.Alates<=:Kuni ORDER BY J_1.Perenimi ASC";
    EXPECT_EQ(mapper().statements, QStringList{setSql});
    // Contracts 201, 202, 204 and 205 start in time. Employee 102 has two of them and no DISTINCT
    // was asked for, so this employee is listed twice.
    EXPECT_EQ(ids(*list), (std::vector<TBOID>{104, 102, 102, 101}));
    // Repeated keys lead to one shared object and not to two copies of the same row.
    EXPECT_EQ(list->GetItem(1).get(), list->GetItem(2).get());
    // With the columns in the same statement the objects are filled at once, while the lazy load
    // leaves them at boID.
    EXPECT_EQ(list->GetItem(0)->GetState(), boData);
    EXPECT_EQ(list->itemAs<TTestTooline>(0)->GetEesnimi(), "Peeter");
    EXPECT_EQ(list->itemAs<TTestTooline>(3)->GetPerenimi(), "Tamm");

    // Only contracts 201 and 204 start by the end of 2007, which leaves Tamm and Kask. The
    // statement runs again with the same text and a new bound value.
    list->GetFilter()->SetParamByName(QStringLiteral("Kuni"), encodeDate(2007, 12, 31));
    ASSERT_TRUE(list->Refresh());
    EXPECT_EQ(ids(*list), (std::vector<TBOID>{102, 101}));
    EXPECT_EQ(mapper().statements, (QStringList{setSql, setSql}));
}

TEST_F(QueryDbTest, LeftJoinToANamedTableCarriesItsExtraConditions)
{
    // Contracts of project 12 with no schedule item in January 2008.
    auto list = makeRef<TQueryBOList>(C, true);
    // The child key carries extra conditions. The compiler writes ON(master = LjGr. in front of it
    // and one closing bracket behind it, so the text closes the first bracket itself and leaves
    // its last one open. It names the alias LjGr, which is why the alias is given and not
    // generated.
    Ref<IQueryJOIN> gr = list->GetJoins()->LeftJOIN(
        QStringLiteral("ID"), QStringLiteral("TAB_Graafik"),
        QStringLiteral("Tooleping)AND(LjGr.Kuupaev >= '2008-01-01')AND(LjGr.Kuupaev <= '2008-01-31'"), QStringLiteral("LjGr"));
    // IS NULL takes no value, so the parameter name and the value stay empty.
    Ref<IQFilterTerm> none(new TQFilterTerm(gr, QString(), QVariant(), ftoIsNULL, QStringLiteral("UID")));
    // The join was made by table name and has no type in which UID could be looked up. The
    // property information is therefore handed over by the test, borrowed from the contract's
    // Tooline, while the column is written under the name given.
    none->SetPropInfo(TTestTooleping::staticClass().properties.find(QStringLiteral("Tooline")));
    Ref<IQueryFilter> f = list->GetFilter();
    f->_SetROOT(none);
    f->_AND(term(C, QStringLiteral("Projekt"), BOVariant(projekt(12))));
    list->AddOrderBy(C, QStringLiteral("ID"));
    EXPECT_TRUE(list->Load(false));
    EXPECT_EQ(list->GetSQLString(),
              "SELECT TAB_Tooleping.UID FROM TAB_Tooleping LEFT JOIN TAB_Graafik LjGr ON(TAB_Tooleping.UID = LjGr.Tooleping)"
              "AND(LjGr.Kuupaev >= '2008-01-01')AND(LjGr.Kuupaev <= '2008-01-31') WHERE (LjGr.UID IS NULL)AND"
              "(TAB_Tooleping.Projekt=12) ORDER BY TAB_Tooleping.UID ASC");
    // Contract 201 has an item on 10 January and drops out. The only item of 205 is from 10
    // February; it fails the ON conditions, so the joined side is NULL and the contract stays.
    // Contract 204 is on another project.
    EXPECT_EQ(ids(*list), (std::vector<TBOID>{202, 203, 205}));
}

struct CompileCase {
    const char* name;
    // Called in the test body, as building some lists needs the data manager of the running suite.
    std::function<Ref<TQueryBOList>()> build;
    const char* sql;
    std::vector<TBOID> rows;  // what the statement finds in the suite's data
};
void PrintTo(const CompileCase& c, std::ostream* os)
{
    *os << c.name;
}

class QueryCompile : public QueryDbTest, public ::testing::WithParamInterface<CompileCase> {};

TEST_P(QueryCompile, GivesTheExactStatementThatTheDatabaseRuns)
{
    Ref<TQueryBOList> list = GetParam().build();
    EXPECT_EQ(compile(list.get()), QString::fromUtf8(GetParam().sql));
    // The list has not been loaded before, so this compiles its own statement and runs it. The
    // case thus proves both that the text is as expected and that the database accepts it.
    list->Refresh();
    EXPECT_EQ(ids(*list), GetParam().rows);
}

// The order by ID is added after the setup, so rows come in a fixed sequence. An order item made
// in the setup comes before it, and the ID then only decides between equal values.
Ref<TQueryBOList> koik(std::function<void(TQueryBOList&)> setup)
{
    auto list = makeRef<TQueryBOList>(K, true);
    setup(*list);
    list->AddOrderBy(K, QStringLiteral("ID"));
    return list;
}

// Makes a list with a single condition and no parameter name, so the value goes into the SQL as a
// literal.
Ref<TQueryBOList> koikWhere(const QString& prop, const QVariant& value, TQFilterTermOperator op = ftoEq)
{
    return koik([=](TQueryBOList& l) { l.GetFilter()->_Term(K, prop, value, op); });
}

// The same pattern as koik, for contracts.
Ref<TQueryBOList> lepingud(std::function<void(TQueryBOList&)> setup)
{
    auto list = makeRef<TQueryBOList>(C, true);
    setup(*list);
    list->AddOrderBy(C, QStringLiteral("ID"));
    return list;
}

// The parts are joined as adjacent string literals at compile time, so the argument must itself be
// a literal and not a variable.
#define KOIK_SQL(where) "SELECT TAB_QueryTest.UID FROM TAB_QueryTest WHERE " where " ORDER BY TAB_QueryTest.UID ASC"

// Kogus is 5 in row 301, 7 in 302 and NULL in 303. A comparison with NULL is not true in SQL, so
// 303 is missing even from the <>5 case and shows up only under IS NULL. The two NULL operators
// take no value, and the 5 passed to them does not reach the text.
INSTANTIATE_TEST_SUITE_P(
    Operators, QueryCompile,
    ::testing::Values(
        CompileCase{"Eq", [] { return koikWhere("Kogus", 5, ftoEq); }, KOIK_SQL("TAB_QueryTest.Kogus=5"), {301}},
        CompileCase{"LT", [] { return koikWhere("Kogus", 7, ftoLT); }, KOIK_SQL("TAB_QueryTest.Kogus<7"), {301}},
        CompileCase{"GT", [] { return koikWhere("Kogus", 5, ftoGT); }, KOIK_SQL("TAB_QueryTest.Kogus>5"), {302}},
        CompileCase{"LTEq", [] { return koikWhere("Kogus", 7, ftoLTEq); }, KOIK_SQL("TAB_QueryTest.Kogus<=7"), {301, 302}},
        CompileCase{"GTEq", [] { return koikWhere("Kogus", 7, ftoGTEq); }, KOIK_SQL("TAB_QueryTest.Kogus>=7"), {302}},
        CompileCase{"NotEq", [] { return koikWhere("Kogus", 5, ftoNotEq); }, KOIK_SQL("TAB_QueryTest.Kogus<>5"), {302}},
        CompileCase{"IsNULL", [] { return koikWhere("Kogus", 5, ftoIsNULL); }, KOIK_SQL("TAB_QueryTest.Kogus IS NULL"), {303}},
        CompileCase{"NotNULL", [] { return koikWhere("Kogus", 5, ftoNotNULL); }, KOIK_SQL("TAB_QueryTest.Kogus IS NOT NULL"),
                    {301, 302}},
        CompileCase{"Starting", [] { return koikWhere("Name", "Be", ftoStarting); },
                    KOIK_SQL("TAB_QueryTest.Nimi STARTING 'Be'"), {302}}),
    caseName);

// The property's kind decides how a value is written. A day number with 0.75 added is 18:00 that
// day, and the date literal drops that part. An empty date, empty text or empty reference becomes
// =NULL, which is valid SQL but finds no row. The property name ID compiles to the key column UID.
INSTANTIATE_TEST_SUITE_P(
    Literals, QueryCompile,
    ::testing::Values(
        CompileCase{"Boolean", [] { return koikWhere("Aktiivne", true); }, KOIK_SQL("TAB_QueryTest.Aktiivne='T'"), {301, 303}},
        CompileCase{"BooleanFalse", [] { return koikWhere("Aktiivne", false); }, KOIK_SQL("TAB_QueryTest.Aktiivne='F'"), {302}},
        // Enumerations are stored by value name, so they are compared by it.
        CompileCase{"EnumerationOrdinal", [] { return koikWhere("Liik", int(tlC)); }, KOIK_SQL("TAB_QueryTest.Liik='tlC'"),
                    {302}},
        CompileCase{"EnumerationName", [] { return koikWhere("Liik", "tlB"); }, KOIK_SQL("TAB_QueryTest.Liik='tlB'"), {303}},
        CompileCase{"Date", [] { return koikWhere("Alates", encodeDate(2024, 1, 15) + 0.75); },
                    KOIK_SQL("TAB_QueryTest.Alates='2024-01-15'"), {301}},
        CompileCase{"DateAsQDate", [] { return koikWhere("Alates", QDate(2024, 2, 1)); },
                    KOIK_SQL("TAB_QueryTest.Alates='2024-02-01'"), {302}},
        CompileCase{"EmptyDate", [] { return koikWhere("Alates", EmptyDate); }, KOIK_SQL("TAB_QueryTest.Alates=NULL"), {}},
        // A date-time literal keeps only its date.
        CompileCase{"DateTime", [] { return koikWhere("Hetk", encodeDate(2024, 2, 1) + encodeTime(10, 0), ftoGTEq); },
                    KOIK_SQL("TAB_QueryTest.Hetk>='2024-02-01'"), {302}},
        CompileCase{"Time", [] { return koikWhere("Kell", encodeTime(8, 45)); }, KOIK_SQL("TAB_QueryTest.Kell='08:45'"), {301}},
        CompileCase{"FixedPoint", [] { return koikWhere("Summa", 12.5); }, KOIK_SQL("TAB_QueryTest.Summa=12.5"), {301}},
        CompileCase{"TextWithApostrophe", [] { return koikWhere("Name", QStringLiteral("O'Brien")); },
                    KOIK_SQL("TAB_QueryTest.Nimi='O''Brien'"), {303}},
        CompileCase{"EmptyTextIsNull", [] { return koikWhere("Name", QString()); }, KOIK_SQL("TAB_QueryTest.Nimi=NULL"), {}},
        CompileCase{"Reference", [] { return koikWhere("Tooline", BOVariant(tooline(102))); },
                    KOIK_SQL("TAB_QueryTest.Tooline=102"), {302}},
        CompileCase{"ReferenceAsId", [] { return koikWhere("Tooline", 101); }, KOIK_SQL("TAB_QueryTest.Tooline=101"), {301}},
        CompileCase{"NoReference", [] { return koikWhere("Tooline", BOVariant(nullptr)); },
                    KOIK_SQL("TAB_QueryTest.Tooline=NULL"), {}},
        CompileCase{"KeyIsExactlyID", [] { return koikWhere("ID", 302); }, KOIK_SQL("TAB_QueryTest.UID=302"), {302}}),
    caseName);

// These cases check how brackets, aliases and clauses are put together; each is also run, so a
// text that merely looks right is not enough.
INSTANTIATE_TEST_SUITE_P(
    Shapes, QueryCompile,
    ::testing::Values(
        CompileCase{"NoConditionNoJoin", [] { return koik([](TQueryBOList& l) { l.GetJoins(); }); },
                    "SELECT TAB_QueryTest.UID FROM TAB_QueryTest ORDER BY TAB_QueryTest.UID ASC", {301, 302, 303}},
        CompileCase{"NoOrder",
                    [] {
                        auto l = makeRef<TQueryBOList>(K, true);
                        l->GetFilter()->_Term(K, "Kogus", 7);
                        return l;
                    },
                    "SELECT TAB_QueryTest.UID FROM TAB_QueryTest WHERE TAB_QueryTest.Kogus=7", {302}},
        CompileCase{"NOT", [] { return koik([](TQueryBOList& l) { l.GetFilter()->_SetROOT(term(K, "Kogus", 5)->_NOT()); }); },
                    KOIK_SQL("NOT(TAB_QueryTest.Kogus=5)"), {302}},
        CompileCase{"ORofANDs",
                    [] {
                        return koik([](TQueryBOList& l) {
                            // Calls nest to the left, so the AND pair becomes the first operand of
                            // the OR. The number 1 is written as the value name 'tlB'. Row 301
                            // meets the pair and row 303 the last condition.
                            l.GetFilter()->_SetROOT(term(K, "Kogus", 5)->_AND(term(K, "Aktiivne", true))->_OR(term(K, "Liik", 1)));
                        });
                    },
                    KOIK_SQL("((TAB_QueryTest.Kogus=5)AND(TAB_QueryTest.Aktiivne='T'))OR(TAB_QueryTest.Liik='tlB')"), {301, 303}},
        CompileCase{"MultiAND",
                    [] {
                        return koik([](TQueryBOList& l) {
                            // Three operands stay side by side in one node, without the nested
                            // brackets that a chain of _AND calls produces.
                            l.GetFilter()->_AND({term(K, "Aktiivne", true), term(K, "Kogus", 0, ftoNotNULL), term(K, "Summa", 10.0, ftoGT)});
                        });
                    },
                    KOIK_SQL("(TAB_QueryTest.Aktiivne='T')AND(TAB_QueryTest.Kogus IS NOT NULL)AND(TAB_QueryTest.Summa>10)"),
                    {301}},
        CompileCase{"NOTofMultiOR",
                    [] {
                        return koik([](TQueryBOList& l) {
                            l.GetFilter()->_SetROOT(Ref<IQFilterNode>(new TQFilterMultyNode({term(K, "Kogus", 5), term(K, "Kogus", 7)}, fnkOR)));
                            // No row is left: 301 and 302 match the inner condition, and for 303
                            // the number is NULL, so the comparison and its negation are both
                            // unknown.
                            l.GetFilter()->_NOT();
                        });
                    },
                    KOIK_SQL("NOT((TAB_QueryTest.Kogus=5)OR(TAB_QueryTest.Kogus=7))"), {}},
        CompileCase{"SqlWithoutParameter",
                    [] { return koik([](TQueryBOList& l) { l.GetFilter()->_SetROOT(Ref<IQFilterNode>(new TQFilterSQL(" TAB_QueryTest.UID > 301 ", nullptr))); }); },
                    KOIK_SQL("TAB_QueryTest.UID > 301"), {302, 303}},
        CompileCase{"SqlWithParameterNode",
                    [] {
                        return koik([](TQueryBOList& l) {
                            // The term belongs to the employee type although the list holds K. It
                            // compiles to TAB_Tootaja.Perenimi, a table that only the subquery of
                            // the SQL node brings in.
                            Ref<IQFilterTerm> p(new TQFilterTerm(E, nullptr, QString(), "Kask", ftoEq, "Perenimi"));
                            l.GetFilter()->_SetROOT(Ref<IQFilterNode>(new TQFilterSQL(
                                "EXISTS(SELECT 1 FROM TAB_Tootaja WHERE(TAB_Tootaja.UID = TAB_QueryTest.Tooline)AND({Params}))", p)));
                        });
                    },
                    KOIK_SQL("EXISTS(SELECT 1 FROM TAB_Tootaja WHERE(TAB_Tootaja.UID = TAB_QueryTest.Tooline)"
                             "AND(TAB_Tootaja.Perenimi='Kask'))"),
                    {302}},
        CompileCase{"TwoOrderItems",
                    [] {
                        auto l = makeRef<TQueryBOList>(K, true);
                        // Descending order puts 'T' before 'F', so 301 and 303 come first, sorted
                        // by name, and 302 follows.
                        l->AddOrderBy(K, "Aktiivne", false);
                        l->AddOrderBy(K, "Name", true);
                        return l;
                    },
                    "SELECT TAB_QueryTest.UID FROM TAB_QueryTest ORDER BY TAB_QueryTest.Aktiivne DESC, TAB_QueryTest.Nimi ASC",
                    {301, 303, 302}},
        CompileCase{"LeftJoinToATypeWithAlias",
                    [] {
                        return lepingud([](TQueryBOList& l) {
                            // The rows of TAB_QueryTest refer to employees 101 and 102, and no
                            // contract has such an ID. The joined side is therefore NULL
                            // throughout and NOT NULL finds nothing.
                            Ref<IQueryJOIN> j = l.GetJoins()->LeftJOIN("ID", K, "Tooline", "LjK");
                            l.GetFilter()->_SetROOT(term(K, "Kogus", 0, ftoNotNULL, QString(), j));
                        });
                    },
                    "SELECT TAB_Tooleping.UID FROM TAB_Tooleping LEFT JOIN TAB_QueryTest LjK ON(TAB_Tooleping.UID = LjK.Tooline) "
                    "WHERE LjK.Kogus IS NOT NULL ORDER BY TAB_Tooleping.UID ASC",
                    {}},
        CompileCase{"NestedJoinUsesItsMastersAlias",
                    [] {
                        return lepingud([](TQueryBOList& l) {
                            Ref<IQueryJOIN> tl = l.GetJoins()->JOIN("Tooline", E, "ID");
                            // A nested join links to the alias of its master, here J_1, and not to
                            // the main table. Row 301 has Kogus 5 and employee 101, whose contract
                            // is 201.
                            Ref<IQueryJOIN> k = tl->AddChild(K, "Tooline", jkInner, "ID");
                            l.GetFilter()->_SetROOT(term(K, "Kogus", 5, ftoEq, QString(), k));
                            l.AddOrderBy(tl, "Perenimi", false);
                        });
                    },
                    "SELECT TAB_Tooleping.UID FROM TAB_Tooleping JOIN TAB_Tootaja J_1 ON(TAB_Tooleping.Tooline = J_1.UID) "
                    "JOIN TAB_QueryTest J_2 ON(J_1.UID = J_2.Tooline) WHERE J_2.Kogus=5 ORDER BY J_1.Perenimi DESC, "
                    "TAB_Tooleping.UID ASC",
                    {201}},
        CompileCase{"JoinUnderANamedTable",
                    [] {
                        return lepingud([](TQueryBOList& l) {
                            Ref<IQueryJOIN> g = l.GetJoins()->LeftJOIN("ID", QStringLiteral("TAB_Graafik"), "Tooleping", "Gr");
                            // The master is a table without a type, so the key ID has no mapping
                            // to follow there; the text shows Gr.Tooleping, the master key given
                            // last. Contract 205 starts on 15 January 2008 and stays, while 201
                            // started in 2007.
                            Ref<IQueryJOIN> back = g->AddChild(C, "ID", jkInner, "Tooleping");
                            l.GetFilter()->_SetROOT(term(C, "Alates", encodeDate(2008, 1, 1), ftoGTEq, QString(), back));
                            l.AddOrderBy(g, "Kuupaev");
                        });
                    },
                    "SELECT TAB_Tooleping.UID FROM TAB_Tooleping LEFT JOIN TAB_Graafik Gr ON(TAB_Tooleping.UID = Gr.Tooleping) "
                    "JOIN TAB_Tooleping J_1 ON(Gr.Tooleping = J_1.UID) WHERE J_1.Alates>='2008-01-01' ORDER BY Gr.Kuupaev ASC, "
                    "TAB_Tooleping.UID ASC",
                    {205}}),
    caseName);

struct BindCase {
    const char* name;
    const char* prop;
    TQFilterTermOperator op;
    // A function, because the reference case asks the data manager for an employee, and that is
    // possible only while the suite runs.
    std::function<QVariant()> value;
    std::vector<TBOID> rows;
};
void PrintTo(const BindCase& c, std::ostream* os)
{
    *os << c.name;
}

class QueryBinding : public QueryDbTest, public ::testing::WithParamInterface<BindCase> {};

// A parameter is bound by the kind of its property; the statement keeps the marker.
TEST_P(QueryBinding, BindsByThePropertysKind)
{
    const BindCase& c = GetParam();
    // The parameter name P makes the compiler write :P in place of the value. The order by ID
    // added by koik follows at once, which is what the search for ":P ORDER" below relies on.
    auto list = koik([&](TQueryBOList& l) { l.GetFilter()->_Term(K, c.prop, c.value(), c.op, QStringLiteral("P")); });
    list->Load(false);
    EXPECT_TRUE(list->GetSQLString().contains(QStringLiteral(":P ORDER")));
    EXPECT_EQ(ids(*list), c.rows);
}

// A bound timestamp keeps its time, unlike a literal: for Hetk after 15 January 08:30, row 301 is
// equal and drops out, leaving 302. The text "7" is converted for the integer column. An empty
// date, an empty reference and a null value find nothing, as a comparison with NULL is not true.
INSTANTIATE_TEST_SUITE_P(
    Kinds, QueryBinding,
    ::testing::Values(
        BindCase{"Text", "Name", ftoEq, [] { return QVariant(QStringLiteral("O'Brien")); }, {303}},
        BindCase{"Integer", "Kogus", ftoGTEq, [] { return QVariant(5); }, {301, 302}},
        BindCase{"IntegerFromText", "Kogus", ftoEq, [] { return QVariant(QStringLiteral("7")); }, {302}},
        BindCase{"BooleanTrue", "Aktiivne", ftoEq, [] { return QVariant(true); }, {301, 303}},
        BindCase{"BooleanFromText", "Aktiivne", ftoEq, [] { return QVariant(QStringLiteral("F")); }, {302}},
        BindCase{"EnumerationOrdinal", "Liik", ftoEq, [] { return QVariant(int(tlC)); }, {302}},
        BindCase{"Date", "Alates", ftoEq, [] { return QVariant(encodeDate(2024, 2, 1)); }, {302}},
        BindCase{"DateAsQDate", "Alates", ftoLTEq, [] { return QVariant(QDate(2024, 1, 31)); }, {301}},
        BindCase{"EmptyDate", "Alates", ftoLTEq, [] { return QVariant(EmptyDate); }, {}},
        BindCase{"DateTime", "Hetk", ftoGT, [] { return QVariant(encodeDate(2024, 1, 15) + encodeTime(8, 30)); }, {302}},
        BindCase{"Time", "Kell", ftoEq, [] { return QVariant(encodeTime(8, 45)); }, {301}},
        BindCase{"FixedPoint", "Summa", ftoLT, [] { return QVariant(12.5); }, {302}},
        BindCase{"Reference", "Tooline", ftoEq, [] { return BOVariant(tooline(102)); }, {302}},
        BindCase{"ReferenceAsId", "Tooline", ftoEq, [] { return QVariant(101); }, {301}},
        BindCase{"NoReference", "Tooline", ftoEq, [] { return BOVariant(nullptr); }, {}},
        BindCase{"NullValue", "Kogus", ftoEq, [] { return QVariant(); }, {}}),
    caseName);

// A value term has no property whose kind could guide the binding, so the type of the value itself
// has to do. The optional PropInfo covers the case in which a caller supplies that information.
TEST_F(QueryDbTest, ValueTermsWithoutPropertyInformationBindByTheirOwnType)
{
    auto byValue = [](const QVariant& v, const char* sql, const PropInfo* pi = nullptr) {
        auto list = koik([&](TQueryBOList& l) {
            Ref<IQFilterTerm> p(new TQFilterValueTerm(v, QStringLiteral("V"), QStringLiteral("Väärtus")));
            if (pi)
                p->SetPropInfo(pi);
            // The comparison is part of the SQL text, so the term has to supply only its marker in
            // place of {params}.
            l.GetFilter()->_SetROOT(Ref<IQFilterNode>(new TQFilterSQL(QString::fromUtf8(sql), p)));
        });
        list->Load(false);
        return ids(*list);
    };
    // The numbers are 5 and 7 in rows 301 and 302, and both are above 4; the NULL of row 303 is
    // not.
    EXPECT_EQ(byValue(4, "TAB_QueryTest.Kogus > {params}"), (std::vector<TBOID>{301, 302}));
    EXPECT_EQ(byValue(true, "TAB_QueryTest.Aktiivne = {params}"), (std::vector<TBOID>{301, 303}));
    EXPECT_EQ(byValue(QDate(2024, 2, 1), "TAB_QueryTest.Alates = {params}"), std::vector<TBOID>{302});
    EXPECT_EQ(byValue(BOVariant(tooline(101)), "TAB_QueryTest.Tooline = {params}"), std::vector<TBOID>{301});
    // As the saved view filters do: the reference information of the contract's employee.
    EXPECT_EQ(byValue(BOVariant(tooline(102)), "TAB_QueryTest.Tooline = {params}",
                      TTestTooleping::staticClass().properties.find(QStringLiteral("Tooline"))),
              std::vector<TBOID>{302});
}

TEST_F(QueryDbTest, ParameterValuesChangeBetweenLoadsWithoutRecompiling)
{
    // The counting list shows that changing a value causes no second compilation, which the text
    // alone could not prove, since compiling again would give the same one.
    auto list = makeRef<TCountingQueryList>(C, true);
    list->GetFilter()->_Term(C, QStringLiteral("Alates"), encodeDate(2008, 1, 31), ftoLTEq, QStringLiteral("Kuni"));
    list->AddOrderBy(C, QStringLiteral("ID"));
    EXPECT_TRUE(list->Load(false));
    EXPECT_EQ(ids(*list), (std::vector<TBOID>{201, 202, 204, 205}));
    const QString sql = list->GetSQLString();
    EXPECT_TRUE(sql.contains(QStringLiteral("TAB_Tooleping.Alates<=:Kuni")));

    // The name is found in another case of letters than it was given. Up to 31 January 2008 there
    // are four contracts; up to the end of 2007 only 201, from May, and 204, from January, remain.
    list->GetFilter()->SetParamByName(QStringLiteral("KUNI"), encodeDate(2007, 12, 31));
    EXPECT_TRUE(list->Refresh());
    EXPECT_EQ(ids(*list), (std::vector<TBOID>{201, 204}));
    EXPECT_EQ(list->compiles, 1);
    EXPECT_EQ(list->GetSQLString(), sql);
}

struct ReuseCase {
    const char* name;
    // The action has to end with a load: clearing the statement does not compile anything by
    // itself, so without one the counter would stay at 1.
    std::function<void(TCountingQueryList&)> act;
    bool recompiles;
};
void PrintTo(const ReuseCase& c, std::ostream* os)
{
    *os << c.name;
}

class QueryReuse : public QueryDbTest, public ::testing::WithParamInterface<ReuseCase> {};

TEST_P(QueryReuse, LoadsReuseTheStatementUntilItChanges)
{
    auto list = makeRef<TCountingQueryList>(C, true);
    Ref<IQueryJOIN> t = list->GetJoins()->JOIN(QStringLiteral("Tooline"), E, QStringLiteral("ID"));
    list->GetFilter()->_Term(C, QStringLiteral("Alates"), encodeDate(2008, 1, 31), ftoLTEq, QStringLiteral("Kuni"));
    list->AddOrderBy(t, QStringLiteral("Perenimi"));
    list->Load(false);
    ASSERT_EQ(list->compiles, 1);
    GetParam().act(*list);
    // The first load accounts for one compilation, so a case that compiles again ends at exactly
    // two.
    EXPECT_EQ(list->compiles, GetParam().recompiles ? 2 : 1);
    EXPECT_FALSE(list->GetSQLString().isEmpty());
}

// Makes a new order item on the list's first top-level join, with the name in capitals. It is
// another object than the list's own item, so reuse depends on comparing contents without regard
// to case.
Ref<IQueryOrderBy> surnameOrder(IQueryBOList& l, bool ascending)
{
    return Ref<IQueryOrderBy>(new TQueryOrderByItem(l.GetJoins()->GetChild(0), ascending, QStringLiteral("PERENIMI")));
}

// Load takes an optional order and the DISTINCT flag, and compiles again only when one of them
// differs from what the list already has. Passing no order to a list that has one counts as a
// difference. Refresh keeps both as they are.
INSTANTIATE_TEST_SUITE_P(
    Loads, QueryReuse,
    ::testing::Values(
        ReuseCase{"Refresh", [](TCountingQueryList& l) { l.Refresh(); }, false},
        ReuseCase{"SameDistinct", [](TCountingQueryList& l) { l.Load(false); }, false},
        ReuseCase{"OtherDistinct",
                  [](TCountingQueryList& l) {
                      // The first load was made without DISTINCT, and the flag is part of the
                      // statement text, so the text has to be made anew.
                      l.Load(true);
                      EXPECT_TRUE(l.GetSQLString().startsWith(QStringLiteral("SELECT DISTINCT ")));
                  },
                  true},
        ReuseCase{"EqualOrderChain", [](TCountingQueryList& l) { l.Load(surnameOrder(l, true), false); }, false},
        ReuseCase{"OtherOrder",
                  [](TCountingQueryList& l) {
                      l.Load(surnameOrder(l, false), false);
                      EXPECT_TRUE(l.GetSQLString().endsWith(QStringLiteral("ORDER BY J_1.Perenimi DESC")));
                  },
                  true},
        ReuseCase{"NoOrder", [](TCountingQueryList& l) { l.Load(nullptr, false); }, true},
        ReuseCase{"ParameterValue", [](TCountingQueryList& l) { l.GetFilter()->SetParamByName("Kuni", 0.0); l.Refresh(); }, false},
        // Joins are meant to be complete before the first load: a nested one does not force a recompile.
        ReuseCase{"NestedJoin",
                  [](TCountingQueryList& l) {
                      // The Refresh runs the old statement, which does not contain this join.
                      l.GetJoins()->GetChild(0)->AddChild(K, "Tooline", jkLeft, "ID");
                      l.Refresh();
                  },
                  false},
        ReuseCase{"NewCondition",
                  [](TCountingQueryList& l) {
                      l.GetFilter()->_AND(term(C, "Projekt", BOVariant(projekt(12))));
                      l.Refresh();
                  },
                  true},
        ReuseCase{"NewTopLevelJoin",
                  [](TCountingQueryList& l) {
                      l.GetJoins()->LeftJOIN("ID", K, "Tooline");
                      l.Refresh();
                  },
                  true}),
    caseName);

struct CompileErrorCase {
    const char* name;
    std::function<Ref<TQueryBOList>()> build;
    // The whole message is compared as UTF-8. The brackets after the property name show the mapped
    // column, and they are empty when there is none.
    const char* message;
};
void PrintTo(const CompileErrorCase& c, std::ostream* os)
{
    *os << c.name;
}

class QueryCompileError : public QueryDbTest, public ::testing::WithParamInterface<CompileErrorCase> {};

// Compile errors come before any statement runs.
TEST_P(QueryCompileError, IsRaisedWithItsTextBeforeAnyStatement)
{
    Ref<TQueryBOList> list = GetParam().build();
    const QString expected = QString::fromUtf8(GetParam().message);
    // Either error type is accepted, as the cases are about the text. A load without an error is
    // recorded as a failure, and the check after the block still runs.
    try {
        list->Load(false);
        ADD_FAILURE() << "no error";
    } catch (const EBOMngrError& e) {
        EXPECT_EQ(e.message(), expected);
    } catch (const EBOError& e) {
        EXPECT_EQ(e.message(), expected);
    }
    // The record was cleared before the test, so an empty one shows that the error came before the
    // database was asked.
    EXPECT_TRUE(mapper().statements.isEmpty());
}

// The cases cover the places where a name is looked up: the condition, the order and the key of a
// join. Sets and streams have no form in a filter, and for a set a named parameter does not help
// either.
INSTANTIATE_TEST_SUITE_P(
    Errors, QueryCompileError,
    ::testing::Values(
        // "Amet" is mapped, but the test class publishes no such property.
        CompileErrorCase{"NoPropertyInformation",
                         [] { return lepingud([](TQueryBOList& l) { l.GetFilter()->_Term(C, "Amet", 41); }); },
                         "Puudub kompileerimiseks vajalik info! \"Amet\" (col: Amet)"},
        CompileErrorCase{"UnknownProperty", [] { return koikWhere("Olematu", 1); },
                         "Puudub kompileerimiseks vajalik info! \"Olematu\" (col: )"},
        // Only "ID" as written names the key.
        CompileErrorCase{"IdInOtherCase", [] { return koikWhere("Id", 301); },
                         "Puudub kompileerimiseks vajalik info! \"Id\" (col: )"},
        CompileErrorCase{"SetLiteral", [] { return koikWhere("Tunnused", 1); },
                         "Tundmatu andmetüüp filtri kompileerimisel; Tunnused: TTestTunnusteHulk (tkSet)"},
        CompileErrorCase{"StreamLiteral", [] { return koikWhere("Andmed", QByteArray("x")); },
                         "Tundmatu andmetüüp filtri kompileerimisel; Andmed: TMemoryStream (tkClass)"},
        CompileErrorCase{"SetParameter",
                         [] { return koik([](TQueryBOList& l) { l.GetFilter()->_Term(K, "Tunnused", 1, ftoEq, "T"); }); },
                         "Tundmatu andmetüüp filtri kompileerimisel; Tunnused: TTestTunnusteHulk (tkSet)"},
        CompileErrorCase{"UnknownOrderProperty",
                         [] {
                             // There is no condition here, so the error can come only from the
                             // order item.
                             auto l = makeRef<TQueryBOList>(K, true);
                             l->AddOrderBy(K, "Olematu");
                             return l;
                         },
                         "Puudub kompileerimiseks vajalik info! \"Olematu\" (col: )"},
        CompileErrorCase{"UnknownJoinKey",
                         [] { return lepingud([](TQueryBOList& l) { l.GetJoins()->JOIN("Tooline", E, "Olematu"); }); },
                         "Puudub kompileerimiseks vajalik info! \"Olematu\" (col: )"},
        CompileErrorCase{"TermWithoutType",
                         [] {
                             return koik([](TQueryBOList& l) {
                                 l.GetFilter()->_SetROOT(Ref<IQFilterNode>(new TQFilterTerm(nullptr, QString(), 1, ftoEq, "Kogus")));
                             });
                         },
                         "Tundmatu BO tüüp: {FFFFFFFF-0000-0000-0000-FFFFFFFFFFFF}"}),
    caseName);

TEST_F(QueryDbTest, AMarkerWithoutATermIsAnUnknownParameter)
{
    auto list = koik([](TQueryBOList& l) {
        // The marker is written in raw SQL and the node has no term, so nothing can supply its
        // value. The load refuses with the same text as a search for an unknown parameter name.
        l.GetFilter()->_SetROOT(Ref<IQFilterNode>(new TQFilterSQL(QStringLiteral("TAB_QueryTest.Kogus = :Puudub"), nullptr)));
    });
    expectError<EBOError>([&] { list->Load(false); }, QStringLiteral("Tundmatu filtri parameeter \"Puudub\"."));
}

TEST_F(QueryDbTest, NoListToLoadIsRefused)
{
    // Calls the mapper directly, since a load started from a list could not pass a null one.
    expectError<EBOMngrError>([&] { mapper().LoadQueryList(nullptr, *s_dm->GetBOOPFInfo(C)); },
                              QStringLiteral("Päringuloend peab olema määratud!"));
}

// The message gives the database's reason; the statement goes to the log only.
TEST_F(QueryDbTest, ADatabaseErrorLogsTheStatement)
{
    auto list = koik([](TQueryBOList& l) {
        // Raw SQL is not checked against the mapping, so the unknown column passes the compiler
        // and is noticed by the database.
        l.GetFilter()->_SetROOT(Ref<IQFilterNode>(new TQFilterSQL(QStringLiteral("TAB_QueryTest.Olematu = 1"), nullptr)));
    });
    // Must exist before the load, as it records what is logged while it is alive.
    wextest::LogRecorder log("wex.opf.sql");
    try {
        list->Load(false);
        FAIL() << "no error";
    } catch (const EBOMngrError& e) {
        EXPECT_EQ(e.kind(), 2);
        // Firebird turns names without quotes into capitals, so its message spells the column in
        // another way than the statement does.
        EXPECT_TRUE(e.message().contains(QStringLiteral("OLEMATU"))) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral("SELECT "))) << e.message().toStdString();
        EXPECT_TRUE(log.all().contains(QStringLiteral("SQL: ") + list->GetSQLString())) << log.all().toStdString();
    }
}

// A failure while reading logs the statement with every parameter, a password as "***"; the message holds
// none of the values.
TEST_F(QueryDbTest, AReadingErrorLogsTheParametersButHidesPasswords)
{
    auto list = lepingud([](TQueryBOList& l) {
        // The divisor is a column minus itself, so it is zero, but only when a row is evaluated.
        // The statement is prepared without trouble and fails while rows are being read, with its
        // parameters already bound.
        Ref<IQFilterNode> boom(new TQFilterSQL(QStringLiteral("1/(TAB_Tooleping.NormHLiik - TAB_Tooleping.NormHLiik) = 1"), nullptr));
        Ref<IQueryFilter> f = l.GetFilter();
        // The password is compared under the harmless parameter name P1. The log can hide it only
        // by knowing that the term's property is Parool, and that is what this case checks.
        f->_SetROOT(boom->_OR(term(C, "Parool", QStringLiteral("mitte-see"), ftoEq, QStringLiteral("P1"))));
        f->_AND(f->_Term(C, "Alates", encodeDate(2008, 1, 31), ftoLTEq, QStringLiteral("Kuni")));
        f->_AND(f->_Term(C, "Koormus", 0.5, ftoGTEq, QStringLiteral("Koormus")));
    });
    wextest::LogRecorder log("wex.opf.sql");
    try {
        list->Load(false);
        FAIL() << "no error";
    } catch (const EBOMngrError& e) {
        const QString m = e.message();
        EXPECT_TRUE(m.contains(QStringLiteral("divide by zero"))) << m.toStdString();
        EXPECT_FALSE(m.contains(QStringLiteral("31.01.2008"))) << m.toStdString();
        // The statement is followed by one line for each parameter in the order of the markers,
        // separated by CR LF, with the date as day.month.year and the password as three stars.
        EXPECT_TRUE(log.all().contains(QStringLiteral("SQL: ") + list->GetSQLString()
                                       + QStringLiteral("\r\nP1 = ***\r\nKuni = 31.01.2008\r\nKoormus = 0.5")))
            << log.all().toStdString();
        EXPECT_FALSE(m.contains(QStringLiteral("mitte-see")));
        EXPECT_FALSE(log.all().contains(QStringLiteral("mitte-see")));
    }
}

// The description is text for the log. It gives the SQL and then one line per parameter, covering
// values that are not bound yet and names whose value must stay hidden.
TEST_F(QueryDbTest, StatementDescriptionListsEveryParameterOnce)
{
    EXPECT_EQ(TOPFBaseFBBOManager::GetSQLDescription(nullptr), "Query object is unassigned");

    // The marker names do not follow the columns: :Parool fills Liik and :Salajane fills Tunnused.
    // Hiding therefore depends on the parameter's name here, as no filter term is involved.
    const QString sql = QStringLiteral(
        "INSERT INTO TAB_QueryTest (UID, Kogus, Summa, Nimi, Hetk, Alates, Kell, Liik, Andmed, Tunnused, Aktiivne) "
        "VALUES (:UID, :Kogus, :Summa, :Nimi, :Hetk, :Alates, :Kell, :Parool, :Andmed, :Salajane, :Tyhi)");
    fb::Transaction tr(db());
    fb::Statement st(tr, sql);
    // There are eleven parameters and ten show NULL. The one named Parool shows stars even before
    // it has a value, so the text does not reveal whether one was set.
    EXPECT_EQ(TOPFBaseFBBOManager::GetSQLDescription(&st).count(QStringLiteral(" = NULL")), 10);  // nothing bound yet; Parool hidden

    st.setInt(QStringLiteral("UID"), 999);
    st.setInt(QStringLiteral("Kogus"), -3);
    st.setCurrency(QStringLiteral("Summa"), Currency::fromDouble(12.25));
    st.setString(QStringLiteral("Nimi"), QStringLiteral("Õun"));
    st.setDateTime(QStringLiteral("Hetk"), encodeDate(2024, 1, 15) + encodeTime(8, 30));
    st.setDateTime(QStringLiteral("Alates"), encodeDate(2024, 1, 15));
    st.setDateTime(QStringLiteral("Kell"), encodeTime(8, 45));
    st.setString(QStringLiteral("Parool"), QStringLiteral("saladus"));
    st.setBlob(QStringLiteral("Andmed"), QByteArray("xyz"));
    st.setString(QStringLiteral("Salajane"), QStringLiteral("ka saladus"));
    // The second argument adds names to hide, compared without regard to case. Salajane is not
    // hidden by its name alone, as the count above shows. The three date values are set through
    // the same call but shown as date with time, date, and time. A blob shows just its kind, and
    // Tyhi was not bound.
    EXPECT_EQ(TOPFBaseFBBOManager::GetSQLDescription(&st, {QStringLiteral("SALAJANE")}),
              sql + "\r\nUID = 999\r\nKogus = -3\r\nSumma = 12.25\r\nNimi = Õun\r\nHetk = 15.01.2024 08:30\r\n"
                    "Alates = 15.01.2024\r\nKell = 08:45\r\nParool = ***\r\nAndmed = uftBlob\r\nSalajane = ***\r\n"
                    "Tyhi = NULL");

    // A name used twice is one parameter; the statement still runs as described.
    fb::Statement twice(tr, QStringLiteral("SELECT UID FROM TAB_QueryTest WHERE Kogus = :K OR Summa > :k"));
    // :K and :k are the same parameter, so one call sets both places and the description has one
    // line. No number equals 6.5, and of the sums 12.5 and 3.25 only the first is larger, so row
    // 301 is found.
    twice.setDouble(QStringLiteral("K"), 6.5);
    EXPECT_EQ(TOPFBaseFBBOManager::GetSQLDescription(&twice), twice.sql() + "\r\nK = 6.5");
    twice.open();
    EXPECT_TRUE(twice.fetch());
    EXPECT_EQ(twice.asInt(0), 301);
}

// The rule looks for telling parts inside a name, without regard to case: UusParool and
// TLIsikukood count because of what they contain.
TEST(QueryPasswords, NamesThatHoldPasswordsAndPersonalCodes)
{
    for (const char* name : {"Parool", "PAROOL", "UusParool", "Password", "PassWord", "passwd", "Pwd", "Salasõna",
                             "Isikukood", "ISIKUKOOD", "TLIsikukood"})
        EXPECT_TRUE(TOPFBaseFBBOManager::IsSecretName(QString::fromUtf8(name))) << name;
    // Parts such as Pass or Sõna are not enough. P1 is not secret by name either, so a password
    // bound under it has to be recognised by its property.
    for (const char* name : {"Perenimi", "P1", "Kuni", "Pass", "Sõna"})
        EXPECT_FALSE(TOPFBaseFBBOManager::IsSecretName(QString::fromUtf8(name))) << name;
}
