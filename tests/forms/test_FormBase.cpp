/*
 * Checks the window base classes through small subclasses that record the hooks called on them,
 * then the input masks, minute texts and English messages that go with them. A logged-in user
 * comes before each window, because the user decides the language, the time format and the first
 * part of the ini section name. Showing a window reads its section and hiding or closing it writes
 * the section back, so the fixture's private ini file carries state from one window of a test to
 * the next. Some hooks run only when events are pumped, which is why several checks stand on a
 * particular side of pumpEvents.
 */
#include "forms/base/EngineMessageTexts.h"
#include "forms/base/FBaseChild.h"
#include "forms/base/FBaseForm.h"
#include "opf/IniFile.h"

#include "FormsTestSupport.h"
#include "support/QtPrinters.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QValidator>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using wextest::LoggedInUser;
using wextest::pumpEvents;

// A window that notes its hooks and keeps its bounds in the ini file.
class TTestFormWnd : public TFBaseFormWnd {
    Q_OBJECT
public:
    using TFBaseFormWnd::TFBaseFormWnd;
    // Holds the hooks in the order they ran. Tests compare whole lists, so an extra, missing or
    // reordered hook fails them.
    QStringList calls;
    int executed = 0;

public slots:
    // Slots are bound by name: the object name of the action plus Execute or Update. An action
    // called ActNoita finds this pair, so renaming a slot without its action breaks the binding.
    void ActNoitaExecute() { ++executed; }
    void ActNoitaUpdate(QAction* action) { action->setChecked(executed % 2 == 1); }
    void ActVigaExecute() { throw EAppError(QStringLiteral("Tegevus ei õnnestunud!")); }

protected:
    void DoAfterCreate() override { calls << QStringLiteral("create"); }
    void DoAfterShow() override { calls << QStringLiteral("show"); }
    // The language is noted as its number: the default test user gives "language 0", one with
    // uilEnglish "language 1".
    void DoSetFormLanguage(TUILanguage language) override
    {
        calls << QStringLiteral("language %1").arg(language);
    }
    void DoLoadFormSetup(TIniFile& ini, const QString& section) override
    {
        calls << QStringLiteral("load");
        LoadFormSizeAndPos(this, ini, section);
    }
    void DoSaveFormSetup(TIniFile& ini, const QString& section) override
    {
        calls << QStringLiteral("save");
        SaveFormSizeAndPos(this, ini, section);
    }
};

// Adds nothing to its base but a class name of its own. Q_OBJECT matters here: without it the
// meta-object would report the base's name, and the section names expected below contain this one.
class TTestChildWnd : public TFBaseChildWnd {
    Q_OBJECT
public:
    using TFBaseChildWnd::TFBaseChildWnd;
};

class TTestHostWnd : public TFBaseFormWnd {
    Q_OBJECT
public:
    using TFBaseFormWnd::TFBaseFormWnd;
};

class FormBase : public ::testing::Test {
protected:
    // Built anew for each test and destroyed after the windows declared in the test body, so a
    // window can still save while it goes away.
    wextest::PrivateIni ini;
};

TEST_F(FormBase, HooksRunDeferredAfterCreateOnceAndAfterEveryShow)
{
    LoggedInUser user(QStringLiteral("MARI"));
    TTestFormWnd wnd;
    wnd.calls << QStringLiteral("caller");  // what the caller does before showing comes first
    // show() itself applies the language and loads the setup, while the create and show hooks wait
    // for the event loop. The "caller" entry in front proves that construction alone ran no hook.
    wnd.show();
    EXPECT_EQ(wnd.calls, (QStringList{QStringLiteral("caller"), QStringLiteral("language 0"), QStringLiteral("load")}));
    pumpEvents();
    EXPECT_EQ(wnd.calls.mid(3), (QStringList{QStringLiteral("create"), QStringLiteral("show")}));

    wnd.calls.clear();
    // Hiding saves at once and the next show loads again. Language and create do not come back,
    // since they belong to the first showing only.
    wnd.hide();
    wnd.show();
    pumpEvents();
    EXPECT_EQ(wnd.calls, (QStringList{QStringLiteral("save"), QStringLiteral("load"), QStringLiteral("show")}));
}

