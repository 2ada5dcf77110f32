#pragma once

#include "Models/InstalledApp.h"

#include "DesignSystem3/Motion/OV3Animation.h"

#include <QRectF>
#include <QString>

class QPainter;

// One line of the uninstaller's application list: the tick box, then the row proper (icon,
// name, version, date, the "Apple" badge and the size) with its divider. Lines are painted
// by the list, not made as widgets, so only the lines in sight cost anything.
struct AppListRow3 {
    InstalledAppPtr app;
    bool isSelected = false;
    bool isChecked = false;
    bool isHovered = false;
    // How far the hover tint has come in, 0 to 1: it eases in and out as the pointer
    // enters and leaves the line.
    qreal hoverProgress = 0;

    static constexpr qreal height = 66;
    static constexpr qreal divider = 1;
    // The tick box's 44-point area after its 10 points of leading padding.
    static constexpr qreal tickLead = 10;
    static constexpr qreal tickWidth = 44;

    // How the hover tint of the uninstaller's lines, these and the leftovers', comes and goes.
    static OV3Animation hoverMotion() { return OV3Animation::easeOut(180); }

    static QRectF tickRect(const QRectF& line);
    // The row proper, the part of the line a click selects.
    static QRectF rowRect(const QRectF& line);

    QString versionText() const;
    QString dateText() const;
    QString sizeText() const;
    // What assistive technology reads for the line.
    QString accessibleLabel() const;

    void paint(QPainter& painter, const QRectF& line) const;
};
