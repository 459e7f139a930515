// The extra-pay editors as the item's extra-pays panel and the typical-day editor open them: the
// percentage calculator, the zero-amount and date questions, a contract not valid on the date, and what
// reaches the database.

#include "forms/widgets/ClockEdit.h"
#include "forms/base/DataDlgs.h"
#include "forms/widgets/DateEdit.h"
#include "forms/base/FBaseDataDlg.h"
#include "forms/editors/FCalcPrcLTasuDlg.h"
#include "forms/editors/FLisatasu.h"
#include "forms/widgets/MaskEdit.h"
#include "forms/widgets/PickerEdit.h"
#include "schedule/BOLisatasu.h"
#include "schedule/BOTyypPaev.h"
#include "schedule/ItemFixture.h"

#include "FormsTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Fixes what the editors would otherwise take from their surroundings: today's date, the decimal
// separator and the user. The tests each make their own contracts, so rows can be counted per
// contract.
class ExtraPayEditors : public wextest::ItemDb {
protected:
    void SetUp() override
    {
        ItemDb::SetUp();
        // Today is held at 10 March 2010, so the question about distant dates does not depend on
        // the day the tests are run.
        SetFormToday([] { return d(2010, 3, 10); });
        // Amounts as the calculator's percentage field takes them.
        m_separator = DecimalSeparator();
        // The separator is global. The old one is kept in m_separator and put back in TearDown, or
        // later tests would read amounts differently.
        SetDecimalSeparator(u'.');
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order, while the base's set-up is still in place.
        SetDecimalSeparator(m_separator);
        SetFormToday({});
        ItemDb::TearDown();
    }

    static Ref<IBOLisatasu> lisatasu(const QString& key)
    {
        // Saved at once, because the extra-pay rows written later refer to its ID. The key keeps
        // the names apart.
        Ref<IBOLisatasu> l = OPFService->CreateNew<IBOLisatasu>();
        l->SetName(QStringLiteral("Lisatasu ") + key);
        l->Save();
        return l;
    }

    // A stored contract from 1 January 2010 with a tariff of 10.
    static Ref<IBOTooleping> leping10(const QString& key)
    {
        Ref<IBOTooleping> l = isik(key);
        l->SetTariif(Currency::fromInt(10));
        l->Save();
        return l;
    }

    static Ref<IBOLisatasuItm> uus(IBOTooleping* l, TDateTime kuupaev, IBOLisatasu* liik = nullptr)
    {
        // Left unsaved: the object reaches the database only if the edit dialog saves it. Without
        // a third argument it has no kind of extra pay.
        Ref<IBOLisatasuItm> t = OPFService->CreateNew<IBOLisatasuItm>();
        t->SetTooleping(l);
        t->SetKuupaev(kuupaev);
        t->SetLisatasu(liik);
        return t;
    }

    static QString count(IBOTooleping* l)
    {
        // Comes back as text, so the tests compare it with "0" or "1".
        return scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_GrLisatasu WHERE Tooleping = %1").arg(l->GetID()));
    }

    // The extra-pay editor on the object in the edit dialog, which saves it.
    static bool edit(IBOBase* bo, std::function<void(TFBaseEditBODlgWnd*, TFLisatasuWnd*)> step)
    {
        QObject context;
        // The handler is prepared first, as EditBO does not return while its dialog is open. The
        // step gets a null editor if the dialog holds another class.
        wextest::whenModal<TFBaseEditBODlgWnd>(&context, [step](TFBaseEditBODlgWnd* dlg) {
            step(dlg, qobject_cast<TFLisatasuWnd*>(dlg->Editor()));
            // A step that leaves the dialog open, as after a refused save, would block the test;
            // closing it here lets EditBO return false.
            if (dlg->isVisible())
                dlg->BtnClose()->click();
        });
        return EditBO(Ref<IBOBase>(bo), dataWndClass<TFLisatasuWnd>());
    }

    static bool save(TFBaseEditBODlgWnd* dlg)
    {
        // The result tells only that the save action was enabled and triggered, not that anything
        // was stored. Tests of a refused save therefore also expect true here and then check the
        // dialog and the row count.
        if (!wextest::actionEnabled(dlg, dlg->ActBtnSave()))
            return false;
        dlg->ActBtnSave()->trigger();
        return true;
    }

