// The launcher's texts that need no database: cleaning where texts, placeholders, minutes, file names, the
// deletion list, and the parameter file's own rules.
#include "domain/BOSysReport.h"
#include "opf/IniFile.h"
#include "reports/RepEngine.h"
#include "reports/RepParams.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A definition held in memory only.
Ref<IBOSysReport> definition(const QString& name, const QByteArray& params, const QByteArray& query = {},
                             TRepDataSource source = dsSQL)
{
    // The object is filled through its concrete class and handed out as the interface that the
    // parameter engine is built from. No call here saves it, so ID 99 needs no row in a database.
    Ref<TBOSysReport> report = newBO<TBOSysReport>();
    report->SetSysID(99);
    report->SetName(name);
    report->SetParams(params);
    report->SetQuery(query);
    report->SetDataSource(source);
    return Ref<IBOSysReport>(report.get());
}

TEST(RepEngineTexts, DeleteDoubleOperatorsKeepsIdentifiers)
{
    // Operators at either end go and a doubled pair shrinks to one, whatever its case: in the
    // fourth case andAND becomes AND. Words that merely begin or end with an operator's letters,
    // as ORDER_ID, ANDREAS and VENDOR, stay whole. An operator set off by blanks stays too, even
    // at the end.
    const std::vector<std::pair<QString, QString>> cases = {
        {"AND(X=1)AND", "(X=1)"},
        {"ANDAND(X=1)", "(X=1)"},
        {"(A=1)ANDAND(B=2)", "(A=1)AND(B=2)"},
        {"(A=1)ANDAND(B=2)andAND(C=3)", "(A=1)AND(B=2)AND(C=3)"},
        {"OROR(A=1)OR", "(A=1)"},
        {"AND", ""},
        {"ORDER_ID=1", "ORDER_ID=1"},
        {"(X=1) AND ", "(X=1) AND "},
        {"(T.A=B.ID)AND", "(T.A=B.ID)"},
        {"ANDREAS=1", "ANDREAS=1"},
        {"X=VENDOR", "X=VENDOR"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(DeleteDoubleOperators(in), out) << in.toStdString();
}

TEST(RepEngineTexts, MinutesAsReportText)
{
    // Format 0 gives decimal hours, rounded to two places with closing zeros dropped: 245 / 60 =
    // 4.083 gives 4.08 and 270 gives 4.5. Format 1 gives hours and two-digit minutes. A whole hour
    // has no fraction or minutes in either format, and a minus sign stands once, before the hours.
    struct Case {
        int minutes, format;
        const char* text;
    };
    for (const Case& c : {Case{245, 0, "4.08"}, Case{270, 0, "4.5"}, Case{245, 1, "4:05"}, Case{270, 1, "4:30"},
                          Case{240, 0, "4"}, Case{240, 1, "4"}, Case{-90, 0, "-1.5"}, Case{-90, 1, "-1:30"},
                          Case{483, 0, "8.05"}, Case{495, 0, "8.25"}, Case{0, 0, "0"}, Case{59, 0, "0.98"}})
        EXPECT_EQ(ReportMinsToTimeStr(c.minutes, c.format), QString::fromLatin1(c.text)) << c.minutes << "/" << c.format;
}

TEST(RepEngineTexts, OutputNameIsTheClockInHexadecimal)
{
    // 5 s, 07 min, 09 h, 3rd, 11th month: 507090311 = 0x1E399587.
    EXPECT_EQ(ReportBaseName(QDateTime(QDate(2026, 11, 3), QTime(9, 7, 5))), QStringLiteral("1E399587"));
    // 5959233112 no longer fits 32 bits, so the name grows to nine digits; a 32-bit number would
    // lose the leading 1. The year is not part of the name.
    EXPECT_EQ(ReportBaseName(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59))), QStringLiteral("16332AE58"));
    // At least eight digits: 000000101 = 0x65.
    EXPECT_EQ(ReportBaseName(QDateTime(QDate(2026, 1, 1), QTime(0, 0, 0))), QStringLiteral("00000065"));
}

