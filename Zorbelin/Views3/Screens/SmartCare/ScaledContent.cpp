#include "Views3/Screens/SmartCare/ScaledContent.h"

#include <QEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QLayout>

ScaledContent::ScaledContent(QWidget* content, QWidget* parent)
    : QGraphicsView(parent)
    , content_(content)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setRenderHints(
        QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    // Only what changed is drawn again: a floating orb must not repaint every tile with it.
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    // The window's ambient background shows through.
    setStyleSheet(QStringLiteral("background: transparent"));
    viewport()->setAutoFillBackground(false);
    setBackgroundBrush(Qt::NoBrush);
    auto* scene = new QGraphicsScene(this);
    setScene(scene);
    content_->setAttribute(Qt::WA_TranslucentBackground);
    content_->setAutoFillBackground(false);
    proxy_ = scene->addWidget(content_);
    content_->installEventFilter(this);
}

void ScaledContent::setScale(qreal scale)
{
    if (qFuzzyCompare(scale, scale_))
        return;
    scale_ = scale;
    relayout();
}

void ScaledContent::relayout()
{
    // The proxy keeps the content's minimum size, which may be wider than the view: the
    // content is laid out, and its height asked, at the width it really takes.
    const int width
        = std::max(viewport()->width(), int(proxy_->effectiveSizeHint(Qt::MinimumSize).width()));
    const int height = content_->hasHeightForWidth() ? content_->heightForWidth(width)
                                                     : content_->sizeHint().height();
    proxy_->setGeometry(QRectF(0, 0, width, std::max(height, 1)));
    if (content_->layout())
        content_->layout()->activate();
    scene()->setSceneRect(QRectF(0, 0, width, std::max(height, 1)));
    setTransform(QTransform::fromScale(scale_, scale_));
}

bool ScaledContent::eventFilter(QObject* watched, QEvent* event)
{
    // The content's own layout has already run when a filter sees the request.
    if (watched == content_ && event->type() == QEvent::LayoutRequest) {
        relayout();
        Q_EMIT contentChanged();
    }
    return QGraphicsView::eventFilter(watched, event);
}

QPoint ScaledContent::mapFromContent(const QPoint& point) const
{
    return mapFromScene(proxy_->mapToScene(QPointF(point)));
}

void ScaledContent::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    relayout();
    Q_EMIT contentChanged();
}