    wextest::PrivateIni ini;
    wextest::MsgRecorder boxes;
    wextest::LoggedInUser user{QStringLiteral("lisatasud")};
    // Holds the separator found by SetUp until TearDown.
    QChar m_separator;
};

// The calculator gets the editor's work time as minutes, whatever the user's time format.
struct CalcCase {
    // The user's time format and the same working time, 450 minutes, written in that format.
    TTimeStrKind format;
    const char* tooaeg;
};

// Joins the fixture with the parameter interface, since ExtraPayEditors does not derive from
// TestWithParam.
class ExtraPayCalculator : public ExtraPayEditors, public ::testing::WithParamInterface<CalcCase> {};

TEST_P(ExtraPayCalculator, TariffTimesWorkTimeTimesPercentage)
{
    const CalcCase c = GetParam();
    // Logged in over the fixture's user for the rest of the test, before the editor is built, so
    // that its fields use this format.
    wextest::LoggedInUser formatted(QStringLiteral("lisatasud"), uilEstonian, c.format);
    const Ref<IBOTooleping> l = leping10(QStringLiteral("KALK%1").arg(int(c.format)));
    const Ref<IBOLisatasu> liik = lisatasu(QStringLiteral("kalkulaator %1").arg(int(c.format)));
    // 9 March 2010 is a Tuesday, one day before the fixed today, so the question about distant
    // dates stays away.
    const Ref<IBOLisatasuItm> t = uus(l.get(), d(2010, 3, 9), liik.get());
    const bool saved = edit(t.get(), [&](TFBaseEditBODlgWnd* dlg, TFLisatasuWnd* w) {
        // A failed ASSERT leaves only this handler. The helper then closes the dialog, and the
        // check of saved after the call stops the test.
        ASSERT_TRUE(w);
        EXPECT_EQ(w->LabPaev->text(), QStringLiteral("teisipäev"));
        EXPECT_TRUE(w->ActCalc->isVisible());
        w->ETooaeg->setText(QString::fromLatin1(c.tooaeg));
        QObject context;
        // The calculator is a second modal dialog over the editor, so its handler must be ready
        // before ActCalc is triggered.
        wextest::whenModal<TFCalcPrcLTasuDlgWnd>(&context, [](TFCalcPrcLTasuDlgWnd* calc) {
            EXPECT_EQ(calc->windowTitle(), QStringLiteral("Arvuta lisatasu summa"));
            // Whether the user typed 07:30, 7.5 or 450, the calculator shows hours and minutes.
            EXPECT_EQ(calc->ETooH->text(), QStringLiteral("07:30"));
            EXPECT_EQ(calc->LabTariif->text(), QStringLiteral("10.00"));
            EXPECT_FALSE(wextest::actionEnabled(calc, calc->ActBtnOK()));  // no percentage yet
            calc->EProtsent->setText(QStringLiteral("50"));
            // Tariff 10 times 7.5 hours times 50 % is 37.50.
            EXPECT_EQ(calc->LabSumma->text(), QStringLiteral("37.50"));
            wextest::saveWindowShot(calc, QStringLiteral("CalcPrcLTasuDlgWnd"));
            EXPECT_TRUE(wextest::pressOk(calc));
        });
        w->ActCalc->trigger();
        // Pressing OK in the calculator has carried the amount over to the editor's own field.
        EXPECT_EQ(w->ESumma->text(), QStringLiteral("37.50"));
        wextest::saveWindowShot(dlg, QStringLiteral("LisatasuWnd"));
        EXPECT_TRUE(save(dlg));
    });
    ASSERT_TRUE(saved);
    // The time is stored in minutes whatever the format on screen, and the amount has four
    // decimals.
    EXPECT_EQ(rows(QStringLiteral("SELECT Lisatasu, Kuupaev, Summa, TooAeg FROM TAB_GrLisatasu WHERE Tooleping = %1")
                       .arg(l->GetID())),
              QStringList{QStringLiteral("%1|2010-03-09|37.5000|450").arg(liik->GetID())});
    // The amount is not zero, the date is near and the contract is valid, so nothing should have
    // been asked.
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
}

// All three texts mean 7 hours 30 minutes, so every case must end with the same amount and the
// same 450 minutes.
INSTANTIATE_TEST_SUITE_P(Formats, ExtraPayCalculator,
                         ::testing::Values(CalcCase{tsTime, "07:30"}, CalcCase{tsFloat, "7.5"},
                                           CalcCase{tsMinutes, "450"}));

