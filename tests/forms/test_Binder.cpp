// The field binder: editors that declare their fields once and get clear, show, collect, read-only, the
// save check and Save's enabling from the data window's hooks.

#include "domain/BOProjekt.h"
#include "domain/BOTooHMeetod.h"
#include "domain/BOVahetus.h"
#include "forms/base/DataDlgs.h"
#include "forms/base/FieldBinder.h"
#include "forms/base/FBaseDataDlg.h"
#include "forms/base/WexStyle.h"
#include "opf/OPFGlobal.h"

#include "FormsTestSupport.h"
#include "support/TestHelpers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using wextest::pumpEvents;

TDateTime day(int y, int m, int d) { return fromQDate(QDate(y, m, d)); }

// A project editor made of declarations only, with one rule of its own: the parent is fixed for a
// sub-project being shown.
class TBinderProjektWnd : public TFBaseDataWnd {
    Q_OBJECT
public:
    // The second parameter is not used, because this window is tied to projects.
    TBinderProjektWnd(QWidget* host, const QUuid&) : TFBaseDataWnd(host, IBOProjekt::iid())
    {
        // A declaration names the widget, its label and the property it is bound to, and the
        // chained calls add rules. What remains is the editor itself, which the tests keep a
        // pointer to.
        name = Fields().Text(QStringLiteral("ENimi"), QStringLiteral("&Nimi"), QStringLiteral("Name"))
                   .MaxLength(TFieldBinder::NameLength)
                   .Required()
                   .Hint(QStringLiteral("Projekti nimi"));
        code = Fields().Text(QStringLiteral("EKood"), QStringLiteral("&Kood"), QStringLiteral("ExternalID")).MaxLength(TFieldBinder::CodeLength);
        // The mask allows text that is only on the way to an amount, such as 12, with nothing
        // after the comma. The save check has to catch that later.
        budget = Fields().Mask(QStringLiteral("EEelarve"), QStringLiteral("&Eelarve"), QStringLiteral("Eelarve"), TMaskEdit::mkAmount);
        // Fields declared from here on are placed inside this box, as the test checks for the
        // start date.
        Fields().Group(QStringLiteral(" Periood "), QStringLiteral("GBPeriood"));
        from = Fields().Date(QStringLiteral("DEAlates"), QStringLiteral("&Alates"), QStringLiteral("Alates")).Required();
        from->SetRange(day(1990, 1, 1), day(2100, 12, 31));
        till = Fields().Date(QStringLiteral("DEKuni"), QStringLiteral("K&uni"), QStringLiteral("Kuni"));
        // The condition reads the flag through the window, so a test can switch the rule on and
        // off after construction.
        parent = Fields()
                     .Picker(QStringLiteral("CEProjekt"), QStringLiteral("Ü&lemprojekt"), QStringLiteral("Projekt"), IBOProjekt::iid())
                     .ReadOnlyIf([this] { return fixedParent; });
        setWindowTitle(QStringLiteral("Projekt"));
    }
    QLineEdit* name;
    QLineEdit* code;
    TMaskEdit* budget;
    TDateEdit* from;
    TDateEdit* till;
    TPickerEdit* parent;
    // While false, the parent follows the window's state like the other fields.
    bool fixedParent = false;
};

