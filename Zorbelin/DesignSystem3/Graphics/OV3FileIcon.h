#pragma once

#include "DesignSystem3/Theme/OV3Styles.h"

#include <QWidget>

class OV3Overflow;

// The 40-point tile in a file-kind colour with a short label (the extension) in it. The
// label is shown as given, never shortened by the tile.
class OV3FileIcon : public QWidget
{
    Q_OBJECT
public:
    static constexpr int side = 40;

    OV3FileIcon(const QString& label, OV3::FileIconStyle style, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    void setStyle(OV3::FileIconStyle style);
    QString label() const { return label_; }

    QSize sizeHint() const override;
    static void paint(
        QPainter& painter, const QRectF& rect, const QString& label, OV3::FileIconStyle style);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QMargins overflowFor(const QString& label) const;

    QString label_;
    OV3::FileIconStyle style_;
    OV3Overflow* overflow_;
};