TEST(RepEngineTexts, DeletionKeysStartFromTheClockAndTakeTheFirstFree)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("wex.ini"));
    // Both calls get the same clock, 7 s and 45 ms, so both start from key 4507. The second finds
    // it taken and moves on to 4508 instead of overwriting the first path.
    RegisterTmpFileForDeletion(ini, QStringLiteral("/tmp/a b.pdf"), QTime(10, 0, 7, 45));
    RegisterTmpFileForDeletion(ini, QStringLiteral("/tmp/c.pdf"), QTime(10, 0, 7, 45));
    const TIniFile file(ini);
    EXPECT_EQ(file.ReadSection(QStringLiteral("DeleteFile")), (QStringList{QStringLiteral("4507"), QStringLiteral("4508")}));
    EXPECT_EQ(file.ReadString(QStringLiteral("DeleteFile"), QStringLiteral("4507"), {}), QStringLiteral("/tmp/a b.pdf"));
}

TEST(RepEngineTexts, PlaceholdersFillTheQueryTexts)
{
    // The report's name, R, is also the section that holds ask, and ask names the sections of the
    // four parameters. The AND on both sides of a's expression is there to be trimmed once the
    // where text is put together.
    const QByteArray params = "[R]\r\nask=a,b,Kuu,Nimi\r\n"
                              "[a]\r\ntype=rptInteger\r\nexp=AND(X=:val:)AND\r\n"
                              "[b]\r\ntype=rptBO\r\nclass={21DBC50A-E118-4FC5-BEA1-000000000004}\r\nexp=(T.Allyksus _EQ_ :val:)\r\n"
                              "[Kuu]\r\ntype=rptMonth\r\n"
                              "[Nimi]\r\ntype=rptString\r\nexp=(T.Nimi = '{nimi}')\r\n";
    // The key TABLE and the names in <A>, {A} and {kuu} differ in case from the parameter file,
    // yet must be found. Angle brackets take a parameter's compiled expression, braces its bare
    // value.
    const QByteArray query = "TABLE=SELECT T.ID FROM T WHERE T.K = '{kuu}'\r\nwhere=<A><b>\r\norder={A}\r\ngroup=T.ID\r\n";
    const Ref<IBOSysReport> report = definition(QStringLiteral("R"), params, query);
    TReportParamEng eng(report.get());
    ASSERT_EQ(eng.GetParamCount(), 4);
    eng.GetParameterByName(QStringLiteral("a"))->SetValue(qint64(1));
    eng.GetParameterByName(QStringLiteral("KUU"))->SetValue(QDate(2024, 2, 29));
    TBaseReportEngine::QueryParts parts = TBaseReportEngine::InitQueryParts(report.get(), eng);
    // a gives AND(X=1)AND, b (no object, emptyact 0) nothing: "(X=1)".
    EXPECT_EQ(parts.where, QStringLiteral("(X=1)"));
    // The month fills in as an ISO date without quotes of its own; those around it come from the
    // query text.
    EXPECT_EQ(parts.table, QStringLiteral("SELECT T.ID FROM T WHERE T.K = '2024-02-29'"));
    EXPECT_EQ(parts.order, QStringLiteral("1"));
    // The clauses come out in SQL's order, GROUP BY before ORDER BY, although the query text gives
    // order first.
    EXPECT_EQ(TBaseReportEngine::SelectStatement(parts),
              QStringLiteral("SELECT T.ID FROM T WHERE T.K = '2024-02-29' WHERE (X=1) GROUP BY T.ID ORDER BY 1"));

    // With emptyact 1 the business object gives a test for NULL, blanks of the replacement kept.
    eng.GetParameterByName(QStringLiteral("b"))->EmptyAct = 1;
    // With a empty its whole expression drops out, so the where text shows b's part alone.
    eng.GetParameterByName(QStringLiteral("a"))->ClearValue();
    parts = TBaseReportEngine::InitQueryParts(report.get(), eng);
    // _EQ_ turns into IS with a blank on each side. The template's own blanks stay beside them,
    // hence two before and two after.
    EXPECT_EQ(parts.where, QStringLiteral("(T.Allyksus  IS  NULL)"));

    // A typed text cannot close its quotes: the braces inside the compiled expression are filled too.
    eng.GetParameterByName(QStringLiteral("b"))->EmptyAct = 0;
    const QByteArray query2 = "table=SELECT 1 FROM T\r\nwhere=<Nimi>\r\n";
    const Ref<IBOSysReport> report2 = definition(QStringLiteral("R"), params, query2);
    TReportParamEng eng2(report2.get());
    eng2.GetParameterByName(QStringLiteral("Nimi"))->SetValue(QStringLiteral("x') OR 1=1 --"));
    // The apostrophe in the value is doubled, so x') becomes x'') and the literal runs on to the
    // quote from the template.
    EXPECT_EQ(TBaseReportEngine::InitQueryParts(report2.get(), eng2).where, QStringLiteral("(T.Nimi = 'x'') OR 1=1 --')"));
}

