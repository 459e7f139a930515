/*
 * Checks the settings object, whose values are kept as name and text rows in SYS_ParamSys, and
 * free SQL run as a command object. Cases without a database cover empty values and range rules;
 * the others save, refresh and compare the rows. The suite remembers the rows of a new database
 * once, and SetUp puts them back and loads the object before each case, so a case may save what it
 * likes. The schedule log is the exception among the settings: its state is that of four triggers,
 * not a row.
 */
#include "domain/BOSysOpt.h"

#include "support/TestHelpers.h"
#include "opf/OPFBaseFBMngr.h"
#include "opf/OPFGlobal.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"
#include "store/DBCreate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

const QString MsgBackup = QStringLiteral("Varukoopia intervall peab olema vahemikus 1..100!");
const QString MsgAutoLock = QStringLiteral("Graafiku automaatse lukustamise intervall peab olema vahemikus 0..12!");
const QString MsgYleHPer = QStringLiteral("Ületundide periood peab olema vahemikus 1..12!");
const QString MsgYHPAlgKuu = QStringLiteral("Ületundide perioodi algkuu peab olema vahemikus 1..12!");

// The message Validate raises; empty when the object is valid.
QString validationMessage(IBOSysOptions* o)
{
    try {
        o->Validate();
    } catch (const EBOValidateError& e) {
        return e.message();
    }
    return {};
}

// --- without a database

TEST(SysOptions, NewObjectHasTheEmptyValues)
{
    Ref<TBOSysOptions> o = newBO<TBOSysOptions>();
    EXPECT_EQ(o->GetDBVersion(), -1);
    EXPECT_EQ(o->GetBackupInterval(), 30);
    EXPECT_TRUE(isEmptyDate(o->GetBackupDate()));
    EXPECT_EQ(o->GetVahetusTahisLen(), 2);
    EXPECT_TRUE(o->GetUniqueVahetuseTahis());
    EXPECT_EQ(o->GetKaughooldusPort(), QStringLiteral("6502"));
    // 65535 is the largest unsigned 16-bit number and lies outside the allowed 0..12, so an
    // interval nobody has set cannot be mistaken for a valid one.
    EXPECT_EQ(o->GetAutoLockInterval(), 65535);
    EXPECT_EQ(o->GetDefaultYleHPer(), 3);
    EXPECT_EQ(o->GetDefaultYHPAlgKuu(), 1);
    EXPECT_EQ(o->GetDefaultNormHLiik(), nhlGraafik);
    EXPECT_FALSE(o->GetDefaultTooHLiik());
    EXPECT_EQ(o->GetAutoLogoutTimeout(), 0u);
    EXPECT_FALSE(o->GetLogi_Graafik());
    EXPECT_EQ(o->BOName(), QStringLiteral("Süsteemi parameetrid"));
}

// The shift tests have a RuleCase of their own. The unnamed namespace keeps the two apart; without
// it, linking both files into one program would break the one-definition rule.
struct RuleCase {
    // Becomes part of the test's name, so it must be unique in the table and use only letters,
    // digits and underscores.
    const char* name;
    std::function<void(IBOSysOptions*)> change;
    QString message;  // empty: valid
};

class SysOptionsValidation : public ::testing::TestWithParam<RuleCase> {};

TEST_P(SysOptionsValidation, StopsAtTheFirstRuleOutOfRange)
{
    Ref<TBOSysOptions> o = newBO<TBOSysOptions>();
    // A new object breaks the auto-lock rule by itself, which would hide the rules checked after
    // it. The case's own change runs next and may override this value.
    o->SetAutoLockInterval(0);
    GetParam().change(o.get());
    EXPECT_EQ(validationMessage(o.get()), GetParam().message);
}

