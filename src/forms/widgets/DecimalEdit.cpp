/*
 * Makes a double spin box show and read its value through the program's own number helpers, with
 * typing checks that follow the same text form.
 */
#include "forms/widgets/DecimalEdit.h"

#include "forms/base/FormEnv.h"
#include "opf/uAppUtils.h"

#include <QRegularExpression>

TDecimalEdit::TDecimalEdit(QWidget* parent) : QDoubleSpinBox(parent)
{
    setAlignment(Qt::AlignRight);
    setGroupSeparatorShown(false);
}

QString TDecimalEdit::textFromValue(double value) const { return FormDecimal(value, decimals()); }

double TDecimalEdit::valueFromText(const QString& text) const
{
    return StrToExtendedDef(text.trimmed(), 0);
}

QValidator::State TDecimalEdit::validate(QString& text, int&) const
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QStringLiteral("-"))
        return QValidator::Intermediate;
    static const QRegularExpression shape(QStringLiteral("^-?\\d*([.,]\\d*)?$"));
    const QRegularExpressionMatch m = shape.match(t);
    if (!m.hasMatch())
        return QValidator::Invalid;
    // The captured part includes the separator, hence the extra one: with two decimals ",25"
    // passes and ",255" does not.
    if (m.captured(1).size() > decimals() + 1)
        return QValidator::Invalid;
    const double value = StrToExtendedDef(t, 0);
    // More digits may still bring a number into range, as 1 on the way to 15 with a minimum of 10;
    // a negative one cannot reach a minimum of zero or more.
    if (value < minimum() || value > maximum())
        return value < 0 && minimum() >= 0 ? QValidator::Invalid : QValidator::Intermediate;
    return QValidator::Acceptable;
}

void TDecimalEdit::fixup(QString& input) const { input = textFromValue(std::clamp(valueFromText(input), minimum(), maximum())); }
