// The structure version check at login, the chain of upgrade scripts and the administrator's script run.

#include "ShellTestSupport.h"
#include "StructureFixture.h"
#include "support/KillCheck.h"

#include "shell/DBUpgrade.h"
#include "shell/FDlgUpgradeDBProgr.h"

#include "domain/BOSysOpt.h"
#include "opf/OPFGlobal.h"
#include "opf/OPFIntf.h"
#include "opf/fb/FbScript.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

using namespace wextest;

namespace {

class ShellUpgrade : public ShellTest {
protected:
    void setVersion(int v) { exec(QStringLiteral("UPDATE SYS_ParamSys SET ParVal = '%1' WHERE Name = 'DBVersioon'").arg(v)); }
    QString version() { return scalar(QStringLiteral("SELECT ParVal FROM SYS_ParamSys WHERE Name = 'DBVersioon'")); }
    // The upgrade wants the database to itself: the test's own attachment steps aside meanwhile.
    void detachOwn() { db().detach(); }
    void attachOwn() { db().attach(m_db->params()); }
};

// The upgrade dialog shows a step's comments as its progress lines: each step has its title for the user and
// commands for the program there; notes for the script's reader stay inside the statements.
TEST(ShellUpgradeChain, EachStepShowsItsTitleOnly)
{
    static const QRegularExpression title(QStringLiteral("^\\S.* \\d+-\\d+$"));
    int steps = 0;
    for (QDirIterator it(QStringLiteral(":/dbus")); it.hasNext();) {
        QFile f(it.next());
        SCOPED_TRACE(qPrintable(f.fileName()));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList shown;
        for (const fb::ScriptItem& item : fb::splitScript(QString::fromUtf8(f.readAll())))
            if (item.kind == fb::ScriptItem::Comment && !item.text.startsWith(QStringLiteral("cmd:")))
                shown << item.text;
        ASSERT_EQ(shown.size(), 1) << qPrintable(shown.join(u'\n'));
        EXPECT_TRUE(title.match(shown.first()).hasMatch()) << qPrintable(shown.first());
        ++steps;
    }
    EXPECT_GE(steps, 4);
}

TEST(ShellUpgradeChain, TheChainTakesTheLargestStepsAndStopsAtAGap)
{
    const struct {
        int from;
        bool found;
        QStringList steps;
    } cases[] = {
        {147, true, {QStringLiteral("147-148"), QStringLiteral("148-149"), QStringLiteral("149-150"),
                     QStringLiteral("150-151"), QStringLiteral("151-152"), QStringLiteral("152-153"),
                     QStringLiteral("153-154"), QStringLiteral("154-155"), QStringLiteral("155-156")}},
        {145, true, {QStringLiteral("145-147"), QStringLiteral("147-148"), QStringLiteral("148-149"),
                     QStringLiteral("149-150"), QStringLiteral("150-151"), QStringLiteral("151-152"),
                     QStringLiteral("152-153"), QStringLiteral("153-154"), QStringLiteral("154-155"),
                     QStringLiteral("155-156")}},
        {149, true, {QStringLiteral("149-150"), QStringLiteral("150-151"), QStringLiteral("151-152"),
                     QStringLiteral("152-153"), QStringLiteral("153-154"), QStringLiteral("154-155"),
                     QStringLiteral("155-156")}},
        {150, true, {QStringLiteral("150-151"), QStringLiteral("151-152"), QStringLiteral("152-153"),
                     QStringLiteral("153-154"), QStringLiteral("154-155"), QStringLiteral("155-156")}},
        {151, true, {QStringLiteral("151-152"), QStringLiteral("152-153"), QStringLiteral("153-154"),
                     QStringLiteral("154-155"), QStringLiteral("155-156")}},
        {152, true, {QStringLiteral("152-153"), QStringLiteral("153-154"), QStringLiteral("154-155"),
                     QStringLiteral("155-156")}},
        {153, true, {QStringLiteral("153-154"), QStringLiteral("154-155"), QStringLiteral("155-156")}},
        {154, true, {QStringLiteral("154-155"), QStringLiteral("155-156")}},
        {146, false, {}},
        {129, false, {}},
    };
    for (const auto& c : cases) {
        const std::optional<QByteArray> stream = BuildUpgradeScriptStream(c.from, RequiredDBVersion);
        ASSERT_EQ(stream.has_value(), c.found) << c.from;
        if (!stream)
            continue;
        QStringList steps;
        for (const QString& line : QString::fromUtf8(*stream).split(u'\n'))
            if (line.startsWith(QStringLiteral("/*")) && !line.contains(QStringLiteral("cmd:")))
                steps << line.section(u' ', -2, -2);
        EXPECT_EQ(steps, c.steps) << c.from;
        EXPECT_TRUE(stream->endsWith(QStringLiteral("UPDATE SYS_ParamSys SET ParVal='%1', CHANGED=CURRENT_TIMESTAMP WHERE(Name = "
                                                    "'DBVersioon');COMMIT WORK;\n").arg(RequiredDBVersion).toUtf8()));
    }
}

TEST_F(ShellUpgrade, ANewerDatabaseWarnsOnceAndTheLoginGoesOn)
{
    setVersion(RequiredDBVersion + 1);
    MsgRecorder boxes;
    EXPECT_TRUE(login(QStringLiteral("DEMO")));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.kinds.front(), TMsgKind::Warning);
    EXPECT_TRUE(boxes.texts.front().startsWith(QStringLiteral("Programmi versioon on vanem kui andmebaasi jaoks vaja!")));
}

TEST_F(ShellUpgrade, ADatabaseNoScriptLeavesStopsTheLogin)
{
    setVersion(129);
    MsgRecorder boxes;
    EXPECT_FALSE(login(QStringLiteral("DOROROZO")));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.front().contains(QStringLiteral("(nõutav: %1; kasutusel: 129), ").arg(RequiredDBVersion))) << boxes.texts.front().toStdString();
    EXPECT_EQ(version(), QStringLiteral("129"));
}

TEST_F(ShellUpgrade, OnlyDororozoUpgradesAndNothingChangesForOthers)
{
    setVersion(147);
    MsgRecorder boxes;
    EXPECT_FALSE(login(QStringLiteral("DEMO")));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Vaja on muuta andmebaasi struktuuri! Palun sulge kõik programmid mis "
                                                      "andmebaasi kasutavad ja käivita WEX programm uuesti kasutajana "
                                                      "\"DOROROZO\"!")});
    EXPECT_EQ(version(), QStringLiteral("147"));

    // Yes to the question stops the upgrade.
    boxes.texts.clear();
    boxes.answers = {TMsgAnswer::Yes};
    EXPECT_FALSE(login(QStringLiteral("DOROROZO")));
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(version(), QStringLiteral("147"));
}