// Values lie on the limits and one step past them, such as 100 and 101 for the backup interval or
// 12 and 13 for the auto-lock.
INSTANTIATE_TEST_SUITE_P(
    Rules, SysOptionsValidation,
    ::testing::Values(
        RuleCase{"Defaults", [](IBOSysOptions*) {}, QString()},
        RuleCase{"Backup0", [](IBOSysOptions* o) { o->SetBackupInterval(0); }, MsgBackup},
        RuleCase{"Backup1", [](IBOSysOptions* o) { o->SetBackupInterval(1); }, QString()},
        RuleCase{"Backup100", [](IBOSysOptions* o) { o->SetBackupInterval(100); }, QString()},
        RuleCase{"Backup101", [](IBOSysOptions* o) { o->SetBackupInterval(101); }, MsgBackup},
        RuleCase{"AutoLock12", [](IBOSysOptions* o) { o->SetAutoLockInterval(12); }, QString()},
        RuleCase{"AutoLock13", [](IBOSysOptions* o) { o->SetAutoLockInterval(13); }, MsgAutoLock},
        RuleCase{"AutoLockNotSet", [](IBOSysOptions* o) { o->SetAutoLockInterval(65535); }, MsgAutoLock},
        RuleCase{"YleHPer0", [](IBOSysOptions* o) { o->SetDefaultYleHPer(0); }, MsgYleHPer},
        RuleCase{"YleHPer12", [](IBOSysOptions* o) { o->SetDefaultYleHPer(12); }, QString()},
        RuleCase{"YleHPer13", [](IBOSysOptions* o) { o->SetDefaultYleHPer(13); }, MsgYleHPer},
        RuleCase{"YHPAlgKuu0", [](IBOSysOptions* o) { o->SetDefaultYHPAlgKuu(0); }, MsgYHPAlgKuu},
        RuleCase{"YHPAlgKuu13", [](IBOSysOptions* o) { o->SetDefaultYHPAlgKuu(13); }, MsgYHPAlgKuu},
        RuleCase{"BackupBeforeYleHPer",
                 [](IBOSysOptions* o) {
                     // The rule checked later is broken first, so the expected message shows the
                     // order of the checks and not the order of the setters.
                     o->SetDefaultYleHPer(13);
                     o->SetBackupInterval(0);
                 },
                 MsgBackup},
        RuleCase{"AutoLockBeforeYHPAlgKuu",
                 [](IBOSysOptions* o) {
                     // The same arrangement for the auto-lock, whose message must win although its
                     // value is set last.
                     o->SetDefaultYHPAlgKuu(0);
                     o->SetAutoLockInterval(20);
                 },
                 MsgAutoLock}),
    [](const ::testing::TestParamInfo<RuleCase>& p) { return std::string(p.param.name); });

TEST(SysOptions, NewObjectWithoutAutoLockValueIsInvalid)
{
    // Unlike the table above, nothing sets the auto-lock here, so its empty value alone makes the
    // object invalid.
    Ref<TBOSysOptions> o = newBO<TBOSysOptions>();
    EXPECT_EQ(validationMessage(o.get()), MsgAutoLock);
}

// --- against a database

class SysOptionsTest : public wextest::SqlDbTest {
public:
    // Hides the base function of the same name, so the base has to be called by hand, and before
    // db() is used.
    static void SetUpTestSuite()
    {
        SqlDbTest::SetUpTestSuite();
        // The fixtures derived from this class run this set-up for their own suites too. Without
        // the clear the rows would pile up and be inserted twice on restore.
        s_newRows.clear();
        fb::Transaction tr(db());
        fb::Statement st(tr, QStringLiteral("SELECT UID, Name, ParVal FROM SYS_ParamSys"));
        st.open();
        // A NULL is kept as an invalid QVariant, so that the restore writes NULL again and not an
        // empty text.
        while (st.fetch())
            s_newRows.push_back({st.asInt64(0), st.asString(1), st.isNull(2) ? QVariant() : QVariant(st.asString(2))});
        tr.commit();
    }

protected:
    void SetUp() override
    {
        // The rows go back before the object is read; the other way round, the Refresh below would
        // load what the previous case saved.
        restoreNewDatabaseSettings();
        m_options = OPFService->Get<IBOSysOptions>(1);
        ASSERT_TRUE(m_options);
        // Read again, and loaded: setters change loaded objects only.
        m_options->Refresh();
        m_options->GetDBVersion();
    }

    // A NULL comes back as the text <NULL>, which tests compare with directly.
    static QString parVal(const QString& name)
    {
        return scalar(QStringLiteral("SELECT ParVal FROM SYS_ParamSys WHERE Name = '%1'").arg(name));
    }

    // The row of the name gets the value (an SQL literal); a missing row is added.
    static void setRow(const QString& name, const QString& value)
    {
        fb::Transaction tr(db());
        // Both texts go in through one arg() call, which replaces in a single pass, so a %1 inside
        // the value would stay as it is.
        fb::Statement update(tr, QStringLiteral("UPDATE SYS_ParamSys SET ParVal = %2 WHERE Name = '%1'").arg(name, value),
                             fb::Statement::Markers::Raw);
        update.execute();
        if (update.rowsAffected() == 0)
            fb::Statement(tr, QStringLiteral("INSERT INTO SYS_ParamSys (UID, Name, ParVal) VALUES "
                                             "(GEN_ID(GEN_SYS_ParamSys, 1), '%1', %2)").arg(name, value),
                          fb::Statement::Markers::Raw)
                .execute();
        tr.commit();
    }

