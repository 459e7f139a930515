#include "reports/PHPRuntime.h"

#include "opf/fb/Win1252.h"
#include "reports/php/PHPPluginApi.h"
#include "reports/php/PHPRunProtocol.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/epoll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcPHP, "wex.reports.php")

namespace {

QString& helperPath()
{
    static QString path;
    return path;
}

// What stderr of a run keeps for the log; the rest is read and dropped.
constexpr qsizetype StderrKept = 16 * 1024;
struct Usage {
    qint64 bytes = 0;
    int entries = 0;
    bool tooDeep = false;  // a folder deeper than the run may have
};

// The disk the run folder takes (blocks, so that a sparse file counts as what it holds), links not followed,
// every entry counted at every depth up to the cap. dirFd, an open folder, is closed.
void addUsage(int dirFd, Usage& usage, int depth)
{
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return;
    }
    while (usage.entries <= TPHPRuntime::MaxFolderEntries && !usage.tooDeep) {
        const dirent* e = ::readdir(dir);
        if (!e)
            break;
        if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, ".."))
            continue;
        ++usage.entries;
        struct stat st {};
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        usage.bytes += qint64(st.st_blocks) * 512;
        if (!S_ISDIR(st.st_mode))
            continue;
        if (depth + 1 > TPHPRuntime::MaxFolderDepth) {
            usage.tooDeep = true;
            break;
        }
        const int child = ::openat(::dirfd(dir), e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child >= 0)
            addUsage(child, usage, depth + 1);
    }
    ::closedir(dir);
}

Usage folderUsage(const QByteArray& folder)
{
    Usage usage;
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
        addUsage(fd, usage, 0);
    return usage;
}

