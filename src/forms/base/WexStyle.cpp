#include "forms/base/WexStyle.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>

namespace {

// The window's colour for the ground of a field that only shows.
template <class O>
O readOnlyLook(const O& option)
{
    O copy(option);
    copy.palette.setBrush(QPalette::Base, option.palette.brush(QPalette::Window));
    return copy;
}

}  // namespace

TWexStyle::TWexStyle(QStyle* base) : QProxyStyle(base) {}

int TWexStyle::RowHeight(const QFontMetrics& metrics)
{
    // The marks over capitals reach above the font's ascent (in DejaVu Sans by a seventh of the line):
    // a quarter of the line above and below the centred text keeps them and the descenders inside.
    const int line = metrics.lineSpacing();
    return line + 2 * std::max(3, (line + 3) / 4);
}

bool TWexStyle::LooksReadOnly(const QWidget* widget)
{
    const auto* edit = qobject_cast<const QLineEdit*>(widget);
    if (!edit)
        return false;
    // The edit inside a spin box or an object field is read-only or not as the whole field is.
    if (const QWidget* outer = edit->parentWidget(); outer && outer->metaObject()->indexOfProperty("readOnly") >= 0)
        return outer->property("readOnly").toBool();
    return edit->isReadOnly();
}

QSize TWexStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                  const QWidget* widget) const
{
    QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_ItemViewItem && option)
        s.setHeight(std::max(s.height(), RowHeight(option->fontMetrics)));
    return s;
}

int TWexStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    // Rows of tables are sections of their vertical header.
    if (metric == PM_HeaderDefaultSectionSizeVertical) {
        const QFontMetrics fm = widget ? widget->fontMetrics() : QFontMetrics(QApplication::font());
        return std::max(QProxyStyle::pixelMetric(metric, option, widget), RowHeight(fm));
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

void TWexStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const
{
    if (element == PE_PanelLineEdit && LooksReadOnly(widget))
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
            const QStyleOptionFrame shown = readOnlyLook(*frame);
            QProxyStyle::drawPrimitive(element, &shown, painter, widget);
            return;
        }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void TWexStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                   const QWidget* widget) const
{
    if (control == CC_SpinBox)
        if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget); spin && spin->isReadOnly())
            if (const auto* box = qstyleoption_cast<const QStyleOptionSpinBox*>(option)) {
                const QStyleOptionSpinBox shown = readOnlyLook(*box);
                QProxyStyle::drawComplexControl(control, &shown, painter, widget);
                return;
            }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void InstallWexStyle()
{
    if (qobject_cast<TWexStyle*>(QApplication::style()))
        return;
    QApplication::setStyle(new TWexStyle(QStyleFactory::create(QApplication::style()->name())));
}
