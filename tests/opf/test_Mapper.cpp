/*
 * Runs the Firebird object mapper against a real test database and pins the SQL it generates, the
 * states its objects pass through and the errors it raises. The suite setup creates TAB_MapTest,
 * opens a data manager and puts it in OPFService; tests then work on business objects through that
 * service, while the mapper's statements list shows what was sent. The helpers exec, value and
 * scalar go past the mapper to prepare or check rows. The list is cleared before each test, but
 * rows, generators and cached objects last for the whole suite, so tests take new IDs, use names
 * of their own or compare with a count taken first.
 */
#include "opf/OPFBaseFBMngr.h"

#include "domain/BORegistrid.h"

#include "opf/BOCache.h"
#include "opf/DateFormat.h"
#include "opf/OPFFilterBuilder.h"
#include "opf/OPFGlobal.h"
#include "store/WEXDataManager.h"
#include "store/WEXSchemaMap.h"
#include "opf/cBOList.h"
#include "opf/fb/FbError.h"
#include "opf/fb/FbNames.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"
#include "support/TestAllKinds.h"
#include "support/TestDatabase.h"
#include "support/TestHelpers.h"
#include "support/TestMapper.h"

#include <gtest/gtest.h>

// gtest finds this by argument-dependent lookup when a check fails, so it has to stand in the
// namespace of TBOState, outside the unnamed one below. The state is shown as its number.
static void PrintTo(TBOState s, std::ostream* os)
{
    *os << int(s);
}

namespace {

// --- test business objects

// A set property: the generic engine reads sets but cannot write them.
class ITestTunnused : public virtual IBOBase {
    WEX_INTERFACE(ITestTunnused, "{21DBC50A-E118-4FC5-BEA1-000000000029}")
};

// Maps a second class onto TAB_MapTest, with Nimi and Tunnused as its columns. It exists to drive
// the generic engine into the one property kind here that loads but makes a save fail.
class TTestTunnused : public TBOBase, public virtual ITestTunnused {
    WEX_BO_CLASS(TTestTunnused)
public:
    QUuid GetBOGUID() override { return ITestTunnused::iid(); }
    WEX_OWN_FIELD(QString, Name, m_name, SetStrProp)
    WEX_OWN_FIELD(int, Tunnused, m_bits, SetProp)

protected:
    void DoSetEmpty() override
    {
        m_name.clear();
        m_bits = 0;
    }
    // Refuses nothing, so that Save gets as far as the generic writer, whose error is what the
    // test is after.
    void DoValidate() override {}

private:
    QString m_name;
    // One bit for each element in the order of the prop::set list below: tuA is 1, tuB is 2 and
    // tuC is 4, so the set tuA,tuC is 5.
    int m_bits = 0;
};

const BOClassInfo& TTestTunnused::staticClass()
{
    using C = TTestTunnused;
    // Built once, on the first call. The base class's info is asked for inside the initialiser, so
    // it is complete before this table extends it, whatever order the source files are initialised
    // in.
    static const BOClassInfo info{
        QStringLiteral("TTestTunnused"), &TBOBase::staticClass(),
        PropertyTable(&TBOBase::staticClass().properties,
                      {
                          prop::string("Name", &C::GetName, &C::SetName),
                          prop::set("Tunnused", QStringLiteral("TTestTunnusteHulk"), {"tuA", "tuB", "tuC"}, &C::GetTunnused,
                                    &C::SetTunnused),
                      }),
        boFactory<C>()};
    return info;
}

using wextest::TTestDataManager;
using wextest::ITestKoik;
using wextest::TTestKoik;
using wextest::TTestMapper;
using wextest::tlB;
using wextest::tlC;

const QUuid Koik = wextest::ITestKoik::iid();

// Every kind the generic engine writes; three columns bound as parameters.
const QString KoikMap = QStringLiteral(
    "Nimi=Name,Amet=Amet,Aktiivne=Aktiivne,Alates=Alates,Hetk=Hetk,Kell=Kell,Kogus=Arv,Summa=Summa,Liik=Liik,"
    "Andmed=:Andmed,Omanik=:Omanik,Lopp=:Lopp");

// Grows over the whole run and is not reset, so a test has to compare it with the value it read
// beforehand.
int listActionCalls = 0;

// The mapper under test with the program's job title, the test types and free SQL, and nothing else.
void registerTypes(TTestMapper& m, IBOTypeMap* map)
{
    // Actions by name first: a record takes them up when it is made. The load stands in for the system
    // mapper's action: it runs the command and keeps the first row.
    m.registerAction(QStringLiteral("LoadTBOExecuteSQL"), [&m](IBOBase* bo, TBOOPFInfo&) {
        // The commit comes after the values are copied, since they are read from a statement of
        // this transaction. SetValues accepts them because the object is in its loading state
        // while the action runs.
        auto cmd = supports<IBOExecuteSQL>(bo);
        fb::Transaction tr(m.database());
        fb::Statement st(tr, cmd->GetCommand());
        st.execute();
        // No row leaves the values as they are. Counting down means that a result of more than ten
        // columns is refused at once: with eleven, the first index tried is 10, which SetValues
        // rejects.
        if (st.hasRow())
            for (int i = st.columnCount() - 1; i >= 0; --i)
                cmd->SetValues(i, st.value(i));
        tr.commit();
    });
    // The action is tied to the class by its name, LoadList followed by the class name. Single
    // objects of this class have no such action and load through the generated SELECT.
    m.registerListAction(QStringLiteral("LoadListTTestTunnused"), [](IPersistentBOList*, TBOOPFInfo&) { ++listActionCalls; });

    // The program's own job title over its own table and map.
    m.registerFromSchema(map, QStringLiteral("TBOAmet"), TBOAmet::staticClass());
    // Two types share one table here, so both draw their IDs from GEN_TAB_MapTest and a row can be
    // read as either type.
    map->RegisterBOOPFInfo(Koik, m.CreateBOInfo(TTestKoik::staticClass(), "TAB_MapTest", KoikMap));
    map->RegisterBOOPFInfo(ITestTunnused::iid(),
                           m.CreateBOInfo(TTestTunnused::staticClass(), "TAB_MapTest", "Nimi=Name,Tunnused=Tunnused"));
    // The cache that CreateBOInfo supplies is replaced while the record is still held here; after
    // the move into the map, sql can no longer be used to reach it.
    auto sql = m.CreateBOInfo(TBOExecuteSQL::staticClass(), "*", "*=Command");
    sql->cache = std::make_unique<TNOPBOCache>();
    map->RegisterBOOPFInfo(IBOExecuteSQL::iid(), std::move(sql));
}

Ref<TTestDataManager> openDataManager(const QString& path, const QString& user)
{
    // Used for the suite's manager and for the user without rights, so the two differ in the login
    // and not in what is registered.
    return wextest::openTestDataManager(path, user, TTestDataManager::Mappers::TestOnly, registerTypes);
}

}  // namespace

// Keeps its state static, so one manager and one table serve a whole suite. gtest calls the static
// setup again for each fixture class derived from this one, hence every such suite builds its own;
// the setup needs a database in which TAB_MapTest does not exist yet.
class MapperTest : public wextest::DbTest {
public:
    // Rows of "<table> WHERE ...".
    static int countRows(const QString& from) { return value(QStringLiteral("SELECT COUNT(*) FROM ") + from).toInt(); }

    static void SetUpTestSuite()
    {
        // Comes first because exec and database() depend on it, and because the Amet column below
        // refers to TAB_Amet, which must be there already.
        DbTest::SetUpTestSuite();
        exec("CREATE TABLE TAB_MapTest (UID INTEGER NOT NULL PRIMARY KEY, Changed TIMESTAMP, Nimi VARCHAR(100), "
             "Amet INTEGER REFERENCES TAB_Amet(UID), Omanik INTEGER, Aktiivne CHAR(1), Alates DATE, Lopp DATE, "
             "Hetk TIMESTAMP, Kell TIME, Kogus INTEGER, Summa NUMERIC(18,4), Liik VARCHAR(20), Andmed BLOB SUB_TYPE 0, "
             "Tunnused VARCHAR(100))");
        // The mapper draws new IDs from a generator named GEN_ plus the table name, so this name
        // must follow TAB_MapTest.
        exec("CREATE GENERATOR GEN_TAB_MapTest");
        s_dm = openDataManager(database().path(), QStringLiteral("SYSDBA"));
        OPFService = s_dm.get();
    }
    static void TearDownTestSuite()
    {
        // The order is the reverse of the setup: the global reference goes first, the cached
        // objects are let go while the manager lives, then the manager itself, and the database
        // last.
        OPFService.reset();
        s_dm->clearCaches();
        s_dm.reset();
        DbTest::TearDownTestSuite();
    }

protected:
    // Drops what the suite setup or the previous test sent, so that statements[0] is the first
    // statement of the current test.
    void SetUp() override { mapper().statements.clear(); }

