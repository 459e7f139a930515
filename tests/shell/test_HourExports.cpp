// The hour exports of "Ekspordi andmed": the lines of each file for a small month built through the engine (by
// department in either time format, by code combination, by unit), and the three menu items of the main window
// on the demo organisation (the file asked for, written in Windows-1252 with CR LF, the message, a cancel, a
// failed write, an empty month).

#include "ShellTestSupport.h"
#include "schedule/ItemFixture.h"

#include "shell/DemoBuild.h"
#include "shell/HourExports.h"

#include "domain/BOSysUserIntf.h"
#include "forms/base/FShowProgress.h"
#include "forms/base/QtLanguage.h"
#include "opf/fb/Win1252.h"
#include "store/cWEXQuerys.h"

#include <QFileDialog>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

using namespace wextest;

namespace {

class HourExportLines : public ItemDb {
protected:
    // The lines below are written with decimal commas; a login (another suite's) sets the system's separator.
    void SetUp() override
    {
        ItemDb::SetUp();
        m_separator = DecimalSeparator();
        SetDecimalSeparator(u',');
    }
    void TearDown() override
    {
        SetDecimalSeparator(m_separator);
        ItemDb::TearDown();
    }
    QChar m_separator;

    // Before July 2009 the method below still counts evening hours apart.
    static constexpr quint16 Aasta = 2009;

    // A contract valid for the month only, of a new employee with the payroll code "P<key>", under the method
    // with day 06-18, evening 18-22 and night 22-06.
    static Ref<IBOTooleping> kuuLeping(const QString& key, quint16 kuu, IBOOsakond* osak, IBOAllyksus* yksus = nullptr)
    {
        const Ref<IBOTooline> t = tooline(key);
        t->SetExternID(QStringLiteral("P") + key);
        t->Save();
        Ref<IBOTooleping> l = leping(t, yksus ? yksus : allyksus(key).get(), amet(key), d(Aasta, kuu, 1),
                                     MakeEOMDate(d(Aasta, kuu, 1)));
        l->SetOsakond(osak);
        l->SetTooHMeetod(OPFService->Get<IBOTooHMeetod>(1));
        l->Save();
        return OPFService->Get<IBOTooleping>(l->GetID());
    }

    // An item of a work shift starting at alg (minutes of the day) on the day of the month.
    static Ref<IBOGraafikuItm> paev(IBOTooleping* l, quint16 kuu, quint16 p, quint16 alg, quint16 kestus)
    {
        return item(l, vahetus(vhlToopaev, alg, kestus), d(Aasta, kuu, p));
    }

    static Ref<IBOTegevus> too(IBOGraafikuItm* i, int alg, quint16 kestus, std::initializer_list<IBOAnalyytikakood*> koodid = {})
    {
        Ref<IBOTegevus> t = tegevus(i, tlkVaikimisi, alg, kestus);
        for (IBOAnalyytikakood* k : koodid)
            t->GetAnalyytika()->LisaKood(k);
        return t;
    }

    static Ref<IBOList> lepingud(quint16 kuu) { return EnsureWEXQuerys().GetToolepingud(Aasta, kuu); }

