// HTML reports through the embedded PHP engine on a fresh database: the SQL cursor and its row texts, the
// parameters, the contract columns, day cells and month sums of a contract list, the contract methods, and
// what a template may not do.

#include "HTMLReportSupport.h"

#include "opf/StopRequest.h"
#include "opf/fb/FbError.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"
#include "opf/fb/Win1252.h"
#include "reports/php/PHPPluginApi.h"
#include "reports/uBOToStr.h"
#include "schedule/ItemFixture.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/YHPSummad.h"
#include "store/ReportReader.h"
#include "support/TestHelpers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QProcess>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>

#include <ibase.h>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace wextest;
using reptest::HTMLDefinition;
using reptest::HTMLRun;
using reptest::RecordingRunHost;

namespace {

QByteArray w(const QString& text) { return fb::toWin1252(text); }

// A run of the PHP text, written into a file of the folder.
TPHPRuntime::Run scriptRun(const QTemporaryDir& folder, const QByteArray& php)
{
    QFile script(folder.filePath(QStringLiteral("t.php")));
    if (script.open(QIODevice::WriteOnly))
        script.write(php);
    script.close();
    TPHPRuntime::Run run;
    run.script = script.fileName();
    run.folder = folder.path();
    return run;
}

// A listener on 127.0.0.1 that tells whether anyone connected.
class Listener {
public:
    Listener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_fd, 4);
        socklen_t len = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        ::fcntl(m_fd, F_SETFL, O_NONBLOCK);
    }
    ~Listener() { ::close(m_fd); }
    int port() const { return m_port; }
    bool connected() const
    {
        const int c = ::accept(m_fd, nullptr, nullptr);
        if (c >= 0)
            ::close(c);
        return c >= 0;
    }

private:
    int m_fd = -1;
    int m_port = 0;
};

