#pragma once

#include "DesignSystem3/Surfaces/OV3StatTile.h"
#include "Views3/Screens/SmartCare/WelcomeTiles.h"

#include <QList>
#include <QWidget>

#include <functional>

// The home screen's tiles in rows of three, or of two where a column of three would be too
// narrow for the longest title; a short last row sits in the middle.
class WelcomeGrid : public QWidget
{
    Q_OBJECT
public:
    using Open = std::function<void(OV3Screen)>;

    explicit WelcomeGrid(Open open, QWidget* parent = nullptr);

    // Builds anew the tiles whose content changed.
    void setTiles(const QList<WelcomeTiles::Tile>& tiles);
    QList<OV3StatTile*> tileViews() const { return views_; }
    int columns() const;
    // The width at which three columns hold every title whole.
    qreal threeColumnWidth() const { return WelcomeTiles::threeColumnWidth(narrowestColumn_); }
    // The width at which three columns also hold every value whole.
    qreal roomyWidth() const { return WelcomeTiles::threeColumnWidth(roomyColumn_); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    OV3StatTile* make(const WelcomeTiles::Tile& tile);
    int columnsFor(int width) const;

    Open open_;
    QList<WelcomeTiles::Tile> tiles_;
    QList<OV3StatTile*> views_;
    qreal narrowestColumn_ = OV3StatTile::kNarrowestWidth;
    qreal roomyColumn_ = OV3StatTile::kNarrowestWidth;
};
