#pragma once
// The PHP engine of the HTML reports: every template runs in a child process of its own (wex-phprun) with
// limits on its address space, CPU time, file sizes, open files and run-folder size, no sockets, and a
// wall-clock deadline. A run blocks its caller, which answers the template's wex_ calls (the per-row ones
// a block of rows at a time) and keeps its windows alive meanwhile; a crash, a kill or a limit ends the
// run with a message and the program goes on.

#include "opf/AppError.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The helper or PHP's library cannot be started: the message says what to install.
class EPHPUnavailable : public EAppError {
public:
    explicit EPHPUnavailable(const QString& message) : EAppError(message) {}
};

// A value passed between a template and the program.
struct TPHPValue {
    enum Kind { Null, Bool, Int, String };
    Kind kind = Null;
    qint64 i = 0;
    QByteArray s;  // WIN1252

    static TPHPValue null() { return {}; }
    static TPHPValue boolean(bool v) { return {Bool, v ? 1 : 0, {}}; }
    static TPHPValue integer(qint64 v) { return {Int, v, {}}; }
    static TPHPValue text(const QByteArray& win1252) { return {String, 0, win1252}; }
    bool operator==(const TPHPValue&) const = default;
};

class TPHPRuntime {
public:
    // A bare callback's round trip is as quick with 20 µs as with more; 50 leaves room for an answer a busy machine
    // holds up, and costs a wait for a slower one no more than that.
    static constexpr int DefaultAnswerSpinUs = 50;
    enum Status { Ok, Failed, Interrupted, OutputTooLarge, TimedOut, FolderTooLarge, Crashed };
    struct Result {
        Status status = Ok;
        QString message;    // Failed: PHP's message; FolderTooLarge, Crashed: what ended the run
        QByteArray output;  // what the template printed (up to the cap)
        int crossings = 0;  // wex_ calls that crossed over to the program (a block of rows counts once)
        double cpuSeconds = 0;  // the CPU time of the template's process
    };
    struct Run {
        QString script;
        QString folder;  // the run folder: the template's working folder, the only one it may open
        qsizetype outputLimit = qsizetype(200) * 1024 * 1024;
        qint64 memoryLimit = qint64(128) * 1024 * 1024;    // PHP's own accounting
        qint64 addressSpace = qint64(1024) * 1024 * 1024;  // the whole process's
        qint64 folderLimit = qint64(200) * 1024 * 1024;    // bytes written into files, and on disk, in the run folder
        int seconds = 300;                                 // wall clock; 0: no deadline
        // How long each side, waiting for the other's answer, keeps looking for it before it sleeps, in µs
        // (at most 1,000): a callback's answer comes within a few µs, and a side that sleeps for it pays the
        // wake-up of its processor each time. 0, or a single processor to run on, and both sleep at once.
        int answerSpinUs = DefaultAnswerSpinUs;
        // A wex_ call (function number, arguments); an exception's message reaches the template as a PHP
        // exception. wex_ProgressBarStepIt and wex_ProgressInfoMsg come through progress instead.
        std::function<TPHPValue(int function, const std::vector<TPHPValue>& args)> call;
        // The progress since the last call: the steps the template took and its last info text (null when it
        // gave none). Called every 100 ms at most, and at the end: a bar needs its latest position, not each
        // step, and a repaint each step would cost more than the template's loop.
        std::function<void(qint64 steps, const std::optional<QByteArray>& info)> progress;
        // Asked every 100 ms while the template runs: true ends it (Interrupted).
        std::function<bool()> stop;
        // Called every 100 ms while the template runs, to keep the windows alive.
        std::function<void()> idle;
    };

    static TPHPRuntime& Get();
    // Where the helper program is looked for (tests point it elsewhere); empty: beside the program, then the
    // build's.
    static void SetHelperPath(const QString& path);
    static QString HelperPath();
    // The message of a missing engine.
    static QString UnavailableMessage(const QString& detail = {});

    // One template; runs never overlap (a second run while one is going is refused with a message).
    // EPHPUnavailable when the helper cannot start.
    Result Execute(const Run& run);

    // Files a run may hold in its folder, and the depth of folders in it.
    static constexpr int MaxFolderEntries = 10000;
    static constexpr int MaxFolderDepth = 64;

private:
    TPHPRuntime() = default;
    bool m_running = false;
};
