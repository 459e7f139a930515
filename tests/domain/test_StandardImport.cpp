// Standard-import definitions against a real database: their stored form, their load, their rules.

#include "domain/BOStdImpDef.h"

#include "opf/OPFGlobal.h"
#include "support/TestDatabase.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// Reaches the object behind an interface, for calls made on the class such as SetEmpty. The
// reference is borrowed: it holds only while the caller keeps its Ref.
TBOBase& object(IBOBase* bo)
{
    return *supports<IBOPersistent>(bo)->BOObject();
}

class StandardImports : public SqlDbTest {
protected:
    // An unsaved definition that already passes validation, with the name, driver, query and kind
    // filled in, so a test has to change only what it is about. Schema, file and flag keep their
    // empty values.
    static Ref<IBOStandardImport> definition(const QString& name)
    {
        Ref<IBOStandardImport> d = OPFService->CreateNew<IBOStandardImport>();
        d->SetName(name);
        d->SetDriver(QStringLiteral("Text"));
        d->SetSQL(QStringLiteral("SELECT * FROM [{file_name}]"));
        d->SetObjekt(ilAmet);
        return d;
    }
};

TEST_F(StandardImports, EveryFieldIsStoredInItsFormAndReadBack)
{
    Ref<IBOStandardImport> d = definition(QStringLiteral("Uksed"));
    // The outer blanks and line ends here and below must be gone from the stored row, while the
    // line break inside the query has to survive.
    d->SetDriver(QStringLiteral("  Excel 8.0 "));
    d->SetObjekt(ilTooleping);
    d->SetSQL(QStringLiteral("\r\nSELECT kood, nimi\r\nFROM [Leht1$]\r\n"));
    d->SetSchema(QStringLiteral("Format=Delimited(;)\r\nColNameHeader=True\r\nCol1=kood Text Width 10"));
    d->SetDataDir(QStringLiteral(" /srv/uksed/tana.xls "));
    d->SetFirstRowAsNames(true);
    d->Save();
    const TBOID id = d->GetID();
    // The kind is stored as the text of its enumerator and the flag as T or F, so renaming an
    // enumerator would make existing rows unreadable.
    EXPECT_EQ(rows(QStringLiteral("SELECT Nimi, ImpObj, Driver, SQL, FRCN, DataDir, Schema_ini FROM TAB_StdImport WHERE UID = %1")
                       .arg(id)),
              QStringList{QStringLiteral("Uksed|ilTooleping|Excel 8.0|SELECT kood, nimi\r\nFROM [Leht1$]|T|/srv/uksed/tana.xls|"
                                         "Format=Delimited(;)\r\nColNameHeader=True\r\nCol1=kood Text Width 10")});

    // The save leaves a reference that loads on its next read.
    EXPECT_EQ(d->GetState(), boID);
    EXPECT_EQ(d->GetObjekt(), ilTooleping);
    EXPECT_EQ(d->GetImpObjNimi(), QStringLiteral("Töölepingud"));
    EXPECT_EQ(d->GetSQL(), QStringLiteral("SELECT kood, nimi\r\nFROM [Leht1$]"));
    EXPECT_EQ(d->GetSchema(), QStringLiteral("Format=Delimited(;)\r\nColNameHeader=True\r\nCol1=kood Text Width 10"));
    EXPECT_TRUE(d->GetFirstRowAsNames());
    EXPECT_EQ(d->GetDataDir(), QStringLiteral("/srv/uksed/tana.xls"));
    // The first getter after the save loaded the row, which moved the state from boID to boData.
    EXPECT_EQ(d->GetState(), boData);

    // Changed and saved again: the load's row version lets the update through.
    d->SetFirstRowAsNames(false);
    d->SetObjekt(ilPuudumine);
    d->Save();
    EXPECT_EQ(rows(QStringLiteral("SELECT ImpObj, FRCN FROM TAB_StdImport WHERE UID = %1").arg(id)),
              QStringList{QStringLiteral("ilPuudumine|F")});
    // The save left a bare reference again, so this getter loads the row and confirms the stored
    // F, not a value remembered from the setter.
    EXPECT_FALSE(d->GetFirstRowAsNames());
}