// A working-hours method with the other kinds of field: a clock, a duration, a list, a box, a number, and
// a clock that only shows.
class TBinderMeetodWnd : public TFBaseDataWnd {
    Q_OBJECT
public:
    TBinderMeetodWnd(QWidget* host, const QUuid&) : TFBaseDataWnd(host, IBOTooHMeetod::iid())
    {
        Fields().Text(QStringLiteral("ENimi"), QStringLiteral("&Nimi"), QStringLiteral("Name")).Required();
        start = Fields().Clock(QStringLiteral("EAlgPaev"), QStringLiteral("&Alates"), QStringLiteral("PaevAlgus"));
        length = Fields().Spin(QStringLiteral("SEPaevKestus"), QStringLiteral("K&estus"), QStringLiteral("PaevKestus"), 0, 1440);
        // ShowOnly stops the value from being written back, not the typing: in the edit state this
        // clock is not read-only, yet collecting skips it.
        evening = Fields().Clock(QStringLiteral("EAlgOhtu"), QStringLiteral("Õ&htu"), QStringLiteral("OhtuAlgus")).ShowOnly();
        shortening = Fields().Mask(QStringLiteral("EPyhLyh"), QStringLiteral("Lühen&dus"), QStringLiteral("PyhadeLyhendus"), TMaskEdit::mkDuration);
        // The position in the list of names corresponds to the stored value: index 1 is vtkAlgKuu
        // and index 2 vtkLoppKuu.
        accuracy = Fields().Combo(QStringLiteral("CBTapsus"), QStringLiteral("&Täpsus"), QStringLiteral("TooajaKuuluvus"),
                                  VahetuseTooajaKuuluvusNimed());
        always = Fields().Check(QStringLiteral("ChBAlatiLyhenda"), QStringLiteral("Normtunde vähendatakse ka siis kui vahetus lõppeb pühal"),
                                QStringLiteral("LyhendusPyhadelTootajatel"));
    }
    TClockEdit* start;
    QSpinBox* length;
    TClockEdit* evening;
    TMaskEdit* shortening;
    QComboBox* accuracy;
    QCheckBox* always;
};

// Starts every test with a parent project and one sub-project. Both have fixed IDs, so tests can
// load them by number.
class Binder : public wextest::SqlDbTest {
protected:
    void SetUp() override
    {
        // Sub-projects point at a parent in the same table, so they are deleted before the rest.
        exec(QStringLiteral("DELETE FROM TAB_Projekt WHERE Projekt IS NOT NULL"));
        exec(QStringLiteral("DELETE FROM TAB_Projekt"));
        // The parent has a code and a budget but no end date. The sub-project is the opposite, so
        // between them the two rows cover filled and empty fields.
        exec(QStringLiteral("INSERT INTO TAB_Projekt (UID, Nimi, ExtID, Alates, Eelarve) VALUES (9500, 'Ehitus', 'E1', '2024-01-01', 1500.5)"));
        exec(QStringLiteral("INSERT INTO TAB_Projekt (UID, Nimi, Projekt, Alates, Kuni) VALUES (9501, 'Vundament', 9500, '2024-02-01', '2024-06-30')"));
        refreshAllCaches();
    }
    static QStringList projects()
    {
        // Missing code, end date and parent are turned into an empty text or 0, while a missing
        // budget stays visible as <NULL>. The parent project reads
        // Ehitus|E1|2024-01-01||1500.5000|0.
        return rows(QStringLiteral("SELECT Nimi, COALESCE(ExtID, ''), Alates, COALESCE(Kuni, ''), Eelarve, COALESCE(Projekt, 0) "
                                   "FROM TAB_Projekt ORDER BY Nimi"));
    }

    wextest::PrivateIni ini;
    wextest::MsgRecorder boxes;
    wextest::LoggedInUser user{QStringLiteral("binder")};
};

