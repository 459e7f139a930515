// The keyboard path through every dialog, on the demo organisation: the first focus is on the first field
// that takes input, Tab walks the fields as they stand on the screen and ends on the buttons with the
// default one before the closing one, every field that takes input is on the path, and no two captions of
// a window share a mnemonic.

#include "domain/BOAllyksus.h"
#include "domain/BOProjekt.h"
#include "domain/BORegistrid.h"
#include "domain/BOTeam.h"
#include "domain/BOTooHMeetod.h"
#include "domain/BOTooleping.h"
#include "domain/BOTsoon.h"
#include "domain/BOVahetus.h"
#include "forms/base/DataDlgs.h"
#include "forms/base/FBaseDlg.h"
#include "forms/base/QtLanguage.h"
#include "forms/pickers/WEXColumns.h"
#include "forms/editors/FAllyksus.h"
#include "forms/editors/FLisatasu.h"
#include "forms/editors/FProjekt.h"
#include "forms/editors/FRegister.h"
#include "forms/editors/FSisestusRutiin.h"
#include "forms/editors/FTasuliik.h"
#include "forms/editors/FTeam.h"
#include "forms/editors/FTooHMeetod.h"
#include "forms/editors/FTooLiik.h"
#include "forms/editors/FToolepingE.h"
#include "forms/editors/FTootaja.h"
#include "forms/editors/FTootsoon.h"
#include "forms/editors/FTyypgraafik.h"
#include "forms/editors/FTyyppaev.h"
#include "forms/editors/FVahetus.h"
#include "forms/pickers/FAskDlgs.h"
#include "forms/pickers/FFindTooline.h"
#include "forms/pickers/WEXDlgs.h"
#include "schedule/BOLisatasu.h"
#include "schedule/BOSisestusRutiin.h"
#include "schedule/BOTyypGr.h"
#include "schedule/BOTyypPaev.h"

#include "FormsTestSupport.h"
#include "support/QtPrinters.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using namespace wextest;

// A widget that Tab stops at, as Qt's own focus chain decides it.
bool stopsTab(const QWidget* w, const QWidget* window)
{
    return w && w != window && window->isAncestorOf(w) && w->isVisible() && w->isEnabled() && !w->focusProxy()
           && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

bool takesInput(const QWidget* w)
{
    if (qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QTabBar*>(w))
        return false;
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
        const QWidget* field = edit->parentWidget();
        if (field && field->metaObject()->indexOfProperty("readOnly") >= 0)
            return !field->property("readOnly").toBool();
        return !edit->isReadOnly();
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
        return !spin->isReadOnly();
    return true;
}

// The name a test knows a stop by: its own, or that of the field it is a part of.
QString nameOf(const QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QStringLiteral("qt_")))
            return w->objectName();
    return QStringLiteral("?");
}

// The Tab path from the dialog's first stop round to it again.
QList<QWidget*> tabPath(QWidget* window)
{
    QList<QWidget*> path;
    QWidget* w = window->nextInFocusChain();
    while (w && w != window && path.size() < 500) {
        if (stopsTab(w, window) && !path.contains(w))
            path << w;
        w = w->nextInFocusChain();
    }
    return path;
}

// Captions whose mnemonic letter another visible caption of the window has too.
QStringList mnemonicClashes(QWidget* window)
{
    QMap<QChar, QStringList> byLetter;
    const auto note = [&byLetter](const QString& caption) {
        for (qsizetype i = caption.indexOf(u'&'); i >= 0 && i + 1 < caption.size(); i = caption.indexOf(u'&', i + 2)) {
            if (caption[i + 1] == u'&')
                continue;
            byLetter[caption[i + 1].toLower()] << caption;
            break;
        }
    };
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->isVisible() && l->buddy())
            note(l->text());
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isVisible())
            note(b->text());
    for (QGroupBox* g : window->findChildren<QGroupBox*>())
        if (g->isVisible())
            note(g->title());
    for (QTabBar* t : window->findChildren<QTabBar*>())
        if (t->isVisible())
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabVisible(i))
                    note(t->tabText(i));
    QStringList clashes;
    for (auto it = byLetter.cbegin(); it != byLetter.cend(); ++it)
        if (it->size() > 1)
            clashes << QStringLiteral("%1: %2").arg(it.key(), it->join(QStringLiteral(" / ")));
    return clashes;
}

