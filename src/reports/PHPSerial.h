#pragma once
// Values in PHP's serialization text, the form HTML report templates read back with unserialize. Texts are
// written in WIN1252, the code page of the templates and their pages, and their lengths count those bytes.

#include "opf/Currency.h"

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <vector>

namespace php {

QByteArray null();
QByteArray integer(qint64 value);
QByteArray boolean(bool value);
// Two decimals with a point, whatever the process's separator.
QByteArray dbl(double value);
QByteArray money(Currency value);
QByteArray str(const QString& text);
// A text that already is WIN1252 bytes.
QByteArray bytes(const QByteArray& win1252);

// An array of key/value pairs in the order added.
class Array {
public:
    Array() = default;
    // Values keyed 0, 1, 2, ...
    Array(std::initializer_list<QByteArray> values);
    Array& add(qint64 key, const QByteArray& value);
    // The next key after the largest so far (0 for the first).
    Array& append(const QByteArray& value);
    int count() const { return m_count; }
    QByteArray text() const;

private:
    QByteArray m_body;
    int m_count = 0;
    qint64 m_nextKey = 0;
};

}  // namespace php
