#pragma once

#include <QGraphicsView>

class QGraphicsProxyWidget;

// Shows a widget laid out at the view's width and its natural height, shrunk by a factor
// about its top centre. Pointer input reaches the widget where it is drawn.
class ScaledContent : public QGraphicsView
{
    Q_OBJECT
public:
    explicit ScaledContent(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    void setScale(qreal scale);
    qreal scale() const { return scale_; }
    // Where a point of the content is drawn in the view.
    QPoint mapFromContent(const QPoint& point) const;
    // Lays the content out again at the view's width.
    void relayout();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* content_;
    QGraphicsProxyWidget* proxy_;
    qreal scale_ = 1;
};