struct DialogCase {
    const char* name;
    std::function<void()> open;     // opens the modal dialog
    QStringList fields = {};        // when given: the fields' names in Tab order (before the buttons)
};

class Keyboard : public DemoWindowsTest {
protected:
    // Opens the dialog and checks its keyboard path; the dialog is closed afterwards.
    static void check(const DialogCase& c, const QString& language = QStringLiteral("et"))
    {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(qPrintable(language));
        bool seen = false;
        QTimer::singleShot(0, qApp, [&] {
            whenModal<TFBaseDlgWnd>(qApp, [&](TFBaseDlgWnd* dlg) {
                seen = true;
                inspect(dlg, c);
                saveWindowShot(dlg, QStringLiteral("keyboard-%1-").arg(language) + QLatin1String(c.name));
                dlg->close();
            });
        });
        c.open();
        EXPECT_TRUE(seen) << "no dialog opened";
    }

    static void inspect(TFBaseDlgWnd* dlg, const DialogCase& c)
    {
        QList<QWidget*> path = tabPath(dlg);
        ASSERT_FALSE(path.isEmpty());
        auto* box = dlg->findChild<QDialogButtonBox*>();
        // The path is a round: it is read from the field that follows the buttons.
        if (box)
            for (int i = 0; i < path.size(); ++i)
                if (!box->isAncestorOf(path[i]) && box->isAncestorOf(path[(i + path.size() - 1) % path.size()])) {
                    std::rotate(path.begin(), path.begin() + i, path.end());
                    break;
                }
        QStringList names;
        for (QWidget* w : path)
            names << nameOf(w);
        const QString shown = names.join(u',');

        // The first focus: the first field on the path that takes input (or, without one, the focus stays
        // wherever the dialog put it).
        QWidget* first = nullptr;
        for (QWidget* w : path)
            if (takesInput(w)) {
                first = w;
                break;
            }
        QWidget* focus = QApplication::focusWidget();
        if (first) {
            ASSERT_TRUE(focus) << qPrintable(shown);
            bool onField = false;
            for (QWidget* w = focus; w && w != dlg; w = w->parentWidget())
                onField = onField || takesInput(w);
            EXPECT_TRUE(onField && takesInput(focus)) << "focus on " << qPrintable(nameOf(focus)) << " in " << qPrintable(shown);
            EXPECT_TRUE(focus == first || c.fields.isEmpty() || c.fields.contains(nameOf(focus)))
                << "focus on " << qPrintable(nameOf(focus)) << ", first field " << qPrintable(nameOf(first));
        }

        // The buttons close the path: the default one first, the closing one last.
        if (box) {
            QList<int> buttons;
            for (int i = 0; i < path.size(); ++i)
                if (box->isAncestorOf(path[i]))
                    buttons << i;
            ASSERT_FALSE(buttons.isEmpty()) << qPrintable(shown);
            EXPECT_EQ(buttons.last(), path.size() - 1) << "a field after the buttons: " << qPrintable(shown);
            auto* firstButton = qobject_cast<QPushButton*>(path[buttons.first()]);
            auto* lastButton = qobject_cast<QAbstractButton*>(path[buttons.last()]);
            if (buttons.size() > 1) {
                EXPECT_TRUE(firstButton && firstButton->isDefault()) << qPrintable(shown);
                EXPECT_EQ(box->buttonRole(lastButton), QDialogButtonBox::RejectRole) << qPrintable(shown);
            }
        }

        // Every field that takes input is on the path, and in the expected order when the case names it.
        for (QWidget* w : dlg->findChildren<QWidget*>()) {
            if (stopsTab(w, dlg) && takesInput(w)) {
                EXPECT_TRUE(path.contains(w)) << qPrintable(nameOf(w)) << " is off the path " << qPrintable(shown);
            }
        }
        if (!c.fields.isEmpty()) {
            QStringList fields;
            for (QWidget* w : path)
                if (!box || !box->isAncestorOf(w))
                    fields << nameOf(w);
            EXPECT_EQ(fields, c.fields);
        }
        EXPECT_EQ(mnemonicClashes(dlg), QStringList());
    }

};