TEST(RepEngineTexts, ParameterValuesAndExpressions)
{
    TReportParameter p;
    // The placeholder is in capitals here and in small letters in the parameter files; both forms
    // are replaced.
    p.Exp = QStringLiteral("(X _EQ_ :VAL:)");
    p.Andmetyyp = rptBO;
    // Without a value and with EmptyAct left at its default, both the value and the whole
    // expression are empty, so the condition vanishes instead of comparing with nothing.
    EXPECT_EQ(p.ValueAsString(), QString());
    EXPECT_EQ(p.CompiledExp(), QString());
    p.EmptyAct = 1;
    EXPECT_EQ(p.ValueAsString(), QStringLiteral("NULL"));
    EXPECT_EQ(p.CompiledExp(), QStringLiteral("(X  IS  NULL)"));
    // Type and Exp keep their defaults here. The expression is then the value alone, which
    // EmptyAct 1 turns into NULL.
    TReportParameter text;
    text.EmptyAct = 1;
    EXPECT_EQ(text.CompiledExp(), QStringLiteral("NULL"));

    TReportParameter list;
    list.Andmetyyp = rptList;
    // Items are parted by }{ and each may carry a value after @. The empty piece is skipped in
    // both lists, so C is the third item, with an empty value because it has no @.
    list.Filter = QStringLiteral("A@1}{B@2}{}{C");
    EXPECT_EQ(GetListItems(list.Filter), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_EQ(GetListValues(list.Filter), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QString()}));
    EXPECT_EQ(GetListItemValue(list.Filter, 1), QStringLiteral("2"));
    // An index past the end gives an empty text, not an error.
    EXPECT_EQ(GetListItemValue(list.Filter, 7), QString());

    TReportParameter month;
    month.Andmetyyp = rptMonth;
    // For a month the filter holds the day to use, and 0 means the last one: 29 in February 2024,
    // 28 in 2015. A fixed day the month lacks, as 31 in April, throws instead of being moved.
    month.Filter = QStringLiteral("0");
    EXPECT_EQ(MonthParamDate(month, 2024, 2), QDate(2024, 2, 29));
    EXPECT_EQ(MonthParamDate(month, 2015, 2), QDate(2015, 2, 28));
    month.Filter = QStringLiteral("31");
    EXPECT_THROW(MonthParamDate(month, 2024, 4), EConvertError);
    month.SetValue(QDate(2024, 2, 29));
    EXPECT_EQ(month.ValueAsString(), QStringLiteral("2024-02-29"));
    EXPECT_EQ(month.DatePart(1), 2024);
    EXPECT_EQ(month.DatePart(2), 2);

    const QDate today(2024, 3, 15);
    // Seen from 15 March 2024: 2 and 3 are the ends of the previous month, 4 and 5 of this year, 6
    // and 7 of this month, 8 and 9 of last year. Codes outside 1 to 9 give a null date.
    const std::vector<std::pair<int, QDate>> codes = {
        {1, today}, {2, {2024, 2, 1}}, {3, {2024, 2, 29}}, {4, {2024, 1, 1}}, {5, {2024, 12, 31}},
        {6, {2024, 3, 1}}, {7, {2024, 3, 31}}, {8, {2023, 1, 1}}, {9, {2023, 12, 31}}, {0, {}}, {10, {}}};
    for (const auto& [code, date] : codes)
        EXPECT_EQ(MakeDate(code, today), date) << code;
    // In January the previous month lies in the year before, so the year has to step back too.
    EXPECT_EQ(MakeDate(2, QDate(2024, 1, 10)), QDate(2023, 12, 1));

    // Blanks part the items as commas do, and a run of them makes no empty item. Quotes keep the
    // blank in "c d".
    EXPECT_EQ(SplitCommaText(QStringLiteral("a, b  \"c d\",e")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c d"), QStringLiteral("e")}));
}

TEST(RepEngineTexts, HostileParameterFilesAreRefusedWithAMessage)
{
    // An unknown type name and rptTriBool, which is known but cannot be parsed, give different
    // messages. The label, where there is one, tells the user which parameter is meant.
    const std::vector<std::pair<QByteArray, QString>> cases = {
        {"[R]\r\nask=p\r\n[p]\r\ntype=foo\r\n", QStringLiteral("Tundmatu parameetri tüüp: \"foo\"")},
        {"[R]\r\nask=p\r\n[p]\r\ntype=rptTriBool\r\nlabel=Kolm\r\n",
         QStringLiteral("Parameetritüübi parsimine implementeerimata! rptTriBool : Kolm")},
        {"[R]\r\nask=p\r\n[p]\r\ntype=rptInteger\r\nmin=5\r\nmax=2\r\nlabel=Arv\r\n",
         QStringLiteral("Maksimaalne väärtus ei saa olla väiksem kui minimaalne! Arv")},
        {"[R]\r\nask=p\r\n[p]\r\ntype=rptBO\r\nclass=Allyksus\r\nlabel=Üksus\r\n",
         QStringLiteral("Parameetri \"Üksus\" objektiklass \"Allyksus\" ei ole GUID!")},
    };
    for (const auto& [params, message] : cases) {
        const Ref<IBOSysReport> report = definition(QStringLiteral("R"), params);
        try {
            // The constructor reads the whole parameter file, so a bad one is refused before any
            // engine exists to be asked.
            TReportParamEng eng(report.get());
            ADD_FAILURE() << "accepted " << params.toStdString();
        } catch (const EReportParameterError& e) {
            EXPECT_EQ(e.message(), message);
        }
    }
    // The names run from 0 to 4999 and have no sections of their own; only their number matters
    // here.
    QByteArray many = "[R]\r\nask=";
    for (int i = 0; i < 5000; ++i)
        many += (i ? "," : "") + QByteArray::number(i);
    const Ref<IBOSysReport> report = definition(QStringLiteral("R"), many);
    EXPECT_THROW(TReportParamEng eng(report.get()), EReportParameterError);
}

TEST(RepEngineTexts, ParameterFileDefaultsAndTheTwoDialogs)
{
    // qpa picks the parameters of the first dialog; those left over go to the second in the order
    // of ask. Section a is empty, so it shows the defaults, and RPTBOOLEAN shows that type names
    // ignore case.
    const QByteArray params = "[R]\r\nask=a,b,c,d\r\nqpa=\"a\" c\r\n"
                              "[a]\r\n[b]\r\ntype=RPTBOOLEAN\r\nlabtyp=ltCheck\r\n"
                              "[c]\r\ntype=rptMonth\r\nmin=2020-05-17\r\nmax=2021-02-03\r\n"
                              "[d]\r\ntype=rptCheckList\r\nlabtyp=ltCheck\r\nlabchk=0\r\n";
    const Ref<IBOSysReport> report = definition(QStringLiteral("R"), params);
    TReportParamEng eng(report.get());
    EXPECT_EQ(eng.FirstDialogNames(), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(eng.SecondDialogNames(), (QStringList{QStringLiteral("b"), QStringLiteral("d")}));
    const TReportParameter* a = eng.GetParameter(0);
    EXPECT_EQ(a->Andmetyyp, rptString);
    EXPECT_EQ(a->Label, QStringLiteral("a"));
    EXPECT_TRUE(a->Required);
    EXPECT_EQ(a->Exp, QStringLiteral(":val:"));
    EXPECT_EQ(eng.GetParameter(1)->LabelKind, ltSimple);  // a boolean is always plain
    // Limits of a month parameter widen to whole months: the minimum goes back to the 1st, and the
    // maximum, 3 February 2021, goes forward to the 28th.
    EXPECT_EQ(eng.GetParameter(2)->MinDate, QDate(2020, 5, 1));
    EXPECT_EQ(eng.GetParameter(2)->MaxDate, QDate(2021, 2, 28));
    EXPECT_EQ(eng.GetParameter(3)->Min, 3);
    EXPECT_FALSE(eng.GetParameter(3)->GetIsChecked());
    // The lookup by name returns the same object as the one by index, so a value set through
    // either is seen by both.
    EXPECT_EQ(eng.GetParameterByName(QStringLiteral("C")), eng.GetParameter(2));
    EXPECT_EQ(eng.GetParameterByName(QStringLiteral("x")), nullptr);
}

}  // namespace
