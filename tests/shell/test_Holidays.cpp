// The holidays page of the settings dialog, the holiday editor and the date-rule wizard: the year's list
// by kind, add / change / delete with the database's refusals in locked months and of past holidays.

#include "shell/windows/FOptPyhad.h"
#include "shell/windows/FPyha.h"
#include "shell/windows/FWizDlgPyhaAlgo.h"

#include "domain/BOPyhad.h"
#include "shell/DemoBuild.h"
#include "support/TestDatabase.h"
#include "forms/base/FBaseDataDlg.h"
#include "forms/widgets/PickerEdit.h"

#include "ShellWindowsFixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QWizard>

namespace {

// Works the holidays page, the editor it opens and the date-rule wizard through their widgets, and
// checks the outcome against the database, the message boxes or the rule objects. The Holidays
// fixture logs in, opens the page for a year and runs the modal editor from a callback that is set
// before the action is triggered. RuleWizard builds on it for the wizard, which is shown without
// blocking, so a test can step through it directly. Tests that store a holiday delete it again in
// their last steps, because others compare the whole list with the table.
const QString Doro = QStringLiteral("DOROROZO");

class Holidays : public wextest::ShellWindowsTest {
protected:
    // The login comes after the base set-up; a test that needs another user logs in again before
    // it opens the page.
    void SetUp() override
    {
        ShellWindowsTest::SetUp();
        logInAs(Doro);
    }

    // No box may wait for a click: a test that expects one records it itself.
    wextest::MsgRecorder m_unexpected;

    // The year is set before the page gets the set-up and options. Events are pumped after show,
    // so the window has been processed before a test reads its widgets. The caller owns the page.
    static std::unique_ptr<TFOptPyhadWnd> openPage(int year)
    {
        auto page = std::make_unique<TFOptPyhadWnd>();
        page->FinishConstruction();
        page->SEAasta->setValue(year);
        page->SetCfgInfo(sysSetup(), sysOptions());
        page->resize(460, 380);
        page->show();
        wextest::pumpEvents();
        return page;
    }
    // Gives the names, column 1, in display order. Hidden rows are skipped, so a row that a filter
    // only hides does not count as shown.
    static QStringList shownRows(QTreeWidget* tree)
    {
        QStringList out;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (!tree->topLevelItem(i)->isHidden())
                out << tree->topLevelItem(i)->text(1);
        return out;
    }
    // Makes the first row with exactly this name the current one, hidden or not. Without a match
    // it returns false and leaves the selection alone, so callers assert the result before they
    // trigger an action on the row.
    static bool selectByName(TFOptPyhadWnd& page, const QString& name)
    {
        for (int i = 0; i < page.VTPyhad->topLevelItemCount(); ++i)
            if (page.VTPyhad->topLevelItem(i)->text(1) == name) {
                page.VTPyhad->setCurrentItem(page.VTPyhad->topLevelItem(i));
                return true;
            }
        return false;
    }
    // What the numbers mean depends on the kind: calFixDate 3, 10 is 10 March; calEaster 0, 2, -1
    // is two days before Easter; calXthWDay 5, 2, 1 is the second Sunday of May. Nothing is
    // checked here, so a test can also build an impossible date.
    static Ref<IBOPyhaCalcAlgo> rule(TCalcAlgoLiik liik, int kuu, int paev, int param)
    {
        Ref<IBOPyhaCalcAlgo> r = OPFService->CreateNew<IBOPyhaCalcAlgo>();
        r->SetLiik(liik);
        r->SetKuu(static_cast<quint16>(kuu));
        r->SetPaev(paev);
        r->SetParam(param);
        return r;
    }
    // Runs the editor that the action opens: the step fills it, then Salvesta.
    static void onEditor(TFOptPyhadWnd& page, QAction* action, std::function<void(TFPyhaWnd*)> fill, bool save = true)
    {
        // Has to be set up before the trigger below, as a modal dialog keeps that call from
        // returning until it is closed. The step and the flag are captured by value.
        wextest::whenModal<TFBaseEditBODlgWnd>(&page, [fill, save](TFBaseEditBODlgWnd* dlg) {
            auto* editor = qobject_cast<TFPyhaWnd*>(dlg->Editor());
            // A failed ASSERT leaves only this callback, not the test that called onEditor.
            ASSERT_NE(editor, nullptr);
            fill(editor);
            if (save)
                wextest::pressSave(dlg);
            else
                dlg->ActBtnClose()->trigger();
        });
        // Brings the action up to date with the current selection first. Qt ignores a trigger on a
        // disabled action, so without the check the editor would silently never open and the step
        // would not run.
        page.UpdateActions({action});
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
    }
    static int pyhaCount(const QString& name)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Pyhad WHERE Nimi = '%1'").arg(name)).toInt();
    }
    // The year comes from the database server's clock, so the tests agree with the dates the
    // server itself works by.
    static int thisYear() { return scalar(QStringLiteral("SELECT EXTRACT(YEAR FROM CURRENT_DATE) FROM RDB$DATABASE")).toInt(); }
};

