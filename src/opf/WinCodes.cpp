#include "opf/WinCodes.h"

#include <QStringList>

#include <iterator>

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

int shortCutFromKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    struct QtKeyCode {
        int qtKey;
        int code;
    };
    static constexpr QtKeyCode Keys[] = {
        {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09}, {Qt::Key_Backtab, 0x09}, {Qt::Key_Return, 0x0D},
        {Qt::Key_Enter, 0x0D}, {Qt::Key_Escape, 0x1B}, {Qt::Key_Space, 0x20}, {Qt::Key_PageUp, 0x21},
        {Qt::Key_PageDown, 0x22}, {Qt::Key_End, 0x23}, {Qt::Key_Home, 0x24}, {Qt::Key_Left, 0x25},
        {Qt::Key_Up, 0x26}, {Qt::Key_Right, 0x27}, {Qt::Key_Down, 0x28}, {Qt::Key_Insert, 0x2D},
        {Qt::Key_Delete, 0x2E}};
    int code = 0;
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        code = (modifiers & Qt::KeypadModifier) ? 0x60 + (qtKey - Qt::Key_0) : qtKey;
    else if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        code = qtKey;
    else if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        code = 0x70 + (qtKey - Qt::Key_F1);
    else
        for (const QtKeyCode& k : Keys)
            if (k.qtKey == qtKey)
                code = k.code;
    if (code == 0)
        return 0;
    // Shift+Tab arrives as Backtab: it keeps its Shift.
    if ((modifiers & Qt::ShiftModifier) || qtKey == Qt::Key_Backtab)
        code |= ScShift;
    if (modifiers & Qt::ControlModifier)
        code |= ScCtrl;
    if (modifiers & Qt::AltModifier)
        code |= ScAlt;
    return code;
}

namespace {
// The Windows default system colours (0xRRGGBB) by index, COLOR_SCROLLBAR (0) to COLOR_MENUBAR (30).
constexpr quint32 SystemColors[] = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000, 0xB4B4B4,
    0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969,
    0xE3E3E3, 0x000000, 0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0};
}  // namespace

void colorToRGB(qint32 color, quint8& red, quint8& green, quint8& blue)
{
    if (color < 0) {
        const quint32 index = static_cast<quint32>(color) & 0xFF;
        const quint32 rgb = index < std::size(SystemColors) ? SystemColors[index] : 0;
        red = static_cast<quint8>(rgb >> 16);
        green = static_cast<quint8>(rgb >> 8);
        blue = static_cast<quint8>(rgb);
        return;
    }
    red = static_cast<quint8>(color);
    green = static_cast<quint8>(color >> 8);
    blue = static_cast<quint8>(color >> 16);
}

qint32 rgbToColor(quint8 red, quint8 green, quint8 blue)
{
    return static_cast<qint32>(red) | static_cast<qint32>(green) << 8 | static_cast<qint32>(blue) << 16;
}