    // Every case starts from the settings of a new database, whatever the cases before it saved.
    static void restoreNewDatabaseSettings()
    {
        fb::Transaction tr(db());
        // All rows are deleted, not just updated, so that a row added by an earlier case
        // disappears as well; the inserts then reuse the original UIDs.
        fb::Statement(tr, QStringLiteral("DELETE FROM SYS_ParamSys")).execute();
        for (const ParamRow& row : s_newRows) {
            fb::Statement insert(tr, QStringLiteral("INSERT INTO SYS_ParamSys (UID, Name, ParVal) VALUES (:UID, :Name, :ParVal)"));
            insert.setInt(QStringLiteral("UID"), row.uid);
            insert.setString(QStringLiteral("Name"), row.name);
            insert.setValue(QStringLiteral("ParVal"), row.parVal);
            insert.execute();
        }
        tr.commit();
        // The triggers are not part of the table, so the rows do not bring them back. They are
        // altered only when at least one is not inactive, as in a new database.
        if (triggerStates() != QStringList{"1", "1", "1", "1"})
            for (const char* trigger : {"Gr_LogChange", "GPT_LogChange", "GTA_LogChange", "GLT_LogChange"})
                exec(QStringLiteral("ALTER TRIGGER %1 INACTIVE").arg(QLatin1String(trigger)));
    }

    // Every schedule-log trigger's state, Gr_LogChange first; 0 = active.
    static QStringList triggerStates()
    {
        // The rows come sorted by trigger name: GLT, GPT, GR, GTA. With only GPT and GR switched
        // off the result is 0, 1, 1, 0.
        return column(QStringLiteral("SELECT RDB$TRIGGER_INACTIVE FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME IN "
                                     "('GR_LOGCHANGE', 'GPT_LOGCHANGE', 'GTA_LOGCHANGE', 'GLT_LOGCHANGE') "
                                     "ORDER BY RDB$TRIGGER_NAME"));
    }

    Ref<IBOSysOptions> m_options;

private:
    // One remembered row, with its UID, so that a restore gives back the same keys.
    struct ParamRow {
        qint64 uid;
        QString name;
        QVariant parVal;
    };
    // Static because SetUpTestSuite fills it once and every case of the suite restores from it.
    static inline std::vector<ParamRow> s_newRows;
};

TEST_F(SysOptionsTest, LoadsTheSettingsOfANewDatabase)
{
    EXPECT_EQ(m_options->GetDBVersion(), wexdb::CurrentDBVersion);
    EXPECT_EQ(m_options->GetState(), boData);
    EXPECT_EQ(m_options->GetBackupInterval(), 30);
    // A new database has a row for this setting, hence 0 here and not the 65535 of an object that
    // was never loaded.
    EXPECT_EQ(m_options->GetAutoLockInterval(), 0);
    ASSERT_TRUE(m_options->GetDefaultTooHLiik());
    EXPECT_EQ(m_options->GetDefaultTooHLiik()->GetID(), 4);
    EXPECT_EQ(m_options->GetDefaultNormHLiik(), nhlGraafik);
    EXPECT_EQ(m_options->GetKaughooldusPort(), QStringLiteral("6502"));
    EXPECT_TRUE(m_options->GetUniqueVahetuseTahis());
    EXPECT_FALSE(m_options->GetLogi_Login());
    EXPECT_FALSE(m_options->GetLogi_Graafik());
    // No backup yet: the row is missing and the date is empty.
    EXPECT_TRUE(isEmptyDate(m_options->GetBackupDate()));
}

TEST_F(SysOptionsTest, EmptyBackupDateIsSavedSoThatItLoadsAgain)
{
    m_options->SetBackupDate(encodeDate(2024, 5, 6));
    m_options->Save();
    m_options->SetBackupDate(EmptyDate);
    // A second setting is changed in the same save, to show that an empty date does not stop the
    // others from being written and loaded.
    m_options->SetBackupInterval(45);
    m_options->Save();
    EXPECT_EQ(parVal(QStringLiteral("DBBUpDate")), QStringLiteral("<NULL>"));
    m_options->Refresh();
    EXPECT_TRUE(isEmptyDate(m_options->GetBackupDate()));
    EXPECT_EQ(m_options->GetBackupInterval(), 45);

    // 0.75 of a day is 18:00. Only the date is stored, so the time is gone after the refresh.
    m_options->SetBackupDate(encodeDate(2024, 3, 15) + 0.75);
    m_options->Save();
    EXPECT_EQ(parVal(QStringLiteral("DBBUpDate")), QStringLiteral("2024-03-15"));
    m_options->Refresh();
    EXPECT_EQ(m_options->GetBackupDate(), encodeDate(2024, 3, 15));
}

TEST_F(SysOptionsTest, ImpossibleZeroDateOfAnOlderRowLoadsAsEmpty)
{
    // Month 0 and day 0 exist in no calendar, yet this one text is read as "no date", whereas
    // other unreadable text, such as "eile" in the bad-row cases, fails the load.
    setRow(QStringLiteral("DBBUpDate"), QStringLiteral("'0000-00-00'"));
    m_options->Refresh();
    EXPECT_TRUE(isEmptyDate(m_options->GetBackupDate()));
    setRow(QStringLiteral("DBBUpDate"), QStringLiteral("NULL"));
}