class HTMLReports : public ItemDb {
protected:
    void SetUp() override
    {
        TIniFile ini(host.IniFileName());
        ini.WriteString(QStringLiteral("Reporting"), QStringLiteral("TempDir"), host.dir.filePath(QStringLiteral("out")));
        QDir().mkpath(host.dir.filePath(QStringLiteral("out")));
    }
    HTMLRun run(const HTMLDefinition& d, const std::function<void(TReportParamEng&)>& setParams = {})
    {
        return reptest::runHTML(host, d, setParams);
    }
    // What is left in the report folder besides the pages.
    QStringList leftovers() const
    {
        QStringList names = QDir(host.dir.filePath(QStringLiteral("out"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        names.removeIf([](const QString& n) { return n.endsWith(QStringLiteral(".htm")) && !n.startsWith(u'.'); });
        return names;
    }

    RecordingRunHost host;
};

// --- SQL rows

TEST_F(HTMLReports, TheSQLCursorCountsReadsAndEndsPastTheLastRow)
{
    HTMLDefinition d;
    d.source = dsSQL;
    d.query = "table=SELECT UID, Nimi FROM TAB_VahetuseLiik\r\nwhere=UID <= 3\r\norder=UID";
    d.php = "<?php echo wex_GetRecordCount(), '|';\n"
            "do { echo wex_RowItemAsArray(0), '|'; $end = wex_QueryNextRow(); echo $end ? 'T' : 'F', '|'; } while (!$end);\n"
            "var_export(wex_QueryNextRow());";
    const HTMLRun r = run(d);
    ASSERT_EQ(r.error, QString());
    EXPECT_EQ(r.page, "3|a:2:{i:0;i:1;i:1;s:7:\"" + w(QStringLiteral("Tööpäev")) + "\";}|F|a:2:{i:0;i:2;i:1;s:6:\"Puhkus\";}|F|"
                      "a:2:{i:0;i:3;i:1;s:6:\"Haigus\";}|T|true");
    EXPECT_EQ(host.labels, QStringList{QStringLiteral("Proov")});
    ASSERT_EQ(host.opened.size(), 1);
    EXPECT_EQ(host.opened[0][1], r.file);
    EXPECT_TRUE(r.file.endsWith(QStringLiteral(".htm")));
    EXPECT_EQ(leftovers(), QStringList());
}

struct RowCase {
    const char* name;
    const char* select;
    const char* expected;
};

class SQLRowTexts : public HTMLReports, public ::testing::WithParamInterface<RowCase> {};

// Each SQL type in its form; the template's unserialize takes every text back.
TEST_P(SQLRowTexts, EveryTypeHasItsForm)
{
    HTMLDefinition d;
    d.source = dsSQL;
    d.query = QByteArray("table=") + GetParam().select + " FROM RDB$DATABASE";
    d.php = "<?php $s = wex_RowItemAsArray(0); $v = unserialize($s); echo $s, '|', is_array($v) ? count($v) : 'VIGA';";
    const HTMLRun r = run(d);
    ASSERT_EQ(r.error, QString());
    const QByteArray expected = w(QString::fromUtf8(GetParam().expected));
    const int fields = expected.mid(2, expected.indexOf(':', 2) - 2).toInt();
    EXPECT_EQ(r.page, expected + '|' + QByteArray::number(fields));
}

INSTANTIATE_TEST_SUITE_P(
    , SQLRowTexts,
    ::testing::Values(
        RowCase{"Mixed",
                "SELECT CAST(5 AS INTEGER), CAST('ab' AS VARCHAR(10)), DATE '2024-03-01', CAST(1.5 AS NUMERIC(9,2)), "
                "TIMESTAMP '2024-03-01 08:05'",
                "a:5:{i:0;i:5;i:1;s:2:\"ab\";i:2;s:10:\"01.03.2024\";i:3;d:1.50;i:4;s:16:\"01.03.2024 08:05\";}"},
        RowCase{"Numbers",
                "SELECT CAST(-2 AS SMALLINT), CAST(9000000000 AS BIGINT), CAST(2.5 AS DOUBLE PRECISION), "
                "CAST(0.25 AS FLOAT), CAST(123456.789 AS NUMERIC(18,3))",
                "a:5:{i:0;i:-2;i:1;i:9000000000;i:2;d:2.50;i:3;d:0.25;i:4;d:123456.79;}"},
        RowCase{"TextsAndClock", "SELECT CAST('Õie' AS CHAR(4)), TIME '07:30:15', CAST('' AS VARCHAR(5))",
                "a:3:{i:0;s:4:\"Õie \";i:1;s:5:\"07:30\";i:2;s:0:\"\";}"},
        // Null fields and blobs have no value of their own: PHP's null, which unserialize takes.
        RowCase{"NullsAndBlobs", "SELECT CAST(NULL AS INTEGER), CAST('x' AS BLOB SUB_TYPE TEXT), CAST(NULL AS DATE)",
                "a:3:{i:0;N;i:1;N;i:2;N;}"}),
    [](const auto& p) { return std::string(p.param.name); });

// --- parameters

TEST_F(HTMLReports, ParametersByNameTypeAndProperty)
{
    HTMLDefinition d;
    d.name = QStringLiteral("Õie aruanne");
    d.params = "[\xc3\x95ie aruanne]\r\nask=kuupaev,tyhi,valik,arv\r\n[kuupaev]\r\ntype=rptDate\r\n[tyhi]\r\ntype=rptDate\r\nrequired=0\r\n"
               "[valik]\r\ntype=rptList\r\nfilter=Esimene@1}{Teine@2\r\n[arv]\r\ntype=rptInteger\r\n";
    d.php = "<?php foreach ([['', 'Name'], ['', 'name'], ['puudub', ''], ['kuupaev', 'dd.mm.yyyy'], ['kuupaev', 'yyyy'],"
            " ['kuupaev', '?IsNULL'], ['tyhi', '?IsNULL'], ['kuupaev', '?IsChecked'], ['kuupaev', '?Muu'],"
            " ['valik', ''], ['valik', 'ItemIndex'], ['valik', 'muu'], ['arv', '']] as $p)"
            " { var_export(wex_GetReportParamValue($p[0], $p[1])); echo \"\\n\"; }";
    const HTMLRun r = run(d, [](TReportParamEng& e) {
        e.GetParameterByName(QStringLiteral("kuupaev"))->SetValue(QDate(2024, 3, 1));
        e.GetParameterByName(QStringLiteral("valik"))->SetValue(QStringLiteral("2"));
        e.GetParameterByName(QStringLiteral("arv"))->SetValue(qint64(42));
    });
    ASSERT_EQ(r.error, QString());
    EXPECT_EQ(r.page, "'" + w(QStringLiteral("Õie aruanne")) + "'\n'" + w(QStringLiteral("Õie aruanne"))
                          + "'\nNULL\n'01.03.2024'\n'2024'\nfalse\ntrue\ntrue\nNULL\n'2'\n1\nNULL\n42\n");
}

// --- a contract list

class HTMLContracts : public HTMLReports {
protected:
    static void SetUpTestSuite()
    {
        HTMLReports::SetUpTestSuite();
        CurrentSysUser = OPFService->Get<ISystemUser>(TSystemUser::DororozoID);
        // From 3 March 2024, a three-month overtime period from January, a night shift on the 5th and a day
        // shift on the 6th.
        leping = isik(QStringLiteral("HTML"));
        leping->SetAlates(d(2024, 3, 3));
        leping->SetYleHPeriood(3);
        leping->SetYleHPerAlgKuu(1);
        for (const QString& name : {QStringLiteral("Öötöö"), QStringLiteral("Valve")}) {
            const Ref<IBOTLTunnus> tunnus = OPFService->CreateNew<IBOTLTunnus>();
            tunnus->SetName(name);
            tunnus->Save();
            leping->GetTunnused()->LisaTunnus(tunnus.get());
        }
        leping->Save();
        oo = vahetus(vhlToovahetus, 22 * 60, 480);
        paev = vahetus(vhlToovahetus, 8 * 60, 510);
        Ref<IBOGraafikuItm> i = item(leping.get(), oo.get(), d(2024, 3, 5));
        i->Save();
        i = item(leping.get(), paev.get(), d(2024, 3, 6));
        i->Save();
    }
    static void TearDownTestSuite()
    {
        leping.reset();
        oo.reset();
        paev.reset();
        HTMLReports::TearDownTestSuite();
    }
    static HTMLDefinition contracts(const QByteArray& php, const QByteArray& extraVarMap = {})
    {
        HTMLDefinition d;
        d.source = dsBOL;
        d.query = "BO={21DBC50A-E118-4FC5-BEA1-00000000000D}\r\nIDF=T.UID\r\ntable=TAB_Tooleping T\r\nwhere=T.UID = "
                + QByteArray::number(leping->GetID());
        d.params = "[Proov]\r\nask=kuu,kood,eik,lipp\r\n[kuu]\r\ntype=rptMonth\r\n[kood]\r\ntype=rptInteger\r\nrequired=0\r\n"
                   "[eik]\r\ntype=rptConst\r\ndefault=X\r\n[lipp]\r\ntype=rptBoolean\r\nrequired=0\r\n";
        d.varMap = "template=mall.php\r\nCurYear=kuu\r\nCurMonth=kuu\r\nCellTxt=kood\r\nTLEiKehtiTunnus=eik\r\nFlag_1=lipp\r\n"
                   "$0=-\r\n$1=>\r\n$2=<\r\n"
                 + extraVarMap;
        d.php = php;
        return d;
    }
    HTMLRun runMonth(const HTMLDefinition& d, int cellCode, bool flag = false)
    {
        return run(d, [&](TReportParamEng& e) {
            e.GetParameterByName(QStringLiteral("kuu"))->SetValue(QDate(2024, 3, 1));
            e.GetParameterByName(QStringLiteral("kood"))->SetValue(qint64(cellCode));
            e.GetParameterByName(QStringLiteral("lipp"))->SetValue(flag);
        });
    }

    static inline Ref<IBOTooleping> leping;
    static inline Ref<IBOVahetus> oo;
    static inline Ref<IBOVahetus> paev;
};

TEST_F(HTMLContracts, ContractColumnsAndTheListItemsForm)
{
    const HTMLRun r = runMonth(contracts("<?php echo wex_GetRecordCount(), \"\\n\";"
                                         " for ($i = 0; $i <= 21; $i++) { var_export(wex_GetTLItem(0, $i)); echo \"\\n\"; }"
                                         " $a = unserialize(wex_RowItemAsArray(0)); echo $a[9][2], '|', $a[1], '|',"
                                         " wex_GetRowItem(0, ''), '|', wex_GetRowItem(0, 'Tooline.Eesnimi');"),
                               0);
    ASSERT_EQ(r.error, QString());
    const QList<QByteArray> lines = r.page.split('\n');
    ASSERT_EQ(lines.size(), 24) << r.page.constData();
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[1 + 0], "'" + w(leping->GetTooline()->GetTaisNimi()) + "'");
    EXPECT_EQ(lines[1 + 6], "'" + w(QStringLiteral("Üksus HTML")) + "'");
    EXPECT_EQ(lines[1 + 7], "NULL");  // no department
    EXPECT_EQ(lines[1 + 9], "'1.00'");
    EXPECT_EQ(lines[1 + 10], "'03.03.2024'");
    EXPECT_EQ(lines[1 + 11], "NULL");  // open-ended
    EXPECT_EQ(lines[1 + 12], "'8'");
    EXPECT_EQ(lines[1 + 14], "3");
    EXPECT_EQ(lines[1 + 15], "1");
    EXPECT_EQ(lines[1 + 17], "'03.03.2024'");
    EXPECT_EQ(lines[1 + 18], "NULL");
    EXPECT_EQ(lines[1 + 19], "NULL");
    EXPECT_EQ(lines[1 + 21], "NULL");
    EXPECT_EQ(lines[23], w(QStringLiteral("Tamm HTML|03.03.2024|")) + ToolepingToStr(leping.get()) + "|Eha");
}

// An object parameter: its text form, a property path, a method of a contract, and nothing for other objects.
TEST_F(HTMLContracts, ObjectParameters)
{
    HTMLDefinition d = contracts("<?php foreach ([['yksus', ''], ['yksus', 'Name'], ['yksus', '@NormH:2024,3'], ['leping', '@NormH:2024,3'],"
                                 " ['leping', 'Tooline.Perenimi'], ['tyhi', ''], ['tyhi', 'Name']] as $p)"
                                 " { var_export(wex_GetReportParamValue($p[0], $p[1])); echo '|'; }");
    d.params += "[yksus]\r\ntype=rptBO\r\nclass={21DBC50A-E118-4FC5-BEA1-000000000004}\r\nrequired=0\r\n"
                "[leping]\r\ntype=rptBO\r\nclass={21DBC50A-E118-4FC5-BEA1-00000000000D}\r\nrequired=0\r\n"
                "[tyhi]\r\ntype=rptBO\r\nclass={21DBC50A-E118-4FC5-BEA1-000000000004}\r\nrequired=0\r\n";
    d.params.replace("ask=kuu,kood,eik,lipp", "ask=kuu,kood,eik,lipp,yksus,leping,tyhi");
    const HTMLRun r = run(d, [](TReportParamEng& e) {
        e.GetParameterByName(QStringLiteral("kuu"))->SetValue(QDate(2024, 3, 1));
        e.GetParameterByName(QStringLiteral("yksus"))->SetBOValue(leping->GetAllyksys().get());
        e.GetParameterByName(QStringLiteral("leping"))->SetBOValue(leping.get());
    });
    ASSERT_EQ(r.error, QString());
    QByteArray unit = RegisterExtToStr(leping->GetAllyksys().get());
    EXPECT_EQ(r.page.toStdString(), ("'" + unit.replace("\\", "\\\\").replace("'", "\\'") + "'|'" + w(QStringLiteral("Üksus HTML")) + "'|''|'"
                                     + QByteArray::number(leping->GetGraafik(2024, 3)->GetKuuNormtooaeg()) + "'|'Tamm HTML'|''|''|")
                                        .toStdString());
}

// Every text form goes back through PHP's own unserialize with its elements where a template looks for them.
TEST_F(HTMLContracts, TextFormsComeBackThroughUnserialize)
{
    const Ref<IBOGraafikuItm> gi = item(leping.get(), paev.get(), d(2024, 3, 7));
    const Ref<IBOTegevus> t = tegevus(gi.get(), tlkTooluus, 60, 30);
    const Ref<ISystemUser> user = OPFService->Get<ISystemUser>(TSystemUser::DororozoID);
    HTMLDefinition d;
    d.files = {{QStringLiteral("t01.txt"), ToolepingToStr(leping.get())},
               {QStringLiteral("t02.txt"), GraafikuItmToStr(gi.get())},
               {QStringLiteral("t03.txt"), VahetusToStr(oo.get())},
               {QStringLiteral("t04.txt"), TegevusToStr(t.get())},
               {QStringLiteral("t05.txt"), SysUserToStr(user.get())},
               {QStringLiteral("t06.txt"), ToolineToStr(leping->GetTooline().get())},
               {QStringLiteral("t07.txt"), RegisterExtToStr(leping->GetAllyksys().get())}};
    d.php = "<?php foreach (glob(__DIR__ . '/t*.txt') as $f) { $v = unserialize(file_get_contents($f));"
            " echo $v === false ? 'VIGA' : count($v), ';'; }\n"
            "$l = unserialize(file_get_contents(__DIR__ . '/t01.txt')); $i = unserialize(file_get_contents(__DIR__ . '/t02.txt'));\n"
            "echo '|', $l[9][2], '|', $l[6][0] + 0.25, '|', var_export($l[2], true), '|', $i[5][0][9] === $i[0] ? 'sama' : 'muu', '|',"
            " $i[2][5][1], '|', $i[7][0], '|', implode(',', array_keys($i[5][0]));";
    const HTMLRun r = run(d);
    ASSERT_EQ(r.error, QString());
    EXPECT_EQ(r.page, "11;8;7;6;5;5;3;|Tamm HTML|1.25|NULL|sama|16:30|" + QByteArray::number(leping->GetID()) + "|0,1,2,3,4,9");
}

struct CellCase {
    int code;
    bool flag;
    const char* days;  // days 1 to 7, "|" between
};

class DayCells : public HTMLContracts, public ::testing::WithParamInterface<CellCase> {};

// Days 1 and 2 lie before the contract: its mark for every code. A night shift on the 5th runs into the 6th.
TEST_P(DayCells, EveryCodeOfTheWeek)
{
    const CellCase& c = GetParam();
    const HTMLRun r = runMonth(contracts("<?php for ($p = 1; $p <= 7; $p++) { var_export(wex_GetGraafikuPaev(0, $p)); echo '|'; }"),
                               c.code, c.flag);
    ASSERT_EQ(r.error, QString());
    QByteArray expected;
    for (const QByteArray& day : QByteArray(c.days).split('|'))
        expected += day == "NULL" ? QByteArray("NULL|") : "'" + day + "'|";
    EXPECT_EQ(r.page.toStdString(), expected.replace("%O", w(oo->Description())).replace("%P", w(paev->Description()))
                                        .replace("%o", w(oo->GetTahis())).replace("%p", w(paev->GetTahis())).toStdString());
}

INSTANTIATE_TEST_SUITE_P(, DayCells,
                         ::testing::Values(CellCase{0, false, "X|X|&#160;|&#160;|%O|%P|&#160;"},
                                           CellCase{1, false, "X|X|&#160;|&#160;|%o|%p|&#160;"},
                                           CellCase{2, false, "X|X|&#160;|&#160;|V|V|&#160;"},
                                           CellCase{3, false, "X|X|&#160;|&#160;|8|8:30|&#160;"},
                                           CellCase{4, false, "X|X|&#160;|&#160;|2|14:30|&#160;"},
                                           CellCase{5, false, "X|X|&#160;|&#160;|1|1|&#160;"},
                                           CellCase{6, false, "X|X|0.00|0.00|0.00|0.00|0.00"},
                                           CellCase{7, false, "X|X|&#160;|&#160;|22>|<6, 8-16:30|&#160;"},
                                           CellCase{7, true, "X|X|&#160;|&#160;|22-6|8-16:30|&#160;"},
                                           CellCase{8, false, "X|X|NULL|NULL|NULL|NULL|NULL"}),
                         [](const auto& p) { return "Kood" + std::to_string(p.param.code) + (p.param.flag ? "Lipuga" : ""); });

TEST_F(HTMLContracts, MonthSumsAndContractMethods)
{
    const Ref<IKuuGraafikTooleping> g = leping->GetGraafik(2024, 3);
    const Ref<IYHPSummad> s = g->GetYHPSummad();
    const int k = s->GetKuuIndex(2024, 3);
    const HTMLRun r = runMonth(contracts("<?php for ($i = 0; $i <= 16; $i++) { var_export(wex_GetGraafikuReaSumma(0, $i)); echo '|'; } echo \"\\n\";\n"
                                         "echo wex_GetRowItem(0, '@NormH:2024,3'), '|', wex_GetRowItem(0, '@normh:2024,3'), '|',"
                                         " wex_GetRowItem(0, '@NormH'), '|', wex_GetRowItem(0, '@Tundmatu:2024,3'), '|',"
                                         " wex_GetRowItem(0, '@PerYHLKuu:2024,3'), wex_GetRowItem(0, '@PerYHLKuu:2024,2'), \"\\n\";\n"
                                         "$p = unserialize(wex_GetRowItem(0, '@PerYHData:2024,2'));\n"
                                         "echo count($p), '|', implode(',', $p[0]), '|', count($p[1]), '|', count($p[4]), '|', $p[3][4], '|',"
                                         " $p[3][6], '|', strlen($p[4][6]);"),
                               0);
    ASSERT_EQ(r.error, QString());
    const QList<QByteArray> parts = r.page.split('\n');
    ASSERT_EQ(parts.size(), 3) << r.page.constData();
    const QList<QByteArray> sums = parts[0].split('|');
    ASSERT_EQ(sums.size(), 18);
    EXPECT_EQ(sums[3], "'" + ReportMinsToTimeStr(s->GetKuuTootunnid(k)->GetKokku(), 1).toLatin1() + "'");
    EXPECT_EQ(sums[3], "'16:30'");  // 8 hours of night shift and 8:30 of day shift, with no break
    EXPECT_EQ(sums[4], "'" + ReportMinsToTimeStr(s->GetKuuNormtunnid(k), 1).toLatin1() + "'");
    EXPECT_EQ(sums[8], "NULL");
    EXPECT_EQ(sums[10], "'2'");  // worked days
    EXPECT_EQ(sums[13], "'0.00'");
    EXPECT_EQ(sums[16], "NULL");
    const QByteArray norm = QByteArray::number(g->GetKuuNormtooaeg());
    // Without ":" the name loses its last character too: no method answers.
    EXPECT_EQ(parts[1], norm + '|' + norm + "|||10");
    // January to March: the period's head, three months of 17 and the period's 7, its start a moment.
    EXPECT_EQ(parts[2], "5|3,2024,1|17|7|" + norm + "|" + QByteArray::number(s->GetKuuTootunnid(k)->GetPaeva()) + "|16");
}

// --- what a template may not do

// The processes (not yet reaped) whose working folder lies in the folder: the templates' processes of the
// runs whose report folder it is.
QList<pid_t> templateProcesses(const QString& folder)
{
    QList<pid_t> pids;
    const QString inside = QDir(folder).canonicalPath() + u'/';
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z "))
            continue;
        if (QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).symLinkTarget().startsWith(inside))
            pids << pid;
    }
    return pids;
}