    static TTestMapper& mapper() { return *s_dm->mapper; }
    static TBOOPFInfo& info(const QUuid& type) { return *s_dm->GetBOOPFInfo(type); }

    // A job-title row written past the mapper; its ID.
    static TBOID insertAmet(const QString& name, const QString& extId = QString())
    {
        // Takes the ID from the generator the mapper uses too, so rows inserted here cannot
        // collide with saved objects. An empty extId is stored as NULL, not as an empty string.
        const auto id = static_cast<TBOID>(value(QStringLiteral("SELECT GEN_ID(GEN_TAB_Amet, 1) FROM RDB$DATABASE")).toInt());
        exec(QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi, ExtID) VALUES(%1, %2, %3)")
                .arg(id)
                .arg(fb::quoteLiteral(name), extId.isEmpty() ? QStringLiteral("NULL") : fb::quoteLiteral(extId)));
        return id;
    }
    // Reads nothing yet: the object comes back in state boID, or as it stands if it is cached, and
    // even an ID without a row is accepted until the first getter.
    static Ref<IBOAmet> amet(TBOID id) { return OPFService->Get<IBOAmet>(id); }

    // The end of an UPDATE of a row as it was read: its key and the version it had.
    static QString stored(const QString& table, TBOID id)
    {
        // RDB$RECORD_VERSION is the number of the transaction that last wrote the row. Call this
        // after the object was read and before Save, because the save itself changes the version.
        // With ID 12 and version 57 the text is WHERE UID = 12 AND RDB$RECORD_VERSION IN (57,
        // CURRENT_TRANSACTION).
        return QStringLiteral("WHERE UID = %1 AND RDB$RECORD_VERSION IN (%2, CURRENT_TRANSACTION)")
            .arg(id)
            .arg(scalar(QStringLiteral("SELECT RDB$RECORD_VERSION FROM %1 WHERE UID = %2").arg(table).arg(id)));
    }

    static Ref<TTestDataManager> s_dm;
};

Ref<TTestDataManager> MapperTest::s_dm;

// --- generated statements

TEST_F(MapperTest, NewAndChangedObjectSaveWithExactStatements)
{
    Ref<IBOAmet> a = OPFService->CreateNew<IBOAmet>();
    a->SetName(QStringLiteral("O'Brien"));
    a->SetExternalID(QString());
    a->Save();

    const TBOID id = a->GetID();
    ASSERT_NE(id, 0);
    // After a save the object holds only its ID and not its values, which is why the state is boID
    // rather than boData.
    EXPECT_EQ(a->GetState(), boID);
    // Guards the three index reads that follow; a shorter list would otherwise be read past its
    // end.
    ASSERT_GE(mapper().statements.size(), 3);
    // The duplicate check of validation runs first, with the bracketed name sent as its column.
    EXPECT_EQ(mapper().statements[0], "SELECT UID FROM TAB_Amet WHERE (UPPER(CAST(Nimi AS VARCHAR(100) CHARACTER SET "
                                      "UTF8)) = UPPER(_UTF8 'O''Brien'))");
    // The ID is drawn before the INSERT, so it can stand in it as a plain number.
    EXPECT_EQ(mapper().statements[1], "SELECT GEN_ID(GEN_TAB_Amet, 1) FROM RDB$DATABASE");
    // Columns are written in the reverse order of the map, while the SELECT further down lists
    // them in map order. A null string becomes NULL, and the apostrophe of O'Brien is doubled.
    EXPECT_EQ(mapper().statements[2], QString("INSERT INTO TAB_Amet (UID, ExtID, Nimi) VALUES(%1, NULL, 'O''Brien')").arg(id));
    EXPECT_EQ(value(QString("SELECT Nimi FROM TAB_Amet WHERE UID = %1").arg(id)).toString(), "O'Brien");
    EXPECT_TRUE(value(QString("SELECT ExtID FROM TAB_Amet WHERE UID = %1").arg(id)).isNull());
    EXPECT_EQ(OPFService->GetBO(IBOAmet::iid(), id).get(), static_cast<IBOBase*>(a.get()));  // cached

    mapper().statements.clear();
    EXPECT_EQ(a->GetName(), "O'Brien");  // the saved object was emptied to boID: it reloads
    EXPECT_EQ(mapper().statements, QStringList{"SELECT Nimi,ExtID,RDB$RECORD_VERSION FROM TAB_Amet WHERE UID=:OID"});
    a->SetExternalID(QStringLiteral("E-1"));
    EXPECT_EQ(a->GetState(), boChanged);
    // Has to be taken before the save, as the UPDATE gives the row another version.
    QString where = stored(QStringLiteral("TAB_Amet"), id);
    a->Save();
    EXPECT_EQ(mapper().statements.last(),
              QString("UPDATE TAB_Amet SET Changed=CURRENT_TIMESTAMP, ExtID='E-1', Nimi='O''Brien' ") + where);
    EXPECT_EQ(a->GetID(), id);

    EXPECT_EQ(a->GetExternalID(), "E-1");  // setters do not load: read first
    // The save above changed the row's version, so the expected WHERE text is built anew before
    // the next one.
    a->SetExternalID(QString());
    where = stored(QStringLiteral("TAB_Amet"), id);
    a->Save();
    EXPECT_EQ(mapper().statements.last(),
              QString("UPDATE TAB_Amet SET Changed=CURRENT_TIMESTAMP, ExtID=NULL, Nimi='O''Brien' ") + where);
    EXPECT_TRUE(value(QString("SELECT ExtID FROM TAB_Amet WHERE UID = %1").arg(id)).isNull());
    EXPECT_FALSE(value(QString("SELECT Changed FROM TAB_Amet WHERE UID = %1").arg(id)).isNull());
}

TEST_F(MapperTest, DeleteRemovesTheRowAndEmptiesTheObject)
{
    const TBOID id = insertAmet(QStringLiteral("Kustutatav"));
    Ref<IBOAmet> a = amet(id);
    EXPECT_EQ(a->GetName(), "Kustutatav");
    a->Delete();
    EXPECT_EQ(mapper().statements.last(), QString("DELETE FROM TAB_Amet WHERE UID = %1").arg(id));
    EXPECT_EQ(scalar(QString("SELECT COUNT(*) FROM TAB_Amet WHERE UID = %1").arg(id)).toInt(), 0);
    EXPECT_EQ(a->GetID(), 0);
    // The deleted object has left the cache, so asking for the same ID makes another object. The
    // first is held by a, so its address cannot be reused and the comparison means something.
    EXPECT_NE(amet(id).get(), a.get());
}

TEST_F(MapperTest, LoadOfAMissingIdNamesClassAndId)
{
    // Makes sure that the row is missing, whether or not the ID was ever given out.
    exec("DELETE FROM TAB_Amet WHERE UID = 99");
    Ref<IBOAmet> a = amet(99);
    try {
        // The error belongs to this first read; getting the object by its ID raised nothing.
        a->GetName();
        FAIL() << "no error";
    } catch (const EFBBOMngrError& e) {
        EXPECT_EQ(e.message(), "Ei ole sellise ID-ga objekti! (TBOAmet, 99)");
    }
    // A failed load puts the object back to its ID alone, so a later getter would try again.
    EXPECT_EQ(a->GetState(), boID);
}