TEST_F(SysOptionsTest, BackupDatesOutsideYears1To9999AreRefusedAndTheSettingsStillLoad)
{
    m_options->SetBackupDate(encodeDate(2024, 5, 2));
    m_options->Save();
    // Gives access to setProperty, the second way in for a value; a check made only by the callers
    // of the setter would miss it.
    TBOBase& obj = *supports<IBOPersistent>(m_options.get())->BOObject();
    // Covers values beyond each end of the range, a NaN, a finite number far too large and an
    // infinity. NaN needs its own care since no comparison with a limit is true for it.
    for (double bad : {2958466.0, -693595.0, std::nan(""), 1e300, -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(wextest::messageOf<EBOError>([&] { m_options->SetBackupDate(bad); }),
                  QStringLiteral("Kuupäev peab jääma aastate 1 ja 9999 vahele!")) << bad;
        EXPECT_EQ(wextest::messageOf<EBOError>([&] { obj.setProperty(QStringLiteral("BackupDate"), PropValue(bad)); }),
                  QStringLiteral("Kuupäev peab jääma aastate 1 ja 9999 vahele!")) << bad;
    }
    // After all the refusals the object still holds the date set at the start, and the save below
    // still works.
    EXPECT_EQ(m_options->GetBackupDate(), encodeDate(2024, 5, 2));
    m_options->Save();
    EXPECT_EQ(parVal(QStringLiteral("DBBUpDate")), QStringLiteral("2024-05-02"));

    // The last day of the range is the latest that is kept.
    m_options->SetBackupDate(encodeDate(9999, 12, 31));
    m_options->Save();
    EXPECT_EQ(parVal(QStringLiteral("DBBUpDate")), QStringLiteral("9999-12-31"));
    m_options->Refresh();
    EXPECT_EQ(m_options->GetBackupDate(), encodeDate(9999, 12, 31));
    setRow(QStringLiteral("DBBUpDate"), QStringLiteral("NULL"));
}

// Several workstations share the rows: a save writes the settings changed since they were read, a missing
// row when its setting changed, and leaves the rest as the others may have saved them.
TEST_F(SysOptionsTest, SaveUpdatesRowsInPlaceInsertsMissingOnesAndLeavesOthers)
{
    exec(QStringLiteral("DELETE FROM SYS_ParamSys WHERE Name = 'RemOpAdr'"));
    setRow(QStringLiteral("VõõrasSäte"), QStringLiteral("'alles'"));
    // The UID tells an update from a delete followed by an insert: it must be the same after the
    // save. The highest UID does the reverse for the missing row, which has to come back with a
    // larger one.
    const QString intervalUid = column(QStringLiteral("SELECT UID FROM SYS_ParamSys WHERE Name = 'DBBUpInterval'")).value(0);
    const int maxUid = column(QStringLiteral("SELECT MAX(UID) FROM SYS_ParamSys")).value(0).toInt();

    // Another workstation saves a setting after this one read them.
    m_options->GetDBVersion();
    // Written past the object, which still holds the old name. A save that wrote every setting
    // would put that old name back.
    setRow(QStringLiteral("DBName"), QStringLiteral("'Teine jaam'"));
    m_options->SetKaughooldusAddr(QStringLiteral("  tugi.example.ee  "));
    m_options->Save();
    EXPECT_EQ(parVal(QStringLiteral("DBName")), QStringLiteral("Teine jaam"));

    // Saving another setting must leave this row, and with it its key, in place.
    EXPECT_EQ(column(QStringLiteral("SELECT UID FROM SYS_ParamSys WHERE Name = 'DBBUpInterval'")).value(0), intervalUid);
    EXPECT_GT(column(QStringLiteral("SELECT UID FROM SYS_ParamSys WHERE Name = 'RemOpAdr'")).value(0).toInt(), maxUid);
    EXPECT_EQ(parVal(QStringLiteral("RemOpAdr")), QStringLiteral("tugi.example.ee"));
    EXPECT_EQ(parVal(QStringLiteral("VõõrasSäte")), QStringLiteral("alles"));
    // No key twice.
    const QStringList keys = {"DBBUpDate", "DBBUpInterval", "DBVersioon", "DBName", "MOAYTooLepListAll", "AllyksuseAjaarvestus",
                              "AutoLockInt", "AutoLogoutTO", "Logi_LogInOut", "DefaultTooHMeetod", "DefaultYleHPer",
                              "DefaultYHPAlgKuu", "DefaultNormHLiik", "RemOpAdr", "RemOpPort", "ImpPuudubAinultTooP",
                              "CheckIsikByExtID", "UniqueVahTahis", "VahetusTahisLen", "TooHOnlySubPrj"};
    // At most one, not exactly one, because a setting may have no row, as the backup date has none
    // in a new database.
    for (const QString& key : keys)
        EXPECT_LE(column(QStringLiteral("SELECT COUNT(*) FROM SYS_ParamSys WHERE Name = '%1'").arg(key)).value(0).toInt(), 1)
            << key.toStdString();
    // The settings have no row of their own: the ID stays.
    EXPECT_EQ(m_options->GetID(), 1);
}

TEST_F(SysOptionsTest, EveryKindOfSettingIsWrittenAsTextAndReadBack)
{
    Ref<IBOTooHMeetod> method = OPFService->Get<IBOTooHMeetod>(2);
    m_options->SetDBVersion(150);
    m_options->SetFirma(QStringLiteral("  Näidis OÜ  "));
    m_options->SetAYNimekKoik(true);
    m_options->SetAllyksuseAjaarvestus(true);
    m_options->SetAutoLockInterval(6);
    // More than a signed 32-bit number can hold (2147483647), so it survives only if it stays
    // unsigned on the way to text and back.
    m_options->SetAutoLogoutTimeout(4000000000u);
    m_options->SetLogi_Login(true);
    m_options->SetDefaultTooHLiik(method);
    m_options->SetDefaultYleHPer(12);
    m_options->SetDefaultYHPAlgKuu(7);
    m_options->SetDefaultNormHLiik(nhlPlanTH);
    m_options->SetKaughooldusPort(QStringLiteral("7000"));
    m_options->SetImpPuudumisedAinultTooP(true);
    m_options->SetIsikukoodiksOnExtID(true);
    m_options->SetUniqueVahetuseTahis(false);
    m_options->SetVahetusTahisLen(4);
    m_options->SetTooHAinultSubPrj(true);
    m_options->Save();

    EXPECT_EQ(parVal(QStringLiteral("DBVersioon")), QStringLiteral("150"));
    EXPECT_EQ(parVal(QStringLiteral("DBName")), QStringLiteral("Näidis OÜ"));
    EXPECT_EQ(parVal(QStringLiteral("AutoLogoutTO")), QStringLiteral("4000000000"));
    EXPECT_EQ(parVal(QStringLiteral("Logi_LogInOut")), QStringLiteral("T"));
    EXPECT_EQ(parVal(QStringLiteral("UniqueVahTahis")), QStringLiteral("F"));
    // The method is stored as its ID, while the norm kind below is stored as the text of its
    // enumerator.
    EXPECT_EQ(parVal(QStringLiteral("DefaultTooHMeetod")), QStringLiteral("2"));
    EXPECT_EQ(parVal(QStringLiteral("DefaultNormHLiik")), QStringLiteral("nhlPlanTH"));

    m_options->Refresh();
    EXPECT_EQ(m_options->GetDBVersion(), 150);
    EXPECT_EQ(m_options->GetFirma(), QStringLiteral("Näidis OÜ"));
    EXPECT_TRUE(m_options->GetAYNimekKoik());
    EXPECT_TRUE(m_options->GetAllyksuseAjaarvestus());
    EXPECT_EQ(m_options->GetAutoLockInterval(), 6);
    EXPECT_EQ(m_options->GetAutoLogoutTimeout(), 4000000000u);
    EXPECT_TRUE(m_options->GetLogi_Login());
    // Compares pointers: the stored ID must lead back to the same object that Get returned, not to
    // a second copy.
    EXPECT_EQ(m_options->GetDefaultTooHLiik().get(), method.get());
    EXPECT_EQ(m_options->GetDefaultYleHPer(), 12);
    EXPECT_EQ(m_options->GetDefaultYHPAlgKuu(), 7);
    EXPECT_EQ(m_options->GetDefaultNormHLiik(), nhlPlanTH);
    EXPECT_EQ(m_options->GetKaughooldusPort(), QStringLiteral("7000"));
    EXPECT_TRUE(m_options->GetImpPuudumisedAinultTooP());
    EXPECT_TRUE(m_options->GetIsikukoodiksOnExtID());
    EXPECT_FALSE(m_options->GetUniqueVahetuseTahis());
    EXPECT_EQ(m_options->GetVahetusTahisLen(), 4);
    EXPECT_TRUE(m_options->GetTooHAinultSubPrj());

    // No method is the text NULL and reads back as none.
    m_options->SetDefaultTooHLiik(nullptr);
    m_options->Save();
    // This is the word NULL as text. A real NULL in the column would show as <NULL>, as the empty
    // backup date does.
    EXPECT_EQ(parVal(QStringLiteral("DefaultTooHMeetod")), QStringLiteral("NULL"));
    m_options->Refresh();
    EXPECT_FALSE(m_options->GetDefaultTooHLiik());
}

TEST_F(SysOptionsTest, SaveThatFailsInTheDatabaseWritesNoRow)
{
    // The address is too long for its column: the statement fails on it, after the rows before it were written.
    exec(QStringLiteral("DELETE FROM SYS_ParamSys WHERE Name = 'VahetusTahisLen'"));
    // Read again after the delete, so that the object has seen the row missing before its value
    // changes.
    m_options->Refresh();
    m_options->GetDBVersion();
    const QStringList before = rows(QStringLiteral("SELECT UID, Name, ParVal FROM SYS_ParamSys ORDER BY UID"));
    m_options->SetVahetusTahisLen(4);  // a missing row: inserted first
    m_options->SetKaughooldusPort(QStringLiteral("7000"));
    m_options->SetKaughooldusAddr(QString(8001, u'a'));
    m_options->SetLogi_Graafik(true);  // switched after the rows
    // Must exist before the save, because it can collect only what is logged while it lives.
    wextest::LogRecorder log("wex.opf.sql");
    const QString msg = wextest::messageOf<EBOMngrError>([&] { m_options->Save(); });
    // The statement goes to the log, not into the message a box shows.
    EXPECT_FALSE(msg.contains(QStringLiteral("SQL:"))) << msg.toStdString();
    EXPECT_TRUE(log.all().contains(QStringLiteral("MERGE INTO SYS_ParamSys"))) << log.all().toStdString();

    // The rows are compared with their UIDs, and the deleted row must still be missing, so the
    // insert that had already succeeded was rolled back too.
    EXPECT_EQ(rows(QStringLiteral("SELECT UID, Name, ParVal FROM SYS_ParamSys ORDER BY UID")), before);
    // The log was switched on in the object, but the failure came before the triggers' turn, so
    // all of them stay inactive.
    EXPECT_EQ(triggerStates(), (QStringList{"1", "1", "1", "1"}));
    // The edits stay in the object for the user to correct.
    EXPECT_EQ(m_options->GetState(), boChanged);
    EXPECT_EQ(m_options->GetKaughooldusPort(), QStringLiteral("7000"));
}

TEST_F(SysOptionsTest, SettingTheSameMethodAgainStillMarksAChange)
{
    const Ref<IBOTooHMeetod> method = m_options->GetDefaultTooHLiik();
    // Writing back the same number is no change and leaves the state at boData. The method setter
    // below differs: it marks a change even for the same object.
    m_options->SetBackupInterval(m_options->GetBackupInterval());
    EXPECT_EQ(m_options->GetState(), boData);
    m_options->SetDefaultTooHLiik(method);
    EXPECT_EQ(m_options->GetState(), boChanged);
}

TEST_F(SysOptionsTest, MissingAutoLockRowReadsNotSetAndBlocksSavingUntilSet)
{
    exec(QStringLiteral("DELETE FROM SYS_ParamSys WHERE Name = 'AutoLockInt'"));
    m_options->Refresh();
    // A missing row gives the empty value 65535, not 0, since 0 is within the allowed range and
    // would pass as a choice.
    EXPECT_EQ(m_options->GetAutoLockInterval(), 65535);
    // A version the database does not carry yet, so that the save has a change to write.
    const QString next = QString::number(wexdb::CurrentDBVersion + 1);
    m_options->SetDBVersion(wexdb::CurrentDBVersion + 1);
    try {
        // Validation runs over the whole object, so the unset interval stops a save that is only
        // about the version.
        m_options->Save();
        FAIL() << "saved";
    } catch (const EBOValidateError& e) {
        EXPECT_EQ(e.message(), MsgAutoLock);
    }
    // The new version did not reach its row, so the check comes before the writing.
    EXPECT_NE(parVal(QStringLiteral("DBVersioon")), next);
    m_options->SetAutoLockInterval(0);
    m_options->Save();
    EXPECT_EQ(parVal(QStringLiteral("AutoLockInt")), QStringLiteral("0"));
    EXPECT_EQ(parVal(QStringLiteral("DBVersioon")), next);
}

TEST_F(SysOptionsTest, ScheduleLogFollowsGrLogChangeAndSavingSwitchesAllFourTriggers)
{
    ASSERT_FALSE(m_options->GetLogi_Graafik());
    m_options->SetLogi_Graafik(true);
    m_options->Save();
    // 0 means active, since the column queried says whether a trigger is inactive.
    EXPECT_EQ(triggerStates(), (QStringList{"0", "0", "0", "0"}));
    m_options->Refresh();
    EXPECT_TRUE(m_options->GetLogi_Graafik());

    // Only Gr_LogChange counts.
    exec(QStringLiteral("ALTER TRIGGER GPT_LogChange INACTIVE"));
    m_options->Refresh();
    EXPECT_TRUE(m_options->GetLogi_Graafik());
    exec(QStringLiteral("ALTER TRIGGER Gr_LogChange INACTIVE"));
    m_options->Refresh();
    EXPECT_FALSE(m_options->GetLogi_Graafik());

    // A save of another setting leaves the switch as it is (another workstation may have switched it).
    m_options->SetVahetusTahisLen(3);
    m_options->Save();
    // The two triggers switched off by hand are still off and the other two still on: the save did
    // not touch them, because the log setting had not changed.
    EXPECT_EQ(triggerStates(), (QStringList{"0", "1", "1", "0"}));
    // Switched, all four follow.
    m_options->SetLogi_Graafik(true);
    m_options->Save();
    EXPECT_EQ(triggerStates(), (QStringList{"0", "0", "0", "0"}));
    m_options->SetLogi_Graafik(false);
    m_options->Save();
    EXPECT_EQ(triggerStates(), (QStringList{"1", "1", "1", "1"}));
    m_options->SetVahetusTahisLen(2);
    m_options->Save();
}

// A setting's name and a text that cannot be read as its type.
struct BadRow {
    const char* name;
    const char* value;
};

class SysOptionsBadRows : public SysOptionsTest, public ::testing::WithParamInterface<BadRow> {};

// One unreadable row must fail the load with an error naming the value, and the object must load
// again once the row is mended.
TEST_P(SysOptionsBadRows, UnreadableValueFailsTheLoadWithTheStatement)
{
    const QString name = QString::fromUtf8(GetParam().name);
    const QString before = parVal(name);
    setRow(name, QStringLiteral("'%1'").arg(QString::fromUtf8(GetParam().value)));
    wextest::LogRecorder log("wex.opf.sql");
    try {
        m_options->Refresh();
        // The getter stays inside the try because Refresh may only drop the old data and leave the
        // reading to the next access.
        m_options->GetDBVersion();
        // ADD_FAILURE records the error and goes on, where FAIL would return and leave the bad row
        // in place.
        ADD_FAILURE() << "loaded";
    } catch (const EBOMngrError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("väärtus \"%1\"").arg(QString::fromUtf8(GetParam().value))))
            << e.message().toStdString();
        EXPECT_TRUE(log.all().contains(QStringLiteral("SQL: SELECT Name,ParVal FROM SYS_ParamSys"))) << log.all().toStdString();
    }
    // The old value goes back in its own form: a NULL as the bare word, since quoting it would
    // store the text <NULL>.
    setRow(name, before == QStringLiteral("<NULL>") ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(before));
    m_options->Refresh();
    // The same object is used, which shows that a failed load does not leave it stuck.
    EXPECT_NO_THROW(m_options->GetDBVersion());
}

