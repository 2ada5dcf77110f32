#pragma once

#include "DesignSystem3/Surfaces/OV3GlassCard.h"

#include <QWidget>

class SymbolGlyph;

// The dashed outline laid over the queue while files hover over the screen; clicks pass.
class ShredDropFrame : public QWidget
{
public:
    explicit ShredDropFrame(QWidget* parent);
    void setOpacity(qreal opacity);
    qreal opacity() const { return opacity_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal opacity_ = 0;
};

// The empty screen's drop zone: glass, a tint and a dashed border that take the accent while
// files hover over the screen.
class ShredDropZone : public OV3GlassCard
{
public:
    ShredDropZone();
    // Targeted is where the hovering files lead; progress how far the tint and the border
    // have come towards it, from 0 (at rest) to 1 (targeted).
    void setTargeted(bool targeted, qreal progress);
    bool targeted() const { return targeted_; }
    qreal progress() const { return progress_; }
    void setSymbol(SymbolGlyph* symbol) { symbol_ = symbol; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool targeted_ = false;
    qreal progress_ = 0;
    SymbolGlyph* symbol_ = nullptr;
};