TEST_F(FormBase, WithoutUserSetupNoLanguageIsApplied)
{
    LoggedInUser nobody{QString()};
    TTestFormWnd wnd;
    wnd.show();
    pumpEvents();
    EXPECT_FALSE(wnd.calls.contains(QStringLiteral("language 0")));

    LoggedInUser english(QStringLiteral("JOHN"), uilEnglish);
    TTestFormWnd other;
    // This window is never shown. Pumping events still brings the language and the create hook,
    // but no load and no show.
    pumpEvents();
    EXPECT_EQ(other.calls, (QStringList{QStringLiteral("language 1"), QStringLiteral("create")}));
}

TEST_F(FormBase, BoundsWrittenOnCloseAreReadBackPerUser)
{
    {
        LoggedInUser mari(QStringLiteral("MARI"));
        TTestFormWnd wnd;
        wnd.show();
        pumpEvents();
        wnd.setGeometry(40, 50, 420, 310);
        // Closing writes the bounds. At the end of the block the window is destroyed before the
        // login object, in reverse order of declaration, so Mari is still the user while it goes.
        wnd.close();
        EXPECT_EQ(wnd.GetIniSectionName(), QStringLiteral("MARI\\TTestFormWnd"));
    }
    {
        LoggedInUser juri(QStringLiteral("JÜRI"));
        TTestFormWnd wnd;
        // Jüri has no section yet, so loading finds nothing to apply and the size given before
        // show() stays.
        wnd.resize(200, 150);
        wnd.show();
        pumpEvents();
        EXPECT_EQ(wnd.size(), QSize(200, 150));  // Mari's bounds are not Jüri's
        wnd.close();
    }
    LoggedInUser mari(QStringLiteral("MARI"));
    TTestFormWnd again;
    again.show();
    pumpEvents();
    EXPECT_EQ(again.geometry(), QRect(40, 50, 420, 310));
    // Mari's second window is still open here, so her section holds what the first one wrote on
    // closing. The keys come in the order of writing, Top before Left.
    const TIniFile file(ini.path());
    EXPECT_EQ(file.ReadSection(QStringLiteral("MARI\\TTestFormWnd")),
              (QStringList{QStringLiteral("Top"), QStringLiteral("Left"), QStringLiteral("Width"), QStringLiteral("Height")}));
    // The default of 0 makes a missing section or key fail the check instead of passing unnoticed.
    EXPECT_EQ(file.ReadInteger(QStringLiteral("JÜRI\\TTestFormWnd"), QStringLiteral("Width"), 0), 200);
}

