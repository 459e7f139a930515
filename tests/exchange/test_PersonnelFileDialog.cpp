// The personnel file's dialog on the demo organisation, offscreen: the button states from an empty form to
// "Sulge", the labels of the persons import, the rows left out in the memo, a refusal leaving the dialog to be
// closed without OK, and the absences import. Pictures under WEX_WINDOW_SHOTS, Estonian and English.

#include "PersonnelFileSupport.h"

#include "FormsTestSupport.h"
#include "domain/BOSysOpt.h"
#include "exchange/windows/FImpKelmoFail.h"
#include "support/WindowShots.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wextest;

namespace {

class PersonnelFileDialog : public DemoWindowsTest {
protected:
    static TIsik isik(int i)
    {
        return {{QStringLiteral("eesnimi"), QStringLiteral("Mari%1").arg(i)}, {QStringLiteral("perenimi"), QStringLiteral("Kelmost")},
                {QStringLiteral("kood"), QStringLiteral("KF-%1").arg(i)}, {QStringLiteral("isikukood"), QStringLiteral("4900101%1").arg(i, 3, 10, QLatin1Char('0'))},
                {QStringLiteral("yksuse_id"), QStringLiteral("KF-Y")}, {QStringLiteral("allyksus"), QStringLiteral("Kelmo ladu")},
                {QStringLiteral("amet_id"), QStringLiteral("KF-A")}, {QStringLiteral("amet"), QStringLiteral("Kelmo laoline")},
                {QStringLiteral("koormus"), QStringLiteral("1")}, {QStringLiteral("alates"), QStringLiteral("2014-01-01")},
                {QStringLiteral("jaosk_id"), QStringLiteral("KF-J")}, {QStringLiteral("jaoskond"), QStringLiteral("Kelmo jaoskond")},
                {QStringLiteral("tlkood"), QStringLiteral("KF-T%1").arg(i)}};
    }
    // The dialog's result once "button" is pressed, -1 while it stays open.
    static int vajuta(TFImpKelmoFailDlgWnd& dlg, QPushButton* button)
    {
        int result = -1;
        const QMetaObject::Connection c = QObject::connect(&dlg, &QDialog::finished, &dlg, [&result](int r) { result = r; });
        button->click();
        pumpEvents();
        QObject::disconnect(c);
        return result;
    }

    QTemporaryDir dir;
};

TEST_F(PersonnelFileDialog, ThePersonsImportRunsOnceAndSulgeReturnsOk)
{
    for (const TUILanguage keel : {uilEstonian, uilEnglish}) {
        SCOPED_TRACE(int(keel));
        const LoggedInUser user(QStringLiteral("DEMO"), keel);
        const QString suffix = keel == uilEnglish ? QStringLiteral("_en") : QString();
        // Each text in the user's language.
        const auto t = [keel](const char* eesti, const char* english) {
            return QString::fromUtf8(keel == uilEnglish ? english : eesti);
        };
        TFImpKelmoFailDlgWnd dlg(TFImpKelmoFailDlgWnd::TReziim::Isikud);
        dlg.show();
        pumpEvents();
        EXPECT_EQ(dlg.windowTitle(), t("Impordi töötajate andmed Kelmo failist", "Import employees' data from a Kelmo file"));
        EXPECT_FALSE(dlg.BtnOK()->isEnabled());
        EXPECT_EQ(dlg.BtnOK()->text(), t("Impordi", "Import"));
        EXPECT_EQ(dlg.BtnCancel()->text(), t("Tühista", "Cancel"));
        saveWindowShot(&dlg, QStringLiteral("ImpKelmoFail_empty") + suffix);

        // A file that does not exist leaves "Impordi" off; one that does turns it on.
        const QString file = dir.filePath(QStringLiteral("isikud%1.csv").arg(suffix));
        dlg.EAndmefail()->setText(file);
        EXPECT_FALSE(dlg.BtnOK()->isEnabled());
        const int algus = keel == uilEnglish ? 10 : 0;
        TIsik vigane = isik(algus + 3);
        vigane[QStringLiteral("eesnimi")] = QString();
        vigane[QStringLiteral("perenimi")] = QString();
        vigane[QStringLiteral("isikukood")] = QStringLiteral("12345");
        kirjuta(file, crlf(isikuteRead({isik(algus + 1), isik(algus + 2), isik(algus + 2), vigane})));
        dlg.EAndmefail()->clear();
        dlg.EAndmefail()->setText(file);
        ASSERT_TRUE(dlg.BtnOK()->isEnabled());

        MsgRecorder msgs;
        EXPECT_EQ(vajuta(dlg, dlg.BtnOK()), -1);
        EXPECT_EQ(msgs.texts, QStringList{t("Andmed on imporditud!", "The data has been imported!")})
            << msgs.texts.join(u'\n').toStdString();
        const bool esimene = keel == uilEstonian;
        EXPECT_EQ(dlg.LabAmetid()->text(), t("Uusi ametinimetusi: %1", "New positions: %1").arg(esimene ? 1 : 0));
        EXPECT_EQ(dlg.LabOsakonnad()->text(), t("Uusi osakondi: %1", "New sections: %1").arg(esimene ? 1 : 0));
        EXPECT_EQ(dlg.LabAllyksused()->text(), t("Uusi allüksuseid: %1", "New departments: %1").arg(esimene ? 1 : 0));
        EXPECT_EQ(dlg.LabIsikud()->text(), t("Uusi töötajad: 2", "New employees: 2"));
        EXPECT_EQ(dlg.LabLepingud()->text(), t("Uusi töölepinguid: 2", "New contracts: 2"));
        EXPECT_EQ(dlg.LabInfo()->text(), t("Valmis!", "Done!"));
        EXPECT_TRUE(dlg.MVahelejaetud()->isVisible());
        const QString vahelejaetud = dlg.MVahelejaetud()->toPlainText();
        EXPECT_TRUE(vahelejaetud.contains(t("Rida 5 (töötaja, ", "Row 5 (employee, "))) << vahelejaetud.toStdString();
        EXPECT_TRUE(vahelejaetud.contains(t("Vahele jäeti ", " rows were left out:"))) << vahelejaetud.toStdString();
        EXPECT_EQ(dlg.BtnCancel()->text(), t("Sulge", "Close"));
        EXPECT_FALSE(dlg.BtnOK()->isEnabled());
        EXPECT_FALSE(dlg.EAndmefail()->isEnabled());
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Tootaja WHERE Perenimi = 'Kelmost'")),
                  QString::number(esimene ? 2 : 4));
        saveWindowShot(&dlg, QStringLiteral("ImpKelmoFail_done") + suffix);

        EXPECT_EQ(vajuta(dlg, dlg.BtnCancel()), int(QDialog::Accepted));
    }
}

