// Mends of the window framework found by using it as a planner would: Escape inside an embedded editor,
// the wizard's window, the month calendar's focus and colours, actions that bind to nothing, and "Abi".

#include "domain/BORegistrid.h"
#include "forms/base/FBaseDataDlg.h"
#include "forms/base/FBaseWizard.h"
#include "forms/base/MsgDlg.h"
#include "forms/widgets/VekCalendar.h"

#include "FormsTestSupport.h"
#include "support/QtPrinters.h"

#include <QAction>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWizard>

#include <gtest/gtest.h>

namespace {

using wextest::pumpEvents;

// The recorder answers message boxes from a queue and keeps their texts, so no test waits for a
// person. The context object is destroyed first, and timers bound to it can then no longer fire.
class FrameworkMends : public ::testing::Test {
protected:
    wextest::PrivateIni ini;
    wextest::MsgRecorder boxes;
    QObject context;
};

TEST_F(FrameworkMends, EscapeInAnEmbeddedEditorReachesTheDialogAndItsQuestion)
{
    const Ref<IBOBase> amet = newBO<TBOAmet>();
    TFBaseEditBODlgWnd dlg(dataWndClass<wextest::TTestNameEditor>(IBOAmet::iid()));
    auto* editor = static_cast<wextest::TTestNameEditor*>(dlg.Editor());
    bool editorShownAfterEscape = false;
    // EditBO blocks until the dialog closes, so what happens inside it has to be arranged
    // beforehand.
    wextest::whenShown(&dlg, [&] {
        // The changed name is what gives the dialog something to ask about; the question is
        // expected only for unsaved changes.
        editor->name->setText(QStringLiteral("Kokk"));
        // No to the question: the dialog closes as a whole, the editor never vanishes from it first.
        boxes.answers.push_back(TMsgAnswer::No);
        QTest::keyClick(editor->name, Qt::Key_Escape);
        // isVisible() would be false as soon as the dialog has closed. isVisibleTo() asks whether
        // the editor would show if the dialog did, so it tells a closed dialog from an editor
        // hidden inside it.
        editorShownAfterEscape = editor->isVisibleTo(&dlg);
        if (dlg.isVisible())
            dlg.BtnClose()->click();  // so that a failing run ends
    });
    // Answering No closes the dialog without saving, and EditBO reports that as false.
    EXPECT_FALSE(dlg.EditBO(amet));
    EXPECT_TRUE(editorShownAfterEscape);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Kas soovid tehtud muutusi salvestada?")});

    // An editor's own reject() is the dialog's, with its question.
    TFBaseEditBODlgWnd second(dataWndClass<wextest::TTestNameEditor>(IBOAmet::iid()));
    wextest::whenShown(&second, [&] {
        // reject() is virtual, so the call through QDialog still reaches the editor's own
        // override.
        static_cast<QDialog*>(second.Editor())->reject();
        EXPECT_TRUE(second.Editor()->isVisibleTo(&second));
        EXPECT_FALSE(second.isVisible());
        if (second.isVisible())
            second.BtnClose()->click();
    });
    // Queued after the steps were arranged but before EditBO runs them, so the answer is ready
    // when the question comes.
    boxes.answers.push_back(TMsgAnswer::No);
    EXPECT_FALSE(second.EditBO(newBO<TBOAmet>()));
}

// Adds one page behind the front page that the base class brings, and fixes a size that the inner
// wizard is later compared with.
class TTwoPageWizard : public TFBaseWizardDlgWnd {
    Q_OBJECT
public:
    TTwoPageWizard() : TFBaseWizardDlgWnd(2024, 3, {})
    {
        auto* page = new QWizardPage;
        page->setObjectName(QStringLiteral("WPValik"));
        page->setTitle(QStringLiteral("Vali töötajad"));
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(new QLineEdit(page));
        AddPage(page);
        resize(480, 320);
    }
};

TEST_F(FrameworkMends, TheWizardShowsItsPagesInsideItsOwnWindowAndItsHelpReachesTheHelpSeam)
{
    TTwoPageWizard wiz;
    wiz.show();
    pumpEvents();
    QWizard* inner = wiz.WizardObj();
    // The QWizard is an embedded widget, not a second top-level window, and it fills the outer
    // window completely.
    EXPECT_FALSE(inner->isWindow());
    EXPECT_TRUE(inner->isVisible());
    EXPECT_EQ(inner->geometry().size(), wiz.size());
    EXPECT_EQ(inner->currentPage(), wiz.WPEsileht());
    // Without a help handler there is no "Abi" to press.
    EXPECT_FALSE(inner->button(QWizard::HelpButton)->isVisible());
    wextest::saveWindowShot(&wiz, QStringLiteral("WizardBase"));
    wiz.close();

    QList<int> opened;
    // Installed before the second wizard is built. SetHelpHandler returns the previous handler,
    // which has to be put back at the end because this one refers to the local list.
    const THelpHandler old = SetHelpHandler([&](int context) { opened << context; });
    TTwoPageWizard helped;
    helped.SetHelpContext(1216);
    helped.show();
    pumpEvents();
    // Stops here if the button is missing, since the lines below press it.
    ASSERT_TRUE(helped.WizardObj()->button(QWizard::HelpButton)->isVisible());
    EXPECT_EQ(helped.WizardObj()->button(QWizard::HelpButton)->text(), QStringLiteral("&Abi"));
    helped.WizardObj()->button(QWizard::HelpButton)->click();
    EXPECT_EQ(opened, QList<int>{1216});
    helped.close();
    SetHelpHandler(old);
}

TEST_F(FrameworkMends, TheMonthCalendarTakesTheFocusByTabAndFollowsThePalette)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* calendar = new TVekCalendar(&window);
    layout->addWidget(before);
    layout->addWidget(calendar);
    window.show();
    window.activateWindow();
    // Focus moves only in an active window, so without this wait the Tab key below would prove
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), calendar);

    // The colours the owner has not set follow a palette change; the ones it set stay.
    calendar->SetWeekNumbersBackColor(Qt::yellow);
    // Starts from the calendar's own palette, so only the two roles set next differ: Button feeds
    // the backgrounds and WindowText the weekday names.
    QPalette dark = calendar->palette();
    dark.setColor(QPalette::Button, QColor(30, 30, 60));
    dark.setColor(QPalette::WindowText, QColor(220, 220, 220));
    calendar->setPalette(dark);
    EXPECT_EQ(calendar->Color(), QColor(30, 30, 60));
    EXPECT_EQ(calendar->DaysOfWeek().backColor, QColor(30, 30, 60));
    EXPECT_EQ(calendar->DaysOfWeek().weekdayColor, QColor(220, 220, 220));
    // Yellow was set by the owner before the palette changed, so it must outlast the change.
    EXPECT_EQ(calendar->Weeknumbers().backColor, QColor(Qt::yellow));
    // What is drawn follows too: a pixel of the date grid's background.
    const QImage picture = calendar->grab().toImage();
    EXPECT_EQ(QColor(picture.pixel(calendar->GetCalendarRect().bottomRight() - QPoint(1, 1))), QColor(30, 30, 60));
}

