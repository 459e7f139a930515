#pragma once
// A report run host for the tests: the ini file of a temporary folder, the progress dialog's job run at
// once (cancelled on request), messages and viewer starts recorded.

#include "opf/Progressor.h"
#include "reports/RepEngine.h"

#include <QTemporaryDir>

namespace reptest {

class RecordingRunHost : public TReportRunHost {
public:
    class Sink : public TBaseProgressor {
    public:
        void Setup(int) override {}
        void StepIt() override {}
        void JumpIt(int) override {}
    };

    RecordingRunHost() { SetReportRunHost(this); }
    ~RecordingRunHost() override { SetReportRunHost(nullptr); }

    QString IniFileName() override { return dir.filePath(QStringLiteral("wex.ini")); }
    bool RunWithProgress(const QString& label, const std::function<void(IProgressor&)>& job) override
    {
        labels << label;
        Sink sink;
        sink.SetIsCancelled(cancelProgress);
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
    bool waitCursor = false;
};

}  // namespace reptest