struct HostileCase {
    const char* name;
    const char* php;
    // A part of the run's message ('|' between parts any of which will do); empty: the page holds "ok" (or ends
    // with it, pageBytes long); "-": a cancelled run, neither a page nor a message.
    const char* message;
    int seconds = 60;        // the time limit of the run
    int slackMs = 5000;      // the run ends within its time limit (or "Katkesta") and this
    int katkestaMs = -1;     // "Katkesta" this long into the run
    bool killed = false;     // the template's process is killed from outside a second into the run
    int outputMB = 1;        // the page's limit
    qsizetype pageBytes = 0;
};

class HostileTemplates : public HTMLReports, public ::testing::WithParamInterface<HostileCase> {
protected:
    static inline const HTMLDefinition good = [] {
        HTMLDefinition d;
        d.php = "<?php printf('%.2f|%s|', 1234.5, htmlspecialchars(\"\xd5ie <b>\")); echo wex_GetReportParamValue('', 'Name');";
        return d;
    }();
};

TEST_P(HostileTemplates, EndWithTheirMessageAndTheNextRunIsTheSame)
{
    const HostileCase& c = GetParam();
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's builds run templates without the address-space cap (its shadow memory needs far more).
    if (QByteArray(c.name) == "SodiumMemory")
        GTEST_SKIP() << "no address-space cap in a sanitizer build";
#endif
    const HTMLRun before = run(good);
    ASSERT_EQ(before.error, QString());
    ASSERT_EQ(before.page, "1234.50|\xd5ie &lt;b&gt;|Proov");

    QTemporaryDir outside;
    Listener listener;
    qputenv("ISC_PASSWORD", "saladus");
    TIniFile ini(host.IniFileName());
    ini.WriteInteger(QStringLiteral("Reporting"), QStringLiteral("PHPMaxExecutionTime"), c.seconds);
    ini.WriteInteger(QStringLiteral("Reporting"), QStringLiteral("HTMLMaxOutputMB"), c.outputMB);
    ini.WriteInteger(QStringLiteral("Reporting"), QStringLiteral("HTMLMaxFolderMB"), 4);
    ini.WriteInteger(QStringLiteral("Reporting"), QStringLiteral("PHPMaxMemoryMB"), 768);
    HTMLDefinition d;
    d.php = QByteArray(c.php).replace("%OUT%", QFile::encodeName(outside.path())).replace("%PORT%", QByteArray::number(listener.port()));
    // The progress dialog's bar as it costs: a repaint a move.
    host.moveCostUs = 300;
    host.cancelAfterMs = c.katkestaMs;
    // The kernel's memory killer, as the template's process meets it: a SIGKILL from outside.
    std::atomic<bool> over = false;
    std::thread killer;
    if (c.killed)
        killer = std::thread([&] {
            QThread::msleep(1000);
            while (!over) {
                for (const pid_t pid : templateProcesses(host.dir.filePath(QStringLiteral("out"))))
                    ::kill(pid, SIGKILL);
                QThread::msleep(50);
            }
        });
    QElapsedTimer clock;
    clock.start();
    const HTMLRun r = run(d);
    const qint64 took = clock.elapsed();
    over = true;
    if (killer.joinable())
        killer.join();
    host.moveCostUs = 0;
    host.cancelAfterMs = -1;
    qunsetenv("ISC_PASSWORD");
    for (const char* key : {"HTMLMaxFolderMB", "PHPMaxMemoryMB"})
        ini.DeleteKey(QStringLiteral("Reporting"), QString::fromLatin1(key));
    ini.WriteInteger(QStringLiteral("Reporting"), QStringLiteral("HTMLMaxOutputMB"), 1);
    EXPECT_LT(took, qint64(c.katkestaMs >= 0 ? c.katkestaMs : c.seconds * 1000) + c.slackMs);
    if (QByteArray(c.message) == "-") {
        EXPECT_EQ(r.error, QString());
        EXPECT_TRUE(r.page.isEmpty());
        EXPECT_GT(host.barPosition, 0) << "the bar never moved";
    } else if (c.pageBytes > 0) {
        EXPECT_EQ(r.error, QString());
        EXPECT_EQ(r.page.size(), c.pageBytes);
        EXPECT_TRUE(r.page.endsWith("ok"));
    } else if (*c.message) {
        const QStringList parts = QString::fromUtf8(c.message).split(u'|');
        EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [&](const QString& p) { return r.error.contains(p); }))
            << r.error.toStdString();
        EXPECT_TRUE(r.page.isEmpty());
    } else {
        EXPECT_EQ(r.error, QString());
        EXPECT_EQ(r.page, "ok");
    }
    EXPECT_FALSE(listener.connected());
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    EXPECT_EQ(leftovers(), QStringList());

    const HTMLRun after = run(good);
    EXPECT_EQ(after.error, QString());
    EXPECT_EQ(after.page, before.page);
}

