#pragma once

#include <QColor>
#include <QWidget>

// A small filled circle, with a soft glow of its own colour when asked: the status dot
// before a verdict and the colour mark of a legend entry.
class StatusDot : public QWidget
{
    Q_OBJECT
public:
    StatusDot(qreal diameter, const QColor& color, bool glows, QWidget* parent = nullptr);
    QColor color() const { return color_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal diameter_;
    QColor color_;
    bool glows_;
};