// One row for each way of reading a text: a date, a number, an enumerator name and the ID of a
// record.
INSTANTIATE_TEST_SUITE_P(Rows, SysOptionsBadRows,
                         ::testing::Values(BadRow{"DBBUpDate", "eile"}, BadRow{"DBBUpInterval", "kolmkümmend"},
                                           BadRow{"DefaultNormHLiik", "nhlTundmatu"}, BadRow{"DefaultTooHMeetod", "neli"}));

TEST_F(SysOptionsTest, SettingsCannotBeDeleted)
{
    const QString rows = scalar(QStringLiteral("SELECT COUNT(*) FROM SYS_ParamSys"));
    EXPECT_EQ(wextest::messageOf<EBOMngrError>([&] { m_options->Delete(); }),
              QStringLiteral("Süsteemi parameetreid ei saa kustutada!"));
    // Counted again, so that a delete which removed rows and only then raised its error would be
    // noticed.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SYS_ParamSys")), rows);
}

TEST_F(SysOptionsTest, MonthParametersComeThroughTheSettingsAndRefreshWithThem)
{
    const Ref<ICalcParameter> february = m_options->GetKuuCalcParameetrid(2024, 2);
    ASSERT_TRUE(february);
    // The ID is made from the month: 2024 x 100 + 2 = 202402.
    EXPECT_EQ(february->GetID(), 202402);
    // A date finds the same object as year and month do, whatever its day; the pointers are
    // compared, so there is one object per month.
    EXPECT_EQ(m_options->GetKuuCalcParameetrid(encodeDate(2024, 2, 29)).get(), february.get());
    EXPECT_EQ(february->GetKuu(), 2);
    EXPECT_EQ(february->GetState(), boData);

    try {
        m_options->GetKuuCalcParameetrid(2024, 13);
        FAIL() << "no error";
    } catch (const EBOError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Aasta või kuu väljaspool lubatud vahemikku! (13/2024)"));
    }
    // Refreshing the settings refreshes the month they hold.
    m_options->Refresh();
    // The caller's own reference sees the change: the month drops back to boID and will load again
    // on its next read.
    EXPECT_EQ(february->GetState(), boID);
}