// The action is named ActKinnitaa with a double a, while the slot belongs to ActKinnita. The one
// letter is enough to leave the action without a handler.
class TMisnamedDlg : public TFBaseBtn2DlgWnd {
    Q_OBJECT
public:
    TMisnamedDlg()
    {
        auto* typo = new QAction(QStringLiteral("Kinnita"), this);
        typo->setObjectName(QStringLiteral("ActKinnitaa"));
        AddOwnActions({typo});
        m_typo = typo;
    }
    // The dialog owns the action as its parent; the pointer is kept only so that the test can ask
    // about it.
    QAction* m_typo;

public slots:
    void ActKinnitaExecute() {}
};

TEST_F(FrameworkMends, AnActionThatBindsToNoHandlerIsNamed)
{
    QStringList warnings;
    // qInstallMessageHandler takes a plain function pointer, so the lambda cannot capture anything
    // and reaches the list through a static pointer.
    static QStringList* sink = nullptr;
    sink = &warnings;
    const QtMessageHandler old = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        if (sink)
            *sink << text;
    });
    TMisnamedDlg dlg;
    // Binding happens here, so the call must come while the message handler is still installed.
    dlg.FinishConstruction();
    qInstallMessageHandler(old);
    // The list dies with the test but the static pointer does not, so it is cleared.
    sink = nullptr;
    // The OK and Close actions are passed in as well and must not be listed, because they do have
    // handlers.
    EXPECT_EQ(dlg.UnboundActionNames({dlg.m_typo, dlg.ActBtnOK(), dlg.ActBtnClose()}), QStringList{QStringLiteral("ActKinnitaa")});
