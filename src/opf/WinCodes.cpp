#include "opf/WinCodes.h"

#include <QStringList>

namespace {
constexpr int ScShift = 0x2000;
constexpr int ScCtrl = 0x4000;
constexpr int ScAlt = 0x8000;

struct KeyName {
    int code;
    const char* name;
};
constexpr KeyName Named[] = {
    {0x08, "BkSp"}, {0x09, "Tab"}, {0x0D, "Enter"}, {0x1B, "Esc"}, {0x20, "Space"}, {0x21, "PgUp"}, {0x22, "PgDn"},
    {0x23, "End"}, {0x24, "Home"}, {0x25, "Left"}, {0x26, "Up"}, {0x27, "Right"}, {0x28, "Down"}, {0x2D, "Ins"},
    {0x2E, "Del"}};

QString keyText(int key)
{
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return QString(QChar(key));
    if (key >= 0x70 && key <= 0x87)
        return QStringLiteral("F%1").arg(key - 0x70 + 1);
    if (key >= 0x60 && key <= 0x69)
        return QStringLiteral("Num %1").arg(key - 0x60);
    for (const KeyName& k : Named)
        if (k.code == key)
            return QString::fromLatin1(k.name);
    return {};
}
}  // namespace

QString shortCutToText(int shortCut)
{
    const QString key = keyText(shortCut & 0xFF);
    if (key.isEmpty())
        return {};
    QString s;
    if (shortCut & ScShift)
        s += QStringLiteral("Shift+");
    if (shortCut & ScCtrl)
        s += QStringLiteral("Ctrl+");
    if (shortCut & ScAlt)
        s += QStringLiteral("Alt+");
    return s + key;
}

int textToShortCut(const QString& text)
{
    int mods = 0;
    QString rest = text.trimmed();
    for (;;) {
        if (rest.startsWith(QStringLiteral("Shift+"), Qt::CaseInsensitive)) { mods |= ScShift; rest = rest.mid(6); }
        else if (rest.startsWith(QStringLiteral("Ctrl+"), Qt::CaseInsensitive)) { mods |= ScCtrl; rest = rest.mid(5); }
        else if (rest.startsWith(QStringLiteral("Alt+"), Qt::CaseInsensitive)) { mods |= ScAlt; rest = rest.mid(4); }
        else break;
    }
    for (int key = 1; key < 256; ++key)
        if (!rest.isEmpty() && keyText(key).compare(rest, Qt::CaseInsensitive) == 0)
            return mods | key;
    return 0;
}