TEST_F(PersonnelFileDialog, ARefusalLeavesTheDialogToBeClosedWithoutOk)
{
    for (const TUILanguage keel : {uilEstonian, uilEnglish}) {
        SCOPED_TRACE(int(keel));
        const LoggedInUser user(QStringLiteral("DEMO"), keel);
        const auto t = [keel](const char* eesti, const char* english) {
            return QString::fromUtf8(keel == uilEnglish ? english : eesti);
        };
        TFImpKelmoFailDlgWnd dlg(TFImpKelmoFailDlgWnd::TReziim::Isikud);
        dlg.show();
        pumpEvents();
        const QString file = dir.filePath(QStringLiteral("pais.csv"));
        kirjuta(file, crlf({kelmofail::IsikuteVeerud().join(u',')}));
        dlg.EAndmefail()->setText(file);
        MsgRecorder msgs;
        EXPECT_EQ(vajuta(dlg, dlg.BtnOK()), -1);
        EXPECT_EQ(msgs.texts, QStringList{t("Failis \"%1\" puuduvad andmed mida importida!",
                                            "The file \"%1\" holds no data to import!")
                                              .arg(file)});
        EXPECT_EQ(msgs.kinds.value(0), TMsgKind::Error);
        EXPECT_FALSE(dlg.BtnOK()->isEnabled());
        EXPECT_FALSE(dlg.EAndmefail()->isEnabled());
        EXPECT_EQ(dlg.BtnCancel()->text(), t("Katkesta", "Cancel"));
        saveWindowShot(&dlg, QStringLiteral("ImpKelmoFail_refused") + (keel == uilEnglish ? QStringLiteral("_en") : QString()));
        EXPECT_EQ(vajuta(dlg, dlg.BtnCancel()), int(QDialog::Rejected));
    }
}

TEST_F(PersonnelFileDialog, TheAbsencesImportCountsItsRows)
{
    const LoggedInUser user(QStringLiteral("DEMO"));
    const QString isikukood = scalar(QStringLiteral(
        "SELECT FIRST 1 T.Isikukood FROM TAB_Tootaja T JOIN TAB_Tooleping L ON L.Tooline = T.UID "
        "WHERE T.Isikukood IS NOT NULL AND L.Kuni IS NULL ORDER BY T.UID"));
    ASSERT_FALSE(isikukood.isEmpty());
    const QString puudumine = scalar(QStringLiteral("SELECT FIRST 1 UID FROM TAB_Vahetus WHERE Liik = 3 ORDER BY UID"));
    const QString avatud = scalar(QStringLiteral("SELECT Avatud FROM AvatudKuu"));
    ASSERT_FALSE(puudumine.isEmpty());
    const QString file = dir.filePath(QStringLiteral("puudumised.txt"));
    kirjuta(file, crlf({QStringLiteral("isikukood,tabn,liik,algus,lopp,op"),
                        QStringLiteral("%1,,%2,%3,%3,L").arg(isikukood, puudumine, avatud.left(10))}));
    TFImpKelmoFailDlgWnd dlg(TFImpKelmoFailDlgWnd::TReziim::Puudumised);
    dlg.show();
    pumpEvents();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Impordi puudumised Kelmo failist"));
    dlg.EAndmefail()->setText(file);
    MsgRecorder msgs;
    EXPECT_EQ(vajuta(dlg, dlg.BtnOK()), -1);
    EXPECT_EQ(msgs.texts, QStringList{QStringLiteral("Andmed on imporditud!")}) << msgs.texts.join(u'\n').toStdString();
    EXPECT_EQ(dlg.LabAmetid()->text(), QStringLiteral("Imporditi puudumisi: 1"));
    saveWindowShot(&dlg, QStringLiteral("ImpKelmoFail_absences"));
    EXPECT_EQ(vajuta(dlg, dlg.BtnCancel()), int(QDialog::Accepted));
}

}  // namespace
