/*
 * Keeps one user's preferences in member fields and publishes them as a table of named properties,
 * through which they can be read and written by name. Simple values go straight through their
 * accessors. Column sets, the font and the dialog order are listed by a packed text or number form
 * instead, with a pair of methods converting each way. The packed setters write the fields
 * directly, except for the font, whose own setters report back to the owner through a callback. A
 * packed text that cannot be read mostly leaves the current value standing, so it matters what
 * DoSetEmpty has put there before.
 */
#include "domain/BOSysUser.h"

#include <limits>
#include <optional>

namespace {

const QStringList& timeStrKindNames()
{
    static const QStringList names = {QStringLiteral("tsFloat"), QStringLiteral("tsTime"), QStringLiteral("tsMinutes")};
    return names;
}

// The names stand in the order of the enum's values, from vmkDlg = 0 to vmkHide = 3; keep both in
// step.
const QStringList& contextMenuKindNames()
{
    static const QStringList names = {QStringLiteral("vmkDlg"), QStringLiteral("vmkTime"), QStringLiteral("vmkMRU"),
                                      QStringLiteral("vmkHide")};
    return names;
}

const QStringList& uiLanguageNames()
{
    static const QStringList names = {QStringLiteral("uilEstonian"), QStringLiteral("uilEnglish")};
    return names;
}

// A stored whole number; nothing for a text that is none or for -1.
std::optional<qint64> storedNumber(const QString& text)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    // Without the test for -1, a cast to quint32 would turn it into 0xFFFFFFFF, a column set with
    // every bit on. Callers treat the empty result as "keep what is there" or skip the entry.
    if (!ok || v == -1)
        return std::nullopt;
    return v;
}

}  // namespace

// --- the font

void TGraafikuFont::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    // A font without a listener has an empty function here, and calling that would throw.
    if (m_changed)
        m_changed();
}

void TGraafikuFont::setSize(int size)
{
    if (size == m_size)
        return;
    m_size = size;
    if (m_changed)
        m_changed();
}

// --- preferences

