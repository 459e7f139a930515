#pragma once
// The look of a grid cell that the data sources choose and the month window draws: a background and a text
// colour (an invalid colour leaves the grid's own). Shared, so that one style serves every cell that uses it.

#include "forms/widgets/PaevaVarvid.h"

#include <QColor>

#include <memory>

struct TGridStyle {
    QColor background;
    QColor text;
};

using TGridStyleRef = std::shared_ptr<const TGridStyle>;

// A style of that background; a stored Windows colour (0x00BBGGRR) goes through WinColorToQColor.
inline TGridStyleRef MakeGridStyle(const QColor& background, const QColor& text = QColor())
{
    return std::make_shared<const TGridStyle>(TGridStyle{background, text});
}