TEST_F(ExtraPayEditors, TheCalculatorWithoutATimeGivesNothing)
{
    const Ref<IBOTooleping> l = leping10(QStringLiteral("KALK0"));
    // Used without the editor and never shown, so the calls below show what the calculator works
    // out by itself.
    TFCalcPrcLTasuDlgWnd calc;
    calc.SetTooleping(l.get());
    calc.EProtsent->setText(QStringLiteral("50"));
    // There is a tariff and a percentage but no time, so the sum is zero and OK stays off.
    EXPECT_EQ(calc.GetLisatasuSumma(), Currency{});
    EXPECT_FALSE(wextest::actionEnabled(&calc, calc.ActBtnOK()));
    calc.ETooH->setText(QStringLiteral("8"));  // left unfinished: completed to 08:00
    // Asking for the sum also completes the field: "8" becomes 08:00, and 10 * 8 * 50 % gives 40.
    EXPECT_EQ(calc.GetLisatasuSumma(), Currency::fromInt(40));
    EXPECT_EQ(calc.ETooH->text(), QStringLiteral("08:00"));
    calc.EProtsent->setText(QStringLiteral("0"));
    EXPECT_FALSE(wextest::actionEnabled(&calc, calc.ActBtnOK()));
    // The same time and a percentage but no contract, which leaves nothing to multiply.
    TFCalcPrcLTasuDlgWnd ilma;
    ilma.ETooH->setText(QStringLiteral("08:00"));
    ilma.EProtsent->setText(QStringLiteral("50"));
    EXPECT_EQ(ilma.GetLisatasuSumma(), Currency{});  // no contract, no tariff
}

TEST_F(ExtraPayEditors, TheCalculatorsTimeIsTypedWholeAndTheSumFollowsWhenItIsLeft)
{
    // A contract on a day without work: the time starts as 00:00 and the user types the work time.
    const Ref<IBOTooleping> l = leping10(QStringLiteral("KALKT"));
    TFCalcPrcLTasuDlgWnd calc;
    // The contract has no work on this date, so the time starts at 00:00 and the sum is 0.00 even
    // at 50 %.
    calc.SetKuupaev(d(2010, 3, 9));
    calc.SetTooleping(l.get());
    calc.show();
    wextest::pumpEvents();
    EXPECT_EQ(calc.ETooH->text(), QStringLiteral("00:00"));
    calc.EProtsent->setText(QStringLiteral("50"));
    EXPECT_EQ(calc.LabSumma->text(), QStringLiteral("0.00"));
    calc.ETooH->setFocus();
    // Selecting everything makes the typed digits replace 00:00 instead of being inserted into it.
    calc.ETooH->selectAll();
    // Only the four digits are typed; the colon in the text checked below comes from the field.
    QTest::keyClicks(calc.ETooH, QStringLiteral("0730"));
    // Each keystroke stays where it was typed; the sum waits for the field to be left.
    EXPECT_EQ(calc.ETooH->text(), QStringLiteral("07:30"));
    EXPECT_EQ(calc.LabSumma->text(), QStringLiteral("0.00"));
    // The signal is sent by hand, so the test does not depend on how focus moves between windows.
    // The sum now becomes 10 * 7.5 * 50 % = 37.50.
    emit calc.ETooH->editingFinished();  // the field is left
    EXPECT_EQ(calc.LabSumma->text(), QStringLiteral("37.50"));
    // An unfinished time is completed when the field is left, and the sum follows it.
    calc.ETooH->setFocus();
    calc.ETooH->selectAll();
    // A single digit stays as "8" while the field is being edited. On leaving, it becomes 08:00
    // and the sum 40.00.
    QTest::keyClicks(calc.ETooH, QStringLiteral("8"));
    EXPECT_EQ(calc.ETooH->text(), QStringLiteral("8"));
    emit calc.ETooH->editingFinished();
    EXPECT_EQ(calc.ETooH->text(), QStringLiteral("08:00"));
    EXPECT_EQ(calc.LabSumma->text(), QStringLiteral("40.00"));
    wextest::saveWindowShot(&calc, QStringLiteral("CalcPrcLTasuDlgWnd_Sisestatud"));
}