    // The contract's description as files 2 and 3 quote it.
    static QString kirjeldus(IBOTooleping* l) { return u'"' + l->Description() + u'"'; }
};

TEST_F(HourExportLines, DepartmentLinesInTheUsersTimeFormatWithDecimalCommasKeptInOneField)
{
    const quint16 kuu = 3;
    const Ref<IBOOsakond> pold = osakond(QStringLiteral("Põld"));
    const Ref<IBOOsakond> laut = osakond(QStringLiteral("Laut, \"vana\""));
    const Ref<IBOTooleping> a = kuuLeping(QStringLiteral("JA"), kuu, pold);
    // 14:00-23:00: four day hours, four evening hours, one night hour.
    paev(a, kuu, 2, 14 * 60, 540)->Save();
    // 08:00-16:00 with its first 90 minutes booked to the other department.
    const Ref<IBOGraafikuItm> jagatud = paev(a, kuu, 3, 8 * 60, 480);
    too(jagatud, 0, 90)->SetOsakond(laut);
    jagatud->Save();
    // Work without a department, and a department without work: no lines.
    paev(kuuLeping(QStringLiteral("JB"), kuu, nullptr), kuu, 2, 8 * 60, 480)->Save();
    kuuLeping(QStringLiteral("JC"), kuu, pold);

    const struct {
        TTimeStrKind formaat;
        QChar eraldaja;
        QStringList read;
    } cases[] = {
        {tsFloat, u',',
         {QStringLiteral("PJA Eha Tamm JA"), QStringLiteral("Jaoskond Põld,\"15,50\",\"10,50\",\"4,00\",\"1,00\""),
          QStringLiteral("\"Jaoskond Laut, \"\"vana\"\"\",\"1,50\",\"1,50\",\"0,00\",\"0,00\"")}},
        {tsFloat, u'.',
         {QStringLiteral("PJA Eha Tamm JA"), QStringLiteral("Jaoskond Põld,15.50,10.50,4.00,1.00"),
          QStringLiteral("\"Jaoskond Laut, \"\"vana\"\"\",1.50,1.50,0.00,0.00")}},
        {tsTime, u',',
         {QStringLiteral("PJA Eha Tamm JA"), QStringLiteral("Jaoskond Põld,15:30,10:30,04:00,01:00"),
          QStringLiteral("\"Jaoskond Laut, \"\"vana\"\"\",01:30,01:30,00:00,00:00")}},
    };
    for (const auto& c : cases) {
        SetDecimalSeparator(c.eraldaja);
        const std::optional<QStringList> read = JaoskondadeTunnid(lepingud(kuu).get(), Aasta, kuu, c.formaat);
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, c.read) << int(c.formaat) << ' ' << c.eraldaja.toLatin1();
        // Read back as CSV, a value is one field whatever the separator.
        for (const QString& line : read->mid(1))
            EXPECT_EQ(CSVParse(line).size(), 5) << qPrintable(line);
    }
}

TEST_F(HourExportLines, AnalyticsColumnsAreCombinationsInTheOrderTheContractsFirstBringThem)
{
    const quint16 kuu = 4;
    const Ref<IBOAnalyytikakood> a = kood(QStringLiteral("A")), b = kood(QStringLiteral("B")),
                                 q = kood(QStringLiteral("\"Q\""));
    const Ref<IBOTooleping> k1 = kuuLeping(QStringLiteral("K1"), kuu, nullptr);
    const Ref<IBOTooleping> k2 = kuuLeping(QStringLiteral("K2"), kuu, nullptr);
    const Ref<IBOTooleping> k3 = kuuLeping(QStringLiteral("K3"), kuu, nullptr);
    const Ref<IBOTooleping> k4 = kuuLeping(QStringLiteral("K4"), kuu, nullptr);
    Ref<IBOGraafikuItm> i = paev(k1, kuu, 4, 8 * 60, 480);
    too(i, 0, 60, {a, b});
    i->Save();
    // {B, A} is the column of {A, B}; {"Q"} comes later and is not added to the first line.
    i = paev(k2, kuu, 5, 8 * 60, 480);
    too(i, 0, 90, {b, a});
    too(i, 90, 30, {q});
    i->Save();
    i = paev(k3, kuu, 6, 8 * 60, 480);
    too(i, 0, 120, {q});
    i->Save();
    // An activity without codes: the contract has sums but brings no column and no value.
    i = paev(k4, kuu, 6, 8 * 60, 480);
    too(i, 0, 60);
    i->Save();

    const std::optional<QStringList> read = AnalyytikaTunnid(lepingud(kuu).get(), Aasta, kuu);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, (QStringList{QStringLiteral("\"Tootaja\",\"Kood A + Kood B\",\"Kood \"\"Q\"\"\","),
                                  kirjeldus(k1) + QStringLiteral(",\"1,00\","),
                                  kirjeldus(k2) + QStringLiteral(",\"1,50\",\"0,50\","),
                                  kirjeldus(k3) + QStringLiteral(",,\"2,00\","),
                                  kirjeldus(k4) + QStringLiteral(",,,")}));
    EXPECT_EQ(kirjeldus(k1), QStringLiteral("\"Eha Tamm K1, Üksus K1, Amet K1, Koormus: 1,00 (leping kehtib alates "
                                            "01.04.2009 kuni 30.04.2009)\""));
}

