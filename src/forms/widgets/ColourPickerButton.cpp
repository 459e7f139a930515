/*
 * Lets the user choose a colour from a popup and shows the choice as a swatch on the button. The
 * popup offers an optional default entry, a grid of fixed colours and a colour dialog, and all
 * three end in SetColour, which stores the value, redraws the icon and reports a change. Colours
 * are kept as packed numbers and become QColor just for drawing and for the dialog.
 */
#include "forms/widgets/ColourPickerButton.h"

#include "opf/WinCodes.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QWidgetAction>

namespace {

// Red is in the lowest byte: the grid's 0x003399 has red 0x99, green 0x33 and blue 0, not the
// order of an HTML colour.
QColor qColourOf(quint32 colour)
{
    quint8 red = 0, green = 0, blue = 0;
    colorToRGB(static_cast<qint32>(colour), red, green, blue);
    return QColor(red, green, blue);
}

quint32 winColourOf(const QColor& colour)
{
    return static_cast<quint32>(rgbToColor(static_cast<quint8>(colour.red()), static_cast<quint8>(colour.green()),
                                           static_cast<quint8>(colour.blue())));
}

QIcon swatch(const QColor& colour, const QSize& size)
{
    QPixmap pixmap(size);
    // An invalid colour, which callers pass for NoColour, is drawn as a white field.
    pixmap.fill(colour.isValid() ? colour : QColor(Qt::white));
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    // drawRect's outline reaches one pixel beyond the given width and height, so 14 by 14 needs 13
    // and 13 to keep the right and bottom edges inside.
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return QIcon(pixmap);
}

constexpr int GridColumns = 8;
constexpr int PopupSpacing = 8;

}  // namespace

const QList<quint32>& TColourPickerButton::GridColours()
{
    // The usual forty, as red | green << 8 | blue << 16.
    static const QList<quint32> colours = {
        0x000000, 0x003399, 0x003333, 0x003300, 0x663300, 0x800000, 0x993333, 0x333333,
        0x000080, 0x0066FF, 0x008080, 0x008000, 0x808000, 0xFF0000, 0x996666, 0x808080,
        0x0000FF, 0x0099FF, 0x00CC99, 0x669933, 0xCCCC33, 0xFF6633, 0x800080, 0x999999,
        0xFF00FF, 0x00CCFF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFFCC00, 0x663399, 0xC0C0C0,
        0xCC99FF, 0x99CCFF, 0x99FFFF, 0xCCFFCC, 0xFFFFCC, 0xFFCC99, 0xFF99CC, 0xFFFFFF};
    return colours;
}

TColourPickerButton::TColourPickerButton(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);  // flat
    setFixedSize(49, 22);
    setIconSize(QSize(37, 14));
    setPopupMode(QToolButton::InstantPopup);
    buildPopup();
    // Comes last, since the swatch is drawn at the icon size set above.
    SetColour(0);
}

void TColourPickerButton::buildPopup()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopColour"));
    m_default = m_popup->addAction(QString());
    m_default->setObjectName(QStringLiteral("ActDefaultColour"));
    m_default->setVisible(false);
    // m_defaultColour is read at the click, so a later SetDefaultEntry needs no new connection.
    connect(m_default, &QAction::triggered, this, [this] { SetColour(m_defaultColour); });
    auto* grid = new QWidget(m_popup);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(PopupSpacing, PopupSpacing, PopupSpacing, PopupSpacing);
    layout->setSpacing(PopupSpacing / 2);
    const QList<quint32>& colours = GridColours();
    for (int i = 0; i < colours.size(); ++i) {
        auto* cell = new QToolButton(grid);
        cell->setObjectName(QStringLiteral("Colour%1").arg(i));
        cell->setAutoRaise(true);
        cell->setIconSize(QSize(14, 14));
        cell->setIcon(swatch(qColourOf(colours[i]), QSize(14, 14)));
        const quint32 colour = colours[i];
        connect(cell, &QToolButton::clicked, this, [this, colour] {
            // A click on a widget inside a menu does not close the menu by itself.
            m_popup->close();
            SetColour(colour);
        });
        // Cell 10 lands in row 1, column 2; forty colours fill five rows of eight.
        layout->addWidget(cell, i / GridColumns, i % GridColumns);
    }
    auto* gridAction = new QWidgetAction(m_popup);
    // The action takes ownership of the grid.
    gridAction->setDefaultWidget(grid);
    m_popup->addAction(gridAction);
    m_popup->addSeparator();
    m_custom = m_popup->addAction(QStringLiteral("Vali värvus..."));
    m_custom->setObjectName(QStringLiteral("ActCustomColour"));
    connect(m_custom, &QAction::triggered, this, &TColourPickerButton::ChooseCustomColour);
    setMenu(m_popup);
}

void TColourPickerButton::SetColour(quint32 colour)
{
    const bool changed = colour != m_colour;
    m_colour = colour;
    // The icon is drawn even for an unchanged colour, which gives the button its first swatch; the
    // signal goes out just for a real change, after m_colour holds the new value.
    setIcon(swatch(colour == NoColour ? QColor() : qColourOf(colour), iconSize()));
    if (changed)
        emit colourChanged(colour);
}

void TColourPickerButton::ChooseCustomColour()
{
    const QColor chosen = QColorDialog::getColor(qColourOf(m_colour), window(), QStringLiteral("Vali värvus..."),
                                                QColorDialog::DontUseNativeDialog);
    // A cancelled dialog returns an invalid colour, and the present one stays.
    if (chosen.isValid())
        SetColour(winColourOf(chosen));
}

// Sets up the menu entry without choosing its colour; the button changes when the user picks the
// entry or SetColour is called.
void TColourPickerButton::SetDefaultEntry(const QString& text, quint32 colour)
{
    m_defaultColour = colour;
    m_default->setText(text);
    m_default->setIcon(swatch(colour == NoColour ? QColor() : qColourOf(colour), QSize(14, 14)));
    m_default->setVisible(true);
}

// Changes the menu entry alone; the dialog's title is set separately in ChooseCustomColour.
void TColourPickerButton::SetCustomText(const QString& text) { m_custom->setText(text); }
