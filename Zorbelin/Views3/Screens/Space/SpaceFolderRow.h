#pragma once

#include <QRectF>
#include <QString>

class FileNode;
class QPainter;

// One item of the space map's folder list. Rows are painted by the list, not made as
// widgets, so a folder of a hundred thousand items costs only the rows on screen.
struct SpaceFolderRow {
    const FileNode* node = nullptr;
    QString title;
    QString subtitle;
    double fraction = 0;

    static constexpr qreal height = 68;
    static constexpr qreal separator = 1;
    static constexpr qreal separatorInset = 78;
    static constexpr qreal barWidth = 200;
    static constexpr qreal barHeight = 8;
    static constexpr qreal revealSide = 30;

    // The narrowest the share bar gets when a narrow row gives its room to the texts.
    static constexpr qreal narrowestBar = 48;

    // The width of the gradient in a share bar of `width`: a sliver even for nothing, full
    // at most.
    static qreal barFill(double fraction, qreal width = barWidth);
    // Where the reveal button lies in a row's rectangle.
    static QRectF revealRect(const QRectF& row);
    // Where the share bar and the texts go in a row: the bar narrows, down to narrowestBar,
    // while the title or the subtitle would otherwise be shortened.
    struct Layout {
        QRectF bar;
        QRectF sizes;
        QRectF texts;
    };
    Layout layout(const QRectF& row) const;
    QString accessibleLabel() const;
    QString accessibleHint() const;

    void paint(QPainter& painter, const QRectF& row, bool hovering) const;
};