// The steps run and commit one by one; the server script that ends every run grants its procedures' rights
// as DOROROZO on a database the creation script made, and the login goes on.
class ShellUpgradeRun : public ShellUpgrade {
protected:
    struct Run {
        QString log;          // the upgrade dialog's log
        QStringList texts;    // the message boxes shown
        bool error = false;   // one of them an error
        bool loggedIn = false;
    };
    // DOROROZO's login answering No to the question.
    Run upgradeAsDororozo()
    {
        detachOwn();
        MsgRecorder boxes;
        Run run;
        TMsgHandler recorder = SetMsgHandler({});
        SetMsgHandler([&](QWidget* parent, const TMsgRequest& r) {
            if (auto* dlg = qobject_cast<TFDlgUpgradeDBProgrWnd*>(QApplication::activeModalWidget())) {
                run.log = dlg->MLog->toPlainText();
                saveWindowShot(dlg, QStringLiteral("upgrade"));
                // A failed run leaves the dialog open with its log: close it as the user would.
                if (r.kind == TMsgKind::Error)
                    QTimer::singleShot(0, dlg, [dlg] { static_cast<QDialog*>(dlg)->reject(); });
            }
            return recorder(parent, r);
        });
        run.loggedIn = login(QStringLiteral("DOROROZO"));
        SetMsgHandler(recorder);
        run.texts = boxes.texts;
        run.error = boxes.kinds.contains(TMsgKind::Error);
        EXPECT_GE(boxes.texts.size(), 2) << boxes.texts.join(u'\n').toStdString();
        if (!boxes.texts.isEmpty()) {
            EXPECT_EQ(boxes.texts[0], QStringLiteral("Andmebaasi struktuur on vanem kui programmi tööks vaja.\n\nEnne andmebaasi "
                                                     "struktuuri uuendamist tuleks andmebaasist teha varukoopia! \nKas soovid "
                                                     "andmebaasi struktuuri uuendamise katkestada?"));
        }
        ReleaseLogin();
        attachOwn();
        return run;
    }
    // The step from version `from`, run as DOROROZO: it shows its title, ends at the program's version and leaves
    // the structure of a new database (want).
    void upgradeFrom(int from, const QString& title, const QStringList& want)
    {
        setVersion(from);
        const Run run = upgradeAsDororozo();
        EXPECT_FALSE(run.error) << run.texts.join(u'\n').toStdString() << run.log.toStdString();
        EXPECT_TRUE(run.log.contains(title)) << run.log.toStdString();
        EXPECT_EQ(version(), QString::number(RequiredDBVersion));
        const QStringList have = structureOf(db());
        EXPECT_EQ(missingFrom(have, want), QStringList()) << "lacking";
        EXPECT_EQ(missingFrom(want, have), QStringList()) << "beyond";
    }
    // The rights the roles and procedures hold on the ID set objects.
    QStringList idSetGrants()
    {
        QStringList v = column(db(), QStringLiteral(
            "SELECT TRIM(RDB$USER) || ' ' || TRIM(RDB$PRIVILEGE) || ' ' || TRIM(RDB$RELATION_NAME) FROM RDB$USER_PRIVILEGES "
            "WHERE RDB$RELATION_NAME IN ('IDHULGAST', 'TEEIDHULK', 'TMP_IDHULK') AND (RDB$USER STARTING WITH 'WEX_' OR "
            "RDB$USER_TYPE = 5)"));
        v.sort();
        return v;
    }
};

TEST_F(ShellUpgradeRun, DororozoAnsweringNoRunsTheStepsUpToTheProgramsVersion)
{
    setVersion(147);
    const Run run = upgradeAsDororozo();
    const std::string texts = run.texts.join(u'\n').toStdString();
    ASSERT_FALSE(run.texts.isEmpty());
    EXPECT_EQ(run.texts.last(), QStringLiteral("Andmebaasi struktuur on uuendatud!")) << texts;
    EXPECT_FALSE(run.error) << texts;
    EXPECT_TRUE(run.loggedIn);
    EXPECT_TRUE(run.log.startsWith(QStringLiteral("Alustan andmebaasi uuendamist..."))) << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral("Tabeli muutmine 147-148"))) << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral("SP muutmine 148-149"))) << run.log.toStdString();
    // The objects are there already (a new database has them): the step leaves them as they are.
    EXPECT_TRUE(run.log.contains(QStringLiteral("Struktuur 149-150"))) << run.log.toStdString();
    EXPECT_FALSE(run.log.contains(QStringLiteral("Lisatud"))) << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral("Puudumiste import 150-151"))) << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral("Aruannete nimed 151-152"))) << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral("Üksuse vahetuste loend 152-153"))) << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral("Töölepingu versiooni salvestamine 153-154"))) << run.log.toStdString();
    // Each step's version once the step is in, and a copy of the database taken before the first.
    EXPECT_TRUE(run.log.contains(QStringLiteral("Andmebaasi struktuuri versioon on nüüd 148\nSP muutmine 148-149")))
        << run.log.toStdString();
    const QString backup = run.log.section(QStringLiteral("Andmebaasi varukoopia: "), 1).section(u'\n', 0, 0);
    EXPECT_TRUE(backup.startsWith(QFileInfo(path()).dir().filePath(QFileInfo(path()).completeBaseName() + QStringLiteral("-147-"))))
        << backup.toStdString();
    EXPECT_GT(QFileInfo(backup).size(), 0);
    EXPECT_EQ(version(), QString::number(RequiredDBVersion));
    // The login procedure the script made again still writes its log for a planner.
    exec(QStringLiteral("UPDATE SYS_ParamSys SET ParVal = 'T' WHERE Name = 'Logi_LogInOut'"));
    const int logged = scalar(QStringLiteral("SELECT COUNT(*) FROM SYS_Logi_Loginout")).toInt();
    ASSERT_TRUE(login(QStringLiteral("DEMO")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SYS_Logi_Loginout")).toInt(), logged + 1);
}

TEST_F(ShellUpgradeRun, TheIDSetStepBringsTheSetObjectsWithTheirRightsToADatabaseWithout)
{
    const QStringList grants = idSetGrants();
    ASSERT_FALSE(grants.isEmpty());
    for (const char* sql : {"DROP PROCEDURE TeeIDHulk", "DROP PROCEDURE IDHulgast", "DROP TABLE TMP_IDHulk"})
        exec(QString::fromLatin1(sql));
    setVersion(149);
    const Run run = upgradeAsDororozo();
    EXPECT_FALSE(run.error) << run.texts.join(u'\n').toStdString();
    EXPECT_EQ(version(), QString::number(RequiredDBVersion));
    EXPECT_EQ(idSetGrants(), grants);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_TMP_IDHULK'")), QStringLiteral("1"));
    // A set written and joined as the set loads do.
    exec(QStringLiteral("EXECUTE BLOCK AS BEGIN EXECUTE PROCEDURE TeeIDHulk(7, '                   5                  12'); "
                        "IF ((SELECT COUNT(*) FROM TMP_IDHulk WHERE Hulk = 7 AND SetID IN (5, 12)) <> 2) THEN "
                        "EXCEPTION EXP_UM 'hulk'; END"));
}

// Databases labelled 149 and 150 were made by several creation scripts: the upgrade brings each what a new
// database has (its tables, columns in their order, views, procedures, triggers and rights), keeping its rows
// and its switched-off schedule log, whatever version it was labelled with.
TEST_F(ShellUpgradeRun, AnOlderDatabaseGetsWhatANewDatabaseHasWhateverItsLabel)
{
    TestDatabase fresh(TestDatabase::Content::Wex);
    const QStringList want = structureOf(fresh.db());
    for (int label : {149, 150}) {
        SCOPED_TRACE(label);
        makeOlder149(db());
        setVersion(label);
        const QString employees = scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Tootaja"));
        ASSERT_NE(structureOf(db()), want);
        const Run run = upgradeAsDororozo();
        EXPECT_FALSE(run.error) << run.texts.join(u'\n').toStdString() << run.log.toStdString();
        EXPECT_EQ(version(), QString::number(RequiredDBVersion));
        const QStringList have = structureOf(db());
        EXPECT_EQ(missingFrom(have, want), QStringList()) << "lacking";
        EXPECT_EQ(missingFrom(want, have), QStringList()) << "beyond";
        EXPECT_TRUE(run.log.contains(QStringLiteral("Lisatud tabel TAB_GRAAFIKULUKK"))) << run.log.toStdString();
        EXPECT_TRUE(run.log.contains(QStringLiteral("Lisatud veerg TAB_TSOONILOGBATCH.INPUTSRC"))) << run.log.toStdString();
        EXPECT_EQ(column(db(), QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                                              "'TAB_TSOONILOGBATCH' ORDER BY RDB$FIELD_POSITION")),
                  column(fresh.db(), QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                                                    "'TAB_TSOONILOGBATCH' ORDER BY RDB$FIELD_POSITION")));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Tootaja")), employees);
        EXPECT_EQ(scalar(QStringLiteral("SELECT RDB$TRIGGER_INACTIVE FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'GR_LOGCHANGE'")),
                  QStringLiteral("1"));
        // The composition guard is there for a planner's login.
        exec(QStringLiteral("INSERT INTO TAB_GraafikuLukk (UID) SELECT FIRST 1 UID FROM TAB_Tootaja"));
        exec(QStringLiteral("DELETE FROM TAB_GraafikuLukk"));
        exec(QStringLiteral("ALTER TRIGGER Gr_LogChange ACTIVE"));
        // An upgraded database sweeps.
        detachOwn();
        EXPECT_TRUE(sweepsWithin(path(), 60));
        attachOwn();
    }
}