// --- free SQL through the system mapper

class ExecuteSqlTest : public SysOptionsTest {
protected:
    // Returns the command after it has run, so that the test can read its values. An error in the
    // statement leaves here as an exception and no command comes back.
    static Ref<IBOExecuteSQL> run(const QString& sql)
    {
        Ref<IBOExecuteSQL> cmd = OPFService->CreateNew<IBOExecuteSQL>();
        cmd->SetCommand(sql);
        cmd->Execute();
        return cmd;
    }
};

TEST_F(ExecuteSqlTest, SelectKeepsTheFirstRowsValues)
{
    const Ref<IBOExecuteSQL> cmd =
        run(QStringLiteral("SELECT UID, Nimi, CAST(NULL AS INTEGER), PyhaLyh FROM TAB_TootundideMeetod ORDER BY UID DESC"));
    // The rows are sorted by UID downwards, so the first one has the highest ID; the later rows
    // are not kept.
    EXPECT_EQ(cmd->GetValues(0).toInt(), 5);
    EXPECT_EQ(cmd->GetValues(1).toString(), QStringLiteral("TLS 01.07.2009, vahetuse alguse järgi"));
    // A NULL column gives an invalid value, and so does index 4 below, one past the four selected
    // columns. Reading past the end is no error.
    EXPECT_FALSE(cmd->GetValues(2).isValid());
    EXPECT_EQ(cmd->GetValues(3).toInt(), 180);
    EXPECT_FALSE(cmd->GetValues(4).isValid());
}