TEST_F(Binder, DeclaredFieldsShowClearFollowTheStateAndCarryTheirLabels)
{
    TBinderProjektWnd wnd(nullptr, {});
    wnd.show();
    pumpEvents();
    // Labels with their mnemonics point at their fields; names and hints are on the widgets.
    auto* form = qobject_cast<QFormLayout*>(wnd.Fields().Form());
    ASSERT_TRUE(form);
    const auto* nimi = wnd.Fields().Field(QStringLiteral("ENimi"));
    ASSERT_TRUE(nimi && nimi->label);
    EXPECT_EQ(nimi->label->text(), QStringLiteral("&Nimi"));
    EXPECT_EQ(nimi->label->buddy(), wnd.name);
    // The caption is the label without its mnemonic marker, the form in which messages and
    // tooltips name a field.
    EXPECT_EQ(nimi->caption, QStringLiteral("Nimi"));
    EXPECT_EQ(wnd.name->objectName(), QStringLiteral("ENimi"));
    EXPECT_EQ(wnd.name->toolTip(), QStringLiteral("Projekti nimi"));
    // These are the lengths that the declarations took from NameLength and CodeLength.
    EXPECT_EQ(wnd.name->maxLength(), 100);
    EXPECT_EQ(wnd.code->maxLength(), 40);
    EXPECT_TRUE(wnd.findChild<QGroupBox*>(QStringLiteral("GBPeriood"))->isAncestorOf(wnd.from));
    // This lookup goes by property, not by widget name, and ignores case: alates finds the field
    // bound to Alates.
    EXPECT_EQ(wnd.Fields().ControlOf(QStringLiteral("alates")), wnd.from);

    // Created empty and read-only; shown; Edit opens every field but the fixed parent.
    EXPECT_TRUE(wnd.name->isReadOnly());
    EXPECT_TRUE(wnd.parent->IsReadOnly());
    // Set before the object is shown and before the state changes, so that the rule already holds
    // when the window opens its fields.
    wnd.fixedParent = true;
    wnd.SetCurrentBO(OPFService->GetBO(IBOProjekt::iid(), 9501));
    EXPECT_EQ(wnd.name->text(), QStringLiteral("Vundament"));
    EXPECT_EQ(wnd.from->Date(), day(2024, 2, 1));
    EXPECT_EQ(wnd.till->text(), QStringLiteral("30.06.2024"));
    EXPECT_EQ(wnd.parent->Edit()->text(), QStringLiteral("Ehitus"));
    // The sub-project's budget is null in the table, and the amount field shows that as 0.
    EXPECT_TRUE(wnd.budget->text() == QStringLiteral("0"));
    wnd.SetAknaOlek(aoMuutmine);
    EXPECT_FALSE(wnd.name->isReadOnly());
    EXPECT_FALSE(wnd.from->isReadOnly());
    EXPECT_TRUE(wnd.parent->IsReadOnly());
    wnd.fixedParent = false;
    wnd.SetCurrentBO(OPFService->GetBO(IBOProjekt::iid(), 9500));
    // The database holds 1500.5; the field shows it with a decimal comma.
    EXPECT_EQ(wnd.budget->text(), QStringLiteral("1500,5"));
    EXPECT_TRUE(wnd.parent->IsEmpty());
    wextest::saveWindowShot(&wnd, QStringLiteral("BinderProjekt"));

    // Cancel of an add clears every field.
    wnd.AddBO();
    // AddBO starts from empty fields although project 9500 was on show a moment ago. The parent
    // opens too, since the flag was reset above.
    EXPECT_TRUE(wnd.name->text().isEmpty());
    EXPECT_TRUE(wnd.from->IsEmpty());
    EXPECT_TRUE(wnd.parent->IsEmpty());
    EXPECT_FALSE(wnd.parent->IsReadOnly());
}

