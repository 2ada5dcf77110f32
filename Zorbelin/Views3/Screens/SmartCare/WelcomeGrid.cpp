#include "Views3/Screens/SmartCare/WelcomeGrid.h"

#include "DesignSystem3/Surfaces/OV3StatTile.h"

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
    tiles_ = tiles;
    qDeleteAll(views_);
    views_.clear();
    for (const auto& tile : tiles_) {
        const OV3Screen target = tile.opens;
        auto* view = new OV3StatTile(
            tile.style, tile.systemImage, tile.title, tile.value, tile.tone, tile.accessibility,
            [open = open_, target] { open(target); }, this);
        view->setObjectName(QStringLiteral("tile-") + tile.id);
        view->show();
        views_ << view;
    }
    updateGeometry();
    place();
}

int WelcomeGrid::columnsFor(int width) const
{
    return WelcomeTiles::columns(width);
}

int WelcomeGrid::columns() const
{
    return columnsFor(width());
}

int WelcomeGrid::heightForWidth(int width) const
{
    const int k = columnsFor(width);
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
        const int inRow = std::min<int>(k, int(views_.size()) - row * k);
        const qreal rowWidth = inRow * column + (inRow - 1) * WelcomeTiles::kGap;
        const qreal left = (width() - rowWidth) / 2 + (i % k) * (column + WelcomeTiles::kGap);
        views_[i]->setGeometry(int(std::lround(left)), int(std::lround(row * step)),
            int(std::lround(column)), int(WelcomeTiles::kTileHeight));
    }
}
