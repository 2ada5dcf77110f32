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
// The grid's height in three columns.
qreal gridHeight(int tileCount);
qreal rowsHeight(int rows);
// The content's height before scaling, for a measured hero height.
qreal naturalHeight(qreal heroHeight, qreal gridHeight);
// How much the content is shrunk to fit an area of that height, within 0.62 … 1.
qreal scale(qreal areaHeight, qreal naturalHeight);
// Three columns while a column holds every tile with its title whole, compact tiles where
// the regular ones would cut a title; two columns where even those would. The fitting counts
// the rows of the columns shown.
int columns(qreal gridWidth, qreal narrowestTile);
// The narrowest a column may be with every one of these titles whole, in regular or in
// compact tiles.
qreal narrowestTileWidth(const QList<Tile>& tiles, bool compact = false);
qreal columnWidth(qreal gridWidth, int columns);

} // namespace WelcomeTiles