TEST_F(Binder, RequiredFieldsEnableSaveAndTheSaveCheckRefusesWhatCannotBeStored)
{
    TFBaseEditBODlgWnd dlg(dataWndClass<TBinderProjektWnd>());
    auto* wnd = static_cast<TBinderProjektWnd*>(dlg.Editor());
    // Filled in while the modal dialog runs and checked after EditBO has returned.
    bool savable[4] = {};
    wextest::whenShown(&dlg, [&] {
        // Both required fields, the name and the start date, are still empty here.
        savable[0] = wextest::actionEnabled(&dlg, dlg.ActBtnSave());
        wnd->name->setText(QStringLiteral("   "));  // blanks count as empty
        savable[1] = wextest::actionEnabled(&dlg, dlg.ActBtnSave());
        wnd->name->setText(QStringLiteral("Katus"));
        wnd->from->SetDate(day(2024, 3, 1));
        savable[2] = wextest::actionEnabled(&dlg, dlg.ActBtnSave());
        // A budget the mask can still become, but not a whole amount: refused, focus on the field.
        wnd->budget->setText(QStringLiteral("12,"));
        wnd->budget->setFocus();
        dlg.ActBtnSave()->trigger();
        // A dialog that is still visible after Save means that the save was refused.
        savable[3] = dlg.isVisible();
        EXPECT_EQ(QApplication::focusWidget(), wnd->budget);
        wnd->budget->setText(QStringLiteral("12,5"));
        wnd->code->setText(QStringLiteral("K7"));
        // The picker takes the object itself; the table then receives its ID, 9500.
        wnd->parent->SetObject(OPFService->GetBO(IBOProjekt::iid(), 9500));
        dlg.ActBtnSave()->trigger();
        // A safety exit: if the second save were refused too, the dialog would stay open and
        // EditBO would not return. Closing it lets the checks below fail instead.
        if (dlg.isVisible())
            dlg.BtnClose()->click();
    });
    EXPECT_TRUE(dlg.EditBO(OPFService->CreateNewBO(IBOProjekt::iid())));
    EXPECT_FALSE(savable[0]);
    EXPECT_FALSE(savable[1]);
    EXPECT_TRUE(savable[2]);
    EXPECT_TRUE(savable[3]);
    // A single message in all, so the corrected save went through without another one.
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Välja \"Eelarve\" väärtus \"12,\" ei sobi!")});
    // The typed 12,5 is stored as 12.5000, and the rows are in name order, which puts Katus
    // between the two from the fixture.
    EXPECT_EQ(projects(), (QStringList{QStringLiteral("Ehitus|E1|2024-01-01||1500.5000|0"),
                                      QStringLiteral("Katus|K7|2024-03-01||12.5000|9500"),
                                      QStringLiteral("Vundament||2024-02-01|2024-06-30|<NULL>|9500")}));
}

TEST_F(Binder, ARefusedSaveFocusesTheFieldOfTheFirstError)
{
    // A sub-project that starts before its parent: the object refuses, the message names why.
    TFBaseEditBODlgWnd dlg(dataWndClass<TBinderProjektWnd>());
    auto* wnd = static_cast<TBinderProjektWnd*>(dlg.Editor());
    wextest::whenShown(&dlg, [&] {
        // Both required fields get a value, so Save is enabled and the refusal comes from the
        // object's own check: Ehitus is the name of project 9500.
        wnd->name->setText(QStringLiteral("Ehitus"));  // a name in use
        wnd->from->SetDate(day(2024, 3, 1));
        // Focus is first put on another field, so finding it on the name afterwards proves that
        // the refusal moved it.
        wnd->till->setFocus();
        ASSERT_TRUE(wextest::actionEnabled(&dlg, dlg.ActBtnSave()));
        dlg.ActBtnSave()->trigger();
        EXPECT_EQ(QApplication::focusWidget(), wnd->name);
        dlg.BtnClose()->click();
    });
    EXPECT_FALSE(dlg.EditBO(OPFService->CreateNewBO(IBOProjekt::iid())));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.first().startsWith(QStringLiteral("Andmete salvestamine ei õnnestunud!")));
    // Only the two fixture rows are there; the refused project was not stored.
    EXPECT_EQ(projects().size(), 2);
}

