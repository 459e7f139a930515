// Saves the database refuses, in the register editors on the demo organisation: every editor keeps what was
// typed after another workstation changed the record, and no box shows the statement or the values it
// carried (a personal code among them): those go to the log only.

#include "forms/base/FBaseDataDlg.h"
#include "forms/editors/FAllyksus.h"
#include "forms/editors/FProjekt.h"
#include "forms/editors/FRegister.h"
#include "forms/editors/FTasuliik.h"
#include "forms/editors/FTeam.h"
#include "forms/editors/FTooLiik.h"
#include "forms/editors/FTootaja.h"
#include "forms/editors/FTyypgraafik.h"
#include "forms/editors/FVahetus.h"

#include "domain/BOAllyksus.h"
#include "domain/BOProjekt.h"
#include "domain/BORegistrid.h"
#include "domain/BOTeam.h"
#include "domain/BOTooleping.h"
#include "domain/BOVahetus.h"
#include "schedule/BOTyypGr.h"

#include "FormsTestSupport.h"
#include "support/TestHelpers.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace wextest;

class RefusedSaves : public DemoWindowsTest {
protected:
    PrivateIni ini;
    MsgRecorder boxes;
    LoggedInUser user{QStringLiteral("planeerija")};
};

struct EditorCase {
    const char* what;
    TDataWndClass editor;
    QUuid type;
    const char* table;
    const char* row;  // the condition that picks the edited row
    std::function<QLineEdit*(TFBaseDataWnd*)> field;
    const char* column;  // the field's column
};

template <class W>
std::function<QLineEdit*(TFBaseDataWnd*)> nimi()
{
    return [](TFBaseDataWnd* w) { return static_cast<W*>(w)->ENimi; };
}

// Every editor keeps what the user typed when the save is refused because another workstation saved the
// record since it was read; "Tühista" then leaves the shared object as stored.
TEST_F(RefusedSaves, EveryEditorKeepsWhatWasTypedAfterAStaleSave)
{
    const EditorCase cases[] = {
        {"shift", dataWndClass<TFVahetusWnd>(IBOVahetus::iid()), IBOVahetus::iid(), "TAB_Vahetus", "SysVah = 'F'",
         nimi<TFVahetusWnd>(), "Nimi"},
        {"activity type", dataWndClass<TFTooLiikWnd>(IBOTooLiik::iid()), IBOTooLiik::iid(), "TAB_Tooliik", "SysToo = 'F'",
         nimi<TFTooLiikWnd>(), "Nimi"},
        {"unit", dataWndClass<TFAllyksusWnd>(IBOAllyksus::iid()), IBOAllyksus::iid(), "TAB_Allyksus", "1 = 1",
         nimi<TFAllyksusWnd>(), "Nimi"},
        {"project", dataWndClass<TFProjektWnd>(IBOProjekt::iid()), IBOProjekt::iid(), "TAB_Projekt", "1 = 1",
         nimi<TFProjektWnd>(), "Nimi"},
        {"team", dataWndClass<TFTeamWnd>(IBOTeam::iid()), IBOTeam::iid(), "TAB_Team", "1 = 1", nimi<TFTeamWnd>(), "Nimi"},
        {"pay type", dataWndClass<TFTasuliikWnd>(IBOTasuliik::iid()), IBOTasuliik::iid(), "TAB_Tasuliik", "1 = 1",
         nimi<TFTasuliikWnd>(), "Nimi"},
        {"regime", dataWndClass<TFTyypgraafikWnd>(IBOTyypgraafik::iid()), IBOTyypgraafik::iid(), "TAB_Tyypgraafik", "1 = 1",
         nimi<TFTyypgraafikWnd>(), "Nimi"},
        {"employee", dataWndClass<TFTootajaWnd>(IBOTooline::iid()), IBOTooline::iid(), "TAB_Tootaja", "1 = 1",
         [](TFBaseDataWnd* w) { return static_cast<TFTootajaWnd*>(w)->EPerenimi; }, "Perenimi"},
    };
    for (const EditorCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString pick = QStringLiteral("SELECT FIRST 1 UID FROM %1 WHERE %2 ORDER BY UID").arg(QLatin1String(c.table), QLatin1String(c.row));
        const TBOID id = scalar(pick).toInt();
        ASSERT_NE(id, 0);
        const QString stored = scalar(QStringLiteral("SELECT %1 FROM %2 WHERE UID = %3").arg(QLatin1String(c.column), QLatin1String(c.table)).arg(id));
        const QString typed = QStringLiteral("Sisestatud %1").arg(QLatin1String(c.what));
        const Ref<IBOBase> bo = OPFService->GetBO(c.type, id);
        boxes.texts.clear();
        LogRecorder log("wex.opf.sql");
        TFBaseEditBODlgWnd dlg(c.editor);
        QString shown;
        whenShown(&dlg, [&] {
            QLineEdit* field = c.field(dlg.Editor());
            field->setText(typed);
            // Another workstation saves the record meanwhile.
            exec(QStringLiteral("UPDATE %1 SET Changed = CURRENT_TIMESTAMP WHERE UID = %2").arg(QLatin1String(c.table)).arg(id));
            dlg.ActBtnSave()->trigger();
            shown = field->text();
            EXPECT_TRUE(dlg.isVisible());
            dlg.BtnClose()->click();
        });
        EXPECT_FALSE(dlg.EditBO(bo));
        EXPECT_EQ(shown, typed);
        ASSERT_FALSE(boxes.texts.isEmpty());
        EXPECT_TRUE(boxes.texts.front().startsWith(QStringLiteral("Kirjet on vahepeal muudetud, palun loe see uuesti!")))
            << boxes.texts.front().toStdString();
        EXPECT_FALSE(boxes.texts.front().contains(QStringLiteral("SQL:"))) << boxes.texts.front().toStdString();
        EXPECT_FALSE(boxes.texts.front().contains(typed)) << boxes.texts.front().toStdString();
        EXPECT_TRUE(log.all().contains(typed)) << log.all().toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT %1 FROM %2 WHERE UID = %3").arg(QLatin1String(c.column), QLatin1String(c.table)).arg(id)),
                  stored);
        bo->Refresh();
    }
}