// A database of structure 150 has the absence procedure that put an absence on one contract only, on
// weekdays that are no holidays, and into locked months too. Run twice, the step leaves the same procedure.
TEST_F(ShellUpgradeRun, TheAbsenceStepBringsTheProcedureOfTheScheduledDays)
{
    exec(QStringLiteral(
        "CREATE OR ALTER PROCEDURE PaneToolinePuuduma (Tooline INTEGER, Puudumine INTEGER, Alates DATE, Paevi INTEGER, Viis INTEGER) AS "
        "DECLARE VARIABLE D DATE; DECLARE VARIABLE Leping INTEGER; BEGIN D = Alates; WHILE (D < Alates + Paevi) DO BEGIN "
        "Leping = NULL; SELECT FIRST 1 UID FROM TAB_Tooleping WHERE Tooline = :Tooline AND Alates <= :D "
        "AND (Kuni IS NULL OR Kuni >= :D) ORDER BY UID DESC INTO :Leping; IF (Leping IS NOT NULL AND Viis > 0) THEN BEGIN "
        "DELETE FROM TAB_Graafik WHERE Tooleping = :Leping AND Kuupaev = :D; INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, "
        "Tooleping) VALUES (GEN_ID(GEN_TAB_Graafik, 1), :D, :Puudumine, :Leping); END D = D + 1; END END"));
    for (const char* grant : {"SELECT ON TAB_Vahetus", "EXECUTE ON PROCEDURE AvatudKuu", "USAGE ON EXCEPTION EXP_KuuLukus"})
        exec(QStringLiteral("REVOKE %1 FROM PROCEDURE PaneToolinePuuduma").arg(QString::fromLatin1(grant)));
    for (int kord = 0; kord < 2; ++kord) {
        setVersion(150);
        const Run run = upgradeAsDororozo();
        EXPECT_FALSE(run.error) << run.texts.join(u'\n').toStdString();
        EXPECT_TRUE(run.log.contains(QStringLiteral("Puudumiste import 150-151"))) << run.log.toStdString();
        EXPECT_EQ(version(), QString::number(RequiredDBVersion));
    }

    // A person with two contracts open in the first open month: the absence goes on both.
    const QStringList leping = rows(db(), QStringLiteral(
        "SELECT FIRST 1 L.Tooline, L.UID FROM TAB_Tooleping L WHERE L.Kuni IS NULL AND L.Alates < (SELECT Avatud FROM AvatudKuu) "
        "ORDER BY L.UID")).value(0).split(u'|');
    ASSERT_EQ(leping.size(), 2);
    exec(QStringLiteral("INSERT INTO TAB_Tooleping (UID, Tooline, Amet, Allyksus, TooHLiik, Koormus, NormHLiik, NormPH, Tariif, "
                        "OsalKoef, YHPeriood, YHPAlgKuu, Alates) SELECT GEN_ID(GEN_TAB_Tooleping, 1), Tooline, Amet, Allyksus, "
                        "TooHLiik, 0.5, NormHLiik, NormPH, 0, 0, YHPeriood, YHPAlgKuu, Alates FROM TAB_Tooleping WHERE UID = %1")
             .arg(leping[1]));
    exec(QStringLiteral("EXECUTE BLOCK AS DECLARE A DATE; BEGIN SELECT Avatud FROM AvatudKuu INTO :A; "
                        "EXECUTE PROCEDURE PaneToolinePuuduma(%1, 7, A + 14, 2, 2); END").arg(leping[0]));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik G JOIN TAB_Tooleping L ON L.UID = G.Tooleping "
                                    "WHERE L.Tooline = %1 AND G.Vahetus = 7 AND G.Kuupaev IN ((SELECT Avatud + 14 FROM AvatudKuu), "
                                    "(SELECT Avatud + 15 FROM AvatudKuu))").arg(leping[0])),
              QStringLiteral("4"));
    // Nothing into the locked month before.
    const QString enne = scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik"));
    QString viga;
    try {
        exec(QStringLiteral("EXECUTE BLOCK AS DECLARE A DATE; BEGIN SELECT Avatud FROM AvatudKuu INTO :A; "
                            "EXECUTE PROCEDURE PaneToolinePuuduma(%1, 7, A - 3, 5, 2); END").arg(leping[0]));
    } catch (const EAppError& e) {
        viga = e.message();
    }
    EXPECT_TRUE(viga.contains(QStringLiteral("lukus"))) << viga.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik")), enne);
}

