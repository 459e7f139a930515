/*
 * Translates between stored Windows codes and what people read or press: key numbers with modifier
 * bits to and from texts, Qt keys to the same numbers, and colour numbers to and from names,
 * hexadecimal or single channels. Both text directions draw on one source, keyText for keys and
 * NamedColors for colours, so an entry added there works both ways. The functions keep no state
 * between calls and need no order. A text that cannot be read gives 0, false or the caller's
 * default, not an exception.
 */
#include "opf/WinCodes.h"

#include <QStringList>

#include <iterator>
#include <limits>

namespace {
// The modifier bits lie above the low byte that holds the key code, so the two combine with | and
// come apart with & 0xFF.
constexpr int ScShift = 0x2000;
constexpr int ScCtrl = 0x4000;
constexpr int ScAlt = 0x8000;

struct KeyName {
    int code;
    const char* name;
};
// textToShortCut accepts exactly these names, in any letter case, so renaming one makes texts
// written with the old name unreadable.
constexpr KeyName Named[] = {
    {0x08, "BkSp"}, {0x09, "Tab"}, {0x0D, "Enter"}, {0x1B, "Esc"}, {0x20, "Space"}, {0x21, "PgUp"}, {0x22, "PgDn"},
    {0x23, "End"}, {0x24, "Home"}, {0x25, "Left"}, {0x26, "Up"}, {0x27, "Right"}, {0x28, "Down"}, {0x2D, "Ins"},
    {0x2E, "Del"}};

QString keyText(int key)
{
    // Codes of letters and digits equal their character codes: 0x41 gives "A".
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return QString(QChar(key));
    // The range covers F1 to F24: 0x74 - 0x70 + 1 = 5 gives "F5".
    if (key >= 0x70 && key <= 0x87)
        return QStringLiteral("F%1").arg(key - 0x70 + 1);
    if (key >= 0x60 && key <= 0x69)
        return QStringLiteral("Num %1").arg(key - 0x60);
    for (const KeyName& k : Named)
        if (k.code == key)
            return QString::fromLatin1(k.name);
    // The empty text marks a code without a name, and both callers test for it.
    return {};
}
}  // namespace

QString shortCutToText(int shortCut)
{
    // A code whose key has no name gives an empty text even with modifier bits set, so a bare
    // "Ctrl+" is never returned.
    const QString key = keyText(shortCut & 0xFF);
    if (key.isEmpty())
        return {};
    // The prefixes come out in the fixed order Shift, Ctrl, Alt: 0x6074 gives "Shift+Ctrl+F5".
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
    // Each pass strips one prefix, so modifiers may stand in any order and a repeated one sets the
    // same bit again. "ctrl+shift+f5" leaves "f5" with mods 0x6000.
    for (;;) {
        if (rest.startsWith(QStringLiteral("Shift+"), Qt::CaseInsensitive)) { mods |= ScShift; rest = rest.mid(6); }
        else if (rest.startsWith(QStringLiteral("Ctrl+"), Qt::CaseInsensitive)) { mods |= ScCtrl; rest = rest.mid(5); }
        else if (rest.startsWith(QStringLiteral("Alt+"), Qt::CaseInsensitive)) { mods |= ScAlt; rest = rest.mid(4); }
        else break;
    }
    // Inverts keyText by trying each code until its name matches: "f5" matches at 0x74 and gives
    // 0x6074 with the modifiers above. The check for an empty rest is needed because unnamed codes
    // also give an empty text, which "Ctrl+" alone would match at key 1.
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
    // Return and Enter share one code, so a stored short-cut cannot tell them apart.
    static constexpr QtKeyCode Keys[] = {
        {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09}, {Qt::Key_Backtab, 0x09}, {Qt::Key_Return, 0x0D},
        {Qt::Key_Enter, 0x0D}, {Qt::Key_Escape, 0x1B}, {Qt::Key_Space, 0x20}, {Qt::Key_PageUp, 0x21},
        {Qt::Key_PageDown, 0x22}, {Qt::Key_End, 0x23}, {Qt::Key_Home, 0x24}, {Qt::Key_Left, 0x25},
        {Qt::Key_Up, 0x26}, {Qt::Key_Right, 0x27}, {Qt::Key_Down, 0x28}, {Qt::Key_Insert, 0x2D},
        {Qt::Key_Delete, 0x2E}};
    int code = 0;
    // Qt reports a keypad digit as the ordinary digit key plus KeypadModifier. Keypad 5 becomes
    // 0x65 ("Num 5"), while 5 in the main row stays 0x35.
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
    // Must come before the modifier bits are added, or an unknown key with Ctrl held would give
    // 0x4000 instead of 0.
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
    // The top bit marks a system colour and makes the number negative. Only the low byte counts as
    // the index: 0xFF00000F is index 15.
    if (color < 0) {
        const quint32 index = static_cast<quint32>(color) & 0xFF;
        const quint32 rgb = index < std::size(SystemColors) ? SystemColors[index] : 0;
        // SystemColors has red in the high byte, the reverse of a stored colour, so these shifts
        // run opposite to those below. Index 13, 0x0078D7, gives red 0, green 0x78, blue 0xD7.
        red = static_cast<quint8>(rgb >> 16);
        green = static_cast<quint8>(rgb >> 8);
        blue = static_cast<quint8>(rgb);
        return;
    }
    // The casts keep eight bits each, so the top byte is ignored: ColorNone comes out white and
    // ColorDefault black.
    red = static_cast<quint8>(color);
    green = static_cast<quint8>(color >> 8);
    blue = static_cast<quint8>(color >> 16);
}

