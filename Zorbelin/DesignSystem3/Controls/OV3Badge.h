#pragma once

#include "DesignSystem3/Theme/OV3Fonts.h"

#include <QColor>
#include <QWidget>

class QPainter;

// The colour of a status badge.
enum class OV3BadgeKind { ok, warn, impactHigh, impactMedium, impactLow };

// Background and text of a kind.
struct OV3BadgeColors {
    QColor background;
    QColor ink;
    bool operator==(const OV3BadgeColors&) const = default;
};
OV3BadgeColors ov3BadgeColors(OV3BadgeKind kind);

// A small capsule with a short status or impact word, shown exactly as written and
// announced in lower case.
class OV3Badge : public QWidget
{
    Q_OBJECT
public:
    OV3Badge(const QString& text, OV3BadgeKind kind, QWidget* parent = nullptr);

    QString text() const { return text_; }
    OV3BadgeKind kind() const { return kind_; }
    // The badge font with its 0.6-pt tracking.
    static OV3Font font();
    // The size and the look of a badge, for lists that paint their rows.
    static QSizeF sizeFor(const QString& text);
    static void paint(
        QPainter& painter, const QRectF& rect, const QString& text, OV3BadgeKind kind);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    OV3BadgeKind kind_;
};