// A database of structure 151 keeps report names of 150 and file names of 250 characters, with no index for
// their name checks. The step gives the columns the check's length, keeps every name that fits (a longer
// one is cut to it) and the rows' other values, and adds the indexes; run twice, it leaves the same.
TEST_F(ShellUpgradeRun, TheReportNameStepShortensTheColumnsAndIndexesTheNames)
{
    for (const char* sql : {"DROP INDEX IX_REP_Kategooria_UNimi", "DROP INDEX IX_REP_Aruanne_UNimi", "DROP INDEX IX_REP_Item_UNimi",
                            "ALTER TABLE TAB_REP_Aruanne ALTER COLUMN Nimi TYPE VARCHAR(150)",
                            "ALTER TABLE TAB_REP_Item ALTER COLUMN Name TYPE VARCHAR(250)"})
        exec(QString::fromLatin1(sql));
    const QString pikk = QString(120, u'ö');
    exec(QStringLiteral("INSERT INTO TAB_REP_Aruanne (UID, Nimi, DBVer, RepVer) VALUES (70, 'Töötunnid', 150, 3)"));
    exec(QStringLiteral("INSERT INTO TAB_REP_Aruanne (UID, Nimi, DBVer, RepVer) VALUES (71, '%1', 150, 1)").arg(pikk));
    exec(QStringLiteral("INSERT INTO TAB_REP_Item (UID, Report, Name, Item) VALUES (700, 70, 'mall.html', 'sisu')"));
    exec(QStringLiteral("INSERT INTO TAB_REP_Item (UID, Report, Name) VALUES (710, 71, '%1')").arg(pikk + pikk));
    auto columns = [this](const char* table) {
        return rows(db(), QStringLiteral("SELECT TRIM(r.RDB$FIELD_NAME) || ' ' || COALESCE(f.RDB$CHARACTER_LENGTH, 0) FROM "
                                         "RDB$RELATION_FIELDS r JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
                                         "WHERE r.RDB$RELATION_NAME = '%1' ORDER BY r.RDB$FIELD_POSITION")
                                .arg(QLatin1String(table)));
    };
    for (int kord = 0; kord < 2; ++kord) {
        setVersion(151);
        const Run run = upgradeAsDororozo();
        EXPECT_FALSE(run.error) << run.texts.join(u'\n').toStdString();
        EXPECT_TRUE(run.log.contains(QStringLiteral("Aruannete nimed 151-152"))) << run.log.toStdString();
        EXPECT_EQ(version(), QString::number(RequiredDBVersion));
        EXPECT_EQ(columns("TAB_REP_ARUANNE"),
                  (QStringList{"UID 0", "NIMI 100", "KATEG 0", "DBVER 0", "DATASRC 31", "TYYP 31", "PRGVER 20", "REPVER 0",
                               "QPARAMS 0", "QUERY 0", "VARMAP 0", "CHANGED 0"}));
        EXPECT_EQ(columns("TAB_REP_ITEM"), (QStringList{"UID 0", "REPORT 0", "NAME 100", "ITEM 0", "SETUP 0", "CHANGED 0"}));
        EXPECT_EQ(rows(db(), QStringLiteral("SELECT UID, Nimi, DBVer, RepVer FROM TAB_REP_Aruanne WHERE UID IN (70, 71) ORDER BY UID")),
                  (QStringList{QStringLiteral("70|Töötunnid|150|3"), QStringLiteral("71|%1|150|1").arg(pikk.left(100))}));
        EXPECT_EQ(rows(db(), QStringLiteral("SELECT UID, Report, Name, OCTET_LENGTH(Item) FROM TAB_REP_Item "
                                            "WHERE UID IN (700, 710) ORDER BY UID")),
                  (QStringList{QStringLiteral("700|70|mall.html|4"), QStringLiteral("710|71|%1|<NULL>").arg(pikk.left(100))}));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME IN ('IX_REP_KATEGOORIA_UNIMI', "
                                        "'IX_REP_ARUANNE_UNIMI', 'IX_REP_ITEM_UNIMI')")),
                  QStringLiteral("3"));
    }
}

// A database of structure 151 lets only the administrator write a standard import, so a planner's run could not
// record its file; the step grants the import roles that one column where the upgrading user may give it (on a
// server, DOROROZO on a database made by SYSDBA may not: the step goes on without it, and SYSDBA runs it again).
// Run twice, it leaves the same rights.
TEST_F(ShellUpgradeRun, TheStandardImportStepLetsTheImportRolesWriteTheFileColumnOnly)
{
    const auto rights = [this] {
        QStringList v = column(db(), QStringLiteral(
            "SELECT TRIM(RDB$USER) || ' ' || TRIM(RDB$PRIVILEGE) || ' ' || COALESCE(TRIM(RDB$FIELD_NAME), '*') "
            "FROM RDB$USER_PRIVILEGES WHERE RDB$RELATION_NAME = 'TAB_STDIMPORT' AND RDB$PRIVILEGE = 'U' "
            "AND RDB$USER STARTING WITH 'WEX_'"));
        v.sort();
        return v;
    };
    const QStringList admin = {QStringLiteral("WEX_ADMIN U *")};
    const QStringList expected = admin + QStringList{QStringLiteral("WEX_ARVESTAJA U DATADIR"), QStringLiteral("WEX_PLANEERIJA U DATADIR"),
                                                     QStringLiteral("WEX_SISESTAJA U DATADIR")};
    EXPECT_EQ(rights(), expected);
    exec(QStringLiteral("REVOKE UPDATE (DataDir) ON TAB_StdImport FROM ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA"));
    ASSERT_EQ(rights(), admin);

    setVersion(151);
    const Run run = upgradeAsDororozo();
    EXPECT_FALSE(run.error) << run.texts.join(u'\n').toStdString();
    EXPECT_EQ(version(), QString::number(RequiredDBVersion));
    // On an embedded database the upgrade runs its steps as the file's owner, who may give the grant.
    EXPECT_EQ(rights(), expected);
    exec(QStringLiteral("REVOKE UPDATE (DataDir) ON TAB_StdImport FROM ROLE WEX_PLANEERIJA, ROLE WEX_ARVESTAJA, ROLE WEX_SISESTAJA"));

    QFile step(QStringLiteral(":/dbus/DBUS_151_152.sql"));
    ASSERT_TRUE(step.open(QIODevice::ReadOnly));
    const QString script = QString::fromUtf8(step.readAll());
    for (int kord = 0; kord < 2; ++kord) {
        fb::ScriptRunner(db()).run(script);
        EXPECT_EQ(rights(), expected);
    }
}