// A window whose own setup looks at the file while it writes.
class TPeekingFormWnd : public TTestFormWnd {
    Q_OBJECT
public:
    using TTestFormWnd::TTestFormWnd;
    // The file's text as it was on disk in the middle of saving, read past the ini object.
    QString fileWhileSaving;

protected:
    void DoSaveFormSetup(TIniFile& ini, const QString& section) override
    {
        // The bounds are written first and Extra after them, and only then is the file read. If
        // each write went straight to disk, "Width" would already be in the text.
        TTestFormWnd::DoSaveFormSetup(ini, section);
        ini.WriteBool(section, QStringLiteral("Extra"), true);
        QFile file(GetIniFileName());
        // A file that cannot be opened, such as one not yet created, gives an empty text, which
        // also contains no "Width".
        fileWhileSaving = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

TEST_F(FormBase, AWindowWritesItsWholeSetupIntoTheFileAtOnce)
{
    LoggedInUser mari(QStringLiteral("MARI"));
    TPeekingFormWnd wnd;
    wnd.show();
    pumpEvents();
    wnd.setGeometry(30, 40, 400, 300);
    wnd.close();
    EXPECT_FALSE(wnd.fileWhileSaving.contains(QStringLiteral("Width"))) << wnd.fileWhileSaving.toStdString();
    // After close() all five keys are there, so the writes held back during saving did reach the
    // disk together.
    const TIniFile file(ini.path());
    EXPECT_EQ(file.ReadSection(QStringLiteral("MARI\\TPeekingFormWnd")),
              (QStringList{QStringLiteral("Top"), QStringLiteral("Left"), QStringLiteral("Width"), QStringLiteral("Height"),
                           QStringLiteral("Extra")}));
}

TEST_F(FormBase, SectionNamesFollowTheParentChainAndTheHostChain)
{
    LoggedInUser mari(QStringLiteral("MARI"));
    TTestHostWnd host;
    auto* panel = new QWidget(&host);
    auto* child = new TTestChildWnd(panel);
    TTestFormWnd owned(&host);  // an owned dialog is still a window of its own
    EXPECT_EQ(owned.GetIniSectionName(), QStringLiteral("MARI\\TTestFormWnd"));
    auto* placed = new TTestFormWnd(panel);
    // Qt::Widget takes away the window flag, so the form becomes part of the panel. Only then does
    // its section name include the parents; the owned dialog above stays with its class name
    // alone.
    placed->setWindowFlags(Qt::Widget);
    EXPECT_EQ(placed->GetIniSectionName(), QStringLiteral("MARI\\TTestFormWnd\\QWidget\\TTestHostWnd"));
    // The two chains run in opposite directions: a placed form starts with itself and goes
    // outward, a child window starts at the outermost host and ends with itself.
    EXPECT_EQ(child->GetIniSectionName(), QStringLiteral("MARI\\TTestHostWnd\\QWidget\\TTestChildWnd"));
    // The host is the direct parent, not the top window.
    EXPECT_TRUE(child->Host() == panel);
    EXPECT_FALSE(child->isWindow());

    // Embedded, it keeps its designed size as its minimum.
    auto* field = new QLineEdit(child);
    field->setMinimumWidth(300);
    (new QVBoxLayout(child))->addWidget(field);
    wextest::pumpEvents();
    // At least 300 rather than exactly 300, because the layout's margins may add to the field's
    // minimum.
    EXPECT_GE(child->minimumWidth(), 300);
    // The test gives the panel no layout, so the child has to have brought one. indexOf returns -1
    // for a widget that is not in it.
    EXPECT_TRUE(panel->layout()->indexOf(child) >= 0);

    LoggedInUser nobody{QString()};
    TTestFormWnd alone;
    EXPECT_EQ(alone.GetIniSectionName(), QStringLiteral("\\TTestFormWnd"));
}

TEST_F(FormBase, ActionsBindToHandlersByNameAndRebindingDropsTheOldOnes)
{
    wextest::MsgRecorder boxes;
    TTestFormWnd wnd;
    TTestFormWnd other;
    QAction noita(&wnd);
    noita.setObjectName(QStringLiteral("ActNoita"));
    // Qt ignores setChecked on an action that is not checkable, so the update slot would have no
    // visible effect without this.
    noita.setCheckable(true);
    QAction viga(&wnd);
    viga.setObjectName(QStringLiteral("ActViga"));
    QAction orphan(&wnd);
    orphan.setObjectName(QStringLiteral("ActPuudub"));

    wnd.HookActions({&noita, &viga, &orphan});
    noita.trigger();
    EXPECT_EQ(wnd.executed, 1);
    EXPECT_TRUE(noita.isChecked());  // the update handler ran after the command
    orphan.trigger();                // no handler: nothing happens

    viga.trigger();  // an error of a handler is shown, not thrown through the event loop
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Tegevus ei õnnestunud!")});

    // Hooking the same action to another window takes it from the first: the next trigger raises
    // only the count of the second, and the first stays at 1.
    other.HookActions({&noita});
    noita.trigger();
    EXPECT_EQ(wnd.executed, 1);
    EXPECT_EQ(other.executed, 1);
}

// One text tried against one mask. In the cases below kind 2 is a signed number with up to two
// decimals, kind 1 with tsTime a time of day up to 23:59, and kind 0 with tsTime a duration that
// may pass 24 hours, such as 125:00.
struct MaskCase {
    int kind;
    TTimeStrKind format;
    const char* text;
    bool accepted;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MaskCase. Failures then show the case in words instead of raw bytes.
void PrintTo(const MaskCase& c, std::ostream* os)
{
    *os << "kind " << c.kind << " format " << int(c.format) << " '" << c.text << "'";
}

class RegExMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(RegExMask, AcceptsWhatTheKindAndTimeFormatAllow)
{
    const MaskCase& c = GetParam();
    // The mask carries no anchors of its own. Unanchored, "3.255" would be accepted through its
    // part "3.25".
    const QRegularExpression re(QRegularExpression::anchoredPattern(TFBaseFormWnd::GetRegExMask(c.kind, c.format, QLatin1Char('.'))));
    // An invalid expression matches nothing, so without this stop the cases that expect a refusal
    // would pass for the wrong reason.
    ASSERT_TRUE(re.isValid());
    EXPECT_EQ(re.match(QString::fromUtf8(c.text)).hasMatch(), c.accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegExMask,
    ::testing::Values(MaskCase{2, tsTime, "-12.5", true}, MaskCase{2, tsTime, "3.25", true},
                      MaskCase{2, tsTime, "3.255", false}, MaskCase{2, tsFloat, "12", true},
                      MaskCase{1, tsTime, "7:30", true}, MaskCase{1, tsTime, "23:59", true},
                      MaskCase{1, tsTime, "24:00", false}, MaskCase{1, tsTime, "7:60", false},
                      MaskCase{0, tsTime, "07:45", true}, MaskCase{0, tsTime, "125:00", true},
                      MaskCase{0, tsTime, "1:5", false}, MaskCase{0, tsFloat, "7.125", true},
                      MaskCase{0, tsFloat, "-1", false}, MaskCase{1, tsFloat, "8.5", true},
                      MaskCase{0, tsMinutes, "480", true}, MaskCase{1, tsMinutes, "8:00", false}));

TEST(RegExMaskFormats, TheLocalesSeparatorAndAnUnknownFormat)
{
    // The separator is escaped in the pattern, so a point stands for itself and not for any
    // character.
    EXPECT_EQ(TFBaseFormWnd::GetRegExMask(2, tsTime, QLatin1Char(',')), QStringLiteral("\\-?\\d+(\\,\\d(\\d)?)?"));
    EXPECT_EQ(TFBaseFormWnd::GetRegExMask(0, static_cast<TTimeStrKind>(7), QLatin1Char('.')), QString());
    EXPECT_EQ(TFBaseFormWnd::GetRegExMask(1, static_cast<TTimeStrKind>(7), QLatin1Char('.')), QString());
}

TEST(RegExMaskFormats, TheSeparatorIsTheOneOfTheTimeTextsWhateverTheLocale)
{
    LoggedInUser user(QStringLiteral("MARI"), uilEstonian, tsFloat);
    const QLocale oldLocale;
    const QChar oldSeparator = DecimalSeparator();
    // The default locale now has a point and the time texts a comma. Only because the two differ
    // do the rows show which one the mask follows.
    QLocale::setDefault(QLocale::c());
    SetDecimalSeparator(QLatin1Char(','));
    // Both settings are global to the process, so they are put back however the test ends;
    // otherwise later tests would read commas.
    const auto restore = qScopeGuard([&] {
        QLocale::setDefault(oldLocale);
        SetDecimalSeparator(oldSeparator);
    });
    const struct {
        int kind;
        const char* text;
        QValidator::State state;
    } rows[] = {{0, "1,50", QValidator::Acceptable}, {0, "1.50", QValidator::Invalid},
                {2, "-3,25", QValidator::Acceptable}, {2, "-3.25", QValidator::Invalid}};
    for (const auto& row : rows) {
        QLineEdit edit;
        TFBaseFormWnd::SetRegExMask(&edit, row.kind);
        // validate() takes the text and the position by non-const reference, so both need
        // variables of their own.
        QString text = QString::fromUtf8(row.text);
        int pos = 0;
        EXPECT_EQ(edit.validator()->validate(text, pos), row.state) << row.kind << " " << row.text;
    }
}

TEST(RegExMaskFormats, AnEditWithTheMaskTakesOnlyWhatMatches)
{
    LoggedInUser user(QStringLiteral("MARI"), uilEstonian, tsTime);
    QLineEdit edit;
    // No format is passed: it comes from the logged-in user, here tsTime, so kind 1 means a time
    // of day.
    TFBaseFormWnd::SetRegExMask(&edit, 1);
    QString text = QStringLiteral("24:00");
    int pos = 0;
    EXPECT_NE(edit.validator()->validate(text, pos), QValidator::Acceptable);
    text = QStringLiteral("8:15");
    EXPECT_EQ(edit.validator()->validate(text, pos), QValidator::Acceptable);
}

TEST(ChildWnd, MinutesInTheUsersFormatAndTheOwnersSayOverOperations)
{
    LoggedInUser user(QStringLiteral("MARI"), uilEstonian, tsTime);
    // The sign is set apart from the digits: -90 becomes a minus followed by the text of 90
    // minutes.
    EXPECT_EQ(TFBaseChildWnd::FormatMinutes(-90), QStringLiteral("-") + MinsToTimeStr(90, tsTime));
    EXPECT_EQ(TFBaseChildWnd::MakeMinsToTimeStr(510), QStringLiteral("08:30"));

    TTestChildWnd wnd;
    EXPECT_TRUE(wnd.CanPerformOperationWithBO(TFBaseChildWnd::opDelete, {}, nullptr));
    // The handler gets the answer by reference, already true, and needs to change it only to
    // refuse. With no handler set, as just above, the operation is allowed.
    wnd.SetOnCanPerformOperationWithBOHandler([](quint8 op, IBOBase*, const QUuid&, bool& allowed) {
        EXPECT_TRUE(allowed);  // starts true
        allowed = op != TFBaseChildWnd::opDelete;
    });
    EXPECT_TRUE(wnd.CanPerformOperationWithBO(TFBaseChildWnd::opAdd, {}, nullptr));
    EXPECT_FALSE(wnd.CanPerformOperationWithBO(TFBaseChildWnd::opDelete, {}, nullptr));
}

// A message made below the windows with its values, put in English by the texts with markers it fits: the
// values go where the English text puts them, a value the table knows follows, what no text fits stays.
struct MessageCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    QString text;
    QString english;
};

class EngineMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(EngineMessages, FollowTheTextsTheyFit)
{
    const TEnglishTexts texts = [] {
        TEnglishTexts t = EngineMessageEnglishTexts();
        t.insert(QStringLiteral("Rida %1 (%2): %3"), QStringLiteral("Row %1 (%2): %3"));
        // A text of markers alone would fit nearly any line with a colon: "Tundmatu puudumise
        // viis: 5" would turn into "5: Tundmatu puudumise viis". The case "Lines" expects that it
        // is passed over.
        t.insert(QStringLiteral("%1: %2"), QStringLiteral("%2: %1"));
        return t;
    }();
    EXPECT_EQ(EnglishMessage(texts, GetParam().text), GetParam().english);
}

INSTANTIATE_TEST_SUITE_P(
    , EngineMessages,
    ::testing::Values(
        MessageCase{"Whole", QStringLiteral("Tööleping ei kehti sel kuupäeval!"),
                    QStringLiteral("The contract is not valid on this date!")},
        // The month comes in the partitive after the year; in English its name goes first.
        MessageCase{"ValuesChangePlaces", QStringLiteral("Kõik kuud enne 2011 aprilli on lukustatud ja nende andmeid muuta ei saa."),
                    QStringLiteral("All months before April 2011 are locked and their data cannot be changed.")},
        MessageCase{"AReasonInsideALine", QStringLiteral("Rida 7 (Mari Maasikas): \"Tooline\" ei tohi olla väärtustamata"),
                    QStringLiteral("Row 7 (Mari Maasikas): \"Tooline\" must not be empty")},
        // A value that says "%1" stays as typed; the text around it is English.
        MessageCase{"AValueWithAMarker", QStringLiteral("Välja \"%1 nimi\" väärtus on liiga pikk: lubatud on kuni 40 märki, antud 52."),
                    QStringLiteral("The value of the field \"%1 nimi\" is too long: at most 40 characters are allowed, 52 were given.")},
        // Each line on its own; a line no text fits stays as it is, and so does a text of markers alone.
        MessageCase{"Lines", QStringLiteral("Tariif ei saa olla negatiivne!\r\nTundmatu puudumise viis: 5\r\n"),
                    QStringLiteral("The tariff cannot be negative!\r\nTundmatu puudumise viis: 5\r\n")},
        MessageCase{"Unknown", QStringLiteral("Midagi muud"), QStringLiteral("Midagi muud")}),
    [](const ::testing::TestParamInfo<MessageCase>& p) { return std::string(p.param.name); });

}  // namespace

#include "test_FormBase.moc"