const BOClassInfo& TBOSysUser::staticClass()
{
    using C = TBOSysUser;
    // Colours are plain qint32 values; this only saves repeating the type name "TColor" for each
    // of them.
    const auto color = [](const char* name, qint32 (C::*get)(), void (C::*set)(qint32)) {
        return prop::make(QString::fromLatin1(name), PropKind::Integer, QStringLiteral("TColor"), get, set);
    };
    // Built once, on the first call. The names are literals of their own and need not match the
    // accessors: GrINSERT_Tyyppaev is served by GetGrINSERTTyyppaev. VisibleDetColSets alone
    // carries both DetTLSumItems and DetTPaevItems, which have no entries themselves.
    static const BOClassInfo info{
        QStringLiteral("TBOSysUser"), &TBOBase::staticClass(),
        PropertyTable(&TBOBase::staticClass().properties, {
            prop::enumeration("TooajaFormaat", QStringLiteral("TTimeStrKind"), timeStrKindNames(), &C::GetTooajaFormaat,
                              &C::SetTooajaFormaat),
            prop::string("TooliseNimeFormaat", &C::GetTooliseNimeFormaat, &C::SetTooliseNimeFormaat),
            prop::boolean("ConfirmExitApp", &C::GetConfirmExitApp, &C::SetConfirmExitApp),
            prop::string("FldOtsiTooline", &C::GetFldOtsiTooline, &C::SetFldOtsiTooline),
            prop::string("VisibleDetColSets", &C::GetVisibleDetColSets, &C::SetVisibleDetColSets),
            prop::integer("PP_TLKaardiCols", &C::GetPP_TLKaardiCols, &C::SetPP_TLKaardiCols),
            prop::integer("PP_FindTLCols", &C::GetPP_FindTLCols, &C::SetPP_FindTLCols),
            prop::enumeration("UILanguage", QStringLiteral("TUILanguage"), uiLanguageNames(), &C::GetUILanguage,
                              &C::SetUILanguage),
            prop::enumeration("GrPopMVahetused", QStringLiteral("TGrContextMenuVahItmKind"), contextMenuKindNames(),
                              &C::GetGrPopMVahetused, &C::SetGrPopMVahetused),
            prop::boolean("GrPopMAllInOne", &C::GetGrPopMAllInOne, &C::SetGrPopMAllInOne),
            prop::string("PP_TegDlgTabOrd", &C::GetPP_TegDlgTabOrd, &C::SetPP_TegDlgTabOrd),
            prop::boolean("GrINSERT_Tyyppaev", &C::GetGrINSERTTyyppaev, &C::SetGrINSERTTyyppaev),
            prop::string("CurrentView", &C::GetCurrentView, &C::SetCurrentView),
            prop::string("ViewYksus", &C::GetViewYksus, &C::SetViewYksus),
            prop::string("ViewOsakond", &C::GetViewOsakond, &C::SetViewOsakond),
            prop::string("ViewProjekt", &C::GetViewProjekt, &C::SetViewProjekt),
            prop::string("ViewTeam", &C::GetViewTeam, &C::SetViewTeam),
            prop::string("ViewTooline", &C::GetViewTooline, &C::SetViewTooline),
            prop::string("ViewFilter", &C::GetViewFilter, &C::SetViewFilter),
            color("NegNumColor", &C::GetNegNumColor, &C::SetNegNumColor),
            color("PosNumColor", &C::GetPosNumColor, &C::SetPosNumColor),
            color("DayNVColor", &C::GetDayNVColor, &C::SetDayNVColor),
            color("DayPyColor", &C::GetDayPyColor, &C::SetDayPyColor),
            color("DayPEColor", &C::GetDayPEColor, &C::SetDayPEColor),
            color("BkgNVColor", &C::GetBkgNVColor, &C::SetBkgNVColor),
            prop::string("PP_GraafikuFont", &C::GetPP_GraafikuFont, &C::SetPP_GraafikuFont),
            prop::boolean("TBarAllowMonthChange", &C::GetTBarAllowMonthChange, &C::SetTBarAllowMonthChange),
            prop::boolean("TBarChangeMonthBtns", &C::GetTBarChangeMonthBtns, &C::SetTBarChangeMonthBtns),
            prop::boolean("TBarSelectMonthBtn", &C::GetTBarSelectMonthBtn, &C::SetTBarSelectMonthBtn),
            prop::boolean("TBarFilterLabels", &C::GetTBarFilterLabels, &C::SetTBarFilterLabels),
            prop::boolean("TBarToolisteRegister", &C::GetTBarToolisteRegister, &C::SetTBarToolisteRegister),
            prop::string("VK_Prefix", &C::GetVK_Prefix, &C::SetVK_Prefix),
            prop::string("VK_Sufix", &C::GetVK_Sufix, &C::SetVK_Sufix),
            prop::string("VK_Eraldaja", &C::GetVK_Eraldaja, &C::SetVK_Eraldaja),
            prop::string("GrItmSeparator", &C::GetGrItmSeparator, &C::SetGrItmSeparator),
            prop::boolean("VahLoppAlgusePaeval", &C::GetVahLoppAlgusePaeval, &C::SetVahLoppAlgusePaeval),
        }),
        boFactory<TBOSysUser>()};
    return info;
}

TBOSysUser::~TBOSysUser() = default;

TGraafikuFont& TBOSysUser::GetGraafikuFont()
{
    BeforeGetProperty();
    if (!m_font) {
        m_font = std::make_unique<TGraafikuFont>();
        // Capturing this is sound because the object owns the font through m_font. The state is
        // tested at the time of each change, so values set during a load do not mark the object
        // changed, while later edits through the returned reference do.
        m_font->onChange([this] {
            if (state() != boLoading)
                AfterSetProperty();
        });
    }
    return *m_font;
}

void TBOSysUser::SetGraafikuFont(const QString& name, int size)
{
    TGraafikuFont& font = GetGraafikuFont();
    font.setName(name);
    font.setSize(size);
    // Runs even when name and size were equal and the font's callback stayed silent, so this call
    // marks the object regardless.
    AfterSetProperty();
}

// Sums with bits 5 and shift columns with bits 3 give "1:5,3". The leading 1 is what the setter
// looks for before it reads on.
QString TBOSysUser::GetVisibleDetColSets()
{
    BeforeGetProperty();
    return QStringLiteral("1:%1,%2").arg(m_detTLSumItems.bits()).arg(m_detTPaevItems.bits());
}

void TBOSysUser::SetVisibleDetColSets(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || !t.startsWith(u'1'))
        return;
    // Skips the "1:" in front: "1:5,3" leaves "5" and "3". The halves are independent, so "1:5"
    // changes only the sums and "1:,3" only the shift columns.
    const QStringList parts = t.mid(2).split(u',');
    if (const auto v = storedNumber(parts.value(0)))
        m_detTLSumItems = TLepinguSummaItms::fromBits(static_cast<quint32>(*v));
    if (parts.size() > 1)
        if (const auto v = storedNumber(parts[1]))
            m_detTPaevItems = TColumnsVahetus::fromBits(static_cast<quint16>(*v));
}

