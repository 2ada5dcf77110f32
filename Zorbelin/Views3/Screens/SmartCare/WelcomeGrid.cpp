/*
 * Keeps one view for each tile of the last list and positions them by hand, without a layout. A
 * new list is compared with the stored one, the views that differ are replaced, and all are placed
 * again; a resize only places them. The stored tiles and views are read by the same index, so they
 * must keep the same length and order. The height asked for and the placing take their column
 * count from one function, so the rows fit the height.
 */
#include "Views3/Screens/SmartCare/WelcomeGrid.h"

#include "DesignSystem3/Surfaces/OV3StatTile.h"

#include <algorithm>
#include <cmath>

WelcomeGrid::WelcomeGrid(Open open, QWidget* parent)
    : QWidget(parent)
    , open_(std::move(open))
{
    // Not fixed: a fixed height is the hint's, which is that of three columns, and two
    // columns placed in it would stand in the middle of their taller slot.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void WelcomeGrid::setTiles(const QList<WelcomeTiles::Tile>& tiles)
{
    if (tiles == tiles_)
        return;
    const bool sameSet = tiles.size() == tiles_.size()
        && std::equal(tiles.begin(), tiles.end(), tiles_.begin(),
            [](const WelcomeTiles::Tile& a, const WelcomeTiles::Tile& b) { return a.id == b.id; });
    // The ids are compared by position, so a tile added, gone or moved rebuilds all views.
    if (!sameSet) {
        qDeleteAll(views_);
        views_.clear();
        for (const auto& tile : tiles)
            views_ << make(tile);
    } else {
        // The readings change a tile or two every few seconds: only those are made again, and
        // one that had the focus keeps it.
        for (qsizetype i = 0; i < tiles.size(); ++i) {
            if (tiles.at(i) == tiles_.at(i))
                continue;
            OV3StatTile* old = views_.at(i);
            views_[i] = make(tiles.at(i));
            if (old->hasFocus())
                views_.at(i)->setFocus(Qt::OtherFocusReason);
            // Deleted last, since its focus has to be read and handed on while it still exists.
            delete old;
        }
    }
    tiles_ = tiles;
    narrowestColumn_ = WelcomeTiles::narrowestColumn(tiles_);
    roomyColumn_ = WelcomeTiles::roomyColumn(tiles_);
    // The rows may have changed while the widget's size has not, in which case no resize event
    // would come to place the new views.
    updateGeometry();
    place();
}

OV3StatTile* WelcomeGrid::make(const WelcomeTiles::Tile& tile)
{
    const OV3Screen target = tile.opens;
    auto* view = new OV3StatTile(
        tile.style, tile.systemImage, tile.title, tile.value, tile.tone, tile.accessibility,
        [open = open_, target] { open(target); }, this);
    view->setObjectName(QStringLiteral("tile-") + tile.id);
    // A child added to a parent already on screen stays hidden until it is shown.
    view->show();
    return view;
}

int WelcomeGrid::columnsFor(int width) const
{
    return WelcomeTiles::columns(width, narrowestColumn_);
}

int WelcomeGrid::columns() const
{
    return columnsFor(width());
}

int WelcomeGrid::heightForWidth(int width) const
{
    const int k = columnsFor(width);
    // Rounds up, so a started row counts whole: 7 tiles in 3 columns give (7 + 2) / 3 = 3 rows. It
    // needs at least one column.
    const int rows = (int(tiles_.size()) + k - 1) / k;
    return int(std::ceil(WelcomeTiles::rowsHeight(rows)));
}

QSize WelcomeGrid::sizeHint() const
{
    return { 900, heightForWidth(900) };
}

void WelcomeGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void WelcomeGrid::place()
{
    const int k = columnsFor(width());
    const qreal column = WelcomeTiles::columnWidth(width(), k);
    const qreal step = WelcomeTiles::kTileHeight + WelcomeTiles::kGap;
    for (int i = 0; i < views_.size(); ++i) {
        const int row = i / k;
        // The last row may be short: with 7 tiles in 3 columns, row 2 holds min(3, 7 - 6) = 1
        // tile, and the left edge below centres that one column in the width.
        const int inRow = std::min<int>(k, int(views_.size()) - row * k);
        const qreal rowWidth = inRow * column + (inRow - 1) * WelcomeTiles::kGap;
        const qreal left = (width() - rowWidth) / 2 + (i % k) * (column + WelcomeTiles::kGap);
        views_[i]->setGeometry(int(std::lround(left)), int(std::lround(row * step)),
            int(std::lround(column)), int(WelcomeTiles::kTileHeight));
    }
}