TEST_F(Holidays, TheListShowsTheYearsHolidaysOfTheChosenKind)
{
    const int year = thisYear();
    auto page = openPage(year);
    EXPECT_EQ(wextest::headersOf(page->VTPyhad), (QStringList{QStringLiteral("Kuupäev"), QStringLiteral("Püha")}));
    EXPECT_EQ(page->CBFilter->currentText(), QStringLiteral("Kõik pühad"));
    // One entry for each kind in the table and one more for all holidays.
    EXPECT_EQ(page->CBFilter->count(), scalar(QStringLiteral("SELECT COUNT(*) + 1 FROM TAB_PyhaLiik")).toInt());
    // The second placeholder takes an empty string or a WHERE clause. Rows are ordered by date and
    // then UID, and the page has to show the same order for the lists to be equal.
    const QString byDate = QStringLiteral("SELECT P.Nimi FROM KalendriaastaPyhad(%1) K JOIN TAB_Pyhad P ON P.UID = K.UID %2 "
                                          "ORDER BY K.Kuupaev, P.UID");
    EXPECT_EQ(shownRows(page->VTPyhad), column(byDate.arg(year).arg(QString())));
    // Drops what stands before the first space and compares the rest, "1 jaan".
    EXPECT_EQ(page->VTPyhad->topLevelItem(0)->text(0).section(u' ', 1), QStringLiteral("1 jaan"));
    wextest::saveWindowShot(page.get(), QStringLiteral("Pyhad_leht"));
    // Stops one short of the end because the last entry stands for all kinds.
    for (int i = 0; i + 1 < page->CBFilter->count(); ++i) {
        page->CBFilter->setCurrentIndex(i);
        // Entry i has to be kind number i + 1 by UID: entry 0 is read with ROWS 1 TO 1. The
        // argument fills both places, as they share a number.
        const QString liik = scalar(QStringLiteral("SELECT UID FROM TAB_PyhaLiik ORDER BY UID ROWS %1 TO %1").arg(i + 1));
        EXPECT_EQ(shownRows(page->VTPyhad), column(byDate.arg(year).arg(QStringLiteral("WHERE P.Liik = ") + liik))) << i;
    }
    // The year changes while the last single kind is still chosen, and only then is the filter set
    // back to all, so the list has to follow both.
    page->SEAasta->setValue(year + 1);
    page->CBFilter->setCurrentIndex(page->CBFilter->count() - 1);
    EXPECT_EQ(shownRows(page->VTPyhad), column(byDate.arg(year + 1).arg(QString())));
}

TEST_F(Holidays, APlannerSeesTheListWithEveryActionDisabled)
{
    // Replaces the login made in SetUp, before the page is opened.
    logInAs(QStringLiteral("DEMO"));
    auto page = openPage(thisYear());
    EXPECT_GT(page->VTPyhad->topLevelItemCount(), 0);
    for (QAction* a : {page->ActLisa, page->ActMuuda, page->ActKustuta})
        EXPECT_FALSE(wextest::actionEnabled(page.get(), a)) << qPrintable(a->text());
}

