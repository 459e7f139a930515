#pragma once
// The process's one PHP engine: the wex_php plugin, loaded on first use, running every template on a thread
// of its own with a 256 MB stack (a deep recursion meets PHP's memory limit before the stack's end). A run
// blocks its caller, which answers the template's wex_ calls and keeps its windows alive meanwhile.

#include "opf/AppError.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The plugin or PHP's library cannot be loaded: the message says what to install.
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
    enum Status { Ok, Failed, Interrupted, OutputTooLarge };
    struct Result {
        Status status = Ok;
        QString message;    // Failed: PHP's message
        QByteArray output;  // what the template printed (up to the cap)
    };
    struct Run {
        QString script;
        QString folder;
        qsizetype outputLimit = qsizetype(200) * 1024 * 1024;
        qint64 memoryLimit = qint64(128) * 1024 * 1024;
        // A wex_ call (function number, arguments); an exception's message reaches the template as a PHP
        // exception.
        std::function<TPHPValue(int function, const std::vector<TPHPValue>& args)> call;
        // Asked every 100 ms while the template runs: true stops it (Interrupted).
        std::function<bool()> stop;
        // Called every 100 ms while the template runs, to keep the windows alive.
        std::function<void()> idle;
    };

    // Loads and starts the engine on first call; EPHPUnavailable when it cannot.
    static TPHPRuntime& Get();
    // Where the plugin is looked for (tests point it elsewhere); empty: beside the program, then the build's.
    static void SetPluginPath(const QString& path);
    // The message of a missing engine.
    static QString UnavailableMessage(const QString& detail = {});

    // One template; runs never overlap (a second run while one is going is refused with a message).
    Result Execute(const Run& run);

    ~TPHPRuntime();
    TPHPRuntime(const TPHPRuntime&) = delete;
    TPHPRuntime& operator=(const TPHPRuntime&) = delete;

    struct Impl;

private:
    TPHPRuntime();
    std::unique_ptr<Impl> d;
};