INSTANTIATE_TEST_SUITE_P(
    , HostileTemplates,
    ::testing::Values(
        HostileCase{"System", "<?php system('touch %OUT%/x');", "Call to undefined function system()"},
        HostileCase{"Backticks", "<?php echo `touch %OUT%/x`;", "Call to undefined function shell_exec()"},
        HostileCase{"ThroughAVariable", "<?php $f = 'exec'; $f('touch %OUT%/x');", "Call to undefined function exec()"},
        HostileCase{"ProcOpen", "<?php proc_open('id', [], $p);", "Call to undefined function proc_open()"},
        HostileCase{"Fork", "<?php pcntl_fork();", "Call to undefined function pcntl_fork()"},
        HostileCase{"Kill", "<?php posix_kill(posix_getppid(), 9);", "Call to undefined function posix_kill()"},
        HostileCase{"Sleep", "<?php sleep(30);", "Call to undefined function sleep()"},
        HostileCase{"Session", "<?php session_start();", "Call to undefined function session_start()"},
        HostileCase{"Socket", "<?php fsockopen('127.0.0.1', %PORT%);", "Call to undefined function fsockopen()"},
        HostileCase{"IniSet", "<?php ini_set('open_basedir', '/');", "Call to undefined function ini_set()"},
        HostileCase{"Environment", "<?php getenv('ISC_PASSWORD');", "Call to undefined function getenv()"},
        HostileCase{"ReadOutside",
                    "<?php echo (@file_get_contents('/etc/passwd') === false && @include('/etc/passwd')) === false ? 'ok' : 'luges';",
                    ""},
        HostileCase{"WriteOutside", "<?php echo @file_put_contents('%OUT%/x', 'y') === false && !@copy(__FILE__, '%OUT%/y') ? 'ok' : 'kirjutas';", ""},
        HostileCase{"Url", "<?php echo @file_get_contents('http://127.0.0.1:%PORT%/') === false ? 'ok' : 'luges';", ""},
        HostileCase{"ServerVariables",
                    "<?php echo !isset($_SERVER['ISC_PASSWORD']) && !isset($_ENV['ISC_PASSWORD']) && !in_array('saladus', $_SERVER) ? 'ok' : 'nagi';",
                    ""},
        HostileCase{"ExitHalfWay", "<?php echo 'ok'; exit(); echo 'edasi';", ""},
        HostileCase{"ParseError", "<?php echo 'a' 'b';", "syntax error"},
        HostileCase{"CallbackBeyondTheList", "<?php echo wex_GetTLItem(99, 0);", "Uncaught Exception: Aruande nimekirjas ei ole rida 99"},
        HostileCase{"Recursion", "<?php function f($n) { return array_map('f', [$n + 1]); } f(0);",
                    "Allowed memory size|PHP lõpetas ootamatult"},
        // PHP has no guard for its C stack: these end the template's process, not the program.
        HostileCase{"ToStringRecursion", "<?php class A { function __toString(): string { return (string) new A(); } } echo new A();",
                    "PHP lõpetas ootamatult", 20},
        HostileCase{"DeepSerialize", "<?php $a = []; for ($i = 0; $i < 450000; $i++) $a = [$a]; echo strlen(serialize($a));",
                    "PHP lõpetas ootamatult|Allowed memory size", 20},
        HostileCase{"DeepExport", "<?php $a = []; for ($i = 0; $i < 400000; $i++) $a = [$a]; var_export($a);",
                    "PHP lõpetas ootamatult|Allowed memory size|Aruande väljund on liiga suur", 20},
        // Single calls that never return between two statements: the deadline ends the process.
        HostileCase{"Flock", "<?php $a = fopen('lukk', 'w'); $b = fopen('lukk', 'w'); flock($a, LOCK_EX); flock($b, LOCK_EX);",
                    "kestis üle 2 sekundi", 2},
        HostileCase{"Pbkdf2", "<?php hash_pbkdf2('sha256', 'x', 's', 2000000000);", "kestis üle 2 sekundi", 2},
        HostileCase{"Bcrypt", "<?php password_hash('x', PASSWORD_BCRYPT, ['cost' => 31]);", "kestis üle 2 sekundi", 2},
        // Memory taken outside PHP's accounting meets the process's address space.
        HostileCase{"SodiumMemory",
                    "<?php sodium_crypto_pwhash(16, 'x', str_repeat('s', SODIUM_CRYPTO_PWHASH_SALTBYTES), 1, 3 << 30);",
                    "SodiumException|PHP lõpetas ootamatult|Allowed memory size", 20},
        // Names to resolve carry data out as well.
        HostileCase{"Dns", "<?php gethostbyname('isikukood.example.com');", "Call to undefined function gethostbyname()"},
        HostileCase{"DnsRecord", "<?php dns_get_record('example.com');", "Call to undefined function dns_get_record()"},
        HostileCase{"Mx", "<?php getmxrr('example.com', $h);", "Call to undefined function getmxrr()"},
        HostileCase{"Interfaces", "<?php net_get_interfaces();", "Call to undefined function net_get_interfaces()"},
        // The process's own streams and temp files outside the folder's accounting.
        HostileCase{"ProcessStreams",
                    "<?php $all = true; foreach (['php://stdin', 'php://stdout', 'php://stderr', 'php://fd/1', 'php://temp',"
                    " 'PHP://STDOUT', 'php://filter/resource=php://stdout'] as $s) $all = $all && @fopen($s, 'w') === false;"
                    " echo $all ? 'ok' : 'avas';",
                    ""},
        HostileCase{"MemoryAndOutputStreams",
                    "<?php $m = fopen('php://memory', 'w+'); fwrite($m, 'o'); rewind($m); $o = fopen('php://output', 'w');"
                    " fwrite($o, fread($m, 1) . 'k');",
                    ""},
        // Relative paths and temporary files stay in the run folder, which has a cap on what is written.
        HostileCase{"RunFolder",
                    "<?php file_put_contents('suhteline.txt', 'x'); echo realpath('suhteline.txt') === __DIR__ . '/suhteline.txt'"
                    " && sys_get_temp_dir() === __DIR__ ? 'ok' : 'mujal';",
                    ""},

        HostileCase{"Memory", "<?php $s = str_repeat('x', 1 << 30);", "Allowed memory size"},
        HostileCase{"OutputFlood", "<?php while (true) echo str_repeat('x', 65536);", "Aruande väljund on liiga suur"},
        HostileCase{"EndlessLoop", "<?php while (true) {}", "kestis üle 1 sekundi", 1},
        // The program's wait that looks for the next call after an answer ends, and sleeps until the deadline.
        HostileCase{"EndlessLoopAfterCalls", "<?php for ($i = 0; $i < 1000; $i++) wex_GetRecordCount(); while (true) {}",
                    "kestis üle 1 sekundi", 1},
        // Progress steps reach the bar as its latest position, the deadline and "Katkesta" on a clock.
        HostileCase{"StepFlood", "<?php for ($i = 0; $i < 40000; $i++) wex_ProgressBarStepIt(); wex_GetRecordCount(); while (true) {}",
                    "kestis üle 5 sekundi", 5, 1000},
        HostileCase{"StepFloodAndKatkesta",
                    "<?php for ($i = 0; $i < 40000; $i++) wex_ProgressBarStepIt(); wex_GetRecordCount(); while (true) {}", "-", 60,
                    1000, 2000},
        HostileCase{"EndlessSteps", "<?php while (true) wex_ProgressBarStepIt();", "kestis üle 3 sekundi", 3, 1000},
        HostileCase{"EndlessInfoTexts", "<?php for ($i = 0; ; $i++) wex_ProgressInfoMsg(\"rida $i\");", "kestis üle 3 sekundi", 3, 1000},
        // Every stop says what stopped it.
        HostileCase{"EchoOf70MB", "<?php echo str_repeat('x', 70 << 20), 'ok';", "", 60, 5000, -1, false, 200, (70 << 20) + 2},
        HostileCase{"CallbackArgumentOf70MB", "<?php wex_GetReportParamValue(str_repeat('x', 70 << 20), '');",
                    "Uncaught Exception: wex_GetReportParamValue: argument on liiga pikk (73400320 baiti"},
        HostileCase{"KilledFromOutside", "<?php while (true) {}", "PHP protsess lõpetati väljastpoolt (signaal SIGKILL", 20, 3000,
                    -1, true},
        HostileCase{"DeepFolders",
                    "<?php $d = ''; for ($i = 0; $i < 70; $i++) { $d .= 'k/'; mkdir($d); }"
                    " for ($i = 0; $i < 12000; $i++) touch($d . \"f$i\"); while (true) {}",
                    "Aruande töökaustas on kaustu sügavamal kui 64 taset", 10, 3000},
        // OpenSSL writes its files past the count of bytes a run may write.
        HostileCase{"OpensslExport", "<?php openssl_pkey_export_to_file('x', 'v.pem');",
                    "Call to undefined function openssl_pkey_export_to_file()"},
        HostileCase{"OpensslPkcs7", "<?php openssl_pkcs7_sign('a', 'b', 'c', 'd', []);", "Call to undefined function openssl_pkcs7_sign()"},
        HostileCase{"OpensslCms", "<?php openssl_cms_encrypt('a', 'b', 'c', []);", "Call to undefined function openssl_cms_encrypt()"}),
    [](const auto& p) { return std::string(p.param.name); });

