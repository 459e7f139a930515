#pragma once
// Text files that other systems hand us for import (the text driver's tables, CSV, the personnel file) come in
// whatever encoding their writer used. One decoder serves them all: a byte-order mark decides; else valid UTF-8
// is UTF-8; else Windows-1252, the code page of the older exports.

#include <functional>

#include <QByteArray>
#include <QList>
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
// decode(), but a text without a byte-order mark whose bytes are a third or more NUL (UTF-16 written without its
// mark) is refused with EAppError naming file: read as UTF-8 it would pass as letters and NULs.
QString decodeText(const QByteArray& bytes, const QString& file);
// EAppError naming the path unless it is a regular file (a link to one is followed): a FIFO or a device would
// block the read for ever, a folder is no file.
void checkRegularFile(const QString& path);
// The whole file's bytes; EAppError naming the file when it is missing, not a regular file, unreadable or over
// MaxImportSize.
QByteArray readBytes(const QString& path);
// decodeText(readBytes(path), path).
QString readFile(const QString& path);
// Lines split at CR LF, LF or CR; a final line break adds no empty line.
QStringList splitLines(const QString& text);

// One record of a delimited text: the line it begins on (1-based), its text as the file has it and its fields.
struct CsvRecord {
    int line = 0;
    QString text;
    QStringList fields;
};

// The records of a delimited text (RFC 4180): a field that begins with the quote may hold separators, doubled
// quotes and line breaks; records end at CR LF, LF or CR outside quotes. An empty line is a record without
// fields; a final line break adds none. A quote left open at the end of the text is an EAppError naming file
// and the line it was opened on. eachRecord runs once a record as it is split (a cancel's check may throw there).
QList<CsvRecord> splitCsv(const QString& text, QChar separator, const QString& file, QChar quote = u'"',
                          const std::function<void()>& eachRecord = {});

}  // namespace importtext
