#pragma once
// A report run host for the tests: the ini file of a temporary folder, the progress dialog's job run at
// once (cancelled on request), messages and viewer starts recorded.

#include "opf/Progressor.h"
#include "reports/RepEngine.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

namespace reptest {

class RecordingRunHost : public TReportRunHost {
public:
    // A bar that costs what the dialog's does for a move (a repaint, about 0.3 ms) when asked to, and that
    // "Katkesta" stops after a while when asked to.
    class Sink : public TBaseProgressor {
    public:
        explicit Sink(RecordingRunHost& host) : m_host(host) { m_clock.start(); }
        void Setup(int) override {}
        void StepIt() override { move(1); }
        void JumpIt(int n) override { move(n); }
        bool GetIsCancelled() const override
        {
            return TBaseProgressor::GetIsCancelled() || (m_host.cancelAfterMs >= 0 && m_clock.elapsed() >= m_host.cancelAfterMs);
        }
    private:
        void move(int n)
        {
            m_host.barPosition += n;
            QElapsedTimer repaint;
            repaint.start();
            while (repaint.nsecsElapsed() < m_host.moveCostUs * 1000) {
            }
        }
        RecordingRunHost& m_host;
        QElapsedTimer m_clock;
    };

    RecordingRunHost() { SetReportRunHost(this); }
    ~RecordingRunHost() override { SetReportRunHost(nullptr); }

    QString IniFileName() override { return dir.filePath(QStringLiteral("wex.ini")); }
    bool RunWithProgress(const QString& label, const std::function<void(IProgressor&)>& job) override
    {
        labels << label;
        Sink sink(*this);
        sink.SetIsCancelled(cancelProgress);
        barPosition = 0;
        job(sink);
        return !sink.GetIsCancelled();
    }
    void ShowError(const QString& text) override { errors << text; }
    void ShowWarning(const QString& text) override { warnings << text; }
    void OpenFile(const QString& viewer, const QString& path) override { opened << QStringList{viewer, path}; }
    void SetWaitCursor(bool on) override { waitCursor = on; }

    QTemporaryDir dir;
    QStringList labels;
    QStringList errors;
    QStringList warnings;
    QList<QStringList> opened;
    bool cancelProgress = false;
    int cancelAfterMs = -1;  // "Katkesta" this long into a run; -1: never
    int moveCostUs = 0;      // what a move of the bar costs
    qint64 barPosition = 0;  // where the last run has moved the bar
    bool waitCursor = false;
};

}  // namespace reptest