TEST_F(MapperTest, EveryPropertyKindIsWrittenAndReadBack)
{
    const TBOID ametId = insertAmet(QStringLiteral("Viidatav"));
    // The literal is split because the b of blob is a hexadecimal digit and would be taken into
    // the \xFF escape. The length 7 (3 bytes and 4 letters) is given because the data begins with
    // a zero byte.
    const QByteArray bytes("\x00\x01\xFF" "blob", 7);
    Ref<TTestKoik> v = supports<TTestKoik>(OPFService->CreateNewBO(Koik));
    v->SetName(QStringLiteral("Kõik väljad"));
    v->SetAmet(amet(ametId));
    v->SetOmanik(amet(ametId));
    v->SetAktiivne(true);
    v->SetAlates(encodeDate(2024, 1, 15));
    // A date counts in days and a time is a fraction of a day, so adding the two gives the moment.
    v->SetHetk(encodeDate(2024, 1, 15) + encodeTime(8, 30));
    v->SetKell(encodeTime(8, 45));
    v->SetArv(65535);
    v->SetSumma(Currency::fromDouble(12.5));
    v->SetLiik(tlC);
    v->SetAndmed(bytes);
    v->Save();

    const TBOID id = v->GetID();
    // The three columns marked with a colon in KoikMap appear as parameters, the others as
    // literals. Lopp was not set and is sent all the same. The order is that of the map read
    // backwards, and the property Arv goes to the column Kogus.
    EXPECT_EQ(mapper().statements.last(),
              QString("INSERT INTO TAB_MapTest (UID, Lopp, Omanik, Andmed, Liik, Summa, Kogus, Kell, Hetk, Alates, Aktiivne, "
                      "Amet, Nimi) VALUES(%1, :Lopp, :Omanik, :Andmed, 'tlC', 12.5, 65535, '08:45', '2024-01-15 08:30', "
                      "'2024-01-15', 'T', %2, 'Kõik väljad')")
                  .arg(id)
                  .arg(ametId));
    const QString row = QString(" FROM TAB_MapTest WHERE UID = %1").arg(id);
    EXPECT_EQ(value("SELECT Omanik" + row).toInt(), ametId);
    // A parameter-bound empty date is NULL, so it reads back empty.
    EXPECT_TRUE(value("SELECT Lopp" + row).isNull());

    EXPECT_EQ(v->GetName(), "Kõik väljad");  // reloads
    EXPECT_EQ(v->GetState(), boData);
    EXPECT_EQ(v->GetAmet()->GetID(), ametId);
    EXPECT_EQ(v->GetAmet()->GetName(), "Viidatav");
    // The literal column and the bound one name the same ID, and both are resolved to the one
    // cached object.
    EXPECT_EQ(v->GetOmanik().get(), v->GetAmet().get());
    EXPECT_TRUE(v->GetAktiivne());
    EXPECT_EQ(v->GetAlates(), encodeDate(2024, 1, 15));
    // Compared as text to the minute, so a rounding difference in the day fraction plays no part.
    EXPECT_EQ(formatDateTime("yyyy-mm-dd hh:nn", v->GetHetk()), "2024-01-15 08:30");
    EXPECT_EQ(formatDateTime("hh:nn", v->GetKell()), "08:45");
    EXPECT_EQ(v->GetArv(), 65535);
    EXPECT_EQ(v->GetSumma(), Currency::fromDouble(12.5));
    EXPECT_EQ(v->GetLiik(), tlC);
    EXPECT_EQ(v->GetAndmed(), bytes);
    EXPECT_TRUE(isEmptyDate(v->GetLopp()));

    // Empty values: literals become NULL, a nil parameter-bound reference binds SQL NULL.
    v->SetAmet(nullptr);
    // The getters above have loaded the object, so these setters change a full set of values and
    // not an object holding its ID alone.
    v->SetOmanik(nullptr);
    v->SetAlates(EmptyDate);
    v->SetAktiivne(false);
    v->SetName(QString());
    const QString where = stored(QStringLiteral("TAB_MapTest"), id);
    v->Save();
    // The UPDATE names all mapped columns, also those not touched since the read, such as Liik and
    // Summa. An empty reference, date or string turns into NULL, but false is written as 'F'.
    EXPECT_EQ(mapper().statements.last(),
              QString("UPDATE TAB_MapTest SET Changed=CURRENT_TIMESTAMP, Lopp=:Lopp, Omanik=:Omanik, Andmed=:Andmed, "
                      "Liik='tlC', Summa=12.5, Kogus=65535, Kell='08:45', Hetk='2024-01-15 08:30', Alates=NULL, "
                      "Aktiivne='F', Amet=NULL, Nimi=NULL ")
                  + where);
    EXPECT_TRUE(value("SELECT Omanik" + row).isNull());
    EXPECT_TRUE(value("SELECT Amet" + row).isNull());
    EXPECT_TRUE(value("SELECT Nimi" + row).isNull());
    EXPECT_FALSE(v->GetAktiivne());
    EXPECT_FALSE(v->GetOmanik());
}

TEST_F(MapperTest, ReferenceColumnHoldingZeroLoadsAsNewEmptyObject)
{
    const auto id = value("SELECT GEN_ID(GEN_TAB_MapTest, 1) FROM RDB$DATABASE").toInt();
    // The zero can be stored because Omanik, unlike Amet, has no foreign key. This lets one row
    // show the two cases side by side.
    exec(QString("INSERT INTO TAB_MapTest (UID, Nimi, Omanik, Amet) VALUES(%1, 'Null viide', 0, NULL)").arg(id));
    Ref<TTestKoik> v = supports<TTestKoik>(OPFService->GetBO(Koik, id));
    Ref<IBOAmet> owner = v->GetOmanik();
    ASSERT_TRUE(owner);
    // Zero means an object that is not saved, so the reference gives a new empty one and no row is
    // looked up.
    EXPECT_EQ(owner->GetID(), 0);
    EXPECT_EQ(owner->GetState(), boNew);
    EXPECT_FALSE(v->GetAmet());  // NULL stays nil
}

TEST_F(MapperTest, SetsAreReadButNotWritten)
{
    const auto id = value("SELECT GEN_ID(GEN_TAB_MapTest, 1) FROM RDB$DATABASE").toInt();
    // The blanks around the list are there on purpose: they must not keep the first or last name
    // from being recognised.
    exec(QString("INSERT INTO TAB_MapTest (UID, Nimi, Tunnused) VALUES(%1, 'Hulk', ' tuA,tuC ')").arg(id));
    Ref<TTestTunnused> t = supports<TTestTunnused>(OPFService->GetBO(ITestTunnused::iid(), id));
    // tuA gives 1 and tuC gives 4, the bit of tuB stays clear: binary 101, or 5. This read also
    // loads the object for the setter below.
    EXPECT_EQ(t->GetTunnused(), 0b101);

    t->SetName(QStringLiteral("Muudetud"));
    try {
        t->Save();
        FAIL() << "no error";
    } catch (const EBOMngrError& e) {
        EXPECT_TRUE(e.message().startsWith("Objekti \"TTestTunnused\" välja \"Tunnused\" salvestamisel tundmatu andmetüüp!"
                                           "\r\n\r\nTunnused: TTestTunnusteHulk (tkSet)"))
            << e.message().toStdString();
    }
    // The edit stays in the object while the row keeps its old name, so the failure changed
    // neither side.
    EXPECT_EQ(t->GetState(), boChanged);
    EXPECT_EQ(value(QString("SELECT Nimi FROM TAB_MapTest WHERE UID = %1").arg(id)).toString(), "Hulk");
}

// --- lists

class MapperListTest : public MapperTest {
public:
    static void SetUpTestSuite()
    {
        // This function hides the base one, so the base has to be called by name, and first:
        // insertAmet needs the open database.
        MapperTest::SetUpTestSuite();
        s_a = insertAmet(QStringLiteral("Nimekiri A"), QStringLiteral("LA"));
        s_b = insertAmet(QStringLiteral("Nimekiri B"));
        // Two rows refer to A and one to nothing, all with Kogus 77. The list tests count on
        // exactly these: one job title with DISTINCT, two without, three when the rows themselves
        // are listed.
        for (const QString& ref : {QString::number(s_a), QString::number(s_a), QStringLiteral("NULL")})
            exec(QString("INSERT INTO TAB_MapTest (UID, Nimi, Amet, Kogus) VALUES(GEN_ID(GEN_TAB_MapTest, 1), 'ExQ', %1, 77)")
                    .arg(ref));
    }

protected:
    // Static because they are filled in the suite setup, before any fixture object exists.
    static TBOID s_a, s_b;
};

TBOID MapperListTest::s_a = 0;
TBOID MapperListTest::s_b = 0;

TEST_F(MapperListTest, LazyListSelectsOnlyIdsAndTranslatesBracketedNames)
{
    // The second argument asks for a lazy list, which fetches IDs and leaves the values to the
    // first getter of each object.
    auto list = makeRef<TBaseBOList>(IBOAmet::iid(), true);
    EXPECT_TRUE(list->Load("[name] STARTING WITH 'Nimekiri'", "[Name] DESC"));
    EXPECT_EQ(mapper().statements.last(), "SELECT UID FROM TAB_Amet WHERE Nimi STARTING WITH 'Nimekiri' ORDER BY Nimi DESC");
    ASSERT_EQ(list->GetCount(), 2);
    // The descending order puts B ahead of A; its state boID shows that no value was read.
    EXPECT_EQ(list->GetItem(0)->GetID(), s_b);
    EXPECT_EQ(list->GetItem(0)->GetState(), boID);
    EXPECT_EQ(list->itemAs<IBOAmet>(0)->GetName(), "Nimekiri B");  // loads on first read
}