TEST_F(ExtraPayEditors, AZeroAmountIsAskedAndNoWritesNothing)
{
    const Ref<IBOTooleping> l = leping10(QStringLiteral("NULL"));
    // The date is today and the contract is valid, so the question about the amount is the only
    // one to expect.
    const Ref<IBOLisatasuItm> t = uus(l.get(), d(2010, 3, 10), lisatasu(QStringLiteral("null")).get());
    const QString question = QStringLiteral("Lisatasu summaks on 0 (null). Kas tõesti soovid salvestada lisatasu summaga null?");
    // One answer for each of the two save attempts below.
    boxes.answers = {TMsgAnswer::No, TMsgAnswer::Yes};
    const bool saved = edit(t.get(), [&](TFBaseEditBODlgWnd* dlg, TFLisatasuWnd* w) {
        EXPECT_EQ(w->ESumma->text(), QStringLiteral("0.00"));
        // Only the time is filled in; the amount stays at 0.00, which leads to the question.
        w->ETooaeg->setText(QStringLiteral("02:00"));
        EXPECT_TRUE(save(dlg));
        EXPECT_TRUE(dlg->isVisible());  // No: nothing saved, the window as it was
        EXPECT_EQ(count(l.get()), QStringLiteral("0"));
        // The second attempt in the same window is answered Yes, and only this one writes the row.
        EXPECT_TRUE(save(dlg));
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(boxes.texts, (QStringList{question, question}));
    // The zero amount is stored as it is, together with the two hours as 120 minutes.
    EXPECT_EQ(rows(QStringLiteral("SELECT Summa, TooAeg FROM TAB_GrLisatasu WHERE Tooleping = %1").arg(l->GetID())),
              QStringList{QStringLiteral("0.0000|120")});
}

TEST_F(ExtraPayEditors, ADateThirtyDaysFromTodayIsAsked)
{
    const QString question =
        QStringLiteral("Sisestatud kuupäev erineb tänasest kuupäevast rohkem kui 30 päeva. Kas see on ikka õige kuupäev?");
    const Ref<IBOLisatasu> liik = lisatasu(QStringLiteral("kuupäev"));
    // The cases sit on both sides of the limit: 29 days pass without a question and 30 days are
    // asked about, forwards and backwards alike.
    const struct {
        int days;
        bool asked;
    } cases[] = {{29, false}, {-29, false}, {30, true}, {-30, true}};
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.days);
        boxes.texts.clear();
        // A new contract in each round lets the count start from zero. It is valid from 1 January
        // 2010, and even the earliest date, 8 February, falls after that, so the contract is never
        // refused here.
        const Ref<IBOTooleping> l = leping10(QStringLiteral("KP%1").arg(++k));
        const Ref<IBOLisatasuItm> t = uus(l.get(), d(2010, 3, 10) + c.days, liik.get());
        const bool saved = edit(t.get(), [&](TFBaseEditBODlgWnd* dlg, TFLisatasuWnd* w) {
            // Any amount other than zero will do; it keeps the question about a zero amount away.
            w->ESumma->setText(QStringLiteral("5"));
            EXPECT_TRUE(save(dlg));  // the question answered No
        });
        // Where the question is asked and answered No, the dialog stays open, the helper closes it
        // and nothing is stored.
        EXPECT_EQ(saved, !c.asked);
        EXPECT_EQ(boxes.texts, c.asked ? QStringList{question} : QStringList{});
        EXPECT_EQ(count(l.get()), c.asked ? QStringLiteral("0") : QStringLiteral("1"));
    }
}

TEST_F(ExtraPayEditors, AContractNotValidOnTheDateIsRefused)
{
    // Replaces the fixture's date, so that 20 December 2009 is only a day away and the
    // distant-date question does not come before the refusal. TearDown clears it again.
    SetFormToday([] { return d(2009, 12, 21); });
    const Ref<IBOTooleping> l = leping10(QStringLiteral("KEHT"));
    // The date lies before 1 January 2010, when the contract begins.
    const Ref<IBOLisatasuItm> t = uus(l.get(), d(2009, 12, 20), lisatasu(QStringLiteral("kehtivus")).get());
    const bool saved = edit(t.get(), [&](TFBaseEditBODlgWnd* dlg, TFLisatasuWnd* w) {
        // The editor shows the contract it was given although it is not valid on the date; the
        // check comes on saving.
        EXPECT_EQ(w->CETootaja->ObjectAs<IBOTooleping>().get(), l.get());
        w->ESumma->setText(QStringLiteral("12.5"));
        EXPECT_TRUE(save(dlg));
        // The refusal leaves the window open for the user to correct the date or the contract.
        EXPECT_TRUE(dlg->isVisible());
    });
    EXPECT_FALSE(saved);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Tööleping peab lisatasu kuupäeval kehtima!")});
    EXPECT_EQ(count(l.get()), QStringLiteral("0"));
}