// A database of structure 152 has the unit's shift list as one condition over every item of the range, and may
// lack the indexes the new reads name. The step makes those and gives the list its two indexed reads: every
// unit's answer, over the whole span and over one month, of every kind and of one, stays the old one. Run twice,
// it leaves the same.
class ShiftListStep : public ShellUpgradeRun {
protected:
    void putBackTheOldList()
    {
        exec(QStringLiteral(
            "CREATE OR ALTER PROCEDURE AllyksusesKasutatudVahetused (IAllyksus INTEGER, IAlates DATE, IKuni DATE, ILiik INTEGER) "
            "RETURNS (Vahetus INTEGER, Liik INTEGER) AS BEGIN FOR SELECT DISTINCT G.Vahetus, V.Liik FROM TAB_Graafik G "
            "JOIN TAB_Vahetus V ON V.UID = G.Vahetus JOIN TAB_Tooleping L ON L.UID = G.Tooleping "
            "WHERE G.Kuupaev BETWEEN :IAlates AND :IKuni AND (:ILiik IS NULL OR V.Liik = :ILiik) "
            "AND (L.Allyksus = :IAllyksus OR EXISTS (SELECT 1 FROM TAB_GrPaevaTood A WHERE A.Graafik = G.UID AND "
            "A.Allyksus = :IAllyksus)) INTO :Vahetus, :Liik DO SUSPEND; END"));
    }
    QString listBody() { return scalar(QStringLiteral("SELECT HASH(RDB$PROCEDURE_BLR) FROM RDB$PROCEDURES "
                                                      "WHERE RDB$PROCEDURE_NAME = 'ALLYKSUSESKASUTATUDVAHETUSED'")); }
};

TEST_F(ShiftListStep, TheUnitsListReadsThroughItsIndexesWithTheOldAnswers)
{
    TestDatabase fresh(TestDatabase::Content::Wex);
    const QStringList want = structureOf(fresh.db());
    putBackTheOldList();
    for (const char* sql : {"DROP INDEX IX_GRF_Leping", "ALTER TABLE TAB_GrPaevaTood DROP CONSTRAINT FK_GPT_Allyksus",
                            "ALTER TABLE TAB_Tooleping DROP CONSTRAINT FK_TLP_Allyksus"})
        exec(QString::fromLatin1(sql));
    // Work of a contract placed in another unit, which that unit's list reaches through the activities alone.
    const QStringList item = rows(db(), QStringLiteral("SELECT FIRST 1 G.UID, L.Allyksus, V.Liik FROM TAB_Graafik G "
                                                       "JOIN TAB_Tooleping L ON L.UID = G.Tooleping JOIN TAB_Vahetus V "
                                                       "ON V.UID = G.Vahetus ORDER BY G.Kuupaev, G.UID")).value(0).split(u'|');
    ASSERT_EQ(item.size(), 3);
    exec(QStringLiteral("INSERT INTO TAB_GrPaevaTood (UID, AlgMin, Kestus, Tegevus, Graafik, Allyksus) VALUES "
                        "(GEN_ID(GEN_TAB_GrPaevaTood, 1), 0, 60, 8, %1, (SELECT MAX(UID) FROM TAB_Allyksus WHERE UID <> %2))")
             .arg(item[0], item[1]));
    const QString first = scalar(QStringLiteral("SELECT CAST(MIN(Kuupaev) AS VARCHAR(10)) FROM TAB_Graafik"));
    const QString month = scalar(QStringLiteral("SELECT CAST(MIN(Kuupaev) + 30 AS VARCHAR(10)) FROM TAB_Graafik"));
    const QString last = scalar(QStringLiteral("SELECT CAST(MAX(Kuupaev) AS VARCHAR(10)) FROM TAB_Graafik"));
    const auto answers = [&] {
        QStringList all;
        for (const QString& unit : column(db(), QStringLiteral("SELECT UID FROM TAB_Allyksus ORDER BY UID")))
            for (const QString& until : {month, last})
                for (const QString& kind : {QStringLiteral("NULL"), item[2]})
                    all << QStringLiteral("%1 %2 %3: ").arg(unit, until, kind)
                               + rows(db(), QStringLiteral("SELECT Vahetus, Liik FROM AllyksusesKasutatudVahetused(%1, '%2', '%3', %4) "
                                                           "ORDER BY 1, 2").arg(unit, first, until, kind)).join(u' ');
        return all;
    };
    const QStringList old = answers();
    ASSERT_GT(old.filter(QRegularExpression(QStringLiteral(": \\d"))).size(), 2) << old.join(u'\n').toStdString();
    for (int kord = 0; kord < 2; ++kord) {
        upgradeFrom(152, QStringLiteral("Üksuse vahetuste loend 152-153"), want);
        EXPECT_EQ(answers(), old);
    }
}

// Where an index cannot be made (a contract names a unit that is gone), the step stops before it changes
// anything and says which row to mend: the old list and the version stay, and the login does not go on.
TEST_F(ShiftListStep, AnIndexThatCannotBeMadeStopsTheStepWithTheRowToMend)
{
    putBackTheOldList();
    const QString oldBody = listBody();
    exec(QStringLiteral("ALTER TABLE TAB_Tooleping DROP CONSTRAINT FK_TLP_Allyksus"));
    const QString leping = scalar(QStringLiteral("SELECT MAX(UID) FROM TAB_Tooleping"));
    exec(QStringLiteral("UPDATE TAB_Tooleping SET Allyksus = 999999 WHERE UID = %1").arg(leping));
    setVersion(152);
    const Run run = upgradeAsDororozo();
    EXPECT_TRUE(run.error);
    EXPECT_FALSE(run.loggedIn);
    const QString said = run.texts.join(u'\n') + u'\n' + run.log;
    EXPECT_TRUE(said.contains(QStringLiteral("Tööleping %1 viitab üksusele, mida pole").arg(leping))) << said.toStdString();
    EXPECT_EQ(version(), QStringLiteral("152"));
    EXPECT_EQ(listBody(), oldBody);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME IN ('FK_TLP_ALLYKSUS')")), QStringLiteral("0"));
}

