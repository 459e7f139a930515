#pragma once
// Text in the code pages that older exports carry (dBase's code-page byte, schema.ini's CharacterSet).

#include <QByteArray>
#include <QString>

#include <optional>

namespace sources {

// The bytes in Windows or DOS code page n (1252, 1257, 775, 850, ...), 65001 (UTF-8) or 1200 (UTF-16LE);
// nothing when the code page is unknown. Bytes the page does not define become U+FFFD.
std::optional<QString> decodeCodePage(const QByteArray& bytes, int codePage);

}  // namespace sources