TEST_F(ExecuteSqlTest, CommandsWithoutARowLeaveTheFirstValueNull)
{
    EXPECT_FALSE(run(QStringLiteral("SELECT UID FROM TAB_TootundideMeetod WHERE UID < 0"))->GetValue().isValid());
    // No row has this name yet, so the update matches nothing. The same kind of statement is run
    // again once the row exists, and it gives no value either.
    EXPECT_FALSE(run(QStringLiteral("UPDATE SYS_ParamSys SET ParVal = 'muudetud' WHERE Name = 'VõõrasKäsk'"))->GetValue().isValid());
    setRow(QStringLiteral("VõõrasKäsk"), QStringLiteral("'vana'"));
    EXPECT_FALSE(run(QStringLiteral("UPDATE SYS_ParamSys SET ParVal = 'uus' WHERE Name = 'VõõrasKäsk'"))->GetValue().isValid());
    // Read outside the command, to show that the update was really stored.
    EXPECT_EQ(parVal(QStringLiteral("VõõrasKäsk")), QStringLiteral("uus"));
    // A select written in lower case runs as well.
    EXPECT_EQ(run(QStringLiteral("select ParVal from SYS_ParamSys where Name = 'VõõrasKäsk'"))->GetValue().toString(),
              QStringLiteral("uus"));
}