#ifndef NDEBUG
    // Debug builds say so when the window binds its actions.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().contains(QStringLiteral("ActKinnitaa")));
    EXPECT_TRUE(warnings.first().contains(QStringLiteral("TMisnamedDlg")));
#endif
}

TEST_F(FrameworkMends, AMessageWithAHelpContextOffersAbiOnceAHandlerIsInstalled)
{
    // Through the recorder: the context travels with the box.
    ShowErrorMsg(QStringLiteral("Kui vahetus on graafikus kasutusel, siis ei saa muuta selle alguse või lõpu kellaaega."),
                 nullptr, 402);
    ASSERT_EQ(boxes.helpContexts.size(), 1);
    EXPECT_EQ(boxes.helpContexts.first(), 402);

    // The Qt box itself: no "Abi" without a handler; with one, "Abi" opens the page and the box waits.
    const TMsgHandler recorder = SetMsgHandler({});
    // One entry for each box: the text of its help button, or "-" when it has none.
    QStringList seen;
    // Arranges the answer to the next box. ShowErrorMsg blocks, so this must be called before it;
    // the timer fires inside the box's own event loop.
    const auto answer = [&](bool pressHelp) {
        // pressHelp is copied because the parameter is gone by the time the timer fires; the lists
        // captured by reference live until the test ends.
        QTimer::singleShot(0, &context, [&, pressHelp] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            QAbstractButton* help = box->button(QMessageBox::Help);
            seen << (help ? help->text() : QStringLiteral("-"));
            if (help && pressHelp) {
                help->click();
                // Help must not close the box, so a second timer expects to find one still open
                // and ends it with OK.
                QTimer::singleShot(0, &context, [&] {
                    auto* again = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    ASSERT_TRUE(again);
                    again->button(QMessageBox::Ok)->click();
                });
                return;
            }
            box->button(QMessageBox::Ok)->click();
        });
    };
    answer(false);
    ShowErrorMsg(QStringLiteral("Viga"), nullptr, 402);
    QList<int> opened;
    const THelpHandler oldHelp = SetHelpHandler([&](int context) { opened << context; });
    answer(true);
    ShowErrorMsg(QStringLiteral("Viga"), nullptr, 402);
    answer(false);
    // A handler is installed but the message carries no help context, so this box again has no
    // help button.
    ShowErrorMsg(QStringLiteral("Ilma abita"));
    SetHelpHandler(oldHelp);
    // Gives the boxes back to the recorder, which was taken out so that real Qt boxes would
    // appear.
    SetMsgHandler(recorder);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("-"), QStringLiteral("Abi"), QStringLiteral("-")}));
    EXPECT_EQ(opened, QList<int>{402});
}

TEST_F(FrameworkMends, F1OpensTheHelpOfTheWindowOrOfTheDialogAroundIt)
{
    QList<int> opened;
    const THelpHandler old = SetHelpHandler([&](int context) { opened << context; });
    TFBaseEditBODlgWnd dlg(dataWndClass<wextest::TTestNameEditor>(IBOAmet::iid()));
    auto* editor = static_cast<wextest::TTestNameEditor*>(dlg.Editor());
    dlg.show();
    pumpEvents();
    QTest::keyClick(editor->name, Qt::Key_F1);  // no context anywhere: nothing
    // The editor has no context of its own yet, so F1 pressed in its field goes on to the dialog
    // and opens 202.
    dlg.SetHelpContext(202);
    QTest::keyClick(editor->name, Qt::Key_F1);
    // Now the editor has its own context, and the nearer one wins: 402 opens and the dialog's 202
    // does not.
    editor->SetHelpContext(402);
    QTest::keyClick(editor->name, Qt::Key_F1);
    EXPECT_EQ(opened, (QList<int>{202, 402}));
    SetHelpHandler(old);
}

}  // namespace

#include "test_FrameworkMends.moc"