// The CPU time of the children this process has reaped so far, in seconds.
double childrenCpuSeconds()
{
    rusage u {};
    ::getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// How long the waits of a run look for an answer before they sleep: none unless the two processes can run at
// once (on one processor a side that looks keeps the other from answering).
qint32 answerSpinUs(const TPHPRuntime::Run& run)
{
    if (run.answerSpinUs <= 0 || ::sysconf(_SC_NPROCESSORS_ONLN) < 2)
        return 0;
    // The child runs on the processors of the thread that starts it.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2)
        return 0;
    return std::min<qint32>(run.answerSpinUs, phprun::MaxSpinUs);
}

// The three pipes of a run, the program's ends non-blocking: the frames cross in plain reads and writes,
// without a QProcess buffer and its waits between them (a callback's round trip is two of each).
struct Pipes {
    int toChild[2] = {-1, -1};
    int fromChild[2] = {-1, -1};
    int errors[2] = {-1, -1};
    bool open()
    {
        for (int* p : {toChild, fromChild, errors})
            if (::pipe2(p, O_CLOEXEC) != 0)
                return false;
        for (const int fd : {toChild[1], fromChild[0], errors[0]})
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        // A page of megabytes crosses in fewer wake-ups of either side (best effort: the system's cap may be
        // lower).
        ::fcntl(toChild[1], F_SETPIPE_SZ, phprun::PipeBytes);
        ::fcntl(fromChild[0], F_SETPIPE_SZ, phprun::PipeBytes);
        return true;
    }
    // The child's ends, once it has its copies.
    void closeChildEnds()
    {
        for (int* fd : {&toChild[0], &fromChild[1], &errors[1]})
            closeFd(*fd);
    }
    ~Pipes()
    {
        for (int* p : {toChild, fromChild, errors})
            for (int i = 0; i < 2; ++i)
                closeFd(p[i]);
    }
    static void closeFd(int& fd)
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

// How often the run's watch looks at the clock (the deadline, "Katkesta", the run folder, the progress), and the
// tick that wakes its wait to look: a timer of its own, so that the wait for a frame arms none.
constexpr qint64 WatchMs = 100;
constexpr qint64 TickMs = 20;

struct WatchTimer {
    int fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    WatchTimer()
    {
        const itimerspec every{{0, TickMs * 1000000}, {0, TickMs * 1000000}};
        if (fd >= 0 && ::timerfd_settime(fd, 0, &every, nullptr) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~WatchTimer()
    {
        if (fd >= 0)
            ::close(fd);
    }
    WatchTimer(const WatchTimer&) = delete;
    WatchTimer& operator=(const WatchTimer&) = delete;
    void take() const
    {
        quint64 expired = 0;
        [[maybe_unused]] const ssize_t n = ::read(fd, &expired, sizeof expired);
    }
};

// The run's wait on its fds: an epoll set kept for the whole run. A poll would set up and take down a wait on each
// fd at every crossing, and a callback's round trip waits once for each.
class Waiter {
public:
    Waiter() : m_fd(::epoll_create1(EPOLL_CLOEXEC)) {}
    ~Waiter()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Waiter(const Waiter&) = delete;
    Waiter& operator=(const Waiter&) = delete;
    bool ok() const { return m_fd >= 0; }
    void add(int fd, quint32 events) { control(EPOLL_CTL_ADD, fd, events); }
    void remove(int fd) { control(EPOLL_CTL_DEL, fd, 0); }
    // Waits timeoutMs at most (-1: no limit) for an fd to be ready; those ready are in ready[0 .. result).
    int wait(epoll_event* ready, int size, int timeoutMs) const { return ::epoll_wait(m_fd, ready, size, timeoutMs); }

private:
    void control(int op, int fd, quint32 events)
    {
        epoll_event e{};
        e.events = events;
        e.data.fd = fd;
        ::epoll_ctl(m_fd, op, fd, &e);
    }
    int m_fd;
};

// While a run writes into the pipe of a child that may have gone, this thread's SIGPIPE is blocked: the write
// fails with EPIPE instead of ending the program; one that came meanwhile is taken back before the mask goes.
class SigPipeBlocked {
public:
    SigPipeBlocked()
    {
        ::sigemptyset(&m_pipe);
        ::sigaddset(&m_pipe, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &m_pipe, &m_before);
    }
    ~SigPipeBlocked()
    {
        sigset_t pending;
        ::sigpending(&pending);
        if (!::sigismember(&m_before, SIGPIPE) && ::sigismember(&pending, SIGPIPE)) {
            const timespec none{0, 0};
            ::sigtimedwait(&m_pipe, nullptr, &none);
        }
        ::pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
    }
    SigPipeBlocked(const SigPipeBlocked&) = delete;
    SigPipeBlocked& operator=(const SigPipeBlocked&) = delete;

private:
    sigset_t m_pipe, m_before;
};

// Reads what the non-blocking fd holds onto the end of buffer (at most cap bytes kept; the rest read and
// dropped); false at its end.
bool drain(int fd, QByteArray& buffer, qsizetype cap = -1)
{
    constexpr qsizetype Chunk = 65536;
    for (;;) {
        const qsizetype had = buffer.size();
        buffer.resize(had + Chunk);
        const ssize_t n = ::read(fd, buffer.data() + had, size_t(Chunk));
        buffer.resize(had + std::max<qsizetype>(0, cap < 0 ? n : std::min<qsizetype>(n, cap - had)));
        if (n > 0) {
            // A read that did not fill the chunk took what there was: the next wait says when there is more.
            if (n < Chunk)
                return true;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 && errno == EAGAIN;
    }
}

TPHPValue fromWire(const phprun::Value& v)
{
    switch (v.kind) {
    case phprun::Value::Bool: return TPHPValue::boolean(v.i != 0);
    case phprun::Value::Int: return TPHPValue::integer(v.i);
    case phprun::Value::String: return TPHPValue::text(v.s);
    default: return TPHPValue::null();
    }
}

phprun::Value toWire(const TPHPValue& v)
{
    phprun::Value out;
    switch (v.kind) {
    case TPHPValue::Null: out.kind = phprun::Value::Null; break;
    case TPHPValue::Bool: out.kind = phprun::Value::Bool; break;
    case TPHPValue::Int: out.kind = phprun::Value::Int; break;
    case TPHPValue::String: out.kind = phprun::Value::String; break;
    }
    out.i = v.i;
    out.s = v.s;
    return out;
}

QByteArray functionName(int fn)
{
    return fn >= 0 && fn < wexPhpFunctionCount ? QByteArray(wexPhpFunctionNames[fn]) : QByteArray("wex_");
}

// One wex_ call; the program's error becomes the template's exception, and so does an answer longer than
// room (it would be no frame the template's process reads).
phprun::Value answer(const TPHPRuntime::Run& run, int fn, const std::vector<TPHPValue>& args, qsizetype room = phprun::MaxAnswer)
{
    phprun::Value error;
    error.kind = phprun::Value::Error;
    try {
        phprun::Value v = toWire(run.call ? run.call(fn, args) : TPHPValue::null());
        if (v.s.size() <= std::min(room, phprun::MaxAnswer))
            return v;
        error.s = functionName(fn) + ": vastus on liiga pikk (" + QByteArray::number(v.s.size()) + " baiti)";
    } catch (const EAppError& e) {
        error.s = fb::toWin1252(e.message());
    } catch (const std::exception& e) {
        error.s = QByteArray(e.what());
    } catch (...) {
        error.s = "Tundmatu viga";
    }
    return error;
}

QString signalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return QStringLiteral("SIGSEGV");
    case SIGBUS: return QStringLiteral("SIGBUS");
    case SIGABRT: return QStringLiteral("SIGABRT");
    case SIGKILL: return QStringLiteral("SIGKILL");
    case SIGXCPU: return QStringLiteral("SIGXCPU");
    default: return QString::number(sig);
    }
}

}  // namespace

QString TPHPRuntime::UnavailableMessage(const QString& detail)
{
    QString text = QStringLiteral("Aruande käivitamine ebaõnnestus.\r\n"
                                  "Palun kontrollige, kas PHP käitusteek (Debiani pakett \"libphp8.2-embed\") on paigaldatud.");
    if (!detail.isEmpty())
        text += QStringLiteral("\r\n") + detail;
    return text;
}

void TPHPRuntime::SetHelperPath(const QString& path) { helperPath() = path; }

QString TPHPRuntime::HelperPath()
{
    if (!helperPath().isEmpty())
        return helperPath();
    if (QCoreApplication::instance()) {
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("wex-phprun"));
        if (QFileInfo(beside).isExecutable())
            return beside;
    }
#ifdef WEX_PHPRUN_BUILD_PATH
    return QStringLiteral(WEX_PHPRUN_BUILD_PATH);
#else
    return QStringLiteral("wex-phprun");
#endif
}

TPHPRuntime& TPHPRuntime::Get()
{
    static TPHPRuntime runtime;
    return runtime;
}

TPHPRuntime::Result TPHPRuntime::Execute(const Run& run)
{
    // A run that keeps the windows alive could be asked for a second one from them: it waits for none.
    if (m_running)
        throw EAppError(QStringLiteral("Eelmise HTML-aruande koostamine on veel pooleli!"));
    m_running = true;
    struct Running {
        bool& flag;
        ~Running() { flag = false; }
    } running{m_running};

    QByteArray folder = QFile::encodeName(run.folder);
    if (!folder.endsWith('/'))
        folder += '/';
    [[maybe_unused]] const rlim_t addressSpace = rlim_t(std::max<qint64>(run.addressSpace, 64 * 1024 * 1024));
    const rlim_t cpu = rlim_t(run.seconds > 0 ? run.seconds + 1 : 3600);
    const rlim_t fileSize = rlim_t(std::max<qint64>(run.folderLimit, 1));

    Pipes pipes;
    Waiter waiter;
    if (!pipes.open() || !waiter.ok()) {
        qCWarning(lcPHP) << "no pipes for wex-phprun:" << std::strerror(errno);
        throw EPHPUnavailable(UnavailableMessage());
    }
    QProcess process;
    process.setProgram(HelperPath());
    process.setWorkingDirectory(run.folder);
    // The template sees nothing of the program's environment.
    process.setProcessEnvironment(QProcessEnvironment());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const pid_t program = ::getpid();
    const int childIn = pipes.toChild[0], childOut = pipes.fromChild[1], childErr = pipes.errors[1];
    process.setChildProcessModifier([=] {
        // The template's process ends with the program, however the program ends (a kill included): nothing
        // goes on spinning for the rest of its time limit.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != program)
            ::_exit(127);
        if (::dup2(childIn, STDIN_FILENO) < 0 || ::dup2(childOut, STDOUT_FILENO) < 0 || ::dup2(childErr, STDERR_FILENO) < 0)
            ::_exit(127);
        const rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);
        const rlimit cpuLimit{cpu, cpu + 1};
        setrlimit(RLIMIT_CPU, &cpuLimit);
        const rlimit files{fileSize, fileSize};
        setrlimit(RLIMIT_FSIZE, &files);
        const rlimit open{64, 64};
        setrlimit(RLIMIT_NOFILE, &open);
        // PHP has no guard for its C stack: a deep recursion ends the process soon, not after 4 s.
        const rlimit stack{rlim_t(64) * 1024 * 1024, rlim_t(64) * 1024 * 1024};
        setrlimit(RLIMIT_STACK, &stack);
#if !defined(__SANITIZE_ADDRESS__) && !defined(WEX_SANITIZED)
        // The address sanitizer reserves far more address space than this; its builds go without the cap.
        const rlimit memory{addressSpace, addressSpace};
        setrlimit(RLIMIT_AS, &memory);
#endif
    });
    const double cpuBefore = childrenCpuSeconds();
    process.start();
    if (!process.waitForStarted(10000)) {
        qCWarning(lcPHP) << "wex-phprun not started:" << process.program() << process.errorString();
        throw EPHPUnavailable(UnavailableMessage());
    }
    pipes.closeChildEnds();
    const SigPipeBlocked sigPipeBlocked;
    // What the program has for the child and the child has not read yet.
    // The frames are written onto its end, and go in one write (a callback's answer whole, the usual case, leaves
    // it empty with its room kept for the next).
    const qint32 spinUs = answerSpinUs(run);
    QByteArray toChild = phprun::frame(phprun::Frame::Job, QFile::encodeName(run.script), folder, quint64(run.outputLimit),
                                       run.memoryLimit, run.folderLimit, spinUs);
    qsizetype sent = 0;  // what of toChild the child has
    auto send = [&] {
        while (sent < toChild.size()) {
            const ssize_t n = ::write(pipes.toChild[1], toChild.constData() + sent, size_t(toChild.size() - sent));
            if (n > 0)
                sent += n;
            else if (!(n < 0 && errno == EINTR))
                break;  // full (the rest goes when the pipe has room) or the child gone
        }
        if (sent == toChild.size()) {
            toChild.resize(0);
            sent = 0;
        }
    };
    send();

    Result result;
    QByteArray buffer;
    qsizetype read = 0;  // what of buffer the frames have taken
    QByteArray stderrKept;
    bool done = false;
    bool broken = false;
    bool anyFrame = false;
    int doneStatus = wexPhpFailed;
    QByteArray doneMessage;
    QElapsedTimer clock;
    clock.start();
    qint64 lastWatch = 0;
    qint64 lastFolderCheck = 0;
    // The progress since it was last shown: the steps, and the latest info text.
    qint64 steps = 0;
    std::optional<QByteArray> info;
    auto showProgress = [&] {
        if ((steps > 0 || info) && run.progress)
            run.progress(steps, info);
        steps = 0;
        info.reset();
    };
    auto end = [&](Status status, const QString& message = {}) {
        process.kill();
        process.waitForFinished(5000);
        result.status = status;
        result.message = message;
    };
    // On a clock, whatever the frames: the deadline, "Katkesta", the run folder and the progress.
    auto watch = [&]() -> bool {
        lastWatch = clock.elapsed();
        showProgress();
        if (run.idle)
            run.idle();
        if (run.stop && run.stop()) {
            end(Interrupted);
            return false;
        }
        if (run.seconds > 0 && clock.elapsed() > qint64(run.seconds) * 1000) {
            end(TimedOut);
            return false;
        }
        if (clock.elapsed() - lastFolderCheck >= 250) {
            lastFolderCheck = clock.elapsed();
            // The helper counts the bytes written into files exactly; this guards what the count does not
            // see (the package's own files, a flood of empty files, writes past the count), with room for the
            // former.
            const Usage usage = folderUsage(folder.chopped(1));
            if (usage.tooDeep) {
                end(FolderTooLarge, QStringLiteral("Aruande töökaustas on kaustu sügavamal kui %1 taset ja aruande koostamine "
                                                   "katkestati").arg(MaxFolderDepth));
                return false;
            }
            if (usage.bytes > 2 * run.folderLimit + 16 * 1024 * 1024 || usage.entries > MaxFolderEntries) {
                end(FolderTooLarge, QStringLiteral("Aruande töökaust kasvas üle %1 MB või %2 faili ja aruande koostamine katkestati")
                                        .arg(run.folderLimit / (1024 * 1024))
                                        .arg(MaxFolderEntries));
                return false;
            }
        }
        return true;
    };
    bool ended = false;
    bool outOpen = true, errOpen = true;
    // A tick every TickMs wakes the wait, which has no timeout of its own (a callback's wait arms no timer).
    const WatchTimer ticks;
    waiter.add(pipes.fromChild[0], EPOLLIN);
    waiter.add(pipes.errors[0], EPOLLIN);
    if (ticks.fd >= 0)
        waiter.add(ticks.fd, EPOLLIN);
    bool waitsForRoom = false;  // the pipe to the child is in the set: frames wait for room in it
    // An answer has gone whole: the template's next frame is due soon, and the wait for it looks before it
    // sleeps. Not while frames wait for room, nor for a template that computes or prints (each answer's wait
    // looks once, then sleeps as any other).
    bool answered = false;
    while (!ended) {
        if (waitsForRoom == toChild.isEmpty()) {
            waitsForRoom = !toChild.isEmpty();
            if (waitsForRoom)
                waiter.add(pipes.toChild[1], EPOLLOUT);
            else
                waiter.remove(pipes.toChild[1]);
        }
        epoll_event ready[4];
        int readyCount = 0;
        if (!(answered && toChild.isEmpty()
              && phprun::spinFor(spinUs, [&] { return (readyCount = waiter.wait(ready, 4, 0)) != 0; })))
            readyCount = waiter.wait(ready, 4, ticks.fd >= 0 ? -1 : int(TickMs));
        answered = false;
        bool fromChild = false, errors = false, writable = false;
        for (int i = 0; i < readyCount; ++i) {
            const int fd = ready[i].data.fd;
            fromChild = fromChild || fd == pipes.fromChild[0];
            errors = errors || fd == pipes.errors[0];
            writable = writable || fd == pipes.toChild[1];
            if (fd == ticks.fd)
                ticks.take();
        }
        if (errors) {
            errOpen = drain(pipes.errors[0], stderrKept, StderrKept);
            // Its end stays ready for good.
            if (!errOpen)
                waiter.remove(pipes.errors[0]);
        }
        if (writable)
            send();
        if (fromChild)
            outOpen = drain(pipes.fromChild[0], buffer);
        phprun::Reader in(nullptr, 0);
        while (!ended && !broken && phprun::takeFrame(buffer, read, in, broken)) {
            anyFrame = true;
            quint8 kind = 0;
            in >> kind;
            switch (phprun::Frame(kind)) {
            case phprun::Frame::Output: {
                QByteArray bytes;
                in >> bytes;
                if (result.output.size() + bytes.size() > run.outputLimit) {
                    end(OutputTooLarge);
                    ended = true;
                    break;
                }
                result.output += bytes;
                break;
            }
            case phprun::Frame::Call: {
                qint32 fn = 0;
                QList<phprun::Value> wire;
                in >> fn >> wire;
                if (!in.ok()) {
                    broken = true;
                    break;
                }
                std::vector<TPHPValue> args;
                args.reserve(size_t(wire.size()));
                for (const phprun::Value& v : wire)
                    args.push_back(fromWire(v));
                phprun::appendFrame(toChild, phprun::Frame::Answer, answer(run, fn, args));
                send();
                answered = true;
                ++result.crossings;
                break;
            }
            case phprun::Frame::Notice: {
                qint32 fn = 0;
                QList<phprun::Value> wire;
                in >> fn >> wire;
                if (fn != wexProgressInfoMsg || wire.size() != 1) {
                    broken = true;
                    break;
                }
                info = wire.front().s;
                break;
            }
            case phprun::Frame::Batch: {
                qint64 row = 0;
                qint32 rows = 0;
                QList<qint32> functions;
                in >> row >> rows >> functions;
                qint64 first = 0, last = 0;
                if (rows < 1 || rows > phprun::BatchRows || functions.isEmpty() || functions.size() > wexPhpFunctionCount
                    || !std::all_of(functions.begin(), functions.end(), [&](qint32 f) { return phprun::blockItems(f, first, last); })) {
                    broken = true;
                    break;
                }
                // The answers go straight into the frame, their count first.
                quint32 count = 0;
                for (const qint32 f : functions) {
                    phprun::blockItems(f, first, last);
                    count += quint32(rows * (last - first + 1));
                }
                const qsizetype start = phprun::beginFrame(toChild, phprun::Frame::Answers);
                phprun::Writer answers(toChild);
                answers << count;
                qsizetype room = phprun::MaxAnswers;
                std::vector<TPHPValue> args;
                for (const qint32 f : functions) {
                    phprun::blockItems(f, first, last);
                    for (qint64 r = row; r < row + rows; ++r)
                        for (qint64 k = first; k <= last; ++k) {
                            args.assign({TPHPValue::integer(r)});
                            if (f != wexRowItemAsArray)
                                args.push_back(TPHPValue::integer(k));
                            const phprun::Value v = answer(run, f, args, room);
                            room -= v.s.size();
                            answers << v;
                        }
                }
                phprun::endFrame(toChild, start);
                send();
                answered = true;
                ++result.crossings;
                break;
            }
            case phprun::Frame::Steps: {
                qint32 taken = 0;
                in >> taken;
                if (taken < 1 || taken > phprun::MaxSteps) {
                    broken = true;
                    break;
                }
                steps += taken;
                break;
            }
            case phprun::Frame::Done:
                in >> doneStatus >> doneMessage;
                done = true;
                break;
            default: broken = true; break;
            }
            if (!in.ok())
                broken = true;
            if (!ended && clock.elapsed() - lastWatch >= WatchMs && !watch())
                ended = true;
        }
        // What the frames took goes, once a read: the rest is kept for the next.
        buffer.remove(0, read);
        read = 0;
        if (ended)
            break;
        if (broken || done) {
            process.waitForFinished(2000);
            break;
        }
        // The child has closed its end: it has gone (what it wrote has been read).
        if (!outOpen)
            break;
        if (clock.elapsed() - lastWatch >= WatchMs && !watch())
            ended = true;
    }
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(ended || broken || done ? 0 : 2000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    result.cpuSeconds = std::max(0.0, childrenCpuSeconds() - cpuBefore);
    if (!stderrKept.isEmpty())
        qCDebug(lcPHP) << "template's stderr:" << stderrKept;
    if (ended)
        return result;
    showProgress();
    if (done && !broken) {
        switch (doneStatus) {
        case wexPhpOk: result.status = Ok; break;
        case wexPhpOutputTooLarge: result.status = OutputTooLarge; break;
        default:
            result.status = Failed;
            result.message = fb::fromWin1252(doneMessage);
            break;
        }
        return result;
    }
    // No answer from the helper: it could not start PHP, or the template ended it.
    if (!anyFrame && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 127) {
        qCWarning(lcPHP) << "wex-phprun could not start:" << stderrKept;
        throw EPHPUnavailable(UnavailableMessage());
    }
    result.status = Crashed;
    const bool brokenStream = broken || (process.exitStatus() == QProcess::NormalExit && process.exitCode() == phprun::BrokenStreamExit);
    if (brokenStream) {
        result.message = QStringLiteral("Aruande koostamine katkes: programmi ja PHP protsessi vaheline andmevoog oli vigane");
    } else if (process.exitStatus() == QProcess::CrashExit) {
        const int sig = process.exitCode();
        // The CPU limit sends SIGXCPU, its hard limit a second later SIGKILL; a SIGKILL before the process has
        // used that time came from outside (the kernel's memory killer is the usual sender).
        if (sig == SIGXCPU || (sig == SIGKILL && result.cpuSeconds + 0.5 >= double(cpu)))
            result.message = QStringLiteral("Aruande koostamine ületas protsessoriaja piiri ja katkestati");
        else if (sig == SIGKILL)
            result.message = QStringLiteral("Aruande koostamine katkes: PHP protsess lõpetati väljastpoolt (signaal SIGKILL; "
                                            "masinal võis mälu otsa saada)");
        else
            result.message = QStringLiteral("Aruande koostamine katkes: PHP lõpetas ootamatult (signaal %1; "
                                            "mall võis kasutada liiga palju mälu või liiga sügavat rekursiooni)")
                                 .arg(signalName(sig));
    } else {
        result.message = QStringLiteral("Aruande koostamine katkes: PHP lõpetas ootamatult (kood %1)").arg(process.exitCode());
    }
    return result;
}
