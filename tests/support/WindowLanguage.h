#pragma once
// The language of the tests' logins: Estonian, or English with WEX_WINDOW_ENGLISH=1 so that one run leaves the
// pictures of every window in English (named <name>_en.png). Tests that read Estonian texts fail under it.

#include <QByteArray>

namespace wextest {

inline bool englishWindows()
{
    const QByteArray value = qgetenv("WEX_WINDOW_ENGLISH");
    return !value.isEmpty() && value != "0";
}

}  // namespace wextest
