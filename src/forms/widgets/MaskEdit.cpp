/*
 * A line edit whose typing is limited by a regular expression, with conversions between its text
 * and minutes or amounts. The constructors and both SetMask forms go through setPattern, which
 * keeps the stored pattern and the validator the same. The validator lets unfinished text through,
 * so IsComplete tests the whole text separately.
 */
#include "forms/widgets/MaskEdit.h"

#include "forms/base/FBaseForm.h"
#include "forms/base/FormEnv.h"
#include "opf/AppError.h"
#include "opf/uAppUtils.h"

#include <QRegularExpressionValidator>

#include <cmath>

TMaskEdit::TMaskEdit(TKind kind, QWidget* parent) : QLineEdit(parent), m_kind(kind)
{
    setPattern(TFBaseFormWnd::GetRegExMask(kind));
    if (kind == mkAmount)
        setAlignment(Qt::AlignRight);
}

TMaskEdit::TMaskEdit(const QString& pattern, QWidget* parent) : QLineEdit(parent), m_kind(mkPattern)
{
    setPattern(pattern);
}

void TMaskEdit::SetMask(TKind kind)
{
    m_kind = kind;
    setPattern(TFBaseFormWnd::GetRegExMask(kind));
    setAlignment(kind == mkAmount ? Qt::AlignRight : Qt::AlignLeft);
}

void TMaskEdit::SetMask(const QString& pattern)
{
    m_kind = mkPattern;
    setPattern(pattern);
    setAlignment(Qt::AlignLeft);
}

void TMaskEdit::setPattern(const QString& pattern)
{
    m_pattern = pattern;
    // setValidator does not delete the validator it replaces, so old ones would pile up as
    // children. The first call deletes null, which does nothing.
    delete validator();
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}

bool TMaskEdit::IsComplete() const
{
    if (text().isEmpty())
        return true;
    // Anchored, so that a match on just a part of the text does not pass.
    const QRegularExpression whole(QRegularExpression::anchoredPattern(m_pattern));
    return whole.match(text()).hasMatch();
}

int TMaskEdit::Minutes() const
{
    const QString t = text().trimmed();
    try {
        return t.isEmpty() ? 0 : Str2Minutes(FormTimeFormat(), t);
    } catch (const EAppError&) {
        return 0;
    }
}

void TMaskEdit::SetMinutes(int minutes) { setText(MinsToTimeStr(minutes, FormTimeFormat())); }

double TMaskEdit::Amount() const { return StrToExtendedDef(text().trimmed(), 0); }

void TMaskEdit::SetAmount(double amount)
{
    QString t = QString::number(std::round(amount * 100) / 100, 'f', 2);
    // Stops once the point is gone, so whole zeros survive: 12.50 gives 12.5, and 100.00 gives
    // 100.
    while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.')))
        t.chop(1);
    setText(t.replace(u'.', DecimalSeparator()));
}
