/*
 * Checks names and quotes text that are to become part of an SQL statement.
 */
#include "opf/fb/FbNames.h"

#include "opf/fb/FbError.h"

namespace fb {

bool isValidIdentifier(const QString& name)
{
    if (name.isEmpty() || name.size() > 31)
        return false;
    // QChar's letter and digit tests accept other alphabets too; without this check "õ" would
    // pass.
    auto ascii = [](QChar c) { return c.unicode() < 128; };
    if (!ascii(name[0]) || !name[0].isLetter())
        return false;
    for (QChar c : name)
        if (!ascii(c) || !(c.isLetterOrNumber() || c == u'_' || c == u'$'))
            return false;
    return true;
}

QString checkedIdentifier(const QString& name)
{
    if (!isValidIdentifier(name))
        throw Error(QStringLiteral("Vigane nimi \"%1\": lubatud on ladina tähed, numbrid ja alakriips, "
                                   "esimene märk täht, kuni 31 märki.").arg(name));
    return name;
}

QString quoteLiteral(const QString& text)
{
    QString q = text;
    // A quote inside the text is doubled so that it does not end the literal: it's becomes
    // 'it''s'.
    q.replace(u'\'', QStringLiteral("''"));
    return u'\'' + q + u'\'';
}

}  // namespace fb