// A database of structure 153 writes a continued contract version and then updates it with its chain link and
// contract number. The step gives it the procedure that writes the row once: a version continued after the
// upgrade ends its predecessor, takes over its later items and extra pays, and carries its link and number, as
// before. Run twice, it leaves the same.
TEST_F(ShellUpgradeRun, TheContractVersionStepWritesAContinuedVersionOnce)
{
    TestDatabase fresh(TestDatabase::Content::Wex);
    const QStringList want = structureOf(fresh.db());
    exec(QStringLiteral(
        "CREATE OR ALTER PROCEDURE AddOrUpdateTooleping (UID INTEGER, PrevTLep INTEGER, Tooline INTEGER, Allyksus INTEGER, "
        "Amet INTEGER, Osakond INTEGER, Projekt INTEGER, TooHLiik INTEGER, NormHLiik INTEGER, NormPH INTEGER, "
        "ExtID VARCHAR(40), Koormus NUMERIC(18,4), Tariif NUMERIC(18,4), YHPeriood INTEGER, YHPAlgKuu INTEGER, "
        "Parool VARCHAR(40), Alates DATE, Kuni DATE) RETURNS (LepinguID INTEGER) AS "
        "DECLARE VARIABLE Vana INTEGER; DECLARE VARIABLE Uus INTEGER; BEGIN "
        "IF (PrevTLep = 0) THEN PrevTLep = NULL; IF (Tooline = 0) THEN Tooline = NULL; IF (Allyksus = 0) THEN Allyksus = NULL; "
        "IF (Amet = 0) THEN Amet = NULL; IF (Osakond = 0) THEN Osakond = NULL; IF (Projekt = 0) THEN Projekt = NULL; "
        "IF (TooHLiik = 0) THEN TooHLiik = NULL; IF (TRIM(ExtID) = '') THEN ExtID = NULL; IF (Parool = '') THEN Parool = NULL; "
        "IF (COALESCE(UID, 0) <> 0) THEN BEGIN "
        "UPDATE TAB_Tooleping SET Tooline = :Tooline, Allyksus = :Allyksus, Amet = :Amet, Osakond = :Osakond, "
        "Projekt = :Projekt, TooHLiik = :TooHLiik, NormHLiik = :NormHLiik, NormPH = :NormPH, ExtID = :ExtID, "
        "Koormus = :Koormus, Tariif = :Tariif, YHPeriood = :YHPeriood, YHPAlgKuu = :YHPAlgKuu, "
        "Parool = :Parool, Alates = :Alates, Kuni = :Kuni WHERE UID = :UID; "
        "IF (ROW_COUNT = 0) THEN EXCEPTION EXP_Tooleping 'Toolepingut UID = ' || UID || ' ei eksisteeri'; "
        "LepinguID = UID; END ELSE BEGIN "
        "LepinguID = GEN_ID(GEN_TAB_Tooleping, 1); "
        "INSERT INTO TAB_Tooleping (UID, Tooline, Allyksus, Amet, Osakond, Projekt, TooHLiik, NormHLiik, NormPH, "
        "ExtID, Koormus, Tariif, YHPeriood, YHPAlgKuu, Parool, Alates, Kuni) "
        "VALUES (:LepinguID, :Tooline, :Allyksus, :Amet, :Osakond, :Projekt, :TooHLiik, :NormHLiik, :NormPH, "
        "IIF(:PrevTLep IS NULL, :ExtID, NULL), :Koormus, :Tariif, :YHPeriood, :YHPAlgKuu, :Parool, :Alates, :Kuni); "
        "IF (PrevTLep IS NOT NULL) THEN BEGIN "
        "FOR SELECT G.UID FROM TAB_Graafik G JOIN TAB_Vahetus V ON V.UID = G.Vahetus "
        "WHERE G.Tooleping = :PrevTLep AND G.Kuupaev >= :Alates AND V.Liik IN (2, 3) INTO :Vana DO BEGIN "
        "Uus = GEN_ID(GEN_TAB_Graafik, 1); "
        "INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping, Mustand) "
        "SELECT :Uus, Kuupaev, Vahetus, :LepinguID, Mustand FROM TAB_Graafik WHERE UID = :Vana; "
        "UPDATE TAB_GrPaevaTood SET Graafik = :Uus WHERE Graafik = :Vana; DELETE FROM TAB_Graafik WHERE UID = :Vana; END "
        "UPDATE TAB_Graafik SET Tooleping = :LepinguID WHERE Tooleping = :PrevTLep AND Kuupaev >= :Alates; "
        "UPDATE TAB_GrLisatasu SET Tooleping = :LepinguID WHERE Tooleping = :PrevTLep AND Kuupaev >= :Alates; "
        "UPDATE TAB_Tooleping SET Kuni = :Alates - 1 WHERE UID = :PrevTLep; "
        "UPDATE TAB_Tooleping SET PrevTLep = :PrevTLep, ExtID = (SELECT P.ExtID FROM TAB_Tooleping P WHERE P.UID = :PrevTLep) "
        "WHERE UID = :LepinguID; END END SUSPEND; END"));
    ASSERT_NE(structureOf(db()), want);
    for (int kord = 0; kord < 2; ++kord)
        upgradeFrom(153, QStringLiteral("Töölepingu versiooni salvestamine 153-154"), want);

    // An open version of the demo with an item and an extra pay after the new start, and one before it.
    const QStringList vana = rows(db(), QStringLiteral(
        "SELECT FIRST 1 L.UID, L.Tooline, L.Allyksus, L.Amet, L.TooHLiik, L.ExtID FROM TAB_Tooleping L WHERE L.Kuni IS NULL "
        "AND L.ExtID IS NOT NULL AND EXISTS(SELECT 1 FROM TAB_Graafik G WHERE G.Tooleping = L.UID) ORDER BY L.UID")).value(0).split(u'|');
    ASSERT_EQ(vana.size(), 6);
    const QString alates = scalar(QStringLiteral("SELECT CAST(MAX(Kuupaev) - 3 AS VARCHAR(10)) FROM TAB_Graafik WHERE Tooleping = %1").arg(vana[0]));
    exec(QStringLiteral("INSERT INTO TAB_GrLisatasu (UID, Tooleping, Lisatasu, Kuupaev, Summa) VALUES (GEN_ID(GEN_TAB_GrLisatasu, 1), "
                        "%1, (SELECT MIN(UID) FROM TAB_Lisatasu), '%2', 5)").arg(vana[0], alates));
    const QString hiljem = scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE Tooleping = %1 AND Kuupaev >= '%2'").arg(vana[0], alates));
    const QString enne = scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE Tooleping = %1 AND Kuupaev < '%2'").arg(vana[0], alates));
    ASSERT_NE(hiljem, QStringLiteral("0"));
    const QString uus = scalar(QStringLiteral("SELECT LepinguID FROM AddOrUpdateTooleping(0, %1, %2, %3, %4, 0, 0, %5, 0, 480, "
                                              "'Muu number', 0.5, 0, 1, 1, '', '%6', NULL)")
                                   .arg(vana[0], vana[1], vana[2], vana[3], vana[4], alates));
    EXPECT_EQ(rows(db(), QStringLiteral("SELECT CAST(Kuni + 1 AS VARCHAR(10)) FROM TAB_Tooleping WHERE UID = %1").arg(vana[0])),
              QStringList{alates});
    EXPECT_EQ(rows(db(), QStringLiteral("SELECT PrevTLep, ExtID, Kuni FROM TAB_Tooleping WHERE UID = %1").arg(uus)),
              QStringList{QStringLiteral("%1|%2|<NULL>").arg(vana[0], vana[5])});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE Tooleping = %1").arg(uus)), hiljem);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE Tooleping = %1").arg(vana[0])), enne);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_GrLisatasu WHERE Tooleping = %1 AND Kuupaev >= '%2'").arg(uus, alates)),
              QStringLiteral("1"));
}