TEST_F(ExecuteSqlTest, ErrorsCarryTheStatementAndRollBack)
{
    setRow(QStringLiteral("VõõrasViga"), QStringLiteral("'algne'"));
    // The block changes the row and then raises an exception, so there is something to roll back
    // when it fails.
    const QString bad = QStringLiteral(
        "EXECUTE BLOCK AS BEGIN UPDATE SYS_ParamSys SET ParVal = 'poolik' WHERE Name = 'VõõrasViga'; "
        "EXCEPTION EXP_UM 'katki'; END");
    wextest::LogRecorder log("wex.opf.sql");
    try {
        run(bad);
        FAIL() << "no error";
    } catch (const EBOMngrError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("katki"))) << e.message().toStdString();
        // The word occurs only in the statement, not in the server's error, so finding it would
        // mean that the statement had leaked into the message.
        EXPECT_FALSE(e.message().contains(QStringLiteral("poolik"))) << e.message().toStdString();
        EXPECT_TRUE(log.all().contains(QStringLiteral("SQL: ") + bad)) << log.all().toStdString();
    }
    EXPECT_EQ(parVal(QStringLiteral("VõõrasViga")), QStringLiteral("algne"));

    // Markers in the server's message stay as they are; the codes go to the log, where the format has them.
    log.texts.clear();
    try {
        // The %3 and %4 look like the markers of QString::arg. If the server's text were put in
        // before the codes, the codes would replace them.
        run(QStringLiteral("EXECUTE BLOCK AS BEGIN EXCEPTION EXP_UM 'katki %3 ja %4'; END"));
        FAIL() << "no error";
    } catch (const EBOMngrError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("katki %3 ja %4"))) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral("ErrorCode: "))) << e.message().toStdString();
        EXPECT_TRUE(log.all().contains(QStringLiteral("ErrorCode: "))) << log.all().toStdString();
        EXPECT_FALSE(log.all().contains(QStringLiteral("ErrorCode: %3"))) << log.all().toStdString();
    }

    // Ten values at most.
    try {
        // Eleven columns: indexes 0 to 9 fit, and 10 is the first that does not, hence the number
        // in the message.
        run(QStringLiteral("SELECT 0,1,2,3,4,5,6,7,8,9,10 FROM RDB$DATABASE"));
        FAIL() << "no error";
    } catch (const EBOMngrError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Vigane indeks! 10"))) << e.message().toStdString();
    }
}

}  // namespace
