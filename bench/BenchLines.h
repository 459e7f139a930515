#pragma once
// A benchmark line measured against a base (usually the engine's set load of the same rows): its rounds'
// times (wall clock, and CPU where taken), the statements one round ran, and an optional goal as a ratio to the
// base. Beside them what every benchmark shares: the identity caches dropped between rounds, and the peak
// memory of a side of a line.

#include "domain/BOAllyksus.h"
#include "domain/BORegistrid.h"
#include "domain/BOTooHMeetod.h"
#include "domain/BOTooleping.h"
#include "domain/BOVahetus.h"
#include "opf/BOCache.h"
#include "schedule/BOGrAnalyytika.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOLisatasu.h"
#include "schedule/BOTegevus.h"
#include "schedule/ToolepinguKuuPlaan.h"
#include "support/TracedDataManager.h"

#include "BenchStats.h"

#include <QFile>
#include <QString>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <vector>

namespace wexbench {

struct Line {
    QString work;
    double goal = 0;  // at most this many times the base; 0: no goal
    std::vector<double> times;
    int statements = 0;
    QString note;
    std::vector<double> cpu;  // each round's CPU time in ms (see cpuMs); empty: not taken
};

// Every type whose objects a month's set load, its sums and its reports keep in the identity caches: the
// items with their activities and activity analytics, the contracts, employees and units, the shifts, activity
// kinds and work-hours methods they name, the extra pays and the stored month norms. Dropped between rounds,
// each round builds its objects again, as a first use does; the registers a session reads once (job titles,
// departments, pay types, holidays) stay.
inline void dropScheduleObjects(TBaseDataManager& dm)
{
    for (const QUuid& type : {IBOGraafikuItm::iid(), IBOTegevus::iid(), IBOGrAnalyytika::iid(), IBOTooleping::iid(), IBOTooline::iid(),
                              IBOAllyksus::iid(), IBOVahetus::iid(), IBOTooLiik::iid(), IBOTooHMeetod::iid(), IBOLisatasuItm::iid(),
                              IBOToolepinguKuuNormH::iid()})
        dm.GetBOOPFInfo(type)->cache = std::make_unique<TRBTBOCache>();
}

// The CPU time this process (the embedded engine's threads included) and its children that have ended have
// used so far, in ms: beside the wall clock, what a busy machine disturbs less.
inline double cpuMs()
{
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000 + double(t.tv_usec) / 1000; };
    return ms(self.ru_utime) + ms(self.ru_stime) + ms(children.ru_utime) + ms(children.ru_stime);
}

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

// The processor's caches emptied of what the step before left in them, so that two sides compared start alike
// (a window's paint before its switch leaves other lines behind than an engine's load does): a buffer of twice
// the last-level cache (32 MB here) written through.
inline void evictCpuCaches()
{
    static std::vector<char> buffer(size_t(64) << 20);
    static char mark = 0;
    ++mark;
    for (size_t i = 0; i < buffer.size(); i += 64)
        buffer[i] = mark;
    asm volatile("" : : "r"(buffer.data()) : "memory");
}

// One round of the line: the step's wall clock and CPU time, and the statements it ran.
inline void round(Line& line, const std::function<void()>& step)
{
    const double cpu = cpuMs();
    line.times.push_back(timed(step, line.statements));
    line.cpu.push_back(cpuMs() - cpu);
}

// A line with a goal prints its ratio to the base and whether the goal is met; a line without one prints the
// ratio only when asked, where a share of the base means something. A line whose CPU times were taken prints
// their median, and its ratio to the base's CPU median where one is given. Where the base's rounds were taken
// side by side with the line's (`paired`), the median of the rounds' own ratios is printed too and the goal is
// judged on it.
inline void print(const Line& line, double base, bool ratioWithoutGoal = false, double baseCpu = 0, Stats paired = {})
{
    const Stats s = stats(line.times);
    std::printf("%s\n  %9.1f ms [%.1f .. %.1f]", qPrintable(line.work), s.median, s.min, s.max);
    if (base > 0 && (line.goal > 0 || ratioWithoutGoal)) {
        const double ratio = s.median / base;
        std::printf("  ratio %.2f", ratio);
        if (paired.median > 0)
            std::printf(", paired %.2f [%.2f .. %.2f]", paired.median, paired.min, paired.max);
        const double judged = paired.median > 0 ? paired.median : ratio;
        if (line.goal > 0)
            std::printf(" (goal <= %.1f: %s)", line.goal, judged <= line.goal ? "met" : "NOT MET");
    }
    std::printf("  statements %d\n", line.statements);
    if (!line.cpu.empty()) {
        const double cpu = stats(line.cpu).median;
        std::printf("  cpu %9.1f ms", cpu);
        if (baseCpu > 0 && (line.goal > 0 || ratioWithoutGoal))
            std::printf("  cpu ratio %.2f", cpu / baseCpu);
        std::printf("\n");
    }
    if (!line.note.isEmpty())
        std::printf("  %s\n", qPrintable(line.note));
}

// The line against a base line measured beside it, round by round: the ratios of the medians of wall clock and
// CPU time, and the rounds' paired ratio.
inline void print(const Line& line, const Line& base, bool ratioWithoutGoal = false)
{
    print(line, stats(base.times).median, ratioWithoutGoal, base.cpu.empty() ? 0 : stats(base.cpu).median,
          &line == &base ? Stats{} : pairedRatios(line.times, base.times));
}

// From here the peak memory (VmHWM) counts anew: what was freed goes back to the system first, or a side's
// peak would start from what the side before it left resident.
inline void resetPeakMemory()
{
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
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

// One side of a comparison: what it does in its turn of a round (its lines' rounds), and the peak memory of its
// turns.
struct Side {
    std::function<void()> turn;
    double peakMB = 0;
};

// The sides run round by round, each round every side in turn from another one on, so that none always meets
// what the one before it left (warm caches, a heap grown by the other); each turn starts with the schedule
// objects dropped and its own count of the peak memory.
inline void alternate(TBaseDataManager& dm, int rounds, std::vector<Side*> sides)
{
    for (int r = 0; r < rounds; ++r)
        for (size_t k = 0; k < sides.size(); ++k) {
            Side& side = *sides[(size_t(r) + k) % sides.size()];
            dropScheduleObjects(dm);
            resetPeakMemory();
            side.turn();
            side.peakMB = std::max(side.peakMB, peakMemoryMB());
        }
}

// The greatest peak of the sides.
inline double peakOf(std::initializer_list<const Side*> sides)
{
    double peak = 0;
    for (const Side* side : sides)
        peak = std::max(peak, side->peakMB);
    return peak;
}

// The peak memory line of a process that measured a base (the set load) before its reports: the reports' peak
// may pass the base's by at most 100 MB.
inline void printPeaks(const char* reports, double basePeak, double reportsPeak)
{
    std::printf("peak memory (VmHWM): %.0f MB after the set load, %.0f MB after %s (goal: at most 100 MB more: %s)\n", basePeak,
                reportsPeak, reports, met(reportsPeak <= basePeak + 100));
}

}  // namespace wexbench

// The drop is what every benchmark calls between rounds, by its plain name.
using wexbench::dropScheduleObjects;