TEST_F(Binder, EveryKindOfFieldShowsAndCollectsItsProperty)
{
    TBinderMeetodWnd wnd(nullptr, {});
    wnd.show();
    pumpEvents();
    Ref<IBOTooHMeetod> meetod = OPFService->CreateNew<IBOTooHMeetod>();
    meetod->SetName(QStringLiteral("Vahetus"));
    // The clock properties count minutes from midnight: 360 shows as 06:00 and 1080 as 18:00. The
    // shortening is a duration in minutes, so 180 shows as 03:00.
    meetod->SetPaevAlgus(360);
    meetod->SetPaevKestus(720);
    meetod->SetOhtuAlgus(1080);
    meetod->SetPyhadeLyhendus(180);
    meetod->SetTooajaKuuluvus(vtkLoppKuu);
    meetod->SetLyhKaPyhTootajatel(true);
    wnd.SetCurrentBO(Ref<IBOBase>(meetod.get()));  // a new object: the window stays empty
    EXPECT_TRUE(wnd.start->text().isEmpty());
    // Puts the object's values into the fields directly, which SetCurrentBO did not do for an
    // object not yet saved.
    wnd.ShowBO(Ref<IBOBase>(meetod.get()));
    EXPECT_EQ(wnd.start->text(), QStringLiteral("06:00"));
    EXPECT_EQ(wnd.length->value(), 720);
    EXPECT_EQ(wnd.evening->text(), QStringLiteral("18:00"));
    EXPECT_EQ(wnd.shortening->text(), QStringLiteral("03:00"));
    EXPECT_EQ(wnd.accuracy->currentIndex(), 2);
    EXPECT_TRUE(wnd.always->isChecked());
    wextest::saveWindowShot(&wnd, QStringLiteral("BinderMeetod"));

    wnd.SetAknaOlek(aoMuutmine);
    // Lists and check boxes have no read-only look of their own in Qt, so for them the state shows
    // in whether they are enabled.
    EXPECT_FALSE(wnd.accuracy->isEnabled() == false);
    EXPECT_FALSE(wnd.evening->isReadOnly());
    wnd.start->setText(QStringLiteral("7:30"));
    wnd.length->setValue(690);
    wnd.shortening->setText(QStringLiteral("1:15"));
    wnd.accuracy->setCurrentIndex(1);
    wnd.always->setChecked(false);
    wnd.evening->setText(QStringLiteral("23:00"));  // shown only: never written back
    wnd.CollectData(meetod.get());
    // 7:30 comes back as 7 * 60 + 30 = 450 minutes, and the duration 1:15 as 75.
    EXPECT_EQ(meetod->GetPaevAlgus(), 450);
    EXPECT_EQ(meetod->GetPaevKestus(), 690);
    EXPECT_EQ(meetod->GetPyhadeLyhendus(), 75);
    EXPECT_EQ(meetod->GetTooajaKuuluvus(), vtkAlgKuu);
    EXPECT_FALSE(meetod->GetLyhKaPyhTootajatel());
    // 23:00 would have been 1380; the property keeps the 1080 set at the start.
    EXPECT_EQ(meetod->GetOhtuAlgus(), 1080);

    // A clock bound to a time-of-day property (a day fraction), and cleared to no time.
    QWidget plain;
    // A binder also works on a bare widget without a data window. Show, Collect and Clear are then
    // called by hand.
    TFieldBinder fields(&plain);
    TClockEdit* algKell = fields.Clock(QStringLiteral("EAlgKell"), QStringLiteral("&Alates"), QStringLiteral("AlgKell"));
    Ref<IBOVahetus> vahetus = OPFService->CreateNew<IBOVahetus>();
    // 22 * 60 = 1320 minutes, read back by the field through the time-of-day property as 22:00.
    vahetus->SetAlgMinut(22 * 60);
    fields.Show(vahetus.get());
    EXPECT_EQ(algKell->text(), QStringLiteral("22:00"));
    algKell->setText(QStringLiteral("6:45"));
    fields.Collect(vahetus.get());
    EXPECT_EQ(vahetus->GetAlgKell(), HoursToTTime(6, 45));
    // Clears the editor only; the object is not touched until the next Collect.
    fields.Clear();
    EXPECT_TRUE(algKell->text().isEmpty());

    // Read-only again: boxes and lists are disabled, texts read-only.
    wnd.SetAknaOlek(aoVaatamine);
    EXPECT_FALSE(wnd.accuracy->isEnabled());
    EXPECT_FALSE(wnd.always->isEnabled());
    EXPECT_TRUE(wnd.length->isReadOnly());
    EXPECT_TRUE(wnd.start->isReadOnly());
}

}  // namespace