// The editor, its calculator and the refusal of a date the contract does not cover, in the user's language;
// the Estonian as before.
TEST_F(ExtraPayEditors, TheEditorSpeaksTheUsersLanguage)
{
    // As in the test above: a date near today but before the contract begins, so the refusal is
    // the one message to expect.
    SetFormToday([] { return d(2009, 12, 21); });
    // Each case holds the labels in the order in which the fields are visited below, then the
    // calculator's title, its percentage label and the refusal.
    const struct {
        TUILanguage language;
        QStringList labels;
        QString calcTitle, calcPercent, refusal;
    } cases[] = {
        {uilEstonian,
         {QStringLiteral("&Töötaja"), QStringLiteral("&Allüksus"), QStringLiteral("&Projekt"), QStringLiteral("&Lisatasu"),
          QStringLiteral("Tööa&eg"), QStringLiteral("&Summa"), QStringLiteral("&Kuupäev")},
         QStringLiteral("Arvuta lisatasu summa"), QStringLiteral("&Protsent"),
         QStringLiteral("Tööleping peab lisatasu kuupäeval kehtima!")},
        {uilEnglish,
         {QStringLiteral("E&mployee"), QStringLiteral("De&partment"), QStringLiteral("P&roject"), QStringLiteral("&Extra pay"),
          QStringLiteral("Working &time"), QStringLiteral("&Amount"), QStringLiteral("&Date")},
         QStringLiteral("Calculate the extra pay's amount"), QStringLiteral("&Percent"),
         QStringLiteral("The contract must be valid on the extra pay's date!")},
    };
    // One contract serves both languages, because neither round stores anything; the count after
    // the loop confirms it for both.
    const Ref<IBOTooleping> l = leping10(QStringLiteral("KEEL"));
    const Ref<IBOLisatasu> liik = lisatasu(QStringLiteral("keel"));
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.language));
        // The language must be set before the editor is created, so the user is logged in at the
        // start of each round.
        const wextest::LoggedInUser keeles(QStringLiteral("lisatasud"), c.language);
        const QString suffix = c.language == uilEnglish ? QStringLiteral("_en") : QString();
        boxes.texts.clear();
        const Ref<IBOLisatasuItm> t = uus(l.get(), d(2009, 12, 20), liik.get());
        const bool saved = edit(t.get(), [&](TFBaseEditBODlgWnd* dlg, TFLisatasuWnd* w) {
            QStringList labels;
            // A label is matched to its field through its buddy, so the check also covers that the
            // shortcut letter leads to the right field. The outer loop fixes the order of the
            // texts, whatever order findChildren returns.
            for (QWidget* field : std::initializer_list<QWidget*>{w->CETootaja, w->CEAllyksus, w->CEProjekt, w->CBLisatasu,
                                                                  w->ETooaeg, w->ESumma, w->EKuupaev})
                for (QLabel* q : w->findChildren<QLabel*>())
                    if (q->buddy() == field)
                        labels << q->text();
            EXPECT_EQ(labels, c.labels);
            EXPECT_EQ(w->ActCalc->toolTip(), c.calcTitle);
            QObject context;
            wextest::whenModal<TFCalcPrcLTasuDlgWnd>(&context, [&](TFCalcPrcLTasuDlgWnd* calc) {
                EXPECT_EQ(calc->windowTitle(), c.calcTitle);
                // All the calculator's labels are gathered, and the wanted one only has to be
                // among them, as others show values.
                QStringList texts;
                for (QLabel* q : calc->findChildren<QLabel*>())
                    texts << q->text();
                EXPECT_TRUE(texts.contains(c.calcPercent)) << texts.join(u'|').toStdString();
                wextest::saveWindowShot(calc, QStringLiteral("CalcPrcLTasuDlgWnd_Keel") + suffix);
                // Closed without OK, so the amount has to be typed in the editor below; at zero
                // the save would ask about it.
                calc->BtnClose()->click();
            });
            w->ActCalc->trigger();
            w->ESumma->setText(QStringLiteral("12.5"));
            wextest::saveWindowShot(dlg, QStringLiteral("LisatasuWnd_Keel") + suffix);
            EXPECT_TRUE(save(dlg));
            EXPECT_TRUE(dlg->isVisible());
        });
        EXPECT_FALSE(saved);
        EXPECT_EQ(boxes.texts, QStringList{c.refusal});
    }
    EXPECT_EQ(count(l.get()), QStringLiteral("0"));
}

