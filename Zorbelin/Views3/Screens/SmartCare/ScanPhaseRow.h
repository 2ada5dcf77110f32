#pragma once

#include "Models/SmartCareResult.h"

#include <QWidget>

class OV3Spinner;

// One row of the scan screen's phase list: the mark of the tile's state, the phase title and
// the tile's value, with a hairline under every row but the last.
class ScanPhaseRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 44;

    ScanPhaseRow(
        const SmartCareTile& tile, bool isActive, bool showsDivider, QWidget* parent = nullptr);

    void set(const SmartCareTile& tile, bool isActive, bool showsDivider);
    const SmartCareTile& tile() const { return tile_; }
    bool isActive() const { return isActive_; }
    bool showsDivider() const { return showsDivider_; }
    OV3Spinner* spinner() const { return spinner_; }

    QSize sizeHint() const override { return { 380, kHeight }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    SmartCareTile tile_;
    bool isActive_ = false;
    bool showsDivider_ = false;
    OV3Spinner* spinner_;
};