// The run folder takes so many bytes of files: a write past it fails with the system's reason and names the
// file, and the template goes on.
TEST_F(HTMLReports, WritesIntoTheRunFolderHaveACap)
{
    TIniFile ini(host.IniFileName());
    ini.WriteInteger(QStringLiteral("Reporting"), QStringLiteral("HTMLMaxFolderMB"), 4);
    HTMLDefinition d;
    d.php = "<?php $s = str_repeat('x', 1 << 20); for ($i = 0; $i < 100; $i++) if (@file_put_contents(\"f$i\", $s) === false)"
            " { echo $i, ':', error_get_last()['message']; break; } @copy('f0', 'koopia'); echo '|', file_exists('koopia') ? filesize('koopia') : -1;";
    const HTMLRun r = run(d);
    ini.DeleteKey(QStringLiteral("Reporting"), QStringLiteral("HTMLMaxFolderMB"));
    EXPECT_EQ(r.error, QString());
    EXPECT_TRUE(r.page.startsWith("4:file_put_contents(): Write of 1048576 bytes failed with errno=27 File too large")) << r.page.constData();
    EXPECT_FALSE(r.page.contains("|1048576")) << r.page.constData();
    EXPECT_EQ(leftovers(), QStringList());
}

// The template's process can make no socket of any family (a seccomp filter), whatever PHP function it finds.
TEST(PHPRuntime, TheTemplatesProcessMakesNoSocket)
{
    QProcess probe;
    probe.start(TPHPRuntime::HelperPath(), {QStringLiteral("--probe")});
    ASSERT_TRUE(probe.waitForFinished(10000));
    const QList<QByteArray> lines = probe.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 4) << lines.join('\n').constData();
    for (const QByteArray& line : lines)
        EXPECT_TRUE(line.endsWith(":Permission denied")) << line.constData();
}

// A per-row function asked for every day of many rows crosses over once a block of rows, with the answers
// of the calls one by one.
TEST(PHPRuntime, DayCellsOfManyRowsCrossOverABlockAtATime)
{
    QTemporaryDir folder;
    TPHPRuntime::Run run = scriptRun(
        folder, "<?php $n = 0; for ($r = 0; $r < 100; $r++) for ($p = 1; $p <= 31; $p++) { $v = wex_GetGraafikuPaev($r, $p);"
                " if ($v === \"$r/$p\") $n++; } echo $n, '|';"
                " try { wex_GetGraafikuPaev(150, 31); } catch (Exception $e) { echo $e->getMessage(); }");
    int calls = 0;
    run.call = [&](int fn, const std::vector<TPHPValue>& args) {
        ++calls;
        if (fn != wexGetGraafikuPaev || args.size() != 2)
            throw EAppError(QStringLiteral("vale kutse"));
        if (args[0].i == 150 && args[1].i == 31)
            throw EAppError(QStringLiteral("pole päeva"));
        return TPHPValue::text(QByteArray::number(args[0].i) + '/' + QByteArray::number(args[1].i));
    };
    const TPHPRuntime::Result result = TPHPRuntime::Get().Execute(run);
    EXPECT_EQ(result.status, TPHPRuntime::Ok) << result.message.toStdString();
    EXPECT_EQ(result.output, "3100|pole p\xe4" "eva");
    EXPECT_EQ(result.crossings, 8);
    EXPECT_EQ(calls, 8 * 16 * 31);
}

// The per-row calls a template makes for a row one after another (a row's form, a contract column, its days and a
// month sum) cross together, once a block of rows, from the second block on: the first one learns them.
TEST(PHPRuntime, TheCallsOfARowCrossTogether)
{
    QTemporaryDir folder;
    TPHPRuntime::Run run = scriptRun(
        folder, "<?php $ok = 0; for ($r = 0; $r < 100; $r++) { if (wex_RowItemAsArray($r) === \"f$r\") $ok++;"
                " if (wex_GetTLItem($r, 0) === \"t$r\") $ok++;"
                " for ($p = 1; $p <= 31; $p++) if (wex_GetGraafikuPaev($r, $p) === \"$r/$p\") $ok++;"
                " if (wex_GetGraafikuReaSumma($r, 3) === \"s$r\") $ok++; } echo $ok;");
    std::map<int, int> calls;
    run.call = [&](int fn, const std::vector<TPHPValue>& args) {
        ++calls[fn];
        const QByteArray row = QByteArray::number(args.at(0).i);
        switch (fn) {
        case wexRowItemAsArray: return TPHPValue::text("f" + row);
        case wexGetTLItem: return TPHPValue::text(args.at(1).i == 0 ? "t" + row : QByteArray("muu"));
        case wexGetGraafikuPaev: return TPHPValue::text(row + '/' + QByteArray::number(args.at(1).i));
        case wexGetGraafikuReaSumma: return TPHPValue::text(args.at(1).i == 3 ? "s" + row : QByteArray("muu"));
        default: throw EAppError(QStringLiteral("vale kutse"));
        }
    };
    const TPHPRuntime::Result result = TPHPRuntime::Get().Execute(run);
    EXPECT_EQ(result.status, TPHPRuntime::Ok) << result.message.toStdString();
    EXPECT_EQ(result.output, QByteArray::number(100 * 34));
    EXPECT_EQ(result.crossings, 4 + 6);
    EXPECT_EQ(calls[wexGetGraafikuPaev], 7 * 16 * 31);
    EXPECT_EQ(calls[wexRowItemAsArray], 7 * 16);
}

// A row's text form comes a block of rows at a time, and progress steps and info texts ride on the next
// crossing: a row loop of forms, steps, texts and day cells crosses once a block. A cursor move forgets the
// forms (an SQL cursor's form is its current row's), and every step and the last text reach the program by
// the end.
TEST(PHPRuntime, RowFormsAndProgressStepsCrossWithTheBlocks)
{
    QTemporaryDir folder;
    TPHPRuntime::Run run = scriptRun(
        folder, "<?php $n = 0; for ($r = 0; $r < 100; $r++) { wex_ProgressBarStepIt(); wex_ProgressInfoMsg(\"rida $r\");"
                " if (wex_RowItemAsArray($r) === \"0:$r\") $n++; } echo $n, '|';"
                " wex_QueryNextRow(); echo wex_RowItemAsArray(5), '|'; var_export(wex_ProgressBarStepIt());");
    qint64 steps = 0;
    int moves = 0, forms = 0;
    QByteArray info;
    run.progress = [&](qint64 n, const std::optional<QByteArray>& text) {
        steps += n;
        if (text)
            info = *text;
    };
    run.call = [&](int fn, const std::vector<TPHPValue>& args) {
        switch (fn) {
        case wexQueryNextRow: ++moves; return TPHPValue::boolean(false);
        case wexRowItemAsArray:
            ++forms;
            return TPHPValue::text(QByteArray::number(moves) + ':' + QByteArray::number(args.at(0).i));
        default: throw EAppError(QStringLiteral("vale kutse"));
        }
    };
    const TPHPRuntime::Result result = TPHPRuntime::Get().Execute(run);
    EXPECT_EQ(result.status, TPHPRuntime::Ok) << result.message.toStdString();
    EXPECT_EQ(result.output, "100|1:5|NULL");
    EXPECT_EQ(steps, 101);
    EXPECT_EQ(info, "rida 99");
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(forms, 8 * 16);
    EXPECT_EQ(result.crossings, 7 + 1 + 1);
}

