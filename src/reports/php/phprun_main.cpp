// wex-phprun: runs one report template and ends. It runs apart from the program because a template is
// outside code: a crash (PHP has no guard for its C stack), a library call that never returns or memory taken
// outside PHP's accounting ends this process only. The program starts it with address-space, CPU, file-size
// and open-file limits, ends it at its deadline or on "Katkesta", and answers its wex_ calls. Here the process
// takes its protocol off fds 0 and 1, refuses sockets (seccomp), and works in the run folder.
//
//   wex-phprun              the program's job comes as frames on standard input
//   wex-phprun --probe      the sandbox only: prints whether sockets can be made (for the tests)

#include "reports/php/PHPPluginApi.h"
#include "reports/php/PHPRunProtocol.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

using phprun::Frame;
using phprun::Value;

// --- the bytes a template writes into files: counted over the whole run, refused past the run's cap. PHP
// writes its files through these three calls, which the program's definitions below take over from libc.

namespace {

qint64 g_fileBytes = 0;
qint64 g_fileCap = -1;  // none until the job says

bool isFile(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// False (errno EFBIG) when n more bytes into fd would pass the cap.
bool mayWrite(int fd, size_t n, bool& counted)
{
    counted = g_fileCap >= 0 && isFile(fd);
    if (counted && n > size_t(g_fileCap - g_fileBytes)) {
        errno = EFBIG;
        return false;
    }
    return true;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* bytes, size_t n)
{
    bool counted = false;
    if (!mayWrite(fd, n, counted))
        return -1;
    const ssize_t written = ::syscall(SYS_write, fd, bytes, n);
    if (counted && written > 0)
        g_fileBytes += written;
    return written;
}

extern "C" ssize_t pwrite(int fd, const void* bytes, size_t n, off_t offset)
{
    bool counted = false;
    if (!mayWrite(fd, n, counted))
        return -1;
    const ssize_t written = ::syscall(SYS_pwrite64, fd, bytes, n, offset);
    if (counted && written > 0)
        g_fileBytes += written;
    return written;
}

extern "C" ssize_t copy_file_range(int in, off_t* inOffset, int out, off_t* outOffset, size_t n, unsigned flags)
{
    // PHP asks for "all of it": what is left under the cap is copied, the rest refused by the next call.
    bool counted = false;
    if (g_fileCap >= 0 && isFile(out))
        n = std::min(n, size_t(g_fileCap - g_fileBytes));
    if (n == 0 || !mayWrite(out, n, counted)) {
        errno = EFBIG;
        return -1;
    }
    const ssize_t written = ::syscall(SYS_copy_file_range, in, inOffset, out, outOffset, n, flags);
    if (counted && written > 0)
        g_fileBytes += written;
    return written;
}

namespace {

int g_in = -1;
int g_out = -1;

[[noreturn]] void gone() { _exit(3); }
// The program's stream holds what is no frame: said apart from the program's going.
[[noreturn]] void broken() { _exit(phprun::BrokenStreamExit); }

// The frames not yet written: what a crossing sends goes in one write.
QByteArray g_send;

// Emptied for the next crossing, its room kept unless a long page left it large.
void empty(QByteArray& bytes)
{
    if (bytes.capacity() > 2 * phprun::OutputChunk)
        bytes.clear();
    else
        bytes.resize(0);
}

// Writes g_send whole. The protocol's pipe is no file of the run: its writes skip the count of file bytes.
void sendAll()
{
    const char* p = g_send.constData();
    qsizetype left = g_send.size();
    while (left > 0) {
        const ssize_t n = ::syscall(SYS_write, g_out, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            gone();  // the program has gone
        p += n;
        left -= n;
    }
    empty(g_send);
}

QByteArray g_pending;  // printed text not yet sent

// The printed text in frames of a bounded size: one echo of many megabytes is no frame past the program's cap,
// and goes a frame at a time, not copied whole.
void addOutput()
{
    const qsizetype length = g_pending.size();
    for (qsizetype at = 0; at < length; at += phprun::OutputChunk) {
        if (g_send.size() >= phprun::OutputChunk)
            sendAll();
        phprun::appendFrame(g_send, Frame::Output,
                            QByteArray::fromRawData(g_pending.constData() + at, std::min(phprun::OutputChunk, length - at)));
    }
    empty(g_pending);
}

// Progress steps not yet sent, and when the progress was last sent (ms of the monotonic clock).
qint32 g_steps = 0;
qint64 g_progressSent = 0;

qint64 nowMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Calls that wait for no answer, in the order made.
QByteArray g_notices;

// What the program has not seen yet (the page's text, the calls without an answer, then the progress) goes
// into g_send ahead of a crossing or the end.
void addPending()
{
    addOutput();
    if (!g_notices.isEmpty()) {
        g_send += g_notices;
        empty(g_notices);
    }
    if (g_steps > 0) {
        phprun::appendFrame(g_send, Frame::Steps, g_steps);
        g_steps = 0;
    }
    g_progressSent = nowMs();
}

void flushPending()
{
    addPending();
    sendAll();
}

// What the program sent, and how much of it the frames have taken.
QByteArray g_inBuffer;
qsizetype g_inTaken = 0;
// How long a wait for the program's answer looks for it before it sleeps (the job says; 0: it sleeps at once,
// and g_in blocks).
qint32 g_spinUs = 0;

// A read of g_in. While it spins, g_in does not block: a read that finds nothing looks again until the spin
// ends (once a frame), then sleeps in a poll.
ssize_t readIn(char* into, size_t size, bool& spun)
{
    for (;;) {
        ssize_t n = ::read(g_in, into, size);
        if (!(n < 0 && errno == EAGAIN))
            return n;
        if (!spun) {
            spun = true;
            if (phprun::spinFor(g_spinUs, [&] {
                    n = ::read(g_in, into, size);
                    return !(n < 0 && errno == EAGAIN);
                }))
                return n;
        }
        pollfd in{g_in, POLLIN, 0};
        ::poll(&in, 1, -1);
    }
}

// The next frame of the program, read in place: valid until the next call.
phprun::Reader readFrame()
{
    phprun::Reader body(nullptr, 0);
    bool broken = false;
    bool spun = false;
    while (!phprun::takeFrame(g_inBuffer, g_inTaken, body, broken)) {
        if (broken)
            ::broken();
        // What the frames took goes before the next read; a frame that has begun moves to the front.
        g_inBuffer.remove(0, g_inTaken);
        g_inTaken = 0;
        const qsizetype had = g_inBuffer.size();
        g_inBuffer.resize(had + 65536);
        const ssize_t n = readIn(g_inBuffer.data() + had, 65536, spun);
        g_inBuffer.resize(had + std::max<qsizetype>(n, 0));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            gone();
    }
    return body;
}

// The answer frame of the given kind; anything else is a broken stream.
phprun::Reader expect(Frame kind)
{
    phprun::Reader in = readFrame();
    quint8 got = 0;
    in >> got;
    if (Frame(got) != kind)
        broken();
    return in;
}

// The protocol leaves fds 0 and 1: what any code writes to stdout lands in stderr, which the program caps,
// and a read of stdin ends at once. Nothing else the program had open stays.
void takeProtocol()
{
#ifdef SYS_close_range
    if (::syscall(SYS_close_range, 3u, ~0u, 0u) != 0)
#endif
        for (int fd = 3; fd < 1024; ++fd)
            ::close(fd);
    g_in = ::fcntl(0, F_DUPFD_CLOEXEC, 3);
    g_out = ::fcntl(1, F_DUPFD_CLOEXEC, 3);
    const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (g_in < 0 || g_out < 0 || null < 0 || ::dup2(null, 0) < 0 || ::dup2(2, 1) < 0)
        gone();
    ::close(null);
}

// No sockets: the process can reach no other machine and no local service (a name to resolve included).
bool refuseSockets()
{
#if defined(__x86_64__)
    constexpr __u32 Arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr __u32 Arch = AUDIT_ARCH_AARCH64;
#else
#error "the socket filter knows x86_64 and aarch64"
#endif
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, Arch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
#if defined(__x86_64__)
        // the x32 numbers of the same calls
        BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 0x40000000u, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
#endif
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_socket, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EACCES),
        // io_uring can open sockets of its own
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_io_uring_setup, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

int probe()
{
    if (!refuseSockets()) {
        std::printf("sandbox: %s\n", std::strerror(errno));
        return 1;
    }
    for (int family : {AF_INET, AF_INET6, AF_UNIX, AF_NETLINK}) {
        const int fd = ::socket(family, SOCK_DGRAM, 0);
        std::printf("%d:%s\n", family, fd >= 0 ? "ok" : std::strerror(errno));
    }
    return 0;
}

// --- the host of the engine: each wex_ call crosses to the program, the per-row functions a block at a time

Value valueOf(const WexPhpValue& v)
{
    Value out;
    switch (v.type) {
    case wexPhpString: out.kind = Value::String; out.s = QByteArray(v.s, qsizetype(v.len)); break;
    case wexPhpInt: out.kind = Value::Int; out.i = v.i; break;
    case wexPhpBool: out.kind = Value::Bool; out.i = v.i; break;
    default: break;
    }
    return out;
}

QByteArray g_answerBytes;  // alive for PHP until the next call

bool answer(const Value& v, WexPhpValue* result)
{
    std::memset(result, 0, sizeof *result);
    g_answerBytes = v.s;
    switch (v.kind) {
    case Value::Bool: result->type = wexPhpBool; result->i = v.i; break;
    case Value::Int: result->type = wexPhpInt; result->i = v.i; break;
    case Value::String:
    case Value::Error:
        result->type = wexPhpString;
        result->s = g_answerBytes.constData();
        result->len = size_t(g_answerBytes.size());
        break;
    default: result->type = wexPhpNull; break;
    }
    return v.kind != Value::Error;
}

std::map<std::tuple<int, qint64, qint64>, Value> g_cache;
constexpr size_t MaxCached = 200000;
// A row's text form by row: a list of objects answers the same for a row all run long, an SQL cursor its
// current row whatever the row asked, until it moves. Cursor moves are calls of their own, so every other
// call that crosses over forgets these.
std::map<qint64, Value> g_rowForms;
constexpr size_t MaxRowForms = 4096;
// The per-row functions the template has called, in the order of their first call.
std::vector<int> g_blockFunctions;

bool cached(int fn, qint64 row)
{
    if (fn == wexRowItemAsArray)
        return g_rowForms.count(row) != 0;
    qint64 first = 0, last = 0;
    phprun::blockItems(fn, first, last);
    return g_cache.count(std::make_tuple(fn, row, first)) != 0;
}

// The block of rows from row of the function, and of every other per-row function the template has called
// whose answers for the row are not here: the calls a template makes for a row one after another cross once a
// block.
void fetchBlocks(int fn, qint64 row)
{
    if (std::find(g_blockFunctions.begin(), g_blockFunctions.end(), fn) == g_blockFunctions.end())
        g_blockFunctions.push_back(fn);
    QList<qint32> functions{fn};
    for (const int f : g_blockFunctions)
        if (f != fn && !cached(f, row))
            functions << f;
    qsizetype expected = 0;
    for (const qint32 f : functions) {
        qint64 first = 0, last = 0;
        phprun::blockItems(f, first, last);
        expected += phprun::BatchRows * (last - first + 1);
    }
    addPending();
    phprun::appendFrame(g_send, Frame::Batch, row, phprun::BatchRows, functions);
    sendAll();
    phprun::Reader in = expect(Frame::Answers);
    QList<Value> values;
    in >> values;
    if (!in.ok() || values.size() != expected)
        broken();
    if (g_cache.size() > MaxCached)
        g_cache.clear();
    if (g_rowForms.size() > MaxRowForms)
        g_rowForms.clear();
    qsizetype n = 0;
    for (const qint32 f : functions) {
        qint64 first = 0, last = 0;
        phprun::blockItems(f, first, last);
        for (qint64 r = row; r < row + phprun::BatchRows; ++r)
            for (qint64 k = first; k <= last; ++k) {
                if (f == wexRowItemAsArray)
                    g_rowForms[r] = values[n++];
                else
                    g_cache[std::make_tuple(int(f), r, k)] = values[n++];
            }
    }
}

// The page's text and the progress steps go ahead of each crossing (the program sees them in the order
// written), not with each call answered here: a day cell or a row's step is a call, and a write for each
// would cost more than the call. A step is the program's too, so it is only counted (at most StepsDelayMs
// late); it answers null, as the program does.
bool hostCall(void*, int fn, const WexPhpValue* args, int argc, WexPhpValue* result)
{
    if (fn == wexProgressBarStepIt && argc == 0) {
        if (g_steps < phprun::MaxSteps)
            ++g_steps;
        if (g_steps == phprun::MaxSteps || nowMs() - g_progressSent >= phprun::StepsDelayMs)
            flushPending();
        return answer(Value{}, result);
    }
    qint64 first = 0, last = 0;
    const bool perRow = phprun::blockItems(fn, first, last) && argc >= 1 && args[0].type == wexPhpInt && args[0].i >= 0
                     && (fn == wexRowItemAsArray ? argc == 1
                                                 : argc == 2 && args[1].type == wexPhpInt && args[1].i >= first && args[1].i <= last);
    if (perRow) {
        const qint64 row = args[0].i;
        if (!cached(fn, row))
            fetchBlocks(fn, row);
        return answer(fn == wexRowItemAsArray ? g_rowForms[row] : g_cache[std::make_tuple(fn, row, qint64(args[1].i))], result);
    }
    for (int i = 0; i < argc; ++i) {
        if (args[i].type == wexPhpString && qsizetype(args[i].len) > phprun::MaxArgument) {
            Value refused;
            refused.kind = Value::Error;
            refused.s = QByteArray(fn >= 0 && fn < wexPhpFunctionCount ? wexPhpFunctionNames[fn] : "wex_")
                      + ": argument on liiga pikk (" + QByteArray::number(qint64(args[i].len)) + " baiti, lubatud on kuni "
                      + QByteArray::number(phprun::MaxArgument) + ")";
            return answer(refused, result);
        }
    }
    QList<Value> in;
    for (int i = 0; i < argc; ++i)
        in << valueOf(args[i]);
    // The progress dialog's text needs no answer: it goes with the next crossing, as the steps do.
    if (fn == wexProgressInfoMsg) {
        phprun::appendFrame(g_notices, Frame::Notice, qint32(fn), in);
        if (g_notices.size() >= 64 * 1024 || nowMs() - g_progressSent >= phprun::StepsDelayMs)
            flushPending();
        return answer(Value{}, result);
    }
    g_rowForms.clear();
    addPending();
    phprun::appendFrame(g_send, Frame::Call, qint32(fn), in);
    sendAll();
    phprun::Reader stream = expect(Frame::Answer);
    Value v;
    stream >> v;
    if (!stream.ok())
        broken();
    return answer(v, result);
}

void hostWrite(void*, const char* bytes, size_t length)
{
    g_pending.append(bytes, qsizetype(length));
    if (g_pending.size() >= 256 * 1024) {
        addOutput();
        sendAll();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // A write past the file-size limit fails with its reason instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc > 1 && std::strcmp(argv[1], "--probe") == 0)
        return probe();
    takeProtocol();

    phprun::Reader in = expect(Frame::Job);
    QByteArray script, folder;
    quint64 outputLimit = 0;
    qint64 memoryLimit = 0;
    qint64 fileCap = 0;
    in >> script >> folder >> outputLimit >> memoryLimit >> fileCap >> g_spinUs;
    if (!in.ok())
        gone();
    // Every read after the job's waits for an answer the program owes.
    g_spinUs = std::clamp(g_spinUs, 0, phprun::MaxSpinUs);
    if (g_spinUs > 0)
        ::fcntl(g_in, F_SETFL, ::fcntl(g_in, F_GETFL) | O_NONBLOCK);

    auto done = [](int status, const QByteArray& message) {
        addPending();
        phprun::appendFrame(g_send, Frame::Done, qint32(status), message);
        sendAll();
        _exit(0);
    };
    // Relative paths of the template resolve in its run folder.
    if (::chdir(folder.constData()) != 0)
        done(wexPhpFailed, QByteArray("Aruande töökausta ei saa avada: ") + std::strerror(errno));
    if (!refuseSockets())
        done(wexPhpFailed, QByteArray("Aruande liivakasti ei saa luua: ") + std::strerror(errno));

    g_fileCap = fileCap;
    const WexPhpApi* api = wex_php_api();
    char error[512] = {};
    if (!api->startup(error, sizeof error))
        done(wexPhpFailed, error);
    const WexPhpRun run{script.constData(), folder.constData(), size_t(outputLimit), memoryLimit};
    const WexPhpHost host{nullptr, hostCall, hostWrite};
    char message[4096] = {};
    const int status = api->run(&run, &host, message, sizeof message);
    done(status, message);
}
