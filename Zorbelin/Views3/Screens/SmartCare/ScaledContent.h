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

Q_SIGNALS:
    // The view's width changed, or the content's layout settled after a change of what it
    // holds: a text that wraps anew reaches the content's height only through the event
    // queue, so sizes measured at the change itself can be stale.
    void contentChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* content_;
    QGraphicsProxyWidget* proxy_;
    qreal scale_ = 1;
};