TEST_F(Holidays, AddChangeAndDeleteThroughThePagesActions)
{
    // A holiday starting next year stays clear of the locked months, so the database accepts all
    // three steps.
    const int next = thisYear() + 1;
    auto page = openPage(next);
    page->CBFilter->setCurrentIndex(0);
    const QString kind = page->CBFilter->currentText();
    // A new holiday starts with the year and kind chosen on the page, which is why the filter was
    // set to a single kind first.
    onEditor(*page, page->ActLisa, [&](TFPyhaWnd* e) {
        EXPECT_EQ(e->SEAlgA->value(), next);
        EXPECT_EQ(e->CBLiik->currentText(), kind);
        wextest::saveWindowShot(e->window(), QStringLiteral("Pyha_uus"));
        e->ENimi->setText(QStringLiteral("Testipüha"));
        e->CEAlgo->SetObject(Ref<IBOBase>(rule(calFixDate, 3, 10, 0).get()));
        EXPECT_EQ(e->CEAlgo->Edit()->text(), QStringLiteral("10 märts"));
        e->ChBLyhendab->setChecked(true);
    });
    // COALESCE turns a missing last year into 0, so the expected row shows that the holiday was
    // stored without an end.
    EXPECT_EQ(rows(QStringLiteral("SELECT AlgAasta, COALESCE(LopAasta, 0), Kuu, Paev, Lyhendab FROM TAB_Pyhad WHERE Nimi = 'Testipüha'")),
              QStringList{QStringLiteral("%1|0|3|10|T").arg(next)});
    ASSERT_TRUE(selectByName(*page, QStringLiteral("Testipüha")));

    onEditor(*page, page->ActMuuda, [&](TFPyhaWnd* e) {
        EXPECT_EQ(e->ENimi->text(), QStringLiteral("Testipüha"));
        e->ENimi->setText(QStringLiteral("Testipüha 2"));
        e->SELopA->setValue(next + 5);
    });
    // STARTING matches the old name as well as the new one, so a single row also proves that the
    // change renamed the holiday and did not add a second.
    EXPECT_EQ(rows(QStringLiteral("SELECT Nimi, LopAasta FROM TAB_Pyhad WHERE Nimi STARTING 'Testipüha'")),
              QStringList{QStringLiteral("Testipüha 2|%1").arg(next + 5)});

    // The order matters: No has to leave the row in place for the second pass to select, and Yes
    // then removes it.
    for (const TMsgAnswer answer : {TMsgAnswer::No, TMsgAnswer::Yes}) {
        // Made anew in each pass, so the count of one message below covers that pass alone.
        wextest::MsgRecorder msgs;
        msgs.answers.push_back(answer);
        ASSERT_TRUE(selectByName(*page, QStringLiteral("Testipüha 2")));
        page->UpdateActions();
        page->ActKustuta->trigger();
        ASSERT_EQ(msgs.texts.size(), 1);
        EXPECT_EQ(msgs.texts.first(),
                  QStringLiteral("Kui antud püha enam kalendrisse ei kuulu, siis tuleks kustutamise asemel panna paika selle "
                                 "lõppaasta. Kustutada tuleks vaid püha mille andmed on valesti sisestatud.\r\nKas soovid "
                                 "püha \"Testipüha 2\" kustutada?"));
        EXPECT_EQ(msgs.helpContexts.first(), 1215);
        EXPECT_EQ(pyhaCount(QStringLiteral("Testipüha 2")), answer == TMsgAnswer::Yes ? 0 : 1);
    }
    EXPECT_FALSE(selectByName(*page, QStringLiteral("Testipüha 2")));
}

