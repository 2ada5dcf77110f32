#pragma once

#include <QWidget>

#include <optional>

// A grey placeholder shape where text or a gauge will appear; without a width it takes the
// width it is offered.
class OV3SkeletonBlock : public QWidget
{
    Q_OBJECT
public:
    OV3SkeletonBlock(
        std::optional<qreal> width, qreal height, qreal radius, QWidget* parent = nullptr);

    static QColor fill();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<qreal> width_;
    qreal height_;
    qreal radius_;
};