TEST_F(ExtraPayEditors, ANewDateDropsAContractNotValidThenAndNoDateDropsTheProject)
{
    const Ref<IBOTooleping> l = leping10(QStringLiteral("UUSKP"));
    // The project begins on the same day as the contract, so one date can be too early for both.
    const Ref<IBOProjekt> p = projekt(QStringLiteral("lisatasu"), d(2010, 1, 1));
    const Ref<IBOLisatasuItm> t = uus(l.get(), d(2010, 3, 10), lisatasu(QStringLiteral("uus kuupäev")).get());
    t->SetProjekt(p.get());
    // The result is not used, since nothing is saved; the helper closes the dialog when the step
    // ends.
    edit(t.get(), [&](TFBaseEditBODlgWnd*, TFLisatasuWnd* w) {
        EXPECT_EQ(w->CEProjekt->Edit()->text(), p->Description());
        w->EKuupaev->setText(QStringLiteral("11.03.2010"));
        // Setting the text alone does not finish the entry; Commit takes it as the new date, and
        // the weekday and the dependent fields follow. 11 March 2010 is a Thursday, and both
        // contract and project cover it.
        ASSERT_TRUE(w->EKuupaev->Commit());
        EXPECT_EQ(w->LabPaev->text(), QStringLiteral("neljapäev"));
        EXPECT_FALSE(w->CETootaja->IsEmpty());
        EXPECT_FALSE(w->CEProjekt->IsEmpty());
        // One day before the contract and the project begin, so the new date empties both fields.
        w->EKuupaev->setText(QStringLiteral("31.12.2009"));
        ASSERT_TRUE(w->EKuupaev->Commit());
        EXPECT_TRUE(w->CETootaja->IsEmpty());  // the contract starts in 2010
        EXPECT_TRUE(w->CEProjekt->IsEmpty());  // so does the project
    });
}

TEST_F(ExtraPayEditors, ATypicalDaysExtraPayHasNoCalculator)
{
    Ref<IBOTyyppaevaLisatasu> t = OPFService->CreateNew<IBOTyyppaevaLisatasu>();
    t->SetLisatasu(lisatasu(QStringLiteral("tüüppäev")).get());
    // The values show how the editor formats them: 12.5 appears as 12.50 and 90 minutes as 01:30.
    t->SetSumma(Currency::fromDouble(12.5));
    t->SetMinuteid(90);
    QObject context;
    // The edit helper expects TFLisatasuWnd, so this test prepares its own handler for the base
    // editor.
    wextest::whenModal<TFBaseEditBODlgWnd>(&context, [](TFBaseEditBODlgWnd* dlg) {
        auto* w = qobject_cast<TFBaseLisatasuWnd*>(dlg->Editor());
        ASSERT_TRUE(w);
        EXPECT_EQ(w->ESumma->text(), QStringLiteral("12.50"));
        EXPECT_EQ(w->ETooaeg->text(), QStringLiteral("01:30"));
        // The amount field has no action, so there is no way to open the calculator, and the
        // employee field is missing too.
        EXPECT_TRUE(w->ESumma->actions().isEmpty());
        EXPECT_FALSE(w->findChild<TPickerEdit*>(QStringLiteral("CETootaja")));
        w->ETooaeg->setText(QStringLiteral("02:15"));
        w->ESumma->setText(QStringLiteral("7.25"));
        wextest::saveWindowShot(dlg, QStringLiteral("BaseLisatasuWnd"));
        EXPECT_TRUE(save(dlg));
    });
    // The test reads the outcome from the object itself and not from the database: 02:15 must have
    // become 2 * 60 + 15 = 135 minutes, and the amount 7.25.
    ASSERT_TRUE(CollectDataDlg(Ref<IBOBase>(t.get()), dataWndClass<TFBaseLisatasuWnd>(IBOTyyppaevaLisatasu::iid())));
    EXPECT_EQ(t->GetMinuteid(), 135);
    EXPECT_EQ(t->GetSumma(), Currency::fromDouble(7.25));
}

}  // namespace