TEST_F(HourExportLines, UnitColumnsInTheOrderTheContractsFirstBringThem)
{
    const quint16 kuu = 5;
    const Ref<IBOAllyksus> u1 = allyksus(QStringLiteral("U1")), u2 = allyksus(QStringLiteral("U2"));
    // The first contract works in U2 only; the second in its own U1, then a day in U2.
    const Ref<IBOTooleping> ua = kuuLeping(QStringLiteral("UA"), kuu, nullptr, u2);
    paev(ua, kuu, 2, 8 * 60, 420)->Save();
    const Ref<IBOTooleping> ub = kuuLeping(QStringLiteral("UB"), kuu, nullptr, u1);
    paev(ub, kuu, 3, 8 * 60, 360)->Save();
    const Ref<IBOGraafikuItm> i = paev(ub, kuu, 4, 8 * 60, 480);
    too(i, 0, 480)->SetAllyksus(u2);
    i->Save();
    // A contract without work in the month: no line.
    kuuLeping(QStringLiteral("UC"), kuu, nullptr, u1);

    const std::optional<QStringList> read = AllyksusteTunnid(lepingud(kuu).get(), Aasta, kuu);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, (QStringList{QStringLiteral("\"Tootaja\",\"Üksus U2\",\"Üksus U1\","),
                                  kirjeldus(ua) + QStringLiteral(",\"7,00\","),
                                  kirjeldus(ub) + QStringLiteral(",\"8,00\",\"6,00\",")}));
}

TEST_F(HourExportLines, TheFileHoldsWindows1252LinesEndedByCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tunnid.csv"));
    SaveHourExport(path, {QStringLiteral("\"Tootaja\",\"Õie Žukova\","), QString(), QStringLiteral("x")});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\"Tootaja\",\"\xD5ie \x8Eukova\",\r\n\r\nx\r\n"));
    f.close();

    // Nothing to write: an empty file; a folder that does not exist: the file system's error.
    SaveHourExport(path, {});
    EXPECT_EQ(QFileInfo(path).size(), 0);
    const QString missing = dir.filePath(QStringLiteral("puudub/tunnid.csv"));
    try {
        SaveHourExport(missing, {QStringLiteral("x")});
        ADD_FAILURE() << "no error";
    } catch (const EAppError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Faili \"%1\" ei saa kirjutada: ").arg(missing))) << qPrintable(e.message());
    }
}

// --- the menu items of the main window

class HourExportCommands : public ShellTest {
protected:
    struct TFile {
        QString title, filter;
        QByteArray bytes;
        bool written = false;
    };

    // Runs the menu item with the file dialog answering path; what the dialog was asked and the file left.
    static TFile run(TFWEXMainWnd& wnd, const char* item, const QString& path)
    {
        TFile f;
        wnd.SetSaveFileDialog([&](const QString& title, const QString& filter, const QString&, QString*) {
            f.title = title;
            f.filter = filter;
            return path;
        });
        QAction* a = wnd.MenuItem(QString::fromLatin1(item));
        if (!a) {
            ADD_FAILURE() << item << " is not on the menu";
            return f;
        }
        a->trigger();
        QFile file(path);
        f.written = !path.isEmpty() && file.open(QIODevice::ReadOnly);
        if (f.written)
            f.bytes = file.readAll();
        return f;
    }

    static QStringList lines(const QByteArray& bytes)
    {
        QStringList l = fb::fromWin1252(bytes).split(QStringLiteral("\r\n"));
        EXPECT_EQ(l.takeLast(), QString());  // the last line is ended too
        return l;
    }

    static void setTimeFormat(TTimeStrKind kind)
    {
        SysSetup->SetTooajaFormaat(kind);
        OPFService->SaveBO(SysSetup.get());
    }
};