TEST_F(MapperListTest, FullListFillsObjectsWithoutReadingThemAgain)
{
    // A cached object with unsaved edits keeps them; the others are filled from their rows.
    Ref<IBOAmet> edited = amet(s_b);
    // The object may sit in the cache from another test, so it is made to read its row before the
    // edit starts.
    edited->Refresh();
    ASSERT_EQ(edited->GetName(), "Nimekiri B");  // setters change a loaded object only
    edited->SetName(QStringLiteral("Pooleli"));
    ASSERT_EQ(edited->GetState(), boChanged);
    mapper().statements.clear();

    auto list = makeRef<TBaseBOList>(IBOAmet::iid(), false);
    // The UID condition has no brackets and so passes into the SQL unchanged, while [Name] becomes
    // Nimi.
    list->Load("[Name] STARTING WITH 'Nimekiri' OR UID = " + QString::number(s_b), "[Name]");
    EXPECT_EQ(mapper().statements,
              QStringList{"SELECT UID,Nimi,ExtID,RDB$RECORD_VERSION FROM TAB_Amet WHERE Nimi STARTING WITH 'Nimekiri' OR "
                          "UID = " + QString::number(s_b) + " ORDER BY Nimi"});
    ASSERT_EQ(list->GetCount(), 2);
    Ref<IBOAmet> a = list->itemAs<IBOAmet>(0);
    EXPECT_EQ(a->GetID(), s_a);
    EXPECT_EQ(a->GetState(), boData);
    EXPECT_EQ(a->GetName(), "Nimekiri A");
    EXPECT_EQ(a->GetExternalID(), "LA");
    // The row of B arrives with its stored name, yet the list hands out the very object being
    // edited and leaves the edit alone.
    EXPECT_EQ(list->GetItem(1).get(), static_cast<IBOBase*>(edited.get()));
    EXPECT_EQ(edited->GetName(), "Pooleli");
    EXPECT_EQ(edited->GetState(), boChanged);
    EXPECT_EQ(mapper().statements.size(), 1);  // nothing reloaded
    // Gives up the edit, because the cache is shared and a later test would otherwise meet the
    // name Pooleli.
    edited->Refresh();
}

TEST_F(MapperListTest, ListFromAnotherTable)
{
    // The list holds job titles, but its rows come from TAB_MapTest, where the column Amet gives
    // their IDs.
    auto list = makeRef<TExQueryBOList>(IBOAmet::iid(), "TAB_MapTest", "Amet");
    // The last argument asks for DISTINCT: the two rows that refer to A then give a single entry.
    list->Load("Kogus = 77", QString(), true);
    EXPECT_EQ(mapper().statements.last(), "SELECT DISTINCT Amet FROM TAB_MapTest WHERE Kogus = 77");
    ASSERT_EQ(list->GetCount(), 1);  // the row without a job title names no object
    EXPECT_EQ(list->GetItem(0)->GetID(), s_a);

    list->SetLazyLoad(false);
    list->Load("Kogus = 77", QString(), false);
    // A full list needs the columns of the job title itself, so the other table (oqt) is joined to
    // TAB_Amet (bot). The inner join also drops the row whose Amet is NULL.
    EXPECT_EQ(mapper().statements.last(),
              "SELECT bot.UID, bot.Nimi, bot.ExtID, bot.RDB$RECORD_VERSION FROM TAB_MapTest oqt JOIN TAB_Amet bot "
              "ON(bot.UID = oqt.Amet) WHERE Kogus = 77");
    // Without DISTINCT both rows count, so A stands in the list twice, as one and the same object.
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetItem(0).get(), list->GetItem(1).get());
    EXPECT_EQ(list->itemAs<IBOAmet>(0)->GetName(), "Nimekiri A");
}

TEST_F(MapperListTest, AFullListFetchesTheReferencesOfItsRowsOneBatchAType)
{
    // Job titles no other test has met, named by five reference cells (one of them NULL).
    const TBOID first = insertAmet(QStringLiteral("Viidatud A")), second = insertAmet(QStringLiteral("Viidatud B"));
    // The rows hold (A, NULL), (A, B) and (NULL, NULL) in Amet and Omanik. Three filled cells in
    // two columns thus come down to two IDs of one type.
    for (const QString& refs : {QString("%1, NULL").arg(first), QString("%1, %2").arg(first).arg(second),
                                QStringLiteral("NULL, NULL")})
        exec(QString("INSERT INTO TAB_MapTest (UID, Nimi, Amet, Omanik) VALUES(GEN_ID(GEN_TAB_MapTest, 1), 'RefQ', %1)")
                .arg(refs));
    mapper().statements.clear();

    auto list = makeRef<TBaseBOList>(ITestKoik::iid(), false);
    list->Load("[Name] = 'RefQ'", "UID");
    ASSERT_EQ(list->GetCount(), 3);
    // The list, then the job titles: the table joined to their IDs, the statement's one parameter.
    ASSERT_EQ(mapper().statements.size(), 2);
    // One statement serves both reference columns, since they hold the same type. UID and the
    // version are qualified by the table name, the other columns are not.
    EXPECT_EQ(mapper().statements[1], "SELECT TAB_Amet.UID,Nimi,ExtID,TAB_Amet.RDB$RECORD_VERSION FROM IDHulgast(:IDs) S "
                                      "JOIN TAB_Amet ON TAB_Amet.UID = S.SetID");
    auto middle = supports<TTestKoik>(list->GetItem(1));
    // The state is checked before any getter of the job title runs, so the values must have come
    // with the batch.
    EXPECT_EQ(middle->GetAmet()->GetState(), boData);
    EXPECT_EQ(middle->GetOmanik()->GetName(), "Viidatud B");
    EXPECT_EQ(middle->GetAmet().get(), supports<TTestKoik>(list->GetItem(0))->GetAmet().get());
    EXPECT_EQ(supports<TTestKoik>(list->GetItem(2))->GetAmet(), nullptr);
    // The reads above sent nothing more; a reference left at its ID would have added a SELECT
    // here.
    EXPECT_EQ(mapper().statements.size(), 2);
    exec("DELETE FROM TAB_MapTest WHERE Nimi = 'RefQ'");
}

TEST_F(MapperListTest, AFailingSetLoadLeavesTheObjectAsAFailingLoadDoes)
{
    // tlX names no element of the kind, so the row is stored without trouble but cannot be read
    // into an object.
    exec("INSERT INTO TAB_MapTest (UID, Nimi, Liik) VALUES(GEN_ID(GEN_TAB_MapTest, 1), 'Vigane', 'tlX')");
    const auto id = static_cast<TBOID>(value("SELECT UID FROM TAB_MapTest WHERE Nimi = 'Vigane'").toInt());
    const Ref<IBOBase> bo = OPFService->GetBO(ITestKoik::iid(), id);
    auto vigane = supports<TTestKoik>(bo);
    // The message of a plain load is kept as the measure for the list load below.
    const QString loadError = wextest::messageOf<EBOMngrError>([&] { vigane->GetName(); });
    EXPECT_TRUE(loadError.contains("tlX")) << loadError.toStdString();
    EXPECT_EQ(vigane->GetState(), boID);

    auto list = makeRef<TBaseBOList>(ITestKoik::iid(), false);
    const QString listError =
        wextest::messageOf<EBOMngrError>([&] { list->Load("UID = " + QString::number(id), QString()); });
    // Only the beginning is compared, as the message of the list load may go on after it.
    EXPECT_TRUE(listError.startsWith(loadError)) << listError.toStdString();
    EXPECT_EQ(vigane->GetState(), boID);

    // The third way to the same row, a load by a set of IDs, must fail alike and also leave the
    // object at its ID.
    EXPECT_THROW(OPFService->PrefetchIDs(ITestKoik::iid(), {id}), EBOMngrError);
    EXPECT_EQ(vigane->GetState(), boID);
    exec("DELETE FROM TAB_MapTest WHERE Nimi = 'Vigane'");
}

TEST_F(MapperListTest, ListActionRegisteredByNameReplacesTheGenericLoad)
{
    const int calls = listActionCalls;
    auto list = makeRef<TBaseBOList>(ITestTunnused::iid(), false);
    list->Load(QString(), QString());
    EXPECT_EQ(listActionCalls, calls + 1);
    // The registered action takes the place of the generated SELECT altogether, rather than
    // running beside it.
    EXPECT_TRUE(mapper().statements.isEmpty());
}

// --- errors

TEST_F(MapperTest, ForeignKeyViolationOnDeleteExplainsAndKeepsEverything)
{
    const TBOID id = insertAmet(QStringLiteral("Kasutusel"));
    exec(QString("INSERT INTO TAB_MapTest (UID, Nimi, Amet) VALUES(GEN_ID(GEN_TAB_MapTest, 1), 'Viitab', %1)").arg(id));
    Ref<IBOAmet> a = amet(id);
    // Loads the object, so that the state boData after the failed delete shows that its values
    // were kept.
    ASSERT_EQ(a->GetName(), "Kasutusel");
    // Has to exist before the failing call, since it collects what is logged from then on.
    wextest::LogRecorder log("wex.opf.sql");
    try {
        a->Delete();
        FAIL() << "no error";
    } catch (const EBOMngrError& e) {
        EXPECT_EQ(e.kind(), 2);
        EXPECT_EQ(e.code(), 146);
        const QString m = e.message();
        // The user's text is compared whole, so nothing may be added to it; the technical details
        // are looked for in the log.
        EXPECT_EQ(m, "Ei saa andmeid kustutada, kuna need on teiste andmete kirjeldamisel kasutusel!");
        // The engine's words, the class and the codes go to the log, not to the user.
        EXPECT_TRUE(e.engineText().startsWith("violation of FOREIGN KEY constraint")) << e.engineText().toStdString();
        EXPECT_TRUE(log.all().contains(QStringLiteral("violation of FOREIGN KEY constraint"))) << log.all().toStdString();
        EXPECT_FALSE(m.contains(QStringLiteral("Class:"))) << m.toStdString();
        EXPECT_TRUE(log.all().contains(QStringLiteral("(Class: fb::Error ErrorCode: 146; SQLCode: -530)"))) << log.all().toStdString();
        // The statement goes to the log only.
        EXPECT_FALSE(m.contains(QStringLiteral("DELETE FROM"))) << m.toStdString();
        EXPECT_TRUE(log.all().contains(QString("SQL: DELETE FROM TAB_Amet WHERE UID = %1").arg(id))) << log.all().toStdString();
    }
    EXPECT_EQ(scalar(QString("SELECT COUNT(*) FROM TAB_Amet WHERE UID = %1").arg(id)).toInt(), 1);
    EXPECT_EQ(a->GetID(), id);
    EXPECT_EQ(a->GetState(), boData);
    // The object also keeps its place in the cache, unlike after a delete that succeeds.
    EXPECT_EQ(amet(id).get(), a.get());
}

