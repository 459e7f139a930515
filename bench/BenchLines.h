#pragma once
// A benchmark line measured against a base (usually the engine's set load of the same rows): its rounds'
// times, the statements one round ran, and an optional goal as a ratio to the base.

#include "support/TracedDataManager.h"

#include "BenchStats.h"

#include <QFile>
#include <QString>

#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace wexbench {

struct Line {
    QString work;
    double goal = 0;  // at most this many times the base; 0: no goal
    std::vector<double> times;
    int statements = 0;
    QString note;
};

// The time of one step in milliseconds, and the statements it ran.
inline double timed(const std::function<void()>& step, int& statements)
{
    using Clock = std::chrono::steady_clock;
    wextest::tracedStatements().clear();
    const auto start = Clock::now();
    step();
    const auto end = Clock::now();
    statements = int(wextest::tracedStatements().size());
    return std::chrono::duration<double>(end - start).count() * 1000;
}

// A line with a goal prints its ratio to the base and whether the goal is met; a line without one prints the
// ratio only when asked, where a share of the base means something.
inline void print(const Line& line, double base, bool ratioWithoutGoal = false)
{
    const Stats s = stats(line.times);
    std::printf("%s\n  %9.1f ms [%.1f .. %.1f]", qPrintable(line.work), s.median, s.min, s.max);
    if (base > 0 && (line.goal > 0 || ratioWithoutGoal)) {
        const double ratio = s.median / base;
        std::printf("  ratio %.2f", ratio);
        if (line.goal > 0)
            std::printf(" (goal <= %.1f: %s)", line.goal, ratio <= line.goal ? "met" : "NOT MET");
    }
    std::printf("  statements %d\n", line.statements);
    if (!line.note.isEmpty())
        std::printf("  %s\n", qPrintable(line.note));
}

// The peak resident memory of the process so far (VmHWM), in MB.
inline double peakMemoryMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// "met" or "NOT MET", as every goal prints.
inline const char* met(bool ok)
{
    return ok ? "met" : "NOT MET";
}

// The peak memory line of a process that measured a base (the set load) before its reports: the reports' peak
// may pass the base's by at most 100 MB.
inline void printPeaks(const char* reports, double basePeak, double reportsPeak)
{
    std::printf("peak memory (VmHWM): %.0f MB after the set load, %.0f MB after %s (goal: at most 100 MB more: %s)\n", basePeak,
                reportsPeak, reports, met(reportsPeak <= basePeak + 100));
}

}  // namespace wexbench
