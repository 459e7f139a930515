#pragma once
// The frames wex-srcread writes to its standard output and the program reads: a length (4 bytes, big-endian)
// and a QDataStream body that begins with the frame's kind.

#include "exchange/sources/SourceTable.h"
#include "opf/FrameStream.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

namespace sources::srcread {

enum class Frame : quint8 {
    Tables = 'N',   // QStringList: the source's tables
    Row = 'R',      // qint32 its line (the sheet's row number, the table's record number), QVariantList one row
    Columns = 'C',  // QStringList names, QList<int> kinds: after the rows, with the kinds the rows showed
    Error = 'E',    // QString: why the file cannot be read
    Done = 'D',
};

// Frames larger than this are a broken stream.
constexpr quint32 MaxFrame = 64u * 1024 * 1024;

template <typename... T>
QByteArray frame(Frame kind, const T&... values)
{
    return frames::frame(kind, values...);
}

// The next whole frame's body taken off the front of buffer; false while the frame is incomplete. A frame
// over MaxFrame sets broken.
inline bool takeFrame(QByteArray& buffer, QByteArray& body, bool& broken)
{
    return frames::takeFrame(buffer, body, broken, MaxFrame);
}

}  // namespace sources::srcread
