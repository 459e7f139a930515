#pragma once
// The frames between the program and wex-phprun, the child that runs one template: a length (4 bytes,
// big-endian) and a body that begins with the frame's kind. The program writes to the child's standard input,
// the child to its standard output (moved away from fd 1 before any template code runs).

#include "opf/FrameStream.h"
#include "reports/php/PHPPluginApi.h"

#include <QList>
#include <QtEndian>

#include <cstring>
#include <ctime>
#include <type_traits>

namespace phprun {

enum class Frame : quint8 {
    // program -> child
    // QByteArray script, QByteArray folder, quint64 outputLimit, qint64 memoryLimit, qint64 bytes the
    // template may write into files, qint32 µs the child keeps looking for an answer before it sleeps (spinFor)
    Job = 'J',
    Answer = 'A',  // Value: the answer of one Call
    Answers = 'Z', // QList<Value>: the answers of one Batch, in its order
    // child -> program
    Output = 'O',  // QByteArray: what the template printed
    Call = 'C',    // qint32 function, QList<Value> arguments
    Notice = 'N',  // qint32 function, QList<Value> arguments: a call whose answer (null) the template does not wait for
    // qint64 first row, qint32 rows, QList<qint32> functions: each function (blockItems) for every (row, item) of
    // the block, function after function, rows first
    Batch = 'B',
    Steps = 'S',   // qint32: the progress steps the template took since the last frame; not answered
    Done = 'D',    // qint32 status (WexPhpStatus), QByteArray message
};

// The items of a function that answers per row and item without side effects, which crosses a block of rows
// at a time (wex_RowItemAsArray: its one item 0); false for the others.
inline bool blockItems(int function, qint64& first, qint64& last)
{
    switch (function) {
    case wexGetTLItem: first = 0; last = 20; return true;
    case wexGetGraafikuReaSumma: first = 0; last = 15; return true;
    case wexGetGraafikuPaev: first = 1; last = 31; return true;
    case wexRowItemAsArray: first = 0; last = 0; return true;
    default: return false;
    }
}

// A value crossing over; an error carries its text in s (the template sees it as an exception).
struct Value {
    enum Kind : quint8 { Null, Bool, Int, String, Error };
    quint8 kind = Null;
    qint64 i = 0;
    QByteArray s;
};

// A body's values written in place at the end of a buffer, and read off it in place: a callback crosses twice
// a call, and a stream over a device would cost more than the call. The bytes are QDataStream's for these types:
// big-endian integers, a byte array as its 32-bit length (all ones: null) and its bytes, a list as its 32-bit
// count and its items.
class Writer {
public:
    explicit Writer(QByteArray& out) : m_out(out) {}
    template <typename T>
        requires std::is_integral_v<T>
    Writer& operator<<(T v)
    {
        const T big = qToBigEndian(v);
        m_out.append(reinterpret_cast<const char*>(&big), sizeof big);
        return *this;
    }
    Writer& operator<<(const QByteArray& bytes)
    {
        if (bytes.isNull())
            return *this << quint32(0xffffffffu);
        *this << quint32(bytes.size());
        m_out.append(bytes);
        return *this;
    }
    template <typename T>
    Writer& operator<<(const QList<T>& list)
    {
        *this << quint32(list.size());
        for (const T& item : list)
            *this << item;
        return *this;
    }
    Writer& operator<<(const Value& v) { return *this << v.kind << v.i << v.s; }

private:
    QByteArray& m_out;
};

// What Writer wrote; a value past the end, or a count the bytes cannot hold, leaves it not ok.
class Reader {
public:
    Reader(const char* bytes, qsizetype size) : m_p(bytes), m_end(bytes + size) {}
    bool ok() const { return m_ok; }
    template <typename T>
        requires std::is_integral_v<T>
    Reader& operator>>(T& v)
    {
        v = 0;
        if (!take(sizeof v))
            return *this;
        v = qFromBigEndian<T>(m_p - sizeof v);
        return *this;
    }
    Reader& operator>>(QByteArray& bytes)
    {
        bytes.clear();
        quint32 n = 0;
        *this >> n;
        if (!m_ok || n == 0xffffffffu)
            return *this;
        if (take(n))
            bytes = QByteArray(m_p - n, qsizetype(n));
        return *this;
    }
    template <typename T>
    Reader& operator>>(QList<T>& list)
    {
        list.clear();
        quint32 n = 0;
        *this >> n;
        // Every item takes a byte at least: a count past the bytes left is no list.
        if (!m_ok || n > quint64(m_end - m_p)) {
            m_ok = false;
            return *this;
        }
        if (n == 0)
            return *this;  // no room taken for none
        list.resize(qsizetype(n));
        for (T& item : list)
            *this >> item;
        if (!m_ok)
            list.clear();
        return *this;
    }
    Reader& operator>>(Value& v) { return *this >> v.kind >> v.i >> v.s; }

private:
    bool take(quint64 n)
    {
        if (!m_ok || n > quint64(m_end - m_p)) {
            m_ok = false;
            m_p = m_end;
            return false;
        }
        m_p += n;
        return true;
    }
    const char* m_p;
    const char* m_end;
    bool m_ok = true;
};

// Frames larger than this are a broken stream.
constexpr quint32 MaxFrame = 64u * 1024 * 1024;
// What the template prints crosses in frames of at most this many bytes, however long one echo.
constexpr qsizetype OutputChunk = 1024 * 1024;
// The longest text a wex_ call takes as an argument; a longer one is the template's exception.
constexpr qsizetype MaxArgument = 1024 * 1024;
// The longest answer of one call, and of all the calls of one block together; a longer one is an error.
constexpr qsizetype MaxAnswer = 16 * 1024 * 1024;
constexpr qsizetype MaxAnswers = 48 * 1024 * 1024;
// The size each pipe between the two is given (the system's default is 64 KB, one wake-up each).
constexpr int PipeBytes = 1024 * 1024;
// The helper's exit code when the program's stream is broken (a frame it cannot read).
constexpr int BrokenStreamExit = 4;
// Rows of one batch: a template that asks for every day of 1,000 contracts crosses over 63 times.
constexpr qint32 BatchRows = 16;
// The most steps one Steps frame may carry; more is a broken stream.
constexpr qint32 MaxSteps = 1000000;
// A template's progress steps wait for its next crossing, at most this long.
constexpr qint64 StepsDelayMs = 100;

// The longest look for an answer before a side sleeps that a job may ask for.
constexpr qint32 MaxSpinUs = 1000;

// Asks ready() again and again until it says yes or spinUs have passed; false then (and at once for 0). A side
// that waits for an answer due soon looks for it so before it sleeps: the other side's write then finds it
// awake, and neither pays the wake-up of an idle processor, which costs as much as the rest of a crossing.
template <typename Ready>
bool spinFor(qint32 spinUs, Ready ready)
{
    if (spinUs <= 0)
        return false;
    const auto now = [] {
        timespec t{};
        ::clock_gettime(CLOCK_MONOTONIC, &t);
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    };
    const qint64 until = now() + qint64(spinUs) * 1000;
    do {
        if (ready())
            return true;
    } while (now() < until);
    return false;
}

// A frame begun at the end of out: its length's room and its kind; the values follow through a Writer, then
// endFrame(out, start) with what this gave.
inline qsizetype beginFrame(QByteArray& out, Frame kind)
{
    const qsizetype start = out.size();
    out.append(4, '\0');
    Writer(out) << quint8(kind);
    return start;
}

inline void endFrame(QByteArray& out, qsizetype start)
{
    qToBigEndian(quint32(out.size() - start - 4), out.data() + start);
}

// One frame appended to out: its length, its kind and the values, in one buffer a single write can take.
template <typename... T>
void appendFrame(QByteArray& out, Frame kind, const T&... values)
{
    const qsizetype start = beginFrame(out, kind);
    Writer w(out);
    ((w << values), ...);
    endFrame(out, start);
}

template <typename... T>
QByteArray frame(Frame kind, const T&... values)
{
    QByteArray out;
    appendFrame(out, kind, values...);
    return out;
}

// The body of the next whole frame at position pos of buffer, pos moved past it (the body stays in buffer: read
// it before buffer changes); false while the frame is incomplete. A frame over MaxFrame sets broken.
inline bool takeFrame(const QByteArray& buffer, qsizetype& pos, Reader& body, bool& broken)
{
    quint32 n = 0;
    if (!frames::frameAt(buffer, pos, n, broken, MaxFrame))
        return false;
    body = Reader(buffer.constData() + pos + 4, qsizetype(n));
    pos += 4 + qsizetype(n);
    return true;
}

}  // namespace phprun
