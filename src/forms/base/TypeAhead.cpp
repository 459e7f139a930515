/*
 * Holds the opening field and its typed text in two statics; each TTypeAhead saves and resets them
 * and its destructor puts them back, so openings can nest.
 */
#include "forms/base/TypeAhead.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

#include <utility>

namespace {

QPointer<QObject>& openingField()
{
    static QPointer<QObject> field;
    return field;
}

QString& kept()
{
    static QString text;
    return text;
}

}  // namespace

TTypeAhead::TTypeAhead(QObject* field) : m_previousField(openingField()), m_previousKept(std::exchange(kept(), {}))
{
    openingField() = field;
}

TTypeAhead::~TTypeAhead()
{
    openingField() = m_previousField;
    kept() = m_previousKept;
}

bool TTypeAhead::Keep(QObject* field, const QKeyEvent& key)
{
    if (!field || openingField() != field)
        return false;
    // A key that types nothing (Enter, Escape, a shortcut) would act on the window the dialog opens over.
    const QString typed = key.text();
    if (typed.size() == 1 && typed[0].unicode() >= 32 && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        kept() += typed;
    // True even for a key that was not kept, so the field ignores it too.
    return true;
}

QString TTypeAhead::Take()
{
    if (!openingField())
        return {};
    // Queued keys reach the field here and can still be added through Keep, so this must precede
    // the exchange.
    QCoreApplication::processEvents();
    return std::exchange(kept(), {});
}
