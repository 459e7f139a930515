#pragma once
// GoogleTest prints Qt texts as text, not as bytes.

#include <QString>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