// Asking for the text creates the font if there is none yet, so an untouched object answers
// "Arial,10".
QString TBOSysUser::GetPP_GraafikuFont()
{
    const TGraafikuFont& font = GetGraafikuFont();
    return font.name() + u',' + QString::number(font.size());
}

void TBOSysUser::SetPP_GraafikuFont(const QString& text)
{
    // A name of four letters or fewer is no font name the program wrote.
    const qsizetype comma = text.indexOf(u',');
    // Also catches a text without a comma, where indexOf gives -1. "Arial,10" has its comma at 5
    // and just passes.
    if (comma < 5)
        return;
    bool ok = false;
    int size = text.mid(comma + 1, 2).toInt(&ok);
    // An unreadable size does not reject the name: "Arial," still sets Arial, with size 10.
    if (!ok)
        size = 10;
    TGraafikuFont& font = GetGraafikuFont();
    font.setName(text.left(comma));
    font.setSize(size);
}

QString TBOSysUser::GetPP_TegDlgTabOrd()
{
    BeforeGetProperty();
    QStringList parts;
    for (qint32 v : m_tegevusDlgTabOrd)
        parts << QString::number(v);
    return parts.join(u',');
}

// Replaces the whole order, so an empty text empties it. Entries that are no number, are -1 or do
// not fit 32 bits are dropped and the rest keep their sequence: "3,,x,7" gives 3 and 7.
void TBOSysUser::SetPP_TegDlgTabOrd(const QString& text)
{
    TIntegerArray order;
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts))
        if (const auto v = storedNumber(part); v && *v >= std::numeric_limits<qint32>::min()
                                               && *v <= std::numeric_limits<qint32>::max())
            order << static_cast<qint32>(*v);
    m_tegevusDlgTabOrd = order;
}

int TBOSysUser::GetPP_FindTLCols()
{
    BeforeGetProperty();
    // The cast carries the bit pattern, not a quantity: a set using bit 31 shows as a negative
    // number, and the setter's cast back to quint32 restores the same bits.
    return static_cast<int>(m_findTLColumns.bits());
}

void TBOSysUser::SetPP_FindTLCols(int value)
{
    m_findTLColumns = TColumnsTootaja::fromBits(static_cast<quint32>(value));
}

void TBOSysUser::SetPP_TLKaardiCols(int value)
{
    m_tootLepCols = TColumnsTootaja::fromBits(static_cast<quint32>(value));
}

// Assigns the fields directly rather than through the setters, so no change is marked from here.
// Several class initialisers differ from these values, the colours for one starting at 0, so a new
// preference needs its default here too.
void TBOSysUser::DoSetEmpty()
{
    m_uiLanguage = uilEstonian;
    m_tooajaFormaat = tsTime;
    m_tooliseNimeFormaat = QStringLiteral("%0:s %1:s");
    m_fldOtsiTooline = QStringLiteral("Perenimi");
    // Blue is the high byte and red the low one, so 0x0000FF is red, 0x008000 green and 0xFF0000
    // blue.
    m_negNumColor = 0x0000FF;
    m_posNumColor = 0x008000;
    m_bkgNVColor = 0x1FFFFFFF;
    m_dayNVColor = 0x0000FF;
    m_dayPyColor = 0x008000;
    m_dayPEColor = 0xFF0000;
    m_viewYksus.clear();
    m_viewOsakond.clear();
    m_viewProjekt.clear();
    m_viewTeam.clear();
    m_viewTooline.clear();
    m_currentView.clear();
    m_grPopMVahetused = vmkMRU;
    m_grPopMAllInOne = false;
    m_confirmExitApp = true;
    // The four column sets have no initialiser in the class; their defaults come from the
    // constants there and are applied here.
    m_detTLSumItems = DefaultDetTLSumItems;
    m_detTPaevItems = DefaultDetTPaevItems;
    m_findTLColumns = DefaultFindTLColumns;
    m_tootLepCols = DefaultTootLepCols;
    m_tBarAllowMonthChange = true;
    m_tBarChangeMonthBtns = true;
    m_tBarSelectMonthBtn = false;
    m_tBarFilterLabels = true;
    m_tBarToolisteRegister = false;
    m_vkPrefix = QStringLiteral(".");
    m_vkSufix = QStringLiteral(".");
    m_vkEraldaja = QStringLiteral("..");
    m_grItmSeparator = QStringLiteral("; ");
    m_vahLoppAlgusePaeval = false;
    m_tegevusDlgTabOrd.clear();
}
