#pragma once
// The program's look on top of the platform's style, for every window at once: rows of every list, tree
// and grid tall enough for capitals with marks (Ö, Õ, Ü, Š, Ž) and for descenders, and fields that only
// show (read-only text, number and object fields) drawn on the window's colour instead of the white of a
// field that takes input.

#include <QProxyStyle>

class QFontMetrics;

class TWexStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit TWexStyle(QStyle* base = nullptr);

    // The height of a row of a list, tree or grid in that font: its line spacing with room above and
    // below for the marks over capitals.
    static int RowHeight(const QFontMetrics& metrics);
    // Whether the field shows its value without taking input: a read-only line edit (an edit inside a
    // field of several parts follows that field's "readOnly").
    static bool LooksReadOnly(const QWidget* widget);

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr, const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};

// Puts the program's style on the application (once; the platform's style stays underneath).
void InstallWexStyle();