// The CPU time of the calling thread, in seconds.
double threadCpuSeconds()
{
    rusage u {};
    ::getrusage(RUSAGE_THREAD, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A side that waits for the other's answer looks for it a short while, then sleeps: neither spins through a
// template that computes after its calls, nor through a program slow to answer.
struct LongWaitCase {
    const char* name;
    const char* php;
    int answerMs;              // how long each answer takes
    int seconds;               // the run's time limit
    TPHPRuntime::Status status;
    bool programWaits;         // the program waits for the template (else the template for the program)
};

class LongWaits : public ::testing::TestWithParam<LongWaitCase> {};

TEST_P(LongWaits, SleepInsteadOfSpinning)
{
    const LongWaitCase& c = GetParam();
    QTemporaryDir folder;
    TPHPRuntime::Run run = scriptRun(folder, c.php);
    run.seconds = c.seconds;
    run.call = [&](int, const std::vector<TPHPValue>&) {
        QThread::msleep(c.answerMs);
        return TPHPValue::integer(1);
    };
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = threadCpuSeconds();
    const TPHPRuntime::Result result = TPHPRuntime::Get().Execute(run);
    const double programCpu = threadCpuSeconds() - cpuBefore;
    const double seconds = double(clock.elapsed()) / 1000;
    EXPECT_EQ(result.status, c.status) << result.message.toStdString();
    ASSERT_GE(seconds, 0.9);
    // The waiting side's CPU time, a small part of the wait (it would be all of it while spinning).
    const double waiting = c.programWaits ? programCpu : result.cpuSeconds;
    EXPECT_LT(waiting, 0.3 * seconds) << (c.programWaits ? "the program" : "the template's process") << " spun";
}

INSTANTIATE_TEST_SUITE_P(
    , LongWaits,
    ::testing::Values(
        LongWaitCase{"ATemplateThatComputes", "<?php for ($i = 0; $i < 1000; $i++) wex_GetRecordCount(); while (true) {}", 0, 1,
                     TPHPRuntime::TimedOut, true},
        LongWaitCase{"AProgramSlowToAnswer", "<?php for ($i = 0; $i < 4; $i++) wex_GetRecordCount(); echo 'ok';", 250, 20,
                     TPHPRuntime::Ok, false}),
    [](const auto& p) { return std::string(p.param.name); });

// Both processes on one processor: neither looks for an answer the other cannot give while it looks, and the
// page is whole.
TEST(PHPRuntime, ManyCallsOnASingleProcessor)
{
    cpu_set_t before;
    ASSERT_EQ(::sched_getaffinity(0, sizeof before, &before), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &before)) {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    constexpr int Calls = 5000;
    QTemporaryDir folder;
    TPHPRuntime::Run run = scriptRun(folder, "<?php $sum = 0; for ($i = 0; $i < " + QByteArray::number(Calls)
                                                 + "; $i++) $sum += wex_GetReportParamValue(\"$i\", ''); echo $sum;");
    // The longest look there is: one that keeps the other side waiting would cost its whole length a call.
    run.answerSpinUs = 1000;
    run.call = [](int, const std::vector<TPHPValue>& args) { return TPHPValue::integer(args.at(0).s.toLongLong() * 2); };
    const double cpuBefore = threadCpuSeconds();
    const TPHPRuntime::Result result = TPHPRuntime::Get().Execute(run);
    const double programCpu = threadCpuSeconds() - cpuBefore;
    ::sched_setaffinity(0, sizeof before, &before);
    EXPECT_EQ(result.status, TPHPRuntime::Ok) << result.message.toStdString();
    EXPECT_EQ(result.output, QByteArray::number(qint64(Calls) * (Calls - 1)));
    EXPECT_EQ(result.crossings, Calls);
    EXPECT_LT(programCpu / Calls * 1e6, 200) << "µs of the program's CPU a call";
}

// PHP's signal handlers live in the template's process: the program keeps its own (SIGTERM ends it as it
// did before), and PHP's library is never loaded into it.
TEST(PHPRuntime, TheProgramKeepsItsSignalsWhileATemplateRuns)
{
    QTemporaryDir folder;
    TPHPRuntime::Run run = scriptRun(folder, "<?php while (true) {}");
    int checks = 0;
    struct sigaction before {};
    ::sigaction(SIGTERM, nullptr, &before);
    bool sameTerm = true;
    bool phpLoaded = false;
    run.idle = [&] {
        struct sigaction sa {};
        ::sigaction(SIGTERM, nullptr, &sa);
        sameTerm = sameTerm && sa.sa_handler == before.sa_handler;
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (maps.open(QIODevice::ReadOnly))
            phpLoaded = phpLoaded || maps.readAll().contains("libphp");
        ++checks;
    };
    run.stop = [&] { return checks >= 3; };
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(TPHPRuntime::Get().Execute(run).status, TPHPRuntime::Interrupted);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_TRUE(sameTerm);
    EXPECT_FALSE(phpLoaded);
}

// --- a stop signal or a kill while a report runs

// The child's side: a report whose template never ends, with the program's stop handlers; once the report has
// returned it ends with the program's code (128 and the signal's number). Runs only as the child of
// ReportStopSignals.
class ReportStopChild : public HTMLReports {};

TEST_F(ReportStopChild, EndlessTemplate)
{
    const QString folder = qEnvironmentVariable("WEX_REPORT_STOP_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP() << "runs as the child of ReportStopSignals only";
    stoprequest::Install(-1);
    TIniFile(host.IniFileName()).WriteString(QStringLiteral("Reporting"), QStringLiteral("TempDir"), folder);
    HTMLDefinition d;
    d.php = "<?php echo 'alustas'; while (true) {}";
    const HTMLRun r = run(d);
    std::fprintf(stderr, "report ended: %s\n", qPrintable(r.error));
    std::fflush(stderr);
    // Ends here, as the program leaves its loop: the suite's attachment is not this test's to close.
    std::_Exit(stoprequest::Requested() ? 128 + stoprequest::Signal() : 1);
}

// SIGTERM (a logout, a desktop session ending) while a template runs: the report stops at once without a page
// and the program ends with its own code, well before the stop's grace time; SIGKILL: the template's process
// goes with the program instead of running on for the rest of its time limit.
class ReportStopSignals : public ::testing::TestWithParam<int> {};

TEST_P(ReportStopSignals, EndTheProgramAndTheTemplatesProcess)
{
    QTemporaryDir childTmp, out;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WEX_REPORT_STOP_FOLDER"), out.path());
    env.insert(QStringLiteral("WEX_TEST_SHARED_LOCK"), QStringLiteral("1"));
    env.insert(QStringLiteral("TMPDIR"), childTmp.path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ReportStopChild.*")});
    ASSERT_TRUE(child.waitForStarted());
    QList<pid_t> running;
    QElapsedTimer waited;
    waited.start();
    while (running.isEmpty() && child.state() == QProcess::Running && waited.elapsed() < 120000) {
        child.waitForFinished(100);
        running = templateProcesses(out.path());
    }
    ASSERT_FALSE(running.isEmpty()) << "the template did not start: " << child.readAll().toStdString();
    child.waitForFinished(300);  // the template is at its loop
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(::kill(pid_t(child.processId()), GetParam()), 0);
    ASSERT_TRUE(child.waitForFinished(15000)) << "the program did not end";
    const qint64 ended = clock.elapsed();
    if (GetParam() == SIGTERM) {
        EXPECT_LT(ended, qint64(stoprequest::GraceSeconds) * 1000) << "ended by the grace time, not by the report's stop";
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 128 + SIGTERM) << child.readAll().toStdString();
    } else {
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    }
    QList<pid_t> left = templateProcesses(out.path());
    for (int i = 0; i < 30 && !left.isEmpty(); ++i) {
        QThread::msleep(100);
        left = templateProcesses(out.path());
    }
    EXPECT_EQ(left, QList<pid_t>()) << "the template's process outlived the program";
    for (const pid_t pid : left)
        ::kill(pid, SIGKILL);
    const QStringList pages = QDir(out.path()).entryList({QStringLiteral("*.htm")}, QDir::Files | QDir::Hidden);
    EXPECT_EQ(pages, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Signals, ReportStopSignals, ::testing::Values(SIGTERM, SIGKILL),
                         [](const ::testing::TestParamInfo<int>& p) { return std::string(p.param == SIGTERM ? "SIGTERM" : "SIGKILL"); });

// --- report SQL: it reads, and "Katkesta" or the time limit ends it

struct RefusedQuery {
    const char* name;
    TRepDataSource source;
    const char* query;
    const char* message;
    const char* params = "[Proov]\r\nask=\r\n";
};

class RefusedQueries : public HTMLReports, public ::testing::WithParamInterface<RefusedQuery> {};

TEST_P(RefusedQueries, ChangeNothingAndNameTheReport)
{
    const RefusedQuery& c = GetParam();
    const QString before = scalar(QStringLiteral("SELECT GEN_ID(GEN_TAB_Amet, 0) FROM RDB$DATABASE"));
    HTMLDefinition d;
    d.source = c.source;
    d.query = c.query;
    d.params = c.params;
    d.php = "<?php echo 'tehtud';";
    HTMLRun r;
    try {
        r = run(d);
    } catch (const EAppError& e) {  // a parameter's default runs as the parameters are read
        r.error = e.message();
    }
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("Aruande \"Proov\" päringut ei käivitatud: "))) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.message))) << r.error.toStdString();
    EXPECT_TRUE(r.page.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT GEN_ID(GEN_TAB_Amet, 0) FROM RDB$DATABASE")), before);
}

INSTANTIATE_TEST_SUITE_P(
    , RefusedQueries,
    ::testing::Values(
        RefusedQuery{"GenId", dsSQL, "table=SELECT GEN_ID(GEN_TAB_Amet, -1000000) FROM RDB$DATABASE\r\n", "GEN_ID"},
        RefusedQuery{"GenIdInWhere", dsSQL,
                     "table=SELECT 1 FROM RDB$DATABASE\r\nwhere=gen_id ( GEN_TAB_Amet, -1000000) > 0\r\n", "GEN_ID"},
        RefusedQuery{"NextValue", dsSQL, "table=SELECT NEXT VALUE FOR GEN_TAB_Amet FROM RDB$DATABASE\r\n", "NEXT VALUE FOR"},
        RefusedQuery{"ExecuteBlock", dsSQL,
                     "table=EXECUTE BLOCK RETURNS (G BIGINT) AS BEGIN G = GEN_ID(GEN_TAB_Amet, -1000000); SUSPEND; END\r\n",
                     "EXECUTE BLOCK"},
        RefusedQuery{"Update", dsSQL, "table=UPDATE TAB_Amet SET Nimi = 'x'\r\n", "ei ole SELECT-lause"},
        RefusedQuery{"InAList", dsBOL,
                     "BO={21DBC50A-E118-4FC5-BEA1-000000000001}\r\nIDF=T.UID\r\ntable=TAB_Tootaja T\r\n"
                     "where=GEN_ID(GEN_TAB_Amet, -1000000) > 0\r\n",
                     "GEN_ID"},
        // A quote inside a q'...' literal is text: what follows it is the statement's again.
        RefusedQuery{"QLiteralInTheSelectList", dsSQL,
                     "table=SELECT q'!'!' AS A, GEN_ID(GEN_TAB_Amet, -1000000) AS G FROM RDB$DATABASE\r\n", "GEN_ID"},
        RefusedQuery{"QLiteralInTheWhere", dsSQL,
                     "table=SELECT 1 FROM RDB$DATABASE\r\nwhere=q'<'>' <> '' AND NEXT VALUE FOR GEN_TAB_Amet <> 0\r\n",
                     "NEXT VALUE FOR"},
        RefusedQuery{"QLiteralInAListsWhere", dsBOL,
                     "BO={21DBC50A-E118-4FC5-BEA1-000000000001}\r\nIDF=T.UID\r\ntable=TAB_Tootaja T\r\n"
                     "where=q'{'}' <> '' AND GEN_ID(GEN_TAB_Amet, -1000000) <> 0\r\n",
                     "GEN_ID"},
        RefusedQuery{"QLiteralInAParameterDefault", dsPar, "", "GEN_ID",
                     "[Proov]\r\nask=a\r\n[a]\r\ndefault=SELECT q'(')' || GEN_ID(GEN_TAB_Amet, -1000000) FROM RDB$DATABASE\r\n"}),
    [](const auto& p) { return std::string(p.param.name); });