template <class E>
std::function<void()> adding(const QUuid& type)
{
    return [type] {
        Ref<IBOBase> bo;
        AddNewBO(type, dataWndClass<E>(type), bo);
    };
}

const std::vector<DialogCase>& dialogs()
{
    static const std::vector<DialogCase> cases = {
        {"vahetus", adding<TFVahetusWnd>(IBOVahetus::iid()),
         {QStringLiteral("ENimi"), QStringLiteral("EAlgKell"), QStringLiteral("SEHours"), QStringLiteral("SEMins"),
          QStringLiteral("ELopKell"), QStringLiteral("ETahis")}},
        {"tooliik", adding<TFTooLiikWnd>(IBOTooLiik::iid())},
        {"toohmeetod", adding<TFTooHMeetodWnd>(IBOTooHMeetod::iid())},
        {"tooleping", adding<TFToolepingEWnd>(IBOTooleping::iid())},
        {"tootaja", adding<TFTootajaWnd>(IBOTooline::iid())},
        {"reziim", adding<TFTyypgraafikWnd>(IBOTyypgraafik::iid())},
        {"tyyppaev", adding<TFTyyppaevWnd>(IBOTyypPaev::iid())},
        {"brigaad", adding<TFTeamWnd>(IBOTeam::iid())},
        {"tootsoon", adding<TFTootsoonWnd>(IBOTootsoon::iid())},
        {"allyksus", adding<TFAllyksusWnd>(IBOAllyksus::iid())},
        {"projekt", adding<TFProjektEkrWnd>(IBOProjekt::iid())},
        {"amet", adding<TFRegisterExtWnd>(IBOAmet::iid())},
        {"tasuliik", adding<TFTasuliikWnd>(IBOTasuliik::iid())},
        {"sisestusrutiin", adding<TFSisestusRutiinWnd>(IBOSisestusRutiin::iid())},
        // The extra pay was scrambled: the date came after the amount's calculator and before the contract.
        {"lisatasu", adding<TFLisatasuWnd>(IBOLisatasuItm::iid())},
        {"otsi-tootajat", [] { FindTooline(); }},
        {"vali-amet", [] {
             Ref<IBOBase> bo;
             SelectObjectDlg(IBOAmet::iid(), {}, true, bo);
         }},
        {"vali-kuu", [] {
             quint16 aasta = 2024, kuu = 3;
             AskKuu(aasta, kuu);
         }},
        {"kusi-arv", [] { AskInt(QStringLiteral("Mitu?"), 1, 10, 2, 0); }},
        {"kusi-kestus", [] { AskKestus(QStringLiteral("Kui kaua?"), 90, 600, false); }},
        {"vali-kuupaev", [] { SelectDate(2024, 3); }},
    };
    return cases;
}

TEST_F(Keyboard, EveryDialogHasItsFieldsThenItsButtonsOnTheTabPath)
{
    PrivateIni ini;
    MsgRecorder boxes;
    SetQtLanguage(uilEstonian);
    for (const DialogCase& c : dialogs())
        check(c);
    SetQtLanguage(uilEnglish);
}

// The same dialogs for a user of the English switch: the same path, English words, and pictures to look at.
TEST_F(Keyboard, TheEnglishDialogsKeepTheirPaths)
{
    PrivateIni ini;
    MsgRecorder boxes;
    LoggedInUser john(QStringLiteral("JOHN"), uilEnglish);
    SetTypGrViewLanguage(uilEnglish);
    SetWEXColumnsLanguage(uilEnglish);
    const auto estonian = qScopeGuard([] {
        SetTypGrViewLanguage(uilEstonian);
        SetWEXColumnsLanguage(uilEstonian);
    });
    for (const DialogCase& c : dialogs())
        check(c, QStringLiteral("en"));
}

}  // namespace