// Rows written by other tools: the kind padded or in another case, NULLs, no FRCN.
TEST_F(StandardImports, ARowWrittenElsewhereLoadsWithItsKindTrimmedAndNullsEmpty)
{
    // values is pasted into the INSERT as SQL literals, in the column order given beside it. The
    // expected results show that blanks around the kind and its letter case do not matter, and
    // that NULL texts read as empty.
    const struct {
        const char* values;  // ImpObj, FRCN, SQL, Schema_ini, DataDir
        TImpordiLiik objekt;
        bool firstRow;
        const char* sql;
        const char* objektiNimi;
    } cases[] = {
        {"' ilVahetus  ', 'T', 'SELECT 1', NULL, NULL", ilVahetus, true, "SELECT 1", "Vahetused"},
        {"'ILUKSESLOGI', 'F', NULL, 'x=1', '/tmp/a'", ilUkseSLogi, false, "", "Uksesüsteemi logi"},
        {"NULL, 'F', 'S', NULL, NULL", ilUnknown, false, "S", ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString name = QStringLiteral("Rida %1").arg(++n);
        exec(QStringLiteral("INSERT INTO TAB_StdImport (UID, Nimi, Driver, ImpObj, FRCN, SQL, Schema_ini, DataDir) VALUES "
                            "(GEN_ID(GEN_TAB_StdImport, 1), '%1', 'ODBC', %2)")
                 .arg(name, QString::fromLatin1(c.values)));
        // The generator chose the UID inside the INSERT, so the row is found again by its numbered
        // name.
        const TBOID id = scalar(QStringLiteral("SELECT UID FROM TAB_StdImport WHERE Nimi = '%1'").arg(name)).toInt();
        const Ref<IBOStandardImport> d = OPFService->Get<IBOStandardImport>(id);
        EXPECT_EQ(d->GetName(), name);
        EXPECT_EQ(d->GetDriver(), QStringLiteral("ODBC"));
        EXPECT_EQ(d->GetObjekt(), c.objekt) << name.toStdString();
        EXPECT_EQ(d->GetFirstRowAsNames(), c.firstRow) << name.toStdString();
        EXPECT_EQ(d->GetSQL(), QString::fromLatin1(c.sql)) << name.toStdString();
        EXPECT_EQ(d->GetImpObjNimi(), QString::fromUtf8(c.objektiNimi)) << name.toStdString();
    }
    // A kind the program does not know is a clear failure of the load, not a silent ilUnknown.
    exec(QStringLiteral("INSERT INTO TAB_StdImport (UID, Nimi, ImpObj) VALUES (GEN_ID(GEN_TAB_StdImport, 1), 'Võõras', 'ilMuu')"));
    const TBOID id = scalar(QStringLiteral("SELECT UID FROM TAB_StdImport WHERE Nimi = 'Võõras'")).toInt();
    // Get succeeds even for this row, because it only makes a reference. The error comes with the
    // first getter, which is why that call is the one wrapped below.
    const Ref<IBOStandardImport> d = OPFService->Get<IBOStandardImport>(id);
    const QString message = messageOf<EAppError>([&] { d->GetObjekt(); });
    EXPECT_TRUE(message.contains(QStringLiteral("ilMuu"))) << message.toStdString();
}

TEST_F(StandardImports, TextSettersTrimAndMarkOnlyARealChange)
{
    // The setters trim before they compare, so "  Text" with a tab after it equals "Text", but
    // "text" is a change because case counts. The empty file name is no change, as the helper
    // never sets one.
    const struct {
        const char* name;
        std::function<void(IBOStandardImport&)> set;
        bool changes;
    } cases[] = {
        {"the same driver padded", [](IBOStandardImport& x) { x.SetDriver(QStringLiteral("  Text\t")); }, false},
        {"the same query", [](IBOStandardImport& x) { x.SetSQL(QStringLiteral("SELECT * FROM [{file_name}]\r\n")); }, false},
        {"the same schema", [](IBOStandardImport& x) { x.SetSchema(QStringLiteral(" Format=CSVDelimited ")); }, false},
        {"the same file", [](IBOStandardImport& x) { x.SetDataDir(QString()); }, false},
        {"the same kind", [](IBOStandardImport& x) { x.SetObjekt(ilAmet); }, false},
        {"the same flag", [](IBOStandardImport& x) { x.SetFirstRowAsNames(false); }, false},
        {"another driver", [](IBOStandardImport& x) { x.SetDriver(QStringLiteral("text")); }, true},
        {"another query", [](IBOStandardImport& x) { x.SetSQL(QStringLiteral("SELECT 1")); }, true},
        {"another schema", [](IBOStandardImport& x) { x.SetSchema(QString()); }, true},
        {"another file", [](IBOStandardImport& x) { x.SetDataDir(QStringLiteral("/a")); }, true},
        {"another kind", [](IBOStandardImport& x) { x.SetObjekt(ilOsakond); }, true},
        {"the flag set", [](IBOStandardImport& x) { x.SetFirstRowAsNames(true); }, true},
    };
    for (const auto& c : cases) {
        // Names must be unique and each case saves its own definition, so the case text becomes
        // part of the name.
        Ref<IBOStandardImport> d = definition(QStringLiteral("Märkimine: ") + QString::fromLatin1(c.name));
        d->SetSchema(QStringLiteral("Format=CSVDelimited"));
        d->Save();
        ASSERT_EQ(d->GetState(), boID) << c.name;
        // Loads the object, since the save left only a reference. Without a loaded state there
        // would be no boData for the setter to keep or to turn into boChanged.
        d->GetName();
        ASSERT_EQ(d->GetState(), boData) << c.name;
        c.set(*d);
        EXPECT_EQ(d->GetState(), c.changes ? boChanged : boData) << c.name;
    }
}

TEST_F(StandardImports, RulesAndEmptying)
{
    // The kind counts as missing when it is ilUnknown, and the schema and file may stay empty:
    // neither appears in the list.
    const Ref<IBOStandardImport> tyhi = OPFService->CreateNew<IBOStandardImport>();
    EXPECT_EQ(validationMessages(tyhi),
              (QStringList{QStringLiteral("\"Name\" ei tohi olla väärtustamata"), QStringLiteral("\"Driver\" ei tohi olla väärtustamata"),
                           QStringLiteral("\"SQL\" ei tohi olla väärtustamata"), QStringLiteral("\"Objekt\" ei tohi olla väärtustamata")}));
    EXPECT_TRUE(validationMessages(definition(QStringLiteral("Õige"))).isEmpty());

    // Names are unique whatever the case of their letters, also of the letters beyond ASCII.
    const QString count = QStringLiteral("SELECT COUNT(*) FROM TAB_StdImport");
    definition(QStringLiteral("Šveitsi uksed"))->Save();
    const QString before = scalar(count);
    // Š and š match only when case is folded beyond ASCII; a comparison that folds just A to Z
    // would accept both names.
    for (const char* teine : {"šveitsi uksed", "ŠVEITSI UKSED"}) {
        const Ref<IBOStandardImport> d = definition(QString::fromUtf8(teine));
        const QStringList vead = validationMessages(d);
        // Stops here if the count is wrong, because the next line reads the first entry.
        ASSERT_EQ(vead.size(), 1) << teine;
        EXPECT_TRUE(vead[0].contains(QStringLiteral("Name"))) << vead[0].toStdString();
        EXPECT_THROW(d->Save(), EAppError) << teine;
    }
    EXPECT_EQ(scalar(count), before);

    Ref<IBOStandardImport> d = definition(QStringLiteral("Tühjaks"));
    d->SetSchema(QStringLiteral("a=1"));
    d->SetDataDir(QStringLiteral("/a"));
    d->SetFirstRowAsNames(true);
    // The schema, file and flag were filled just above because the helper leaves them empty;
    // otherwise clearing them would prove nothing.
    object(d.get()).SetEmpty();
    EXPECT_EQ(d->GetName(), QString());
    EXPECT_EQ(d->GetDriver(), QString());
    EXPECT_EQ(d->GetSQL(), QString());
    EXPECT_EQ(d->GetSchema(), QString());
    EXPECT_EQ(d->GetDataDir(), QString());
    EXPECT_EQ(d->GetObjekt(), ilUnknown);
    EXPECT_FALSE(d->GetFirstRowAsNames());
    // The unknown kind has an empty display name, so no placeholder text turns up for an emptied
    // definition.
    EXPECT_EQ(d->GetImpObjNimi(), QString());
}

}  // namespace