TEST_F(MapperTest, FailedSaveLeavesDatabaseAndObjectAsTheyWere)
{
    // One character more than the VARCHAR(100) of the column.
    const QString tooLong(101, u'x');
    const QString before = scalar("SELECT COUNT(*) FROM TAB_Amet");
    Ref<IBOAmet> fresh = OPFService->CreateNew<IBOAmet>();
    fresh->SetName(tooLong);
    EXPECT_THROW(fresh->Save(), EBOMngrError);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TAB_Amet"), before);
    EXPECT_EQ(fresh->GetState(), boNew);
    // No ID sticks to the object after the failure, so it counts as new and can be saved again
    // once its name is shorter.
    EXPECT_EQ(fresh->GetID(), 0);

    const TBOID id = insertAmet(QStringLiteral("Jääb alles"));
    // This local hides the fixture's function of the same name for the rest of the test.
    Ref<IBOAmet> stored = amet(id);
    ASSERT_EQ(stored->GetName(), "Jääb alles");
    stored->SetName(tooLong);
    try {
        stored->Save();
        FAIL() << "no error";
    } catch (const EBOMngrError& e) {
        // Refused before the statement runs, naming the field; the value stays out of the message (the box).
        EXPECT_EQ(e.message(), QStringLiteral("Välja \"Name\" väärtus on liiga pikk: lubatud on kuni 100 märki, antud 101."));
    }
    EXPECT_EQ(value(QString("SELECT Nimi FROM TAB_Amet WHERE UID = %1").arg(id)).toString(), "Jääb alles");
    EXPECT_EQ(stored->GetState(), boChanged);
    // The value that was too long stays in the object, so the user can shorten it instead of
    // typing it again.
    EXPECT_EQ(stored->GetName(), tooLong);
}

TEST_F(MapperTest, UserWithoutRightsIsToldSo)
{
    // A second manager on the same database file. OPFService goes on pointing to the SYSDBA one,
    // which is why the load below is asked of dm directly.
    Ref<TTestDataManager> dm = openDataManager(database().path(), QStringLiteral("WEXTEST_NORIGHTS"));
    auto list = makeRef<TBaseBOList>(IBOAmet::iid(), true);
    wextest::LogRecorder log("wex.opf.sql");
    try {
        dm->LoadBOList(list.get());
        FAIL() << "no error";
    } catch (const EBOMngrError& e) {
        EXPECT_EQ(e.kind(), 2);
        EXPECT_EQ(e.code(), 32);
        EXPECT_EQ(e.message(), "Kasutajal ei ole õigust antud operatsiooni teostada!");
        // The engine reports the table in capitals because a name written without quotes is stored
        // that way.
        EXPECT_TRUE(log.all().contains("no permission for SELECT access to TABLE TAB_AMET")) << log.all().toStdString();
        EXPECT_TRUE(log.all().contains("(Class: fb::Error ErrorCode: 32;")) << log.all().toStdString();
        EXPECT_TRUE(log.all().contains("SQL: SELECT UID FROM TAB_Amet")) << log.all().toStdString();
    }
    // Lets the cached objects go while dm still exists; it is released at the end of the test.
    dm->clearCaches();
}

TEST_F(MapperTest, ErrorsOutsideTheDatabaseKeepTheirClassName)
{
    try {
        // HandleError turns what it is given into an EBOMngrError. An error that is not from the
        // database keeps the text passed along and gets kind 0, where the database errors above
        // have kind 2.
        mapper().HandleError(std::runtime_error("katki"), QStringLiteral("katki ja veel"));
    } catch (const EBOMngrError& e) {
        EXPECT_EQ(e.message(), "katki ja veel");
        EXPECT_EQ(e.kind(), 0);
    }
    try {
        // The engine number 335544352 comes out as code 32, the same as for the real refusal in
        // the test above, and the engine's words move to engineText.
        mapper().HandleError(fb::Error("no permission", 335544352, -551), QStringLiteral("no permission"));
    } catch (const EBOMngrError& e) {
        EXPECT_EQ(e.message(), "Kasutajal ei ole õigust antud operatsiooni teostada!");
        EXPECT_EQ(e.engineText(), "no permission");
        EXPECT_EQ(e.code(), 32);
    }
}

// --- mapping records and literals

TEST_F(MapperTest, ColumnMapIsParsedInOrder)
{
    // The map has one plain column, one bound column and one whose property the class does not
    // have. The colon sets the bound flag and is not part of the property name.
    auto rec = mapper().CreateBOInfo(TTestKoik::staticClass(), "TAB_MapTest", "Nimi=Name,Omanik=:Omanik,Puudub=EiOle");
    ASSERT_EQ(rec->mapped.size(), 3u);
    const MappedColumn& name = rec->mapped[0];
    const MappedColumn& owner = rec->mapped[1];
    const MappedColumn& missing = rec->mapped[2];
    EXPECT_EQ(name.column, "Nimi");
    EXPECT_EQ(name.property, "Name");
    EXPECT_FALSE(name.bound);
    // The record points into the class's own property table, hence the comparison of addresses.
    EXPECT_EQ(name.info, TTestKoik::staticClass().properties.find("Name"));
    EXPECT_EQ(owner.column, "Omanik");
    EXPECT_EQ(owner.property, "Omanik");
    EXPECT_TRUE(owner.bound);
    EXPECT_EQ(owner.info, TTestKoik::staticClass().properties.find("Omanik"));
    EXPECT_EQ(missing.column, "Puudub");
    EXPECT_EQ(missing.property, "EiOle");
    // An unknown property raises nothing here and leaves a null info, which whoever uses the
    // mapping must expect.
    EXPECT_EQ(missing.info, nullptr);
    // The prefix goes before each column, and the colon of a bound column does not appear.
    EXPECT_EQ(rec->columnList(u",", "bot."), "bot.Nimi,bot.Omanik,bot.Puudub");
    EXPECT_EQ(rec->tableName, "TAB_MapTest");
    EXPECT_EQ(rec->boClass, &TTestKoik::staticClass());
    EXPECT_EQ(rec->mapper.get(), static_cast<IBOManager*>(&mapper()));
    EXPECT_NE(dynamic_cast<TRBTBOCache*>(rec->cache.get()), nullptr);

    // Names match in any letter case, the bracketed text inside the literal stays, and names
    // without brackets pass unchanged.
    EXPECT_EQ(mapper().TranslatePropsToColNames("[name]='[x]' AND [OMANIK] IS NULL AND [Name]<>'' AND UID=1", rec->mapped),
              "Nimi='[x]' AND Omanik IS NULL AND Nimi<>'' AND UID=1");
}

struct BoolCase {
    const char* text;
    bool expected;
};