qint32 rgbToColor(quint8 red, quint8 green, quint8 blue)
{
    // The result is at most 0xFFFFFF, so it is never negative and cannot be mistaken for a system
    // colour. Red 0x12, green 0x34, blue 0x56 give 0x563412.
    return static_cast<qint32>(red) | static_cast<qint32>(green) << 8 | static_cast<qint32>(blue) << 16;
}

namespace {

struct NamedColor {
    const char* name;
    qint32 value;
};

// The colours that have a name; a system colour is 0xFF000000 + its index.
constexpr qint32 Sys = static_cast<qint32>(0xFF000000u);
constexpr NamedColor NamedColors[] = {
    {"clBlack", 0x000000},        {"clMaroon", 0x000080},       {"clGreen", 0x008000},
    {"clOlive", 0x008080},        {"clNavy", 0x800000},         {"clPurple", 0x800080},
    {"clTeal", 0x808000},         {"clGray", 0x808080},         {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},          {"clLime", 0x00FF00},         {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},         {"clFuchsia", 0xFF00FF},      {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},        {"clMoneyGreen", 0xC0DCC0},   {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},        {"clMedGray", 0xA4A0A0},      {"clNone", ColorNone},
    {"clDefault", ColorDefault},  {"clScrollBar", Sys | 0},     {"clBackground", Sys | 1},
    {"clActiveCaption", Sys | 2}, {"clInactiveCaption", Sys | 3}, {"clMenu", Sys | 4},
    {"clWindow", Sys | 5},        {"clWindowFrame", Sys | 6},   {"clMenuText", Sys | 7},
    {"clWindowText", Sys | 8},    {"clCaptionText", Sys | 9},   {"clActiveBorder", Sys | 10},
    {"clInactiveBorder", Sys | 11}, {"clAppWorkSpace", Sys | 12}, {"clHighlight", Sys | 13},
    {"clHighlightText", Sys | 14}, {"clBtnFace", Sys | 15},     {"clBtnShadow", Sys | 16},
    {"clGrayText", Sys | 17},     {"clBtnText", Sys | 18},      {"clInactiveCaptionText", Sys | 19},
    {"clBtnHighlight", Sys | 20}, {"cl3DDkShadow", Sys | 21},   {"cl3DLight", Sys | 22},
    {"clInfoText", Sys | 23},     {"clInfoBk", Sys | 24},       {"clHotLight", Sys | 26},
    {"clGradientActiveCaption", Sys | 27}, {"clGradientInactiveCaption", Sys | 28},
    {"clMenuHighlight", Sys | 29}, {"clMenuBar", Sys | 30},
};

}  // namespace

QString colorToText(qint32 color)
{
    // The whole 32-bit number must match: 0xFF00000F gives "clBtnFace", while 0x00C2C1C0 has no
    // entry and is written as "$00C2C1C0".
    for (const NamedColor& c : NamedColors)
        if (c.value == color)
            return QString::fromLatin1(c.name);
    return QStringLiteral("$%1").arg(static_cast<quint32>(color), 8, 16, QLatin1Char('0')).toUpper();
}

bool tryTextToColor(const QString& text, qint32& color)
{
    const QString t = text.trimmed();
    for (const NamedColor& c : NamedColors)
        if (t.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) {
            color = c.value;
            return true;
        }
    bool ok = false;
    // 64 bits hold numbers beyond both 32-bit ranges, so that the check below can refuse
    // "$100000000" instead of seeing it cut to 0.
    qint64 value = 0;
    if (t.startsWith(u'$'))
        value = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
        value = t.mid(2).toLongLong(&ok, 16);
    else
        value = t.toLongLong(&ok, 10);
    // Eight hexadecimal digits at most: a wider number is no colour.
    if (!ok || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<quint32>::max())
        return false;
    // Going through quint32 lets "$FF00000F" (4278190095) and "-16777201" end as the same negative
    // colour.
    color = static_cast<qint32>(static_cast<quint32>(value));
    return true;
}

qint32 textToColor(const QString& text, qint32 def)
{
    qint32 color = def;
    return tryTextToColor(text, color) ? color : def;
}
