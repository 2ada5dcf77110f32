#pragma once

#include "DesignSystem3/Surfaces/OV3StatTile.h"
#include "Models/OV3Screen.h"
#include "Views3/Screens/SmartCare/WelcomeFacts.h"

#include <QList>
#include <QString>

// The home screen's grid of tiles: what each says and opens, and how the grid and the
// whole screen fit the window.
namespace WelcomeTiles
{

struct Tile {
    QString id;
    OV3::OrbStyle style;
    QString systemImage;
    QString title;
    QString value;
    OV3StatTile::Tone tone = OV3StatTile::Tone::neutral;
    QString accessibility;
    OV3Screen opens;
    bool operator==(const Tile&) const = default;
};

// Nine fixed and computed tiles, then the disk and resources tiles outside a sandbox and
// the battery tile on a Mac with a battery.
QList<Tile> tiles(const WelcomeFacts& facts);

constexpr qreal kTileHeight = 96;
constexpr qreal kGap = 18;
constexpr qreal kHeroMinimum = 340;
constexpr qreal kSmallestScale = 0.62;
// The grid's height in three columns, which the fitting counts whatever is shown.
qreal gridHeight(int tileCount);
qreal rowsHeight(int rows);
// The content's height before scaling, for a measured hero height.
qreal naturalHeight(qreal heroHeight, qreal gridHeight);
// How much the content is shrunk to fit an area of that height, within 0.62 … 1.
qreal scale(qreal areaHeight, qreal naturalHeight);
// The narrowest column that holds every tile with its title whole.
qreal narrowestColumn(const QList<Tile>& tiles);
// The narrowest column that also holds each line of every value whole.
qreal roomyColumn(const QList<Tile>& tiles);
// The grid's width at which three such columns fit.
qreal threeColumnWidth(qreal narrowestColumn);
// Three columns while a column can hold every title whole, else two. The screen widens the
// content it shrinks to keep three (see threeColumnWidth): two columns make twice the rows,
// and the fitting, which counts three, would leave the last of them below the window.
int columns(qreal gridWidth, qreal narrowestColumn);
qreal columnWidth(qreal gridWidth, int columns);

} // namespace WelcomeTiles