// Shows the text in quotes, so that the empty case and the one with a leading blank can be told
// apart in the test output.
static void PrintTo(const BoolCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class StrToBooleanTest : public MapperTest, public ::testing::WithParamInterface<BoolCase> {};

TEST_P(StrToBooleanTest, OnlyTheFourSpellings)
{
    EXPECT_EQ(mapper().StrToBoolean(QString::fromUtf8(GetParam().text)), GetParam().expected) << GetParam().text;
}

// Whole neighbours in the row T, TRUE, t, true count as a match, so T;TRUE and TRUE;t;true give
// true. A mere part of a spelling, such as RUE, does not, even when a whole one follows it. Mixed
// case and a leading blank give false.
INSTANTIATE_TEST_SUITE_P(Mapper, StrToBooleanTest,
                         ::testing::Values(BoolCase{"T", true}, BoolCase{"TRUE", true}, BoolCase{"t", true},
                                           BoolCase{"true", true}, BoolCase{"True", false}, BoolCase{"F", false},
                                           BoolCase{"", false}, BoolCase{" T", false}, BoolCase{"1", false},
                                           BoolCase{"T;TRUE", true}, BoolCase{"TRUE;t;true", true}, BoolCase{"RUE", false},
                                           BoolCase{"RUE;t", false}, BoolCase{";", false}));

TEST_F(MapperTest, LiteralHelpers)
{
    TTestMapper& m = mapper();
    // Zero stands for no object and becomes NULL; a negative ID is an ordinary number.
    EXPECT_EQ(m.BOIDToStr(TBOID(0)), "NULL");
    EXPECT_EQ(m.BOIDToStr(TBOID(-5)), "-5");
    EXPECT_EQ(m.BOIDToStr(static_cast<IBOBase*>(nullptr)), "NULL");
    // An object not yet saved has ID 0 and is therefore written as NULL too.
    EXPECT_EQ(m.BOIDToStr(OPFService->CreateNewBO(IBOAmet::iid()).get()), "NULL");
    // Calls the base manager's function by its full name: it gives the bare letter, while the
    // mapper's own, on the next line, puts it in quotes for SQL.
    EXPECT_EQ(m.TOPFBaseBOManager::BooleanToStr(true), "T");
    EXPECT_EQ(m.BooleanToStr(false), "'F'");
    EXPECT_EQ(m.DateToStr(EmptyDate), "NULL");
    // 0.75 of a day is 18:00, which the date literal leaves out.
    EXPECT_EQ(m.DateToStr(encodeDate(2024, 2, 29) + 0.75), "'2024-02-29'");
    EXPECT_EQ(m.DateTimeToStr(EmptyDate), "NULL");
    // The seconds are cut off, not rounded: 23:59:40 stays 23:59 instead of running into the next
    // day.
    EXPECT_EQ(m.DateTimeToStr(encodeDate(2024, 2, 29) + encodeTime(23, 59, 40)), "'2024-02-29 23:59'");
    EXPECT_EQ(m.TTimeToStr(encodeTime(7, 5)), "'07:05'");
    EXPECT_EQ(m.DoubleToStr(-1234.125), "-1234.125");
    EXPECT_EQ(m.DoubleToStr(0.1), "0.1");
    EXPECT_EQ(m.StringToStr(QString()), "NULL");
    // Every apostrophe is doubled, so the three in a'b''c become six, with one more at each end as
    // the quotes.
    EXPECT_EQ(m.StringToStr("a'b''c"), "'a''b''''c'");
}

TEST_F(MapperTest, PropertyTextsForParameters)
{
    const TBOID ametId = insertAmet(QStringLiteral("Parameetrid"));
    Ref<TTestKoik> v = supports<TTestKoik>(OPFService->CreateNewBO(Koik));
    v->SetAktiivne(true);
    v->SetAlates(encodeDate(2023, 12, 1));
    v->SetHetk(encodeDate(2023, 12, 1) + encodeTime(6, 7));
    v->SetKell(encodeTime(22, 0));
    v->SetLiik(tlB);
    v->SetAmet(amet(ametId));
    TTestMapper& m = mapper();
    // These texts are meant as parameter values, so they have no SQL quotes, unlike the literals
    // of the test above.
    EXPECT_EQ(m.GetPropertyValue(*v, "Aktiivne"), "T");
    EXPECT_EQ(m.GetPropertyValue(*v, "Alates"), "2023-12-01");
    EXPECT_EQ(m.GetPropertyValue(*v, "Lopp"), "");
    EXPECT_EQ(m.GetPropertyValue(*v, "Hetk"), "2023-12-01 06:07");
    EXPECT_EQ(m.GetPropertyValue(*v, "Kell"), "22:00");
    EXPECT_EQ(m.GetPropertyValue(*v, "Liik"), "tlB");
    EXPECT_EQ(m.GetPropertyValue(*v, "Amet"), QString::number(ametId));
    // A missing reference gives the word NULL, whereas an empty date or string gives an empty
    // text.
    EXPECT_EQ(m.GetPropertyValue(*v, "Omanik"), "NULL");
    EXPECT_EQ(m.GetPropertyValue(*v, "Name"), "");
    // Binary data has no text form and is refused.
    EXPECT_THROW(m.GetPropertyValue(*v, "Andmed"), EBOMngrError);
}

// --- TBOExecuteSQL

TEST_F(MapperTest, ExecuteSqlValuesOnlyWhileLoadingAndInRange)
{
    Ref<TBOExecuteSQL> cmd = newBO<TBOExecuteSQL>();
    // Gives the message of the error, or an empty string if none was raised, which matches no
    // expected text and so fails the check.
    auto message = [](auto&& call) {
        try {
            call();
        } catch (const EBOError& e) {
            return e.message();
        }
        return QString();
    };
    // A new object refuses values from outside; only the loading state set below opens it for
    // them.
    EXPECT_EQ(message([&] { cmd->SetValues(0, 1); }), "Keelatud operatsioon!");
    EXPECT_EQ(message([&] { cmd->GetValues(10); }), "Vigane indeks! 10");
    EXPECT_EQ(message([&] { cmd->GetValues(-1); }), "Vigane indeks! -1");
    EXPECT_TRUE(cmd->GetValue().isNull());

    cmd->SetIDState(1, boLoading);
    EXPECT_EQ(message([&] { cmd->SetValues(10, 1); }), "Vigane indeks! 10");
    // The highest valid index: there are ten values, 0 to 9.
    cmd->SetValues(9, 42);
    EXPECT_EQ(cmd->GetValues(9).toInt(), 42);

    Ref<IBOAmet> master = OPFService->CreateNew<IBOAmet>();
    cmd->SetMasterBO(master);
    // Setting the command resets the whole object, including the master and the values, and trims
    // the blanks and line ends around the text. A master therefore has to be set after the
    // command.
    cmd->SetCommand("  SELECT 1 FROM RDB$DATABASE \r\n");  // empties the object
    EXPECT_EQ(cmd->GetState(), boNew);
    EXPECT_FALSE(cmd->GetMasterBO());
    EXPECT_TRUE(cmd->GetValues(9).isNull());
    EXPECT_EQ(cmd->GetCommand(), "SELECT 1 FROM RDB$DATABASE");
    EXPECT_EQ(cmd->Description(), "SELECT 1 FROM RDB$DATABASE");
    EXPECT_EQ(cmd->BOName(), "Execute SQL");
}

TEST_F(MapperTest, ExecuteSqlValidationNamesBothRequiredValues)
{
    Ref<TBOExecuteSQL> cmd = newBO<TBOExecuteSQL>();
    try {
        cmd->Validate();
        FAIL() << "no error";
    } catch (const EBOValidateError& e) {
        // Validation gathers its complaints instead of stopping at the first, and each one ends
        // with a line break.
        EXPECT_EQ(e.message(), "\"MasterBO\" ei tohi olla väärtustamata\r\n\"Command\" ei tohi olla väärtustamata\r\n");
    }
    // The command goes first because setting it would clear the master again. The master itself
    // may be an unsaved object.
    cmd->SetCommand("SELECT 1 FROM RDB$DATABASE");
    cmd->SetMasterBO(OPFService->CreateNewBO(IBOAmet::iid()));
    EXPECT_NO_THROW(cmd->Validate());
}

TEST_F(MapperTest, ExecuteRunsTheLoadActionRegisteredByName)
{
    // Ensures that the count is at least one, so that it cannot be mistaken for an empty result.
    insertAmet(QStringLiteral("Loendamiseks"));
    Ref<IBOExecuteSQL> cmd = OPFService->CreateNew<IBOExecuteSQL>();
    cmd->SetCommand("SELECT COUNT(*), 'x' FROM TAB_Amet");
    cmd->Execute();
    EXPECT_EQ(cmd->GetState(), boData);
    // Counted past the mapper for comparison, as the number of rows depends on the tests that ran
    // before.
    const QString rows = scalar("SELECT COUNT(*) FROM TAB_Amet");
    EXPECT_EQ(cmd->GetValue().toString(), rows);
    EXPECT_EQ(cmd->GetValues(1).toString().trimmed(), "x");
    // The query has two columns, so the third value stays null.
    EXPECT_TRUE(cmd->GetValues(2).isNull());
    EXPECT_TRUE(mapper().statements.isEmpty());  // not the generic load
    EXPECT_EQ(cmd->AsString("Value"), rows);
}

// --- the helper of hand-written actions

namespace {

using End = TTestMapper::ActionEnd;

// The name Tegevus marks the rows of the action tests, which lets them be counted and removed
// without touching others.
const QString InsertRow = QStringLiteral("INSERT INTO TAB_MapTest (UID, Nimi) VALUES(GEN_ID(GEN_TAB_MapTest, 1), 'Tegevus')");
// The part after FROM, not a number: it serves both countRows and the closing DELETE.
const QString RowCount = QStringLiteral("TAB_MapTest WHERE Nimi = 'Tegevus'");

}  // namespace

// A write keeps nothing of a failed body; a read whose procedures may write commits what it did.
TEST_F(MapperTest, ActionsRollBackWritesAndCommitFailedReads)
{
    const int before = countRows(RowCount);
    // Each round inserts a row and then throws. End::Write rolls its row back and End::WritingRead
    // commits it, so the two rounds add one row together.
    for (const End end : {End::Write, End::WritingRead}) {
        EXPECT_THROW(mapper().RunAction(end,
                                        [](MapperAction& a) {
                                            a.run(InsertRow);
                                            throw EBOError(QStringLiteral("katki"));
                                        }),
                     EBOMngrError);
    }
    EXPECT_EQ(countRows(RowCount), before + 1);

    // The same insert without an error is committed, which makes two.
    mapper().RunAction(End::Write, [](MapperAction& a) { a.run(InsertRow); });
    EXPECT_EQ(countRows(RowCount), before + 2);
    exec("DELETE FROM " + RowCount);
}

TEST_F(MapperTest, ActionErrorsNameTheStatementThatFailed)
{
    // The key column does not take NULL, so the statement can be prepared but fails when it is
    // executed.
    const QString bad = QStringLiteral("INSERT INTO TAB_MapTest (UID) VALUES(NULL)");
    const QString later = QStringLiteral("SELECT 1 FROM RDB$DATABASE");
    // The database error logs its own statement, though another was made after it; the message names none.
    wextest::LogRecorder log("wex.opf.sql");
    const QString message = wextest::messageOf<EBOMngrError>([&] {
        mapper().RunAction(End::Write, [&](MapperAction& a) {
            fb::Statement& st = a.statement(bad);
            // Made second but not run, so that the last statement made and the failing one differ.
            a.statement(later);
            st.execute();
        });
    });
    EXPECT_FALSE(message.contains(QStringLiteral("Class:"))) << message.toStdString();
    EXPECT_TRUE(log.all().contains(QStringLiteral("(Class: fb::Error ErrorCode: "))) << log.all().toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("SQL:"))) << message.toStdString();
    EXPECT_TRUE(log.all().contains(QStringLiteral("SQL: %1").arg(bad))) << log.all().toStdString();
    EXPECT_FALSE(log.all().contains(later)) << log.all().toStdString();
    // Empties the record, as the next checks are about the following error alone.
    log.texts.clear();

    // An error of the action's own code goes with the last statement made; before any, with none.
    EXPECT_EQ(wextest::messageOf<EBOMngrError>([&] {
                  mapper().RunAction(End::Read, [&](MapperAction& a) {
                      // The statement is merely made and not executed; that is enough for the log
                      // to name it.
                      a.statement(later);
                      throw EBOMngrError(QStringLiteral("Ei ole sellist!"));
                  });
              }),
              QStringLiteral("Ei ole sellist!"));
    EXPECT_TRUE(log.all().contains(QStringLiteral("SQL: %1").arg(later))) << log.all().toStdString();
    log.texts.clear();
    EXPECT_EQ(wextest::messageOf<EBOMngrError>([&] {
                  mapper().RunAction(End::Write, [](MapperAction&) { throw EBOMngrError(QStringLiteral("Vara")); });
              }),
              QStringLiteral("Vara"));
    EXPECT_FALSE(log.all().contains(QStringLiteral("SQL:"))) << log.all().toStdString();
    EXPECT_TRUE(log.all().contains(QStringLiteral("Vara (Class: EBOMngrError)"))) << log.all().toStdString();
}