// The words in a literal, a quoted name or a comment are no calls: the statement runs, the generator stays.
struct TextCase {
    const char* name;
    TRepDataSource source;
    const char* query;
    const char* params;
    const char* shown;  // the first field of the first row, or the parameter's default
};

class NamesInText : public HTMLReports, public ::testing::WithParamInterface<TextCase> {};

TEST_P(NamesInText, AreNoCallsAndTheStatementRuns)
{
    const TextCase& c = GetParam();
    const QString before = scalar(QStringLiteral("SELECT GEN_ID(GEN_TAB_Amet, 0) FROM RDB$DATABASE"));
    HTMLDefinition d;
    d.source = c.source;
    d.query = c.query;
    d.params = c.params;
    d.php = "<?php $r = unserialize(wex_RowItemAsArray(0)); echo $r ? $r[0] : '';";
    QString defaultText;
    const HTMLRun r = run(d, [&](TReportParamEng& e) {
        if (const TReportParameter* a = e.GetParameterByName(QStringLiteral("a")))
            defaultText = a->Default;
    });
    EXPECT_EQ(r.error, QString());
    EXPECT_EQ(c.source == dsSQL ? QString::fromLatin1(r.page) : defaultText, QString::fromUtf8(c.shown));
    EXPECT_EQ(scalar(QStringLiteral("SELECT GEN_ID(GEN_TAB_Amet, 0) FROM RDB$DATABASE")), before);
}