// A database of structure 154 keeps its notes of schedule writes without the writer's transaction, by contract
// and day: the step gives them the transaction, read through its own index, and drops the old index. Run
// twice, it leaves the same structure.
TEST_F(ShellUpgradeRun, TheNotesStepGivesEachNoteItsTransaction)
{
    TestDatabase fresh(TestDatabase::Content::Wex);
    const QStringList want = structureOf(fresh.db());
    exec(QStringLiteral("CREATE OR ALTER PROCEDURE GrMuutus (ITooleping INTEGER, IKuupaev DATE) AS BEGIN "
                        "IF (ITooleping IS NOT NULL AND IKuupaev IS NOT NULL) THEN "
                        "INSERT INTO TAB_GrMuutus (UID, Tooleping, Kuupaev, Aeg) "
                        "VALUES (GEN_ID(GEN_TAB_GrMuutus, 1), :ITooleping, :IKuupaev, CURRENT_TIMESTAMP); END"));
    exec(QStringLiteral("DROP INDEX IX_GRM_Tx"));
    exec(QStringLiteral("ALTER TABLE TAB_GrMuutus DROP Tx"));
    exec(QStringLiteral("CREATE INDEX IX_GRM_Leping ON TAB_GrMuutus (Tooleping, Kuupaev)"));
    exec(QStringLiteral("INSERT INTO TAB_GrMuutus (UID, Tooleping, Kuupaev, Aeg) VALUES (GEN_ID(GEN_TAB_GrMuutus, 1), 1, CURRENT_DATE, "
                        "CURRENT_TIMESTAMP)"));
    ASSERT_NE(structureOf(db()), want);
    for (int kord = 0; kord < 2; ++kord)
        upgradeFrom(154, QStringLiteral("Graafiku kirjutiste märkmed 154-155"), want);
    // The note kept has no transaction; a write now notes its own.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_GrMuutus WHERE Tx IS NULL")), QStringLiteral("1"));
    exec(QStringLiteral("EXECUTE PROCEDURE GrMuutus 1, CURRENT_DATE"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_GrMuutus WHERE Tx IS NOT NULL")), QStringLiteral("1"));
}

// A database of structure 155 has no role for report SQL: the step makes it with its rights and gives it to
// every login of the program, whose session still takes its own role. Run twice, it leaves the same structure.
TEST_F(ShellUpgradeRun, TheReportReadersStepGivesTheRoleToEveryLogin)
{
    TestDatabase fresh(TestDatabase::Content::Wex);
    const QStringList want = structureOf(fresh.db());
    exec(QStringLiteral("DROP ROLE WEX_ARUANNE"));
    ASSERT_NE(structureOf(db()), want);
    for (int kord = 0; kord < 2; ++kord)
        upgradeFrom(155, QStringLiteral("Aruannete päringute lugemisroll 155-156"), want);
    EXPECT_EQ(column(db(), QStringLiteral("SELECT DISTINCT TRIM(RDB$USER) FROM RDB$USER_PRIVILEGES WHERE RDB$RELATION_NAME = "
                                          "'WEX_ARUANNE' AND RDB$PRIVILEGE = 'M' AND RDB$USER <> 'WEX_LUGEJA' ORDER BY 1")),
              column(db(), QStringLiteral("SELECT DISTINCT UPPER(TRIM(UserName)) FROM SYS_WEX_Users ORDER BY 1")));
    const QString own = scalar(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = 'DEMO' AND "
                                              "RDB$PRIVILEGE = 'M' AND RDB$RELATION_NAME <> 'WEX_ARUANNE'"));
    ASSERT_FALSE(own.isEmpty());
    ASSERT_TRUE(login(QStringLiteral("DEMO")));
    auto* internal = dynamic_cast<IOPFInternalService*>(OPFService.get());
    ASSERT_TRUE(internal);
    EXPECT_EQ(internal->GetDBConnection()->GetRoleName(), own);
}

TEST_F(ShellUpgrade, AScriptFileOrTheFirstSqlEntryOfAZip)
{
    QTemporaryDir dir;
    auto write = [&dir](const QString& name, const QByteArray& text) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write(QStringLiteral("b.sql"), "SELECT 'b' FROM RDB$DATABASE;");
    write(QStringLiteral("a.sql"), "SELECT 'a' FROM RDB$DATABASE;");
    write(QStringLiteral("readme.txt"), "no script");
    auto zip = [&dir](const QString& archive, const QStringList& entries) {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(QStringLiteral("zip"), QStringList{QStringLiteral("-q"), archive} + entries);
        ASSERT_TRUE(p.waitForFinished());
        ASSERT_EQ(p.exitCode(), 0);
    };
    zip(QStringLiteral("ba.zip"), {QStringLiteral("b.sql"), QStringLiteral("a.sql")});
    zip(QStringLiteral("none.zip"), {QStringLiteral("readme.txt")});
    QFile::copy(dir.filePath(QStringLiteral("ba.zip")), dir.filePath(QStringLiteral("x.Zip")));

    EXPECT_EQ(ReadScriptFile(dir.filePath(QStringLiteral("ba.zip"))), QByteArray("SELECT 'b' FROM RDB$DATABASE;"));
    EXPECT_EQ(ReadScriptFile(dir.filePath(QStringLiteral("x.Zip"))), QByteArray("SELECT 'b' FROM RDB$DATABASE;"));
    EXPECT_EQ(ReadScriptFile(dir.filePath(QStringLiteral("a.sql"))), QByteArray("SELECT 'a' FROM RDB$DATABASE;"));
    EXPECT_TRUE(ReadScriptFile(dir.filePath(QStringLiteral("none.zip"))).isEmpty());
    EXPECT_THROW(ReadScriptFile(dir.filePath(QStringLiteral("missing.sql"))), EBOError);

    // From the menu: a zip without a script says so and nothing runs; a script runs and the window works on.
    MsgRecorder boxes;
    ASSERT_TRUE(login(QStringLiteral("DOROROZO")));
    detachOwn();
    auto wnd = mainWindow(2024, 3);
    pumpEvents();
    boxes.texts.clear();
    QString file = dir.filePath(QStringLiteral("none.zip"));
    wnd->SetOpenFileDialog([&file](const QString& title, const QString& filter, const QString&, QString* chosen) {
        EXPECT_EQ(title, QStringLiteral("Vali skript"));
        EXPECT_EQ(filter, QStringLiteral("SQL failid (*.sql);;ZIP failid (*.zip);;Kõik failid (*)"));
        EXPECT_EQ(*chosen, QStringLiteral("ZIP failid (*.zip)"));
        return file;
    });
    // The refused run leaves the dialog open with its log: closed as the user would.
    whenModal<TFDlgUpgradeDBProgrWnd>(wnd.get(), [](TFDlgUpgradeDBProgrWnd* dlg) { static_cast<QDialog*>(dlg)->reject(); });
    wnd->miExecScriptClick();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Update skripti suurus on 0 baiti!")});

    // A script that runs ends saying so, under the title of a script run, not of a structure upgrade.
    file = dir.filePath(QStringLiteral("a.sql"));
    QStringList said;
    const TMsgHandler before = SetMsgHandler([&said](QWidget* parent, const TMsgRequest& r) {
        said << (parent ? parent->windowTitle() : QString()) + QStringLiteral(": ") + r.text;
        if (auto* dlg = qobject_cast<TFDlgUpgradeDBProgrWnd*>(parent))
            saveWindowShot(dlg, QStringLiteral("ExecScript"));
        return TMsgAnswer::Ok;
    });
    wnd->miExecScriptClick();
    SetMsgHandler(before);
    EXPECT_EQ(said, QStringList{QStringLiteral("Skripti käivitamine: Skript \"a.sql\" on käivitatud!")});

    // The window still reads.
    EXPECT_FALSE(wnd->VersionLines().isEmpty());
    wnd.reset();
    attachOwn();
}

// A database made with an older program holds the program's reports at their older versions: the
// administrator's login registers them again from the program's packages. The administrator's own package of
// a later version, a report never registered and the users' saved settings stay; a planner's login changes
// nothing.
TEST_F(ShellUpgrade, TheAdministratorsLoginTakesUpTheProgramsNewerReports)
{
    const QString current = scalar(QStringLiteral("SELECT RepVer FROM TAB_REP_Aruanne WHERE UID = 24"));
    ASSERT_GE(current.toInt(), 2);
    exec(QStringLiteral("UPDATE TAB_REP_Aruanne SET RepVer = 1, Query = 'table=TAB_Tooleping T' WHERE UID = 24"));
    exec(QStringLiteral("DELETE FROM TAB_REP_Roles WHERE Report = 24"));
    exec(QStringLiteral("UPDATE TAB_REP_Aruanne SET RepVer = 99, Query = 'table=TAB_Tooleping T' WHERE UID = 30"));
    for (const char* table : {"TAB_REP_Roles WHERE Report", "TAB_REP_Item WHERE Report", "TAB_REP_Usr_Params WHERE Report",
                              "TAB_REP_Aruanne WHERE UID"})
        exec(QStringLiteral("DELETE FROM %1 = 29").arg(QLatin1String(table)));
    exec(QStringLiteral("INSERT INTO TAB_REP_Usr_Params (UID, UserID, Report, Setup) VALUES (9001, 2, 24, 'Kuu=3')"));
    const auto state = [&](int report) {
        return scalar(QStringLiteral("SELECT RepVer || ' ' || TRIM(CASE WHEN Query LIKE '%order=CASE%' THEN 'sorts' ELSE 'as stored' END) "
                                     "|| ' ' || TRIM((SELECT COUNT(*) FROM TAB_REP_Roles R WHERE R.Report = A.UID)) "
                                     "FROM TAB_REP_Aruanne A WHERE UID = %1").arg(report));
    };
    {
        MsgRecorder boxes;
        ASSERT_TRUE(login(QStringLiteral("DEMO")));
        ReleaseLogin();
        EXPECT_EQ(boxes.texts, QStringList());
    }
    EXPECT_EQ(state(24), QStringLiteral("1 as stored 0"));
    MsgRecorder boxes;
    ASSERT_TRUE(login(QStringLiteral("DOROROZO")));
    ReleaseLogin();
    EXPECT_EQ(boxes.texts, QStringList());
    EXPECT_EQ(state(24), current + QStringLiteral(" sorts 4"));
    EXPECT_EQ(state(30), QStringLiteral("99 as stored 3"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_REP_Aruanne WHERE UID = 29")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CAST(Setup AS VARCHAR(20)) FROM TAB_REP_Usr_Params WHERE UID = 9001")), QStringLiteral("Kuu=3"));
}

