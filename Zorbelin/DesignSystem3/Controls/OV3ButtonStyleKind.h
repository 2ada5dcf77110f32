#pragma once

#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Theme.h"

#include <QBrush>
#include <QColor>
#include <QPointF>
#include <QRectF>

#include <optional>

// The six kinds of the push button; only primary carries the screen's module theme.
struct OV3ButtonStyleKind {
    enum class Case { primary, ghost, ghostSmall, yellow, danger, dark };

    Case kind = Case::ghost;
    OV3::Theme theme = OV3::Theme::smart;

    static OV3ButtonStyleKind primary(OV3::Theme theme) { return { Case::primary, theme }; }
    static OV3ButtonStyleKind ghost() { return { Case::ghost }; }
    static OV3ButtonStyleKind ghostSmall() { return { Case::ghostSmall }; }
    static OV3ButtonStyleKind yellow() { return { Case::yellow }; }
    static OV3ButtonStyleKind danger() { return { Case::danger }; }
    static OV3ButtonStyleKind dark() { return { Case::dark }; }

    // The theme counts only for primary.
    bool operator==(const OV3ButtonStyleKind& other) const
    {
        return kind == other.kind && (kind != Case::primary || theme == other.theme);
    }
};

// What a kind looks like; `hover` runs from 0 (resting) to 1 (hovered).
struct OV3ButtonLook {
    OV3Font font;
    qreal symbolSize = 13;
    QColor ink;
    qreal verticalPadding = 0;
    qreal horizontalPadding = 0;
    qreal cornerRadius = 12;
    QColor shadowColor;
    qreal shadowRadius = 0;
    QPointF shadowOffset;
    qreal brightness = 0;
    qreal lift = 0;

    // The fill of the body for its rectangle.
    QBrush background(const QRectF& body) const;
    // The 1-pt border laid inside the body, when the kind has one.
    std::optional<QBrush> border(const QRectF& body) const;

    static OV3ButtonLook of(const OV3ButtonStyleKind& kind, qreal hover);

private:
    OV3ButtonStyleKind kind_;
    qreal hover_ = 0;
};