TEST_F(Holidays, TheDatabasesRefusalsShowTheirOwnMessagesAndChangeNothing)
{
    // The demo organisation's last month is locked, and every month before it: the January of its year too.
    const int year = wextest::DemoTestKuud().eelmineAasta;
    // Taken before the three refused attempts and compared at the end, so a refusal that still
    // altered one of these columns would show.
    const QStringList before = rows(QStringLiteral("SELECT UID, Nimi, AlgAasta, Kuu, Paev, Liik FROM TAB_Pyhad ORDER BY UID"));
    auto page = openPage(year);
    {
        // January's would change.
        wextest::MsgRecorder msgs;
        onEditor(*page, page->ActLisa, [&](TFPyhaWnd* e) {
            e->ENimi->setText(QStringLiteral("Lukus püha"));
            e->CBLiik->setCurrentIndex(0);
            e->CEAlgo->SetObject(Ref<IBOBase>(rule(calFixDate, 1, 2, 0).get()));
        });
        EXPECT_EQ(msgs.texts, QStringList{QStringLiteral("Püha ei saa lisada antud algaastaga kuna see mõjutaks kuud mille andmed on lukus.")});
        EXPECT_EQ(msgs.kinds.value(0), TMsgKind::Error);
        EXPECT_EQ(msgs.helpContexts.value(0), 1215);
    }
    {
        wextest::MsgRecorder msgs;
        ASSERT_TRUE(selectByName(*page, QStringLiteral("Jaanipäev")));
        // Tries to move the holiday from 24 to 25 June in a year with locked months.
        onEditor(*page, page->ActMuuda, [&](TFPyhaWnd* e) {
            e->CEAlgo->SetObject(Ref<IBOBase>(rule(calFixDate, 6, 25, 0).get()));
        });
        ASSERT_EQ(msgs.texts.size(), 1);
        EXPECT_TRUE(msgs.texts.first().startsWith(QStringLiteral("Püha andmeid (va nimi ja lõppaasta) ei saa tagantjärgi muuta.")));
        EXPECT_EQ(msgs.helpContexts.value(0), 1215);
        // The page shows the stored date again.
        EXPECT_TRUE(page->VTPyhad->findItems(QStringLiteral("Jaanipäev"), Qt::MatchExactly, 1).value(0)->text(0).endsWith(QStringLiteral("24 juuni")));
    }
    {
        wextest::MsgRecorder msgs;
        // The delete asks for confirmation first. The answer lets it go on to the database, so the
        // refusal is the second message, at index 1; value gives an empty text when it is missing.
        msgs.answers.push_back(TMsgAnswer::Yes);
        ASSERT_TRUE(selectByName(*page, QStringLiteral("Uusaasta")));
        page->UpdateActions();
        page->ActKustuta->trigger();
        EXPECT_EQ(msgs.texts.value(1), QStringLiteral("Antud püha ei saa kustutada kuna see mõjutaks kuud mille andmed on lukus."));
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT UID, Nimi, AlgAasta, Kuu, Paev, Liik FROM TAB_Pyhad ORDER BY UID")), before);
}

TEST_F(Holidays, AHolidayOnTheTwentyNinthOfFebruaryLeavesACommonYearLoadable)
{
    // The open month is remembered because the next step unlocks months back to January 2020, and
    // the end of the test has to restore it.
    const QString avatud = scalar(QStringLiteral("SELECT Avatud FROM AvatudKuu"));
    exec(QStringLiteral("EXECUTE PROCEDURE SET_KuuLukusOlek(2020, 1, 'F')"));
    auto page = openPage(2020);
    onEditor(*page, page->ActLisa, [&](TFPyhaWnd* e) {
        e->ENimi->setText(QStringLiteral("Liigpäev"));
        e->CBLiik->setCurrentIndex(0);
        e->CEAlgo->SetObject(Ref<IBOBase>(rule(calFixDate, 2, 29, 0).get()));
    });
    EXPECT_EQ(pyhaCount(QStringLiteral("Liigpäev")), 1);
    // 2023 has no 29 February: the holiday has to be left out while the year's other holidays
    // still load. In 2024 it has to appear again.
    page->SEAasta->setValue(2023);
    EXPECT_FALSE(shownRows(page->VTPyhad).contains(QStringLiteral("Liigpäev")));
    EXPECT_GT(page->VTPyhad->topLevelItemCount(), 0);
    page->SEAasta->setValue(2024);
    EXPECT_TRUE(shownRows(page->VTPyhad).contains(QStringLiteral("Liigpäev")));
    // Done while the months are still unlocked, as the deletion would affect months that are
    // locked again below.
    exec(QStringLiteral("DELETE FROM TAB_Pyhad WHERE Nimi = 'Liigpäev'"));
    // The month before the open one is the last to lock: with 2024-03-01 stored, February 2024 is
    // locked and March is open again. Only the first ten characters, the ISO date, are parsed.
    const QDate open = QDate::fromString(avatud.left(10), Qt::ISODate).addMonths(-1);
    exec(QStringLiteral("EXECUTE PROCEDURE SET_KuuLukusOlek(%1, %2, 'T')").arg(open.year()).arg(open.month()));
}

TEST_F(Holidays, TheEditorKeepsTheLastYearFromBeforeTheFirstAndDescribesTheRule)
{
    const Ref<IBOPyha> pyha = OPFService->CreateNew<IBOPyha>();
    pyha->SetAlgAasta(2030);
    pyha->SetLopAasta(2032);
    pyha->SetCalcAlgo(rule(calEaster, 0, 2, -1).get());
    TFPyhaWnd editor;
    editor.FinishConstruction();
    editor.ShowBO(Ref<IBOBase>(pyha.get()));
    editor.SetAknaOlek(aoMuutmine);
    EXPECT_EQ(editor.CEAlgo->Edit()->text(), QStringLiteral("2 päeva enne munadepüha"));
    // The new first year, 2033, lies after the last year 2032, so the last year is cleared to 0,
    // which the box shows as blank.
    editor.SEAlgA->setValue(2033);
    EXPECT_EQ(editor.SELopA->value(), 0);
    EXPECT_EQ(editor.SELopA->text().trimmed(), QString());
    editor.SELopA->setValue(2031);
    // setValue does not send editingFinished, so the test sends it. Only then is 2031 raised to
    // the first year, 2033.
    emit editor.SELopA->editingFinished();
    EXPECT_EQ(editor.SELopA->value(), 2033);
    editor.CollectData(pyha.get());
    EXPECT_EQ(pyha->GetLopAasta(), 2033);
    // Covers the singular "1 päev", the zero offset that names Easter itself with no direction,
    // and weekday 1, which is Sunday.
    for (const auto& [r, text] : {std::pair{rule(calEaster, 0, 1, 1), QStringLiteral("1 päev peale munadepüha")},
                                  std::pair{rule(calEaster, 0, 0, 1), QStringLiteral("munadepüha")},
                                  std::pair{rule(calXthWDay, 5, 2, 1), QStringLiteral("mai 2 pühapäev")}}) {
        editor.CEAlgo->SetObject(Ref<IBOBase>(r.get()));
        EXPECT_EQ(editor.CEAlgo->Edit()->text(), text);
    }
}

// --- the date-rule wizard

class RuleWizard : public Holidays {
protected:
    // A null rule starts the wizard empty, while a given one is loaded before the window shows.
    // The dialog is not run modally, so the test keeps control between its pages.
    static std::unique_ptr<TFWizDlgPyhaAlgoWnd> open(IBOPyhaCalcAlgo* r)
    {
        auto dlg = std::make_unique<TFWizDlgPyhaAlgoWnd>();
        dlg->SetAlgoritm(r);
        dlg->show();
        wextest::pumpEvents();
        return dlg;
    }
    // Clicks the real button, so the wizard's own checks run and may keep it open.
    static void finish(TFWizDlgPyhaAlgoWnd& dlg) { dlg.WizardObj()->button(QWizard::FinishButton)->click(); }
};

TEST_F(RuleWizard, EachKindLaysOutItsPageAndWritesItsRule)
{
    struct Case {
        const char* name;
        // A pointer to member, because the dialog whose button it names is only created inside the
        // loop.
        QRadioButton* TFWizDlgPyhaAlgoWnd::*kind;
        int kuu;     // item of CBKuu, -1 none
        int paev;
        int wday;    // item of CBWDay, -1 none
        QString expected;  // Liik|Kuu|Paev|Param
    };
    // Cases with -1 for the weekday box check the default, which is 1 both for a Sunday and for
    // days after Easter. List positions differ from stored values: month item 4 is stored as 5,
    // weekday item 4 as 6, and the first Easter item as -1.
    const Case cases[] = {
        {"Veebruar", &TFWizDlgPyhaAlgoWnd::RBMDay, 1, 29, -1, QStringLiteral("1|2|29|0")},
        {"NadalapaevVaikimisi", &TFWizDlgPyhaAlgoWnd::RBWDay, 4, 2, -1, QStringLiteral("2|5|2|1")},
        {"Reede", &TFWizDlgPyhaAlgoWnd::RBWDay, 4, 1, 4, QStringLiteral("2|5|1|6")},
        {"MunadepyhaVaikimisi", &TFWizDlgPyhaAlgoWnd::RBEDay, -1, 2, -1, QStringLiteral("3|0|2|1")},
        {"EnneMunadepyha", &TFWizDlgPyhaAlgoWnd::RBEDay, -1, 2, 0, QStringLiteral("3|0|2|-1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dlg = open(nullptr);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Püha kuupäeva leidmise algoritm"));
        (dlg.get()->*c.kind)->click();
        dlg->WizardObj()->next();
        ASSERT_EQ(dlg->WizardObj()->currentPage(), dlg->WPSave());
        // The month box is hidden for Easter rules and the weekday box for fixed dates; the other
        // kind uses both.
        EXPECT_EQ(dlg->CBKuu->isVisibleTo(dlg.get()), c.kind != &TFWizDlgPyhaAlgoWnd::RBEDay);
        EXPECT_EQ(dlg->CBWDay->isVisibleTo(dlg.get()), c.kind != &TFWizDlgPyhaAlgoWnd::RBMDay);
        // The month goes in before the day, because the day's upper limit depends on it: with
        // February chosen, 31 is cut to 29.
        dlg->CBKuu->setCurrentIndex(c.kuu);
        if (c.kind == &TFWizDlgPyhaAlgoWnd::RBMDay) {
            // February of a leap year.
            EXPECT_EQ(dlg->SEPaev->maximum(), 29);
            dlg->SEPaev->setValue(31);
            EXPECT_EQ(dlg->SEPaev->value(), 29);
        }
        dlg->SEPaev->setValue(c.paev);
        dlg->CBWDay->setCurrentIndex(c.wday);
        wextest::saveWindowShot(dlg.get(), QStringLiteral("PyhaAlgo_") + QLatin1String(c.name));
        finish(*dlg);
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        const Ref<IBOPyhaCalcAlgo> r = dlg->GetAlgoritm();
        ASSERT_TRUE(r);
        EXPECT_EQ(QStringLiteral("%1|%2|%3|%4").arg(int(r->GetLiik())).arg(r->GetKuu()).arg(r->GetPaev()).arg(r->GetParam()), c.expected);
    }
}

TEST_F(RuleWizard, AGivenRuleIsShownAndChangedInPlace)
{
    const Ref<IBOPyhaCalcAlgo> easter = rule(calEaster, 0, 2, -1);
    auto dlg = open(easter.get());
    wextest::saveWindowShot(dlg.get(), QStringLiteral("PyhaAlgo_Esileht"));
    EXPECT_TRUE(dlg->RBEDay->isChecked());
    dlg->WizardObj()->next();
    EXPECT_EQ(dlg->SEPaev->value(), 2);
    EXPECT_EQ(dlg->CBWDay->currentIndex(), 0);
    dlg->SEPaev->setValue(3);
    finish(*dlg);
    // The wizard has to hand back the very object it was given, so whoever holds the rule sees the
    // change to 3 days.
    EXPECT_EQ(dlg->GetAlgoritm().get(), easter.get());
    EXPECT_EQ(easter->Description(), QStringLiteral("3 päeva enne munadepüha"));

    const Ref<IBOPyhaCalcAlgo> sunday = rule(calXthWDay, 5, 2, 1);
    dlg = open(sunday.get());
    dlg->WizardObj()->next();
    EXPECT_EQ(dlg->CBKuu->currentIndex(), 4);
    EXPECT_EQ(dlg->CBWDay->currentText(), QStringLiteral("pühapäev"));
}

TEST_F(RuleWizard, AnInvalidRuleKeepsTheWizardOnItsPage)
{
    wextest::MsgRecorder msgs;
    auto dlg = open(nullptr);
    dlg->RBMDay->click();
    dlg->WizardObj()->next();
    // Clears the month, which makes the rule invalid, so Finish has to show one message and stay
    // on the page.
    dlg->CBKuu->setCurrentIndex(-1);
    finish(*dlg);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->WizardObj()->currentPage(), dlg->WPSave());
    ASSERT_EQ(msgs.texts.size(), 1);
    EXPECT_TRUE(msgs.texts.first().contains(QStringLiteral("Kuu peab olema vahemikus 1..12"))) << qPrintable(msgs.texts.first());
    EXPECT_EQ(msgs.kinds.first(), TMsgKind::Information);

    // A rule object of 30 February fails its own check.
    const Ref<IBOPyhaCalcAlgo> r = rule(calFixDate, 2, 30, 0);
    // The check reports into a list and opens no box. A rule holds no year, so February allows 29
    // days here as well.
    const Ref<TBOErrorList> errors = makeRef<TBOErrorList>();
    EXPECT_FALSE(r->IsValid(errors.get()));
    EXPECT_TRUE(errors->GetMessagesAsText().contains(QStringLiteral("Päev peab olema vahemikus 1..29")));
}

}  // namespace
