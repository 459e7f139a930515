/*
 * Carries the engine's status codes with their arguments and words them for the user. userText()
 * calls userMessage(), which tests for known codes in a fixed order and returns the text of the
 * first match, filling it in with arguments found through argsOf(). Exceptions raised in the
 * database and refused role changes have helpers of their own, raisedText() and roleChange(). An
 * error with no known code keeps its own message.
 */
#include "opf/fb/FbError.h"

#include <ibase.h>

#include <algorithm>

namespace fb {

Error::Error(const QString& message, qint64 iscCode, int sqlCode, std::vector<qint64> codes)
    : EAppError(message),
      m_iscCode(iscCode),
      m_sqlCode(sqlCode),
      m_codes(std::move(codes))
{
    // Lets hasCode() find a code that was given without a list. The member is tested because the
    // parameter has been moved from; a code of 0 means none and is not added.
    if (m_codes.empty() && iscCode != 0)
        m_codes.push_back(iscCode);
}

bool Error::hasCode(qint64 code) const
{
    return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end();
}

QStringList Error::argsOf(qint64 code) const
{
    for (const StatusItem& item : m_items)
        if (item.code == code)
            return item.args;
    return {};
}

QString Error::userText() const { return userMessage(*this); }

QString tooLongMessage(const QString& field, int room, int length)
{
    const QString tail = QStringLiteral("lubatud on kuni %1 märki, antud %2.").arg(room).arg(length);
    if (field.isEmpty())
        return QStringLiteral("Väärtus on liiga pikk: ") + tail;
    // The numbers were put into tail beforehand, so a field name that happens to contain "%1"
    // cannot swallow them.
    return QStringLiteral("Välja \"%1\" väärtus on liiga pikk: ").arg(field) + tail;
}

namespace {

// "@1 is not grantor of @2 on @3 to @4.": a REVOKE of what another gave (the client's header does not name it).
constexpr qint64 iscNotGrantor = 336068854;

// The message of a database exception raised in PSQL: after the exception's number come its name and its text
// (the stored one or the one given where it was raised), then the procedures and triggers it passed.
QString raisedText(const Error& e)
{
    const std::vector<StatusItem>& items = e.items();
    auto it = std::find_if(items.begin(), items.end(),
                           [](const StatusItem& i) { return i.code == isc_except || i.code == isc_except2; });
    if (it == items.end())
        return {};
    QStringList texts;
    // Takes the unbroken run of text items after the exception's own item and stops at the first
    // other code. From "E_LOCKED" and "Year is closed" only the second is shown; a lone text is
    // kept, even if it is the name.
    for (++it; it != items.end() && (it->code == isc_random || it->code == isc_formatted_exception); ++it)
        texts << it->args.join(QString());
    // The first text is the exception's name.
    if (texts.size() > 1)
        texts.removeFirst();
    const QString text = texts.join(u'\n').trimmed();
    return text.isEmpty() ? QStringLiteral("Andmebaas keeldus muudatust tegemast!") : text;
}

QString arg(const Error& e, qint64 code, int index)
{
    // value() gives an empty string when the code or the argument is missing, so the message is
    // left with a gap instead of an index out of range.
    return e.argsOf(code).value(index).trimmed();
}

// A role given or taken away: why the engine refused it.
QString roleChange(const Error& e, const QString& what)
{
    // The specific reasons come before the general lack of a right, and an unknown reason leaves
    // just the bare refusal. Passing several strings to one arg() call replaces all the markers in
    // a single pass, so a name containing "%2" is not filled in again.
    if (e.hasCode(isc_dyn_user_not_role_member))
        return QStringLiteral("%1: kasutaja %2 ei kuulu rolli %3!")
            .arg(what, arg(e, isc_dyn_user_not_role_member, 0), arg(e, isc_dyn_user_not_role_member, 1));
    // Arguments count from 0, so 0, 2 and 3 are @1, @3 and @4 of the engine's message; @2 is left
    // out.
    if (e.hasCode(iscNotGrantor))
        return QStringLiteral("%1: kasutaja %2 ei ole rolli %3 kasutajale %4 andnud!")
            .arg(what, arg(e, iscNotGrantor, 0), arg(e, iscNotGrantor, 2), arg(e, iscNotGrantor, 3));
    if (e.hasCode(isc_dyn_role_does_not_exist))
        return QStringLiteral("%1: rolli %2 ei ole andmebaasis!").arg(what, arg(e, isc_dyn_role_does_not_exist, 0));
    if (e.hasCode(isc_no_priv))
        return QStringLiteral("%1: kasutajal ei ole selleks õigust!").arg(what);
    return what + u'!';
}

}  // namespace

QString userMessage(const Error& e)
{
    // Tested first, so that the text written for the exception wins over any other code in the
    // same vector.
    if (e.hasCode(isc_except) || e.hasCode(isc_except2))
        return raisedText(e);
    if (e.hasCode(isc_login))
        return QStringLiteral("Server ei tunne seda kasutajanime ja parooli!");
    // Grant and revoke failures must be tested before isc_no_priv: roleChange() looks for that
    // code itself and names the role operation, which the general message below would hide.
    if (e.hasCode(isc_dsql_grant_failed))
        return roleChange(e, QStringLiteral("Rolli ei saa anda"));
    if (e.hasCode(isc_dsql_revoke_failed))
        return roleChange(e, QStringLiteral("Rolli ei saa ära võtta"));
    if (e.hasCode(isc_no_priv))
        return QStringLiteral("Kasutajal ei ole õigust antud operatsiooni teostada!");
    // Tested before isc_foreign_key, so that a vector holding both codes is reported as a missing
    // target and not as a refused delete.
    if (e.hasCode(isc_foreign_key_target_doesnt_exist))
        return QStringLiteral("Kirje viitab andmetele, mida andmebaasis enam ei ole (need on vahepeal kustutatud)!");
    if (e.hasCode(isc_foreign_key))
        return QStringLiteral("Ei saa andmeid kustutada, kuna need on teiste andmete kirjeldamisel kasutusel!");
    if (e.hasCode(isc_unique_key_violation) || e.hasCode(isc_no_dup))
        return QStringLiteral("Samade andmetega kirje on andmebaasis juba olemas!");
    if (e.hasCode(isc_update_conflict) || e.hasCode(isc_deadlock) || e.hasCode(isc_lock_conflict))
        return QStringLiteral("Samu andmeid muutis samal ajal teine kasutaja. Palun loe andmed uuesti ja proovi uuesti!");
    if (e.hasCode(isc_check_constraint))
        return QStringLiteral("Andmed ei vasta andmebaasi reeglile %1!").arg(arg(e, isc_check_constraint, 0));
    if (e.hasCode(isc_not_valid)) {
        const QString field = arg(e, isc_not_valid, 0);
        // The second argument is the offending value; this marker in it tells an empty required
        // field from a value that breaks a rule.
        if (arg(e, isc_not_valid, 1) == QLatin1String("*** null ***"))
            return QStringLiteral("Väli %1 peab olema täidetud!").arg(field);
        return QStringLiteral("Välja %1 väärtus ei sobi!").arg(field);
    }
    // These come before isc_network_error, so a vector holding both reads as a connection that
    // broke, not as a server that could not be reached.
    if (e.hasCode(isc_net_read_err) || e.hasCode(isc_net_write_err) || e.hasCode(isc_lost_db_connection)
        || e.hasCode(isc_conn_lost) || e.hasCode(isc_att_shutdown))
        return QStringLiteral("Ühendus andmebaasiga katkes! Palun logi uuesti sisse.");
    if (e.hasCode(isc_network_error))
        return QStringLiteral("Andmebaasiserveriga \"%1\" ei saa ühendust!").arg(arg(e, isc_network_error, 0));
    if (e.hasCode(isc_shutdown))
        return QStringLiteral("Andmebaas on hoolduseks suletud!");
    // Argument 0 names the failed operation and argument 1 the file, hence the index 1.
    if (e.hasCode(isc_io_error))
        return QStringLiteral("Andmebaasi faili \"%1\" ei saa avada!").arg(arg(e, isc_io_error, 1));
    return e.message();
}

}  // namespace fb