TEST_F(MapperTest, ActionErrorsMayDescribeTheStatementWithItsParameters)
{
    const QString sql = QStringLiteral("INSERT INTO TAB_MapTest (UID, Nimi) VALUES(:UID, :Nimi)");
    wextest::LogRecorder log("wex.opf.sql");
    const QString message = wextest::messageOf<EBOMngrError>([&] {
        mapper().RunAction(
            End::Write,
            [&](MapperAction& a) {
                fb::Statement& st = a.statement(sql);
                // The NULL key is what makes the statement fail; the name is there to be found in
                // the description.
                st.setNull(QStringLiteral("UID"));
                st.setString(QStringLiteral("Nimi"), QStringLiteral("Kirjeldatud"));
                st.execute();
            },
            TTestMapper::ActionReport::Description);
    });
    // The description is the SQL followed by one line for each parameter, with a null shown as
    // NULL.
    EXPECT_TRUE(log.all().contains(QStringLiteral("%1\r\nUID = NULL\r\nNimi = Kirjeldatud").arg(sql))) << log.all().toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("Kirjeldatud"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("(Class: "))) << message.toStdString();
    EXPECT_TRUE(log.all().contains(QStringLiteral("(Class: fb::Error"))) << log.all().toStdString();
}

// An action's own refusal reaches the caller as raised, and a writing read still commits.
TEST_F(MapperTest, ActionRefusalsPassUnchanged)
{
    const int before = countRows(RowCount);
    try {
        // EActionError passes through as it is, while the EBOError of the rollback test comes out
        // as an EBOMngrError. The insert is committed in spite of the exception, as the count
        // below shows.
        mapper().RunAction(End::WritingRead, [](MapperAction& a) {
            a.run(InsertRow);
            throw EActionError(QStringLiteral("Keeldutud"));
        });
        FAIL() << "no error";
    } catch (const EActionError& e) {
        EXPECT_EQ(e.message(), "Keeldutud");
    }
    EXPECT_EQ(countRows(RowCount), before + 1);
    exec("DELETE FROM " + RowCount);
}

// --- faults found by probing

TEST_F(MapperListTest, FailedFullListLoadLeavesTheObjectItWasFillingAsAFailedLoadDoes)
{
    // The name is read before the unknown kind name fails the row.
    const auto id = value("SELECT GEN_ID(GEN_TAB_MapTest, 1) FROM RDB$DATABASE").toInt();
    // Columns are read in map order, Nimi before Liik, so the object is half filled when tlX
    // fails.
    exec(QString("INSERT INTO TAB_MapTest (UID, Nimi, Kogus, Liik) VALUES(%1, 'Pooleldi', 5, 'tlX')").arg(id));
    // Held for the whole test, so that the list load fills this very object and not one of its
    // own.
    Ref<TTestKoik> v = supports<TTestKoik>(OPFService->GetBO(ITestKoik::iid(), id));
    ASSERT_EQ(v->GetState(), boID);

    auto list = makeRef<TBaseBOList>(ITestKoik::iid(), false);
    EXPECT_THROW(list->Load(QString("UID = %1").arg(id), QString()), EBOMngrError);
    EXPECT_EQ(v->GetState(), boID);
    EXPECT_EQ(v->GetID(), id);
    // The failure does not push the object out of the cache either.
    EXPECT_EQ(OPFService->GetBO(ITestKoik::iid(), id).get(), static_cast<IBOBase*>(v.get()));
    // Once the value is mended the object reads its row like any reference.
    exec(QString("UPDATE TAB_MapTest SET Liik = 'tlB' WHERE UID = %1").arg(id));
    EXPECT_EQ(v->GetName(), "Pooleldi");
    EXPECT_EQ(v->GetLiik(), tlB);
    EXPECT_EQ(v->GetState(), boData);
}

// One text to translate; an empty alias leaves the column names unqualified. The name becomes part
// of the test's name, so it must be unique and made of letters and digits.
struct TranslateCase {
    const char* name;
    const char* text;
    const char* alias;
    const char* expected;
};

class TranslateTest : public MapperTest, public ::testing::WithParamInterface<TranslateCase> {};

// Bracketed names are property names only in the SQL itself: a literal, a quoted name or a comment is
// sent as written.
TEST_P(TranslateTest, ReplacesBracketedNamesOutsideLiteralsOnly)
{
    const TranslateCase& c = GetParam();
    auto rec = mapper().CreateBOInfo(TTestKoik::staticClass(), "TAB_MapTest", "Nimi=Name,Omanik=:Omanik");
    EXPECT_EQ(mapper().TranslatePropsToColNames(QString::fromUtf8(c.text), rec->mapped,
                                                QString::fromUtf8(c.alias)),
              QString::fromUtf8(c.expected));
}