// The administrator's command brings the structure to what a new database has, whatever version the
// database is labelled with.
TEST_F(ShellUpgrade, TheStructureCommandMendsADatabaseLabelledCurrent)
{
    TestDatabase fresh(TestDatabase::Content::Wex);
    const QStringList want = structureOf(fresh.db());
    exec(QStringLiteral("DROP TABLE TAB_GraafikuLukk"));
    exec(QStringLiteral("ALTER TABLE TAB_TsooniLogBatch DROP InputSrc"));
    ASSERT_NE(structureOf(db()), want);
    MsgRecorder boxes;
    ASSERT_TRUE(login(QStringLiteral("DOROROZO")));
    detachOwn();
    auto wnd = mainWindow(2024, 3);
    pumpEvents();
    // It opens a window of its own.
    ASSERT_TRUE(wnd->MenuItem(QStringLiteral("miStruktuur")));
    EXPECT_EQ(wnd->MenuItem(QStringLiteral("miStruktuur"))->text(), QStringLiteral("Ühtlusta andmebaasi struktuur..."));
    wnd->miStruktuurClick();
    EXPECT_EQ(boxes.texts.value(0), QStringLiteral("Andmebaasi struktuur on uuendatud!")) << boxes.texts.join(u'\n').toStdString();
    EXPECT_FALSE(wnd->VersionLines().isEmpty());
    wnd.reset();
    ReleaseLogin();
    attachOwn();
    const QStringList have = structureOf(db());
    EXPECT_EQ(missingFrom(have, want), QStringList()) << "lacking";
    EXPECT_EQ(missingFrom(want, have), QStringList()) << "beyond";
}

}  // namespace
