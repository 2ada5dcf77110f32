#pragma once

#include <QImage>
#include <QStringList>
#include <QWidget>

#include <optional>

// The product's logo picture as a small square with smooth corners and a faint hairline
// edge. The picture is looked up once per process; without one, a brand orb with sparkles
// takes its place, so the logo's place is never empty.
class OV3BrandLogo : public QWidget
{
    Q_OBJECT
public:
    OV3BrandLogo(qreal size, qreal cornerRatio = 0.225, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    qreal cornerRadius() const { return size_ * cornerRatio_; }

    // The first of the locations that reads as an image; none when none does.
    static std::optional<QImage> loadLogo(const QStringList& locations);
    // The logo of this process, looked up at the first call from the usual locations.
    static const std::optional<QImage>& cachedLogo();
    // Draws the logo (or, with none, the orb) into rect, clipped to its rounded square.
    static void paint(QPainter& painter, const QRectF& rect, qreal cornerRatio,
        const std::optional<QImage>& logo);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal size_;
    qreal cornerRatio_;
};