// A save of the employee card refused by the database, for whatever reason, tells the user the reason in
// Estonian; the statement with its values (the employee's personal code) reaches the log, never the box.
TEST_F(RefusedSaves, TheEmployeeCardsBoxesShowNoPersonalCode)
{
    const TBOID id = scalar(QStringLiteral("SELECT FIRST 1 UID FROM TAB_Tootaja WHERE Isikukood IS NOT NULL ORDER BY UID")).toInt();
    ASSERT_NE(id, 0);
    const QString isikukood = scalar(QStringLiteral("SELECT Isikukood FROM TAB_Tootaja WHERE UID = %1").arg(id));
    ASSERT_FALSE(isikukood.isEmpty());
    const struct {
        const char* what;
        QString perenimi;
        std::function<void()> before;  // what the database or another workstation does meanwhile
        QString reason;                // what the box says
    } cases[] = {
        {"changed meanwhile", QStringLiteral("Uus"),
         [&] { exec(QStringLiteral("UPDATE TAB_Tootaja SET Changed = CURRENT_TIMESTAMP WHERE UID = %1").arg(id)); },
         QStringLiteral("Kirjet on vahepeal muudetud, palun loe see uuesti!")},
        {"a letter the database cannot hold", QStringLiteral("Жуков"), [] {},
         QStringLiteral("Teksti \"Жуков\" ei saa andmebaasi salvestada")},
        {"the database's own rule", QStringLiteral("Keelatud"),
         [&] {
             exec(QStringLiteral("CREATE TRIGGER Test_TootajaKeeld FOR TAB_Tootaja ACTIVE BEFORE UPDATE POSITION 30 AS BEGIN "
                                 "IF (NEW.Perenimi = 'Keelatud') THEN EXCEPTION EXP_UM 'Perenimi on keelatud'; END"));
         },
         QStringLiteral("Perenimi on keelatud")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Ref<IBOBase> bo = OPFService->GetBO(IBOTooline::iid(), id);
        boxes.texts.clear();
        LogRecorder log("wex.opf.sql");
        TFBaseEditBODlgWnd dlg(dataWndClass<TFTootajaWnd>(IBOTooline::iid()));
        whenShown(&dlg, [&] {
            auto* card = static_cast<TFTootajaWnd*>(dlg.Editor());
            EXPECT_EQ(card->EIsikukood->text(), isikukood);
            card->EPerenimi->setText(c.perenimi);
            c.before();
            dlg.ActBtnSave()->trigger();
            EXPECT_EQ(card->EPerenimi->text(), c.perenimi);
            dlg.BtnClose()->click();
        });
        EXPECT_FALSE(dlg.EditBO(bo));
        ASSERT_FALSE(boxes.texts.isEmpty());
        const QString box = boxes.texts.front();
        EXPECT_TRUE(box.contains(c.reason)) << box.toStdString();
        EXPECT_FALSE(box.contains(isikukood)) << box.toStdString();
        EXPECT_FALSE(box.contains(QStringLiteral("SQL:"))) << box.toStdString();
        EXPECT_FALSE(box.contains(QStringLiteral("UPDATE"))) << box.toStdString();
        // The statement goes to the log, the personal code not.
        EXPECT_TRUE(log.all().contains(QStringLiteral("UPDATE TAB_Tootaja"))) << log.all().toStdString();
        EXPECT_FALSE(log.all().contains(isikukood)) << log.all().toStdString();
        bo->Refresh();
    }
    exec(QStringLiteral("DROP TRIGGER Test_TootajaKeeld"));
}

}  // namespace