TEST_F(HourExportCommands, TheThreeItemsWriteTheShownMonthAndSayWhere)
{
    MsgRecorder boxes;
    ASSERT_TRUE(login(QStringLiteral("DEMO")));
    setTimeFormat(tsTime);
    const demo::TDemoKuud kuud = wextest::DemoTestKuud();
    auto wnd = mainWindow(quint16(kuud.aasta), quint16(kuud.kuu));
    QTemporaryDir dir;
    const QRegularExpression clock(QStringLiteral("^\\d\\d+:\\d\\d$")), hours(QStringLiteral("^\\d+[.,]\\d\\d$"));

    const struct {
        const char* item;
        const char* title;
    } items[] = {{"Jaoskondadetunnid1", "Jaoskondade tunnid"},
                 {"mmiAnalyytikaTunnid", "Analüütika tunnid"},
                 {"miExpAllyksusteTH", "Allüksuste tunnid"}};
    for (const auto& c : items) {
        SCOPED_TRACE(c.item);
        boxes.texts.clear();
        const QString path = dir.filePath(QString::fromLatin1(c.item) + QStringLiteral(".csv"));
        const TFile f = run(*wnd, c.item, path);
        EXPECT_EQ(f.title, QString::fromUtf8(c.title));
        EXPECT_EQ(f.filter, QStringLiteral("CSV failid (*.csv)"));
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Salvestatud faili ") + path});
        ASSERT_TRUE(f.written);
        EXPECT_FALSE(f.bytes.contains("\xC3")) << "UTF-8 in the file";
        EXPECT_EQ(f.bytes.count('\n'), f.bytes.count("\r\n"));
        const QStringList read = lines(f.bytes);
        ASSERT_GE(read.size(), 2);
        if (qstrcmp(c.item, "Jaoskondadetunnid1") == 0) {
            // The clock format reaches file 1: a contract line, then its departments with four times.
            int departments = 0;
            for (const QString& line : read) {
                const QStringList fields = CSVParse(line);
                if (fields.size() == 1)
                    continue;
                ASSERT_EQ(fields.size(), 5) << qPrintable(line);
                for (const QString& t : fields.mid(1))
                    EXPECT_TRUE(clock.match(t).hasMatch()) << qPrintable(line);
                ++departments;
            }
            EXPECT_GT(departments, 0);
            EXPECT_EQ(CSVParse(read.front()).size(), 1);
        } else {
            // Files 2 and 3 keep decimal hours; every line ends with the separator.
            EXPECT_TRUE(read.front().startsWith(QStringLiteral("\"Tootaja\",")));
            int values = 0;
            for (const QString& line : read.mid(1)) {
                EXPECT_TRUE(line.endsWith(u',')) << qPrintable(line);
                for (const QString& v : CSVParse(line).mid(1))
                    if (!v.isEmpty()) {
                        EXPECT_TRUE(hours.match(v).hasMatch()) << qPrintable(line);
                        ++values;
                    }
            }
            EXPECT_GT(values, 0);
        }
    }
    // The save dialog (Qt's own, in Estonian) and the answer, as the user sees them.
    SetQtLanguage(uilEstonian);
    {
        QFileDialog save(wnd.get(), QStringLiteral("Jaoskondade tunnid"), dir.path(), QStringLiteral("CSV failid (*.csv)"));
        save.setOption(QFileDialog::DontUseNativeDialog);
        save.setAcceptMode(QFileDialog::AcceptSave);
        save.show();
        wextest::saveWindowShot(&save, QStringLiteral("HourExports_Save"));
    }
    wextest::saveMessageShot(boxes.texts.value(0), false, QStringLiteral("HourExports_Result"));
    SetQtLanguage(uilEnglish);
    // The submenu as the user sees it.
    wnd->miEkspordiAndmed->popup(wnd->mapToGlobal(QPoint(0, 0)));
    wextest::saveWindowShot(wnd->miEkspordiAndmed, QStringLiteral("HourExports_Menu"));
    wnd->miEkspordiAndmed->hide();
}

