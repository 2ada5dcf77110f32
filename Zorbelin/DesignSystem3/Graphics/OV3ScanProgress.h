#pragma once

#include "DesignSystem3/Graphics/OV3ScanMetric.h"
#include "DesignSystem3/Motion/OV3Transition.h"
#include "DesignSystem3/Surfaces/OV3GlassCard.h"

#include <QColor>
#include <QList>

#include <optional>

class OV3AnimatedScanBar;
class OV3ScanActivityGlyph;

// The card a scanning screen shows while it works: running counts, the activity glyph with
// the status line and the percentage, the progress bar, and the path being read. A screen
// hands it new values whenever its scan reports progress; the card remembers nothing else.
// It stands on a glass card of radius 20 without padding of its own.
class OV3ScanProgress : public OV3GlassCard
{
    Q_OBJECT
public:
    OV3ScanProgress(QList<OV3ScanMetric> metrics, std::optional<double> fraction,
        const QString& status, std::optional<QString> currentPath, const QColor& accent,
        const QString& symbol, QWidget* parent = nullptr);

    // New values from the scan; the bar eases from what it shows now.
    void setValues(QList<OV3ScanMetric> metrics, std::optional<double> fraction,
        const QString& status, std::optional<QString> currentPath);
    void setClock(OV3Transition::Clock clock);

    OV3AnimatedScanBar* bar() const { return bar_; }
    OV3ScanActivityGlyph* glyph() const { return glyph_; }
    // The header's percentage; empty when the progress is unknown.
    QString percentText() const;
    // The path as it fits on its line, elided in the middle; empty when there is none.
    QString shownPath() const;
    bool showsPath() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int padding = 18;
    static constexpr int spacing = 14;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Rows {
        QRectF metrics;
        QRectF header;
        QRectF bar;
        QRectF path;
    };
    Rows rows(qreal width) const;
    qreal metricRowHeight() const;
    void placeChildren();

    QList<OV3ScanMetric> metrics_;
    std::optional<double> fraction_;
    QString status_;
    std::optional<QString> currentPath_;
    QColor accent_;
    OV3ScanActivityGlyph* glyph_;
    OV3AnimatedScanBar* bar_;
};
