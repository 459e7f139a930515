#pragma once
// Frames over a pipe between the program and a helper program of its own: a length (4 bytes, big-endian) and
// a QDataStream body that begins with the frame's kind.

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

#include <utility>

namespace frames {

template <typename Kind, typename... T>
QByteArray frame(Kind kind, const T&... values)
{
    // The body is written behind room for its length, which is filled in then: one buffer, no copy.
    QByteArray bytes(4, '\0');
    {
        QDataStream out(&bytes, QIODevice::WriteOnly | QIODevice::Append);
        out.setVersion(QDataStream::Qt_6_0);
        out << quint8(kind);
        ((out << values), ...);
    }
    const quint32 n = quint32(bytes.size() - 4);
    bytes[0] = char(n >> 24);
    bytes[1] = char(n >> 16);
    bytes[2] = char(n >> 8);
    bytes[3] = char(n);
    return bytes;
}

// The length of the whole frame whose body starts 4 bytes after position pos of buffer; false while that frame
// is incomplete. A frame over maxFrame sets broken.
inline bool frameAt(const QByteArray& buffer, qsizetype pos, quint32& n, bool& broken, quint32 maxFrame)
{
    if (buffer.size() - pos < 4)
        return false;
    const auto* p = reinterpret_cast<const uchar*>(buffer.constData() + pos);
    n = (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
    if (n == 0 || n > maxFrame) {
        broken = true;
        return false;
    }
    return quint64(buffer.size() - pos) >= 4ull + n;
}

// The next whole frame's body read from position pos of buffer, pos moved past it; false while the frame is
// incomplete. A frame over maxFrame sets broken. Many small frames read off a large buffer move none of it.
inline bool takeFrame(const QByteArray& buffer, qsizetype& pos, QByteArray& body, bool& broken, quint32 maxFrame)
{
    quint32 n = 0;
    if (!frameAt(buffer, pos, n, broken, maxFrame))
        return false;
    body = buffer.mid(pos + 4, n);
    pos += 4 + qsizetype(n);
    return true;
}

// The next whole frame's body taken off the front of buffer; false while the frame is incomplete. A frame
// over maxFrame sets broken.
inline bool takeFrame(QByteArray& buffer, QByteArray& body, bool& broken, quint32 maxFrame)
{
    qsizetype pos = 0;
    if (!takeFrame(std::as_const(buffer), pos, body, broken, maxFrame))
        return false;
    buffer.remove(0, pos);
    return true;
}

}  // namespace frames