#include "test_Binder.moc"

namespace {

// A contract's load, a method's shortening and a user's time format: a decimal, an hours-and-minutes and a
// choice field.
TEST_F(Binder, DecimalsHoursMinutesAndChoicesShowAndCollectTheirProperties)
{
    QWidget plain;
    TFieldBinder fields(&plain);
    // Two binders share the page because their fields belong to different objects: the amount to a
    // project, the other two to a working-hours method. A binder shows one object at a time, which
    // must have the properties its fields name.
    TFieldBinder money(&plain);
    TDecimalEdit* tariff = money.Decimal(QStringLiteral("ETariif"), QStringLiteral("Ta&riif"), QStringLiteral("Eelarve"), 0, 1e9, 2);
    // One property in minutes is edited in two parts, hours and minutes.
    THoursMinutesEdit* lyhendus = fields.HoursMinutes(QStringLiteral("SEPyhLyh"), QStringLiteral("Lühen&dus"),
                                                      QStringLiteral("PyhadeLyhendus"), 0, 24);
    // Values ties each button to a stored value by position, whatever the order of the constants:
    // the first button stands for vtkLoppKuu, the third for vtkAlgKuu.
    TRadioChoice* tapsus = fields.Choice(QStringLiteral("RBTapsus"), QStringLiteral("&Täpsus"), QStringLiteral("TooajaKuuluvus"),
                                         {QStringLiteral("&A"), QStringLiteral("&B"), QStringLiteral("&C")})
                               .Values({vtkLoppKuu, vtkTapneKuu, vtkAlgKuu});
    // Opened before the test clicks a button, because Qt ignores a click on a disabled one.
    fields.SetReadOnly(false);
    // The units stand beside the parts.
    EXPECT_EQ(lyhendus->HoursUnit()->text(), QStringLiteral("h"));
    EXPECT_EQ(lyhendus->MinsUnit()->text(), QStringLiteral("min"));

    Ref<IBOTooHMeetod> meetod = OPFService->CreateNew<IBOTooHMeetod>();
    meetod->SetPyhadeLyhendus(75);
    meetod->SetTooajaKuuluvus(vtkAlgKuu);
    fields.Show(meetod.get());
    // 75 minutes split into 1 hour and 15 minutes.
    EXPECT_EQ(lyhendus->Hours()->value(), 1);
    EXPECT_EQ(lyhendus->Mins()->value(), 15);
    EXPECT_EQ(tapsus->Index(), 2);
    lyhendus->Hours()->setValue(2);
    tapsus->Button(0)->click();
    fields.Collect(meetod.get());
    // Only the hours were changed, from 1 to 2, so the result is 2 * 60 + 15 = 135.
    EXPECT_EQ(meetod->GetPyhadeLyhendus(), 135);
    EXPECT_EQ(meetod->GetTooajaKuuluvus(), vtkLoppKuu);

    // The number setting's decimal separator, either one typed.
    Ref<IBOProjekt> projekt = OPFService->CreateNew<IBOProjekt>();
    projekt->SetEelarve(Currency::fromDouble(1234.5));
    money.SetReadOnly(false);
    money.Show(projekt.get());
    // 1234.5 is filled up to the two decimals of the declaration. The separator depends on the
    // setting, so the expected text is built with it.
    EXPECT_EQ(tariff->text(), QString(QStringLiteral("1234") + DecimalSeparator() + QStringLiteral("50")));
    tariff->selectAll();
    // Typed with a point whatever the setting is; the field has to accept it.
    QTest::keyClicks(tariff, QStringLiteral("12.25"));
    // Turns the typed text into the field's value now, without waiting for the focus to leave.
    tariff->interpretText();
    money.Collect(projekt.get());
    // Compares the raw stored numbers, which avoids any rounding in a floating-point comparison.
    EXPECT_EQ(projekt->GetEelarve().raw, Currency::fromDouble(12.25).raw);
}

// Required fields carry their mark on the label; a disabled Salvesta says in its tooltip which is empty.
TEST_F(Binder, RequiredFieldsAreMarkedAndADisabledSaveNamesTheEmptyOne)
{
    TFBaseEditBODlgWnd dlg(dataWndClass<TBinderProjektWnd>());
    auto* wnd = static_cast<TBinderProjektWnd*>(dlg.Editor());
    EXPECT_TRUE(wnd->Fields().Field(QStringLiteral("ENimi"))->label->font().bold());
    EXPECT_TRUE(wnd->Fields().Field(QStringLiteral("DEAlates"))->label->font().bold());
    EXPECT_FALSE(wnd->Fields().Field(QStringLiteral("EKood"))->label->font().bold());
    QStringList tips;
    wextest::whenShown(&dlg, [&] {
        // Tooltip and enabled state are set by the action update, so it is called before each
        // reading.
        dlg.UpdateActions();
        // With both required fields empty the tooltip names the one declared first, the name. Once
        // that is filled it names the start date, and then nothing.
        tips << dlg.findChild<QPushButton*>(QStringLiteral("BtnSave"))->toolTip();
        wnd->name->setText(QStringLiteral("Katus"));
        dlg.UpdateActions();
        tips << dlg.findChild<QPushButton*>(QStringLiteral("BtnSave"))->toolTip();
        wnd->from->SetDate(day(2024, 3, 1));
        dlg.UpdateActions();
        tips << dlg.findChild<QPushButton*>(QStringLiteral("BtnSave"))->toolTip();
        dlg.BtnClose()->click();
    });
    // The dialog was closed without saving, so only the collected tooltips matter here.
    dlg.EditBO(OPFService->CreateNewBO(IBOProjekt::iid()));
    EXPECT_EQ(tips, (QStringList{QStringLiteral("Täida enne salvestamist väli \"Nimi\""),
                                 QStringLiteral("Täida enne salvestamist väli \"Alates\""), QString()}));
}

// A shown (not edited) object: every declared field looks read-only, text fields included.
TEST_F(Binder, FieldsOfAShownObjectLookReadOnly)
{
    TBinderProjektWnd wnd(nullptr, {});
    wnd.show();
    pumpEvents();
    wnd.SetCurrentBO(OPFService->GetBO(IBOProjekt::iid(), 9500));
    ASSERT_EQ(wnd.GetAknaOlek(), aoVaatamine);
    // Accepts either way of being closed to input: a disabled widget, or a line edit that looks
    // read-only. For a composite such as the picker it judges the first line edit inside; a widget
    // with none counts as open.
    const auto shownOnly = [](QWidget* w) {
        if (!w->isEnabled())
            return true;
        const QList<QLineEdit*> edits = w->findChildren<QLineEdit*>();
        // value(0) gives null for an empty list, which the return line turns into false.
        QLineEdit* edit = qobject_cast<QLineEdit*>(w) ? qobject_cast<QLineEdit*>(w) : edits.value(0);
        return edit && TWexStyle::LooksReadOnly(edit);
    };
    for (const char* name : {"ENimi", "EKood", "EEelarve", "DEAlates", "DEKuni", "CEProjekt"})
        EXPECT_TRUE(shownOnly(wnd.Fields().Field(QLatin1String(name))->widget)) << name;
    wnd.SetAknaOlek(aoMuutmine);
    for (const char* name : {"ENimi", "EKood", "DEAlates", "CEProjekt"})
        EXPECT_FALSE(shownOnly(wnd.Fields().Field(QLatin1String(name))->widget)) << name;
    wextest::saveWindowShot(&wnd, QStringLiteral("BinderProjektMuutmine"));
}

// A settings page's fields: the user's preferences and the system settings, which only show for a user who
// may not write them.
TEST_F(Binder, SettingsFieldsReadAndWriteTheirSettingsObject)
{
    QWidget page;
    TFieldBinder fields(&page);
    // Declared before any switch, so it belongs to the first object passed to Show and Collect,
    // the user's. Fields declared after SystemSettings belong to the second, until UserSettings
    // switches back.
    QLineEdit* name = fields.Text(QStringLiteral("EProjekt"), QStringLiteral("&Projekt"), QStringLiteral("Name"));
    fields.SystemSettings();
    QLineEdit* code = fields.Text(QStringLiteral("EMeetod"), QStringLiteral("&Meetod"), QStringLiteral("Name"));
    fields.UserSettings();
    // Any object with the named property will do; two different types make it clear which one a
    // field read from.
    Ref<IBOProjekt> user = OPFService->CreateNew<IBOProjekt>();
    user->SetName(QStringLiteral("Kasutaja"));
    Ref<IBOTooHMeetod> system = OPFService->CreateNew<IBOTooHMeetod>();
    system->SetName(QStringLiteral("Süsteem"));

    fields.SetReadOnly(false);
    // The system lock applies on top of the general state: the page is open for editing, yet the
    // system field stays closed.
    fields.SetSystemReadOnly(true);
    fields.Show(user.get(), system.get());
    EXPECT_EQ(name->text(), QStringLiteral("Kasutaja"));
    EXPECT_EQ(code->text(), QStringLiteral("Süsteem"));
    EXPECT_FALSE(name->isReadOnly());
    EXPECT_TRUE(code->isReadOnly());
    name->setText(QStringLiteral("Uus"));
    // Setting text from code works even on a read-only edit, so this puts in a value that Collect
    // must refuse to write.
    code->setText(QStringLiteral("Muudetud"));
    fields.Collect(user.get(), system.get());
    EXPECT_EQ(user->GetName(), QStringLiteral("Uus"));
    EXPECT_EQ(system->GetName(), QStringLiteral("Süsteem"));

    fields.SetSystemReadOnly(false);
    // The text is still Muudetud from before; with the lock lifted the same call now writes it.
    fields.Collect(user.get(), system.get());
    EXPECT_EQ(system->GetName(), QStringLiteral("Muudetud"));
}

// Fields declared on a page that already has its layout (a dialog's tab) keep the style's gap between a label
// and its field, as on a page of their own: the widest label is not covered by its field.
TEST(BinderLayout, AFieldKeepsItsGapFromItsLabelOnAPageWithALayout)
{
    // Runs once with the layout left to the binder and once on a page that already has one. The
    // result must be the same.
    for (const bool ownLayout : {false, true}) {
        QWidget page;
        if (ownLayout)
            new QVBoxLayout(&page);
        TFieldBinder fields(&page);
        // The shorter label comes first, so the label measured below is the widest and the one a
        // narrow label column would cut.
        fields.Text(QStringLiteral("EKuu"), QStringLiteral("&Kuu"), QString());
        QLineEdit* format = fields.Text(QStringLiteral("EAjaFormaat"), QStringLiteral("Aja Formaat"), QString());
        page.resize(400, 200);
        page.show();
        // Positions and widths are only final once the shown page has been laid out, so the events
        // run before measuring.
        QCoreApplication::processEvents();
        // The label is found by its field's name with Lab in front.
        const QLabel* label = page.findChild<QLabel*>(QStringLiteral("LabEAjaFormaat"));
        ASSERT_TRUE(label);
        // The label must get at least the width its text asks for.
        EXPECT_GE(label->width(), label->sizeHint().width()) << ownLayout;
        // In Qt right() is the last pixel inside a rectangle, so one more is the first pixel past
        // the label. The field must begin beyond that, which leaves a gap of at least one pixel.
        EXPECT_GT(format->x(), label->geometry().right() + 1) << "a layout of the page's own: " << ownLayout;
    }
}

}  // namespace