// A name the map does not know keeps its brackets, and so does one that is not closed. A literal
// without an end reaches to the end of the text, so nothing after its apostrophe is replaced. A
// line comment ends at the line break, after which names are translated again. An alias is put
// only before translated names: plain UID stays UID.
INSTANTIATE_TEST_SUITE_P(Mapper, TranslateTest, ::testing::Values(
    TranslateCase{"literal", "[Name] = '[Name]'", "", "Nimi = '[Name]'"},
    TranslateCase{"insideLiteral", "[name]='x[Omanik]y'", "", "Nimi='x[Omanik]y'"},
    TranslateCase{"doubledApostrophe", "[Name] = 'it''s [Name]' AND [OMANIK] = 1", "",
                  "Nimi = 'it''s [Name]' AND Omanik = 1"},
    TranslateCase{"quotedName", "\"[Name]\" = [Name]", "", "\"[Name]\" = Nimi"},
    TranslateCase{"comment", "[Name] /* [Name] */ = 'a' -- [Omanik]\n OR [Omanik] = 2", "",
                  "Nimi /* [Name] */ = 'a' -- [Omanik]\n OR Omanik = 2"},
    TranslateCase{"unknownName", "[Puudub] = [Name]", "", "[Puudub] = Nimi"},
    TranslateCase{"unclosed", "[Name] = 1 OR [Name", "", "Nimi = 1 OR [Name"},
    TranslateCase{"unterminatedLiteral", "[Name] = '[Name]", "", "Nimi = '[Name]"},
    TranslateCase{"plainNamesPass", "UID=1 AND Nimi='a'", "bot", "UID=1 AND Nimi='a'"},
    TranslateCase{"qualified", "[Name] = '[Name]' OR [omanik] IS NULL OR UID = 1", "bot",
                  "bot.Nimi = '[Name]' OR bot.Omanik IS NULL OR UID = 1"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(MapperListTest, FullListFromAViewQualifiesTheColumnsOfBracketedNames)
{
    // The view has the table's column names, so an unqualified one is ambiguous in the join.
    exec("RECREATE VIEW V_MapTest (UID, Nimi, Kogus) AS SELECT UID, Nimi, Kogus FROM TAB_MapTest");
    auto list = makeRef<TExQueryBOList>(ITestKoik::iid(), "V_MapTest", "UID");
    list->SetLazyLoad(false);
    // EqualStrings ignores letter case by comparing in capitals, so exq finds the rows named ExQ.
    // Its bracketed name is translated together with the rest of the filter.
    const QString filter = list->GetFilterBuilder()->EqualStrings("[Name]", "exq") + " AND [Arv] = 77";
    EXPECT_TRUE(list->Load(filter, "[Name], [Arv] DESC"));
    // References read after the list may follow its statement.
    const QStringList fromView = mapper().statements.filter(QStringLiteral(" FROM V_MapTest "));
    // Stops the test before first() is called on a list that might be empty.
    ASSERT_EQ(fromView.size(), 1) << mapper().statements.join(u'\n').toStdString();
    EXPECT_TRUE(fromView.first().endsWith(
        " FROM V_MapTest oqt JOIN TAB_MapTest bot ON(bot.UID = oqt.UID) WHERE (UPPER(CAST(bot.Nimi AS VARCHAR(8191) "
        "CHARACTER SET UTF8)) = UPPER(_UTF8 'exq')) AND bot.Kogus = 77 ORDER BY bot.Nimi, bot.Kogus DESC"))
        << fromView.first().toStdString();
    // All three rows count here, also the one without a job title, because the join goes by the
    // row's own UID and not by Amet.
    ASSERT_EQ(list->GetCount(), 3);
    Ref<TTestKoik> first = supports<TTestKoik>(list->GetItem(0));
    EXPECT_EQ(first->GetState(), boData);
    EXPECT_EQ(first->GetName(), "ExQ");
    EXPECT_EQ(first->GetArv(), 77);
}

// The suite's own attachment stands for the other workstation.
TEST_F(MapperTest, SavingARowAnotherWorkstationDeletedIsRefusedAndKeepsTheValues)
{
    const TBOID id = insertAmet(QStringLiteral("Mujal kustutatud"));
    Ref<IBOAmet> a = amet(id);
    // Loads the row before it is deleted; without this the getter would fail, and not the save.
    ASSERT_EQ(a->GetName(), "Mujal kustutatud");
    exec(QString("DELETE FROM TAB_Amet WHERE UID = %1").arg(id));

    a->SetName(QStringLiteral("Uus nimi"));
    wextest::LogRecorder log("wex.opf.sql");
    try {
        a->Save();
        FAIL() << "no error";
    } catch (const EBOMngrError& e) {
        // The UPDATE finds no row to change, and the message tells a deleted row from a changed
        // one, for which another text is used further down.
        EXPECT_TRUE(e.message().startsWith(QString("Kirjet ei saa salvestada, sest see on vahepeal kustutatud! "
                                                   "(TBOAmet, %1)")
                                               .arg(id)))
            << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral("Uus nimi"))) << e.message().toStdString();
        EXPECT_TRUE(log.all().contains(QStringLiteral("SQL: UPDATE TAB_Amet "))) << log.all().toStdString();
    }
    EXPECT_EQ(a->GetState(), boChanged);
    EXPECT_EQ(a->GetID(), id);
    EXPECT_EQ(a->GetName(), "Uus nimi");
    // The refused save must not bring the row back by inserting it.
    EXPECT_EQ(countRows(QString("TAB_Amet WHERE UID = %1").arg(id)), 0);

    // A row that is there still saves as before.
    const TBOID kept = insertAmet(QStringLiteral("Alles"));
    Ref<IBOAmet> b = amet(kept);
    ASSERT_EQ(b->GetName(), "Alles");
    b->SetName(QStringLiteral("Alles veel"));
    b->Save();
    EXPECT_EQ(value(QString("SELECT Nimi FROM TAB_Amet WHERE UID = %1").arg(kept)).toString(), "Alles veel");
}

// Every way an object is read keeps the version of its row: a save over a row that another workstation (the
// suite's own attachment) wrote since is refused and keeps the user's values; read again, it saves.
struct ReadPath {
    const char* name;
    // Has to return an object in state boData, since the test compares versions from this read on.
    std::function<Ref<IBOAmet>(TBOID)> read;
};

class ChangedMeanwhile : public MapperTest, public ::testing::WithParamInterface<ReadPath> {};

TEST_P(ChangedMeanwhile, SaveIsRefusedUntilTheRowIsReadAgain)
{
    const TBOID id = insertAmet(QStringLiteral("Enne %1").arg(QLatin1String(GetParam().name)));
    Ref<IBOAmet> a = GetParam().read(id);
    ASSERT_EQ(a->GetState(), boData);
    // Changes another column than the one edited below. The save is refused all the same, because
    // the version belongs to the whole row.
    exec(QString("UPDATE TAB_Amet SET ExtID = 'MUJAL' WHERE UID = %1").arg(id));

    a->SetName(QStringLiteral("Minu nimi %1").arg(id));
    const QString message = wextest::messageOf<EBOMngrError>([&] { a->Save(); });
    EXPECT_TRUE(message.startsWith(QString("Kirjet on vahepeal muudetud, palun loe see uuesti! (TBOAmet, %1)").arg(id)))
        << message.toStdString();
    EXPECT_EQ(a->GetState(), boChanged);
    EXPECT_EQ(a->GetName(), QStringLiteral("Minu nimi %1").arg(id));
    // The row as text, its columns joined by a bar: the other workstation's value is in place and
    // the refused name is not.
    EXPECT_EQ(rows(QString("SELECT Nimi, ExtID FROM TAB_Amet WHERE UID = %1").arg(id)),
              QStringList{QStringLiteral("Enne %1|MUJAL").arg(QLatin1String(GetParam().name))});

    // Drops the refused edit and with it the old version; the getter below then reads the row with
    // its new one.
    a->Refresh();
    EXPECT_EQ(a->GetExternalID(), "MUJAL");
    a->SetName(QStringLiteral("Minu nimi %1").arg(id));
    a->Save();
    // The saved object reads its row again: a second save needs nothing from anybody.
    a->SetExternalID(QStringLiteral("OMA"));
    a->Save();
    EXPECT_EQ(rows(QString("SELECT Nimi, ExtID FROM TAB_Amet WHERE UID = %1").arg(id)),
              QStringList{QStringLiteral("Minu nimi %1|OMA").arg(id)});
}

INSTANTIATE_TEST_SUITE_P(
    , ChangedMeanwhile,
    ::testing::Values(
        ReadPath{"One", [](TBOID id) {
                     Ref<IBOAmet> a = OPFService->Get<IBOAmet>(id);
                     // Get alone leaves the object at its ID, so a getter has to cause the read.
                     a->GetName();
                     return a;
                 }},
        ReadPath{"List", [](TBOID id) {
                     auto list = makeRef<TBaseBOList>(IBOAmet::iid(), false);
                     list->Load(QStringLiteral("UID = %1").arg(id), QString());
                     return list->itemAs<IBOAmet>(0);
                 }},
        ReadPath{"ListOfAnotherTable", [](TBOID id) {
                     // A subquery takes the place of the other table, which sends the list through
                     // the join with TAB_Amet.
                     auto list = makeRef<TExQueryBOList>(IBOAmet::iid(), "(SELECT UID FROM TAB_Amet)", "UID");
                     list->SetLazyLoad(false);
                     // UID exists on both sides of the join, so it needs the alias oqt; a plain
                     // UID would be ambiguous.
                     list->Load(QStringLiteral("oqt.UID = %1").arg(id), QString(), false);
                     return list->itemAs<IBOAmet>(0);
                 }},
        ReadPath{"Set", [](TBOID id) {
                     auto list = makeRef<TBaseBOList>(IBOAmet::iid(), true);
                     list->Load(QStringLiteral("UID = %1").arg(id), QString());
                     // The lazy list brought the IDs only; this call fills the objects by their
                     // set of IDs.
                     OPFService->PrefetchList(list.get());
                     return list->itemAs<IBOAmet>(0);
                 }}),
    [](const auto& p) { return std::string(p.param.name); });
