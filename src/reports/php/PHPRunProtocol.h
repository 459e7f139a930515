#pragma once
// The frames between the program and wex-phprun, the child that runs one template: a length (4 bytes,
// big-endian) and a QDataStream body that begins with the frame's kind. The program writes to the child's
// standard input, the child to its standard output (moved away from fd 1 before any template code runs).

#include "opf/FrameStream.h"
#include "reports/php/PHPPluginApi.h"

#include <QList>

namespace phprun {

enum class Frame : quint8 {
    // program -> child
    // QByteArray script, QByteArray folder, quint64 outputLimit, qint64 memoryLimit, qint64 bytes the
    // template may write into files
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

inline QDataStream& operator<<(QDataStream& out, const Value& v) { return out << v.kind << v.i << v.s; }
inline QDataStream& operator>>(QDataStream& in, Value& v) { return in >> v.kind >> v.i >> v.s; }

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

template <typename... T>
QByteArray frame(Frame kind, const T&... values)
{
    return frames::frame(kind, values...);
}

inline bool takeFrame(QByteArray& buffer, QByteArray& body, bool& broken)
{
    return frames::takeFrame(buffer, body, broken, MaxFrame);
}

inline bool takeFrame(const QByteArray& buffer, qsizetype& pos, QByteArray& body, bool& broken)
{
    return frames::takeFrame(buffer, pos, body, broken, MaxFrame);
}

}  // namespace phprun
