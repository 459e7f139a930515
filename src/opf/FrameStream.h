#pragma once
// Frames over a pipe between the program and a helper program of its own: a length (4 bytes, big-endian) and
// a QDataStream body that begins with the frame's kind.

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

namespace frames {

template <typename Kind, typename... T>
QByteArray frame(Kind kind, const T&... values)
{
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << quint8(kind);
        ((out << values), ...);
    }
    QByteArray bytes(4, Qt::Uninitialized);
    const quint32 n = quint32(body.size());
    bytes[0] = char(n >> 24);
    bytes[1] = char(n >> 16);
    bytes[2] = char(n >> 8);
    bytes[3] = char(n);
    return bytes + body;
}

// The next whole frame's body taken off the front of buffer; false while the frame is incomplete. A frame
// over maxFrame sets broken.
inline bool takeFrame(QByteArray& buffer, QByteArray& body, bool& broken, quint32 maxFrame)
{
    if (buffer.size() < 4)
        return false;
    const auto* p = reinterpret_cast<const uchar*>(buffer.constData());
    const quint32 n = (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
    if (n == 0 || n > maxFrame) {
        broken = true;
        return false;
    }
    if (quint64(buffer.size()) < 4ull + n)
        return false;
    body = buffer.mid(4, n);
    buffer.remove(0, 4 + n);
    return true;
}

}  // namespace frames
