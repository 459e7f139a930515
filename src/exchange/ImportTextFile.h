#pragma once
// Text files that other systems hand us for import (the text driver's tables, CSV, the personnel file) come in
// whatever encoding their writer used. One decoder serves them all: a byte-order mark decides; else valid UTF-8
// is UTF-8; else Windows-1252, the code page of the older exports.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace importtext {

// Larger files (and zip entries that unpack larger) are refused before they are read.
constexpr qint64 MaxImportSize = 256LL * 1024 * 1024;

// "Fail \"{file}\" on importimiseks liiga suur."
QString tooLargeMessage(const QString& file);
// "Faili \"{file}\" ei saa lugeda: {reason}"
QString cannotReadMessage(const QString& file, const QString& reason);

// The bytes as text; a byte-order mark is dropped.
QString decode(const QByteArray& bytes);
// The whole file's bytes; EAppError naming the file when it is missing, unreadable or over MaxImportSize.
QByteArray readBytes(const QString& path);
// decode(readBytes(path)).
QString readFile(const QString& path);
// Lines split at CR LF, LF or CR; a final line break adds no empty line.
QStringList splitLines(const QString& text);

}  // namespace importtext