TEST_F(HourExportCommands, CancelsFailuresAndAnEmptyMonth)
{
    MsgRecorder boxes;
    ASSERT_TRUE(login(QStringLiteral("DEMO")));
    const demo::TDemoKuud kuud = wextest::DemoTestKuud();
    auto wnd = mainWindow(quint16(kuud.aasta), quint16(kuud.kuu));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tunnid.csv"));

    // No file chosen: nothing happens.
    EXPECT_FALSE(run(*wnd, "Jaoskondadetunnid1", QString()).written);
    EXPECT_TRUE(boxes.texts.isEmpty());

    // "Katkesta" in the progress dialog: no file, no message.
    auto* timer = new QTimer(wnd.get());
    QObject::connect(timer, &QTimer::timeout, wnd.get(), [timer = timer] {
        if (auto* dlg = qobject_cast<TFDlgShowProgressWnd*>(QApplication::activeModalWidget())) {
            timer->stop();
            dlg->ActBtnClose()->trigger();
        }
    });
    timer->start(0);
    EXPECT_FALSE(run(*wnd, "mmiAnalyytikaTunnid", path).written);
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));

    // A folder that does not exist: the error box, no message of success.
    const QString missing = dir.filePath(QStringLiteral("puudub/tunnid.csv"));
    EXPECT_FALSE(run(*wnd, "miExpAllyksusteTH", missing).written);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.kinds.front(), TMsgKind::Error);
    EXPECT_TRUE(boxes.texts.front().startsWith(QStringLiteral("Faili \"%1\" ei saa kirjutada").arg(missing)));

    // A month without contracts: file 1 empty, files 2 and 3 their header alone, and the message each time.
    auto tuhi = mainWindow(2001, 1);
    const struct {
        const char* item;
        QByteArray bytes;
    } empty[] = {{"Jaoskondadetunnid1", QByteArray()},
                 {"mmiAnalyytikaTunnid", QByteArray("\"Tootaja\",\r\n")},
                 {"miExpAllyksusteTH", QByteArray("\"Tootaja\",\r\n")}};
    for (const auto& c : empty) {
        boxes.texts.clear();
        const TFile f = run(*tuhi, c.item, path);
        ASSERT_TRUE(f.written) << c.item;
        EXPECT_EQ(f.bytes, c.bytes) << c.item;
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Salvestatud faili ") + path}) << c.item;
    }

    // A name without a suffix is a CSV file all the same: it gets ".csv", and the message names that file.
    const QString ilma = dir.filePath(QStringLiteral("tunnid-ilma"));
    for (const char* item : {"Jaoskondadetunnid1", "mmiAnalyytikaTunnid", "miExpAllyksusteTH"}) {
        boxes.texts.clear();
        QFile::remove(ilma + QStringLiteral(".csv"));
        run(*wnd, item, ilma);
        EXPECT_FALSE(QFileInfo::exists(ilma)) << item;
        EXPECT_TRUE(QFileInfo::exists(ilma + QStringLiteral(".csv"))) << item;
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Salvestatud faili ") + ilma + QStringLiteral(".csv")}) << item;
    }
}

TEST_F(HourExportCommands, AnErrorOfTheSumsStopsTheCommandWithoutAFile)
{
    // A contract that worked in the shown month has lost its work-hours method: its sums cannot be made.
    const demo::TDemoKuud kuud = wextest::DemoTestKuud();
    const QString algus = QStringLiteral("'%1-%2-01'").arg(kuud.aasta).arg(kuud.kuu, 2, 10, QLatin1Char('0'));
    exec(QStringLiteral("UPDATE TAB_Tooleping SET TooHLiik = NULL WHERE UID = (SELECT FIRST 1 Tooleping FROM TAB_Graafik "
                        "WHERE Kuupaev >= %1 AND Kuupaev < DATEADD(1 MONTH TO DATE %1) ORDER BY Tooleping)")
             .arg(algus));
    MsgRecorder boxes;
    ASSERT_TRUE(login(QStringLiteral("DEMO")));
    auto wnd = mainWindow(quint16(kuud.aasta), quint16(kuud.kuu));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tunnid.csv"));
    EXPECT_FALSE(run(*wnd, "Jaoskondadetunnid1", path).written);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Töölepingul puudub tööaja arvestuse meetod!")});
    EXPECT_EQ(boxes.kinds.value(0), TMsgKind::Error);
}

}  // namespace
