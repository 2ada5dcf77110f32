#pragma once

#include <QLayout>
#include <QList>
#include <QPointF>
#include <QSizeF>

#include <limits>

// Lays its items out in rows, left to right, each at its ideal size; an item that would
// not fit starts a new row, unless it is first in its row, where it stays and overflows.
class OV3FlowLayout : public QLayout
{
    Q_OBJECT
public:
    struct Placement {
        // Top left corners relative to the layout's origin, one per item.
        QList<QPointF> positions;
        // The widest row and the height of all rows.
        QSizeF size;
    };

    // The layout's rule on its own, without widgets.
    static Placement place(const QList<QSizeF>& sizes, double availableWidth, double spacing);

    explicit OV3FlowLayout(double spacing, QWidget* parent = nullptr);
    ~OV3FlowLayout() override;

    double flowSpacing() const { return spacing_; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // With no width to fit, everything in one row.
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    QList<QSizeF> idealSizes() const;

    double spacing_;
    QList<QLayoutItem*> items_;
};