INSTANTIATE_TEST_SUITE_P(
    , NamesInText,
    ::testing::Values(
        TextCase{"QuotedAndCommented", dsSQL, "table=SELECT 'GEN_ID(' AS \"NEXT VALUE FOR\" /* EXECUTE BLOCK */ FROM RDB$DATABASE\r\n",
                 "[Proov]\r\nask=\r\n", "GEN_ID("},
        TextCase{"QLiteralInTheSelectList", dsSQL, "table=SELECT q'!it's GEN_ID(GEN_TAB_Amet, -1000000)!' FROM RDB$DATABASE\r\n",
                 "[Proov]\r\nask=\r\n", "it's GEN_ID(GEN_TAB_Amet, -1000000)"},
        TextCase{"QLiteralInTheWhere", dsSQL,
                 "table=SELECT 'rida' FROM RDB$DATABASE\r\nwhere=q'{it's NEXT VALUE FOR GEN_TAB_Amet}' <> ''\r\n",
                 "[Proov]\r\nask=\r\n", "rida"},
        TextCase{"QLiteralInAParameterDefault", dsPar, "",
                 "[Proov]\r\nask=a\r\n[a]\r\ndefault=SELECT q'[it's GEN_ID(GEN_TAB_Amet, -1000000)]' FROM RDB$DATABASE\r\n",
                 "it's GEN_ID(GEN_TAB_Amet, -1000000)"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(HTMLReports, AParameterDefaultThatMovesAGeneratorIsRefused)
{
    const QString before = scalar(QStringLiteral("SELECT GEN_ID(GEN_TAB_Amet, 0) FROM RDB$DATABASE"));
    HTMLDefinition d;
    d.params = "[Proov]\r\nask=a\r\n[a]\r\ndefault=SELECT GEN_ID(GEN_TAB_Amet, -1000000) FROM RDB$DATABASE\r\n";
    d.php = "<?php echo 'tehtud';";
    const QString error = wextest::messageOf<EAppError>([&] {
        const Ref<IBOSysReport> report = reptest::htmlDefinition(d);
        TReportParamEng params(report.get());
    });
    EXPECT_TRUE(error.startsWith(QStringLiteral("Aruande \"Proov\" päringut ei käivitatud: "))) << error.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT GEN_ID(GEN_TAB_Amet, 0) FROM RDB$DATABASE")), before);
}

// Beyond the check of the text, report SQL reads in a role that may not move a generator nor write: the
// database itself refuses it, whoever runs the report. The embedded engine takes a name without a password,
// so a login with rights of its own (SYSDBA, DOROROZO) reads under the report readers' name; a login whose
// rights come from its role reads under its own.
struct ReaderCase {
    const char* name;
    const char* login;
    const char* role;
    const char* readsAs;  // CURRENT_USER of the reader
};

class ReportReaders : public HTMLReports, public ::testing::WithParamInterface<ReaderCase> {
protected:
    static void SetUpTestSuite()
    {
        HTMLReports::SetUpTestSuite();
        // A planner as the program stores one (its role and the readers'), and one made before the readers' role.
        exec(QStringLiteral("GRANT WEX_PLANEERIJA TO R_PLAN"));
        exec(QStringLiteral("GRANT WEX_ARUANNE TO R_PLAN"));
        exec(QStringLiteral("GRANT WEX_PLANEERIJA TO R_VANA"));
    }
};

TEST_P(ReportReaders, ReadButMoveNoGeneratorAndWriteNothing)
{
    const ReaderCase& c = GetParam();
    fb::Database main;
    main.attach({db().params().database, QString::fromLatin1(c.login), QString(), QString::fromLatin1(c.role)});
    const QString before = scalar(QStringLiteral("SELECT GEN_ID(GEN_TAB_Amet, 0) FROM RDB$DATABASE"));
    const wexdb::ReportReader reader = wexdb::attachReportReader(main, QStringLiteral("Proov"));
    EXPECT_TRUE(reader.guarded);
    EXPECT_EQ(wextest::scalar(*reader.db, QStringLiteral("SELECT TRIM(CURRENT_USER) || '/' || TRIM(CURRENT_ROLE) FROM RDB$DATABASE")),
              QString::fromLatin1(c.readsAs) + QStringLiteral("/WEX_ARUANNE"));
    EXPECT_EQ(wextest::scalar(*reader.db, QStringLiteral("SELECT COUNT(*) FROM VIEW_Tootaja_Lepingud")),
              scalar(QStringLiteral("SELECT COUNT(*) FROM VIEW_Tootaja_Lepingud")));
    for (const char* sql : {"SELECT GEN_ID(GEN_TAB_Amet, -1000000) FROM RDB$DATABASE", "SELECT NEXT VALUE FOR GEN_TAB_Amet FROM RDB$DATABASE",
                            "UPDATE TAB_Amet SET Nimi = Nimi"}) {
        fb::Transaction tr(*reader.db);
        try {
            fb::Statement st(tr, QString::fromLatin1(sql), fb::Statement::Markers::Raw);
            st.execute();
            ADD_FAILURE() << "ran: " << sql;
        } catch (const fb::Error& e) {
            EXPECT_TRUE(e.hasCode(isc_no_priv)) << sql << ": " << e.message().toStdString();
        }
        tr.rollback();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT GEN_ID(GEN_TAB_Amet, 0) FROM RDB$DATABASE")), before);
}

INSTANTIATE_TEST_SUITE_P(, ReportReaders,
                         ::testing::Values(ReaderCase{"Sysdba", "SYSDBA", "", "WEX_LUGEJA"},
                                           ReaderCase{"Dororozo", "DOROROZO", "WEX_ADMIN", "WEX_LUGEJA"},
                                           ReaderCase{"Planner", "R_PLAN", "WEX_PLANEERIJA", "R_PLAN"},
                                           ReaderCase{"WithoutTheReadersRole", "R_VANA", "WEX_PLANEERIJA", "WEX_LUGEJA"}),
                         [](const auto& p) { return std::string(p.param.name); });

// An answer longer than one read of the pipe comes whole to the template: a long parameter value, a long row.
struct LongAnswer {
    const char* name;
    TRepDataSource source;
    QByteArray query;
    const char* php;
    const char* page;
};

// A row of 25 fields of 8,000 characters (the longest a field of a UTF-8 connection is), the last one ending in z.
QByteArray longRowQuery()
{
    QByteArray fields;
    for (int i = 0; i < 24; ++i)
        fields += "RPAD(W, 8000, 'x'), ";
    return "table=SELECT " + fields + "RPAD(W, 7999, 'x') || 'z' FROM (SELECT CAST('' AS VARCHAR(1) CHARACTER SET WIN1252) AS W "
           "FROM RDB$DATABASE)\r\n";
}

class LongAnswers : public HTMLReports, public ::testing::WithParamInterface<LongAnswer> {};

TEST_P(LongAnswers, ComeWhole)
{
    const LongAnswer& c = GetParam();
    HTMLDefinition d;
    d.source = c.source;
    d.query = c.query;
    d.params = "[Proov]\r\nask=pikk\r\n[pikk]\r\ntype=rptString\r\n";
    d.php = c.php;
    const QString value = QString(199999, u'x') + u'y';
    const HTMLRun r = run(d, [&](TReportParamEng& e) { e.GetParameterByName(QStringLiteral("pikk"))->SetValue(value); });
    EXPECT_EQ(r.error, QString());
    EXPECT_EQ(r.page, c.page);
}

INSTANTIATE_TEST_SUITE_P(
    , LongAnswers,
    ::testing::Values(LongAnswer{"ParameterValue", dsPar, {},
                                 "<?php $v = wex_GetReportParamValue('pikk', ''); echo strlen($v), '|', substr($v, -2);", "200000|xy"},
                      LongAnswer{"QueryRow", dsSQL, longRowQuery(),
                                 "<?php $r = unserialize(wex_RowItemAsArray(0)); $v = implode('', $r); echo strlen($v), '|', substr($v, -2);",
                                 "200000|xz"}),
    [](const auto& p) { return std::string(p.param.name); });

// A run folder a killed program left goes with the next report; one still locked by a running report stays,
// and so does another folder of the report folder.
TEST_F(HTMLReports, TheNextReportRemovesStaleRunFolders)
{
    const QDir out(host.dir.filePath(QStringLiteral("out")));
    for (const char* name : {"wexphp-jaanud", "wexphp-lukus", "muu"}) {
        ASSERT_TRUE(out.mkpath(QStringLiteral("%1/sees").arg(QLatin1String(name))));
        QFile f(out.filePath(QStringLiteral("%1/sees/fail.txt").arg(QLatin1String(name))));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // Made a while ago: a folder made a moment ago may belong to a run that has not locked it yet.
    QThread::sleep(3);
    const int lock = ::open(QFile::encodeName(out.filePath(QStringLiteral("wexphp-lukus"))).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    HTMLDefinition d;
    d.php = "<?php echo 'ok';";
    const HTMLRun r = run(d);
    ::close(lock);
    EXPECT_EQ(r.page, "ok");
    EXPECT_EQ(leftovers(), (QStringList{QStringLiteral("muu"), QStringLiteral("wexphp-lukus")}));
}

const QByteArray SlowSelect = "SELECT COUNT(*) FROM RDB$FIELDS A, RDB$FIELDS B, RDB$FIELDS C, RDB$FIELDS D";

TEST_F(HTMLReports, KatkestaEndsASlowQueryAtOnce)
{
    HTMLDefinition d;
    d.source = dsSQL;
    d.query = "table=" + SlowSelect + "\r\n";
    d.php = "<?php echo 'tehtud';";
    host.cancelProgress = true;
    QElapsedTimer clock;
    clock.start();
    const HTMLRun r = run(d);
    const qint64 took = clock.elapsed();
    host.cancelProgress = false;
    EXPECT_LT(took, 2000);
    EXPECT_EQ(r.error, QString());
    EXPECT_TRUE(r.file.isEmpty());
    EXPECT_EQ(host.labels.value(0), QStringLiteral("Proov"));  // the query ran under the progress dialog
    // and the connection works on
    EXPECT_EQ(scalar(QStringLiteral("SELECT 1 FROM RDB$DATABASE")), QStringLiteral("1"));
}

TEST_F(HTMLReports, ASlowQueryEndsAtTheTimeLimit)
{
    TIniFile ini(host.IniFileName());
    ini.WriteInteger(QStringLiteral("Reporting"), QStringLiteral("QueryMaxSeconds"), 1);
    HTMLDefinition d;
    d.source = dsSQL;
    d.query = "table=" + SlowSelect + "\r\n";
    d.php = "<?php echo 'tehtud';";
    QElapsedTimer clock;
    clock.start();
    const HTMLRun r = run(d);
    const qint64 took = clock.elapsed();
    ini.DeleteKey(QStringLiteral("Reporting"), QStringLiteral("QueryMaxSeconds"));
    EXPECT_LT(took, 3000);
    EXPECT_EQ(r.error, QStringLiteral("Aruande \"Proov\" päring kestis üle 1 sekundi ja katkestati!"));
    EXPECT_TRUE(r.file.isEmpty());
}

TEST_F(HTMLReports, KatkestaEndsASlowParameterDefault)
{
    HTMLDefinition d;
    d.params = "[Proov]\r\nask=a\r\n[a]\r\ndefault=" + SlowSelect + "\r\n";
    host.cancelProgress = true;
    QElapsedTimer clock;
    clock.start();
    const QString error = wextest::messageOf<EAppError>([&] {
        const Ref<IBOSysReport> report = reptest::htmlDefinition(d);
        TReportParamEng params(report.get());
    });
    host.cancelProgress = false;
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(error, QStringLiteral("Aruande \"Proov\" parameetri \"a\" vaikeväärtuse päring katkestati!"));
}

// A second run asked for while one is going (from a window the first keeps alive) is refused, not awaited.
// A stream between the two that is no frames (the helper's, or the program's as the helper tells it) ends the
// run with its own message, not a crash's; so does a frame whose list says more items than its bytes hold (a
// call's arguments, a block's functions), which the program takes no room for.
TEST(PHPRuntime, ABrokenStreamSaysSo)
{
    for (const char* helper : {"printf '\\377\\377\\377\\377broken'", "exit 4",
                               "printf '\\000\\000\\000\\011C\\000\\000\\000\\000\\177\\377\\377\\377'",
                               "printf '\\000\\000\\000\\021B\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\001\\177\\377\\377\\377'"}) {
        SCOPED_TRACE(helper);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("helper.sh"));
        QFile script(path);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QByteArray("#!/bin/sh\n") + helper + "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        TPHPRuntime::SetHelperPath(path);
        TPHPRuntime::Result result;
        try {
            result = TPHPRuntime::Get().Execute(scriptRun(folder, "<?php echo 'ok';"));
        } catch (const EAppError& e) {
            result.message = e.message();
        }
        TPHPRuntime::SetHelperPath({});
        EXPECT_EQ(result.status, TPHPRuntime::Crashed);
        EXPECT_EQ(result.message, QStringLiteral("Aruande koostamine katkes: programmi ja PHP protsessi vaheline andmevoog oli vigane"));
    }
}

TEST(PHPRuntime, ASecondRunDuringARunIsRefused)
{
    QTemporaryDir folder;
    TPHPRuntime::Run run = scriptRun(folder, "<?php echo wex_GetRecordCount();");
    int inner = -1;
    run.call = [&](int, const std::vector<TPHPValue>&) {
        TPHPRuntime::Run again = run;
        again.call = {};
        inner = int(TPHPRuntime::Get().Execute(again).status);
        return TPHPValue::integer(7);
    };
    const TPHPRuntime::Result outer = TPHPRuntime::Get().Execute(run);
    EXPECT_EQ(outer.status, TPHPRuntime::Failed);
    EXPECT_TRUE(outer.message.contains(QStringLiteral("Uncaught Exception: Eelmise HTML-aruande koostamine on veel pooleli!")))
        << outer.message.toStdString();
    EXPECT_EQ(inner, -1);
    run.call = [](int, const std::vector<TPHPValue>&) { return TPHPValue::integer(7); };
    EXPECT_EQ(TPHPRuntime::Get().Execute(run).output, "7");
}

TEST_F(HTMLReports, CancelStopsAnEndlessTemplateWithoutAPage)
{
    HTMLDefinition d;
    d.php = "<?php while (true) {}";
    host.cancelProgress = true;
    const HTMLRun r = run(d);
    host.cancelProgress = false;
    EXPECT_EQ(r.error, QString());
    EXPECT_TRUE(r.file.isEmpty());
    EXPECT_TRUE(host.opened.isEmpty());
    EXPECT_EQ(leftovers(), QStringList());
}

TEST_F(HTMLReports, AMissingTemplateAndThePackagesOwnFiles)
{
    HTMLDefinition d;
    d.varMap = "template=MALL.PHP\r\n";  // letter case ignored
    d.php = "<?php include 'osa.php'; echo osa();";
    d.files = {{QStringLiteral("osa.php"), "<?php function osa() { return 'ok'; }"}};
    const HTMLRun r = run(d);
    EXPECT_EQ(r.error, QString());
    EXPECT_EQ(r.page, "ok");
    d.varMap = "template=puudub.php\r\n";
    EXPECT_EQ(run(d).error, QStringLiteral("Ei leia aruande mustandit \"puudub.php\""));
}

TEST_F(HTMLReports, DescriptionsAndVariables)
{
    HTMLDefinition d;
    d.varMap = "template=mall.php\r\n$0=esimene\r\n$1=teine\r\n";
    d.php = "<?php for ($i = 0; $i <= 6; $i++) { echo wex_GetDescriptions($i), \"\\n\"; }"
            " var_export([wex_GetVariable(0), wex_GetVariable(1), wex_GetVariable(2), wex_GetVariable(-1) !== '']);"
            " var_export(unserialize(wex_GetDescriptions(5))[3]);";
    const HTMLRun r = run(d);
    ASSERT_EQ(r.error, QString());
    const QList<QByteArray> lines = r.page.split('\n');
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines[0], "");
    EXPECT_TRUE(lines[1].endsWith(w(QStringLiteral("Norm.h.meetod,TL alates, TL kuni,Töö.h.meetod,Lepingu nr"))));
    EXPECT_EQ(lines[2], w(QStringLiteral("Pä h,Õh h,Öö h,T h,N h,Ü h,PÜh,ÜhS,NVh,Püh,TP,HP,PP,Tasu,LP,Rez")));
    EXPECT_TRUE(lines[3].startsWith(w(QStringLiteral("Päevased tunnid,Õhtused tunnid,"))));
    EXPECT_TRUE(lines[5].startsWith("a:12:{i:1;s:7:\"jaanuar\";i:2;s:8:\"veebruar\";i:3;s:5:\"" + w(QStringLiteral("märts")) + "\";"));
    EXPECT_EQ(lines[6], "");
    EXPECT_TRUE(lines[7].startsWith("array (")) << r.page.constData();
    EXPECT_TRUE(r.page.contains("0 => 'esimene',\n  1 => 'teine',\n  2 => NULL,\n  3 => true,\n)'" + w(QStringLiteral("märts")) + "'"));
}

}  // namespace
