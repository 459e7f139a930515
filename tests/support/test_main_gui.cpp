#include "support/TestEnvironment.h"

#include "forms/base/WexStyle.h"
#include "support/WindowShots.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLocale>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A window test that leaves a modal dialog or a popup waiting for an answer nobody gives would hang until
// ctest's timeout. While a test runs, a dialog or popup that stays on top for longer than any test waits
// on one fails the test and is closed, so that the test goes on. A progress dialog runs a job under it and
// gets longer.
class WindowWatchdog : public ::testing::EmptyTestEventListener {
public:
    WindowWatchdog()
    {
        bool ok = false;
        const int seconds = qEnvironmentVariableIntValue("WEX_TEST_WINDOW_SECONDS", &ok);
        m_limitMs = (ok && seconds > 0 ? seconds : 60) * 1000;
        m_timer.setInterval(1000);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }

    void OnTestStart(const ::testing::TestInfo&) override
    {
        m_top = nullptr;
        m_timer.start();
        // Under the English switch every test starts as an English user would, with or without a login.
        wextest::applyWindowLanguage();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        m_timer.stop();
        m_top = nullptr;
        wextest::endWindowLanguage();
    }

private:
    void tick()
    {
        QWidget* w = QApplication::activePopupWidget();
        if (!w)
            w = QApplication::activeModalWidget();
        if (w != m_top) {
            m_top = w;
            m_since.start();
            return;
        }
        if (!w)
            return;
        const bool progress = w->inherits("TFDlgShowProgressWnd");
        if (m_since.elapsed() < (progress ? 10 * m_limitMs : m_limitMs))
            return;
        ADD_FAILURE() << "a window was left open: " << w->metaObject()->className() << " \""
                      << w->windowTitle().toStdString() << "\"";
        m_top = nullptr;
        if (auto* dlg = qobject_cast<QDialog*>(w))
            dlg->reject();
        else
            w->close();
    }

    QTimer m_timer;
    QPointer<QWidget> m_top;
    QElapsedTimer m_since;
    qint64 m_limitMs = 60000;
};

}  // namespace

int main(int argc, char** argv)
{
    wextest::prepareProcess();
    // Offscreen unless a run asks for a real display (pictures on Xvfb: QT_QPA_PLATFORM=xcb).
    if (qEnvironmentVariable("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The program's look, as main() gives it: row heights and read-only fields are part of what is tested.
    InstallWexStyle();
    QLocale::setDefault(QLocale::c());
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    auto* watchdog = new WindowWatchdog;
    listeners.Append(watchdog);
    const int result = RUN_ALL_TESTS();
    // Its timer goes while the application is still there.
    delete listeners.Release(watchdog);
    return result;
}
