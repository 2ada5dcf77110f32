#include "Views3/Screens/SmartCare/ScaledContent.h"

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
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    // The window's ambient background shows through.
    setStyleSheet(QStringLiteral("background: transparent"));
    viewport()->setAutoFillBackground(false);
    setBackgroundBrush(Qt::NoBrush);
    auto* scene = new QGraphicsScene(this);
    setScene(scene);
    content_->setAttribute(Qt::WA_TranslucentBackground);
    content_->setAutoFillBackground(false);
    proxy_ = scene->addWidget(content_);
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
    const int width = viewport()->width();
    const int height = content_->hasHeightForWidth() ? content_->heightForWidth(width)
                                                     : content_->sizeHint().height();
    proxy_->setGeometry(QRectF(0, 0, width, std::max(height, 1)));
    if (content_->layout())
        content_->layout()->activate();
    scene()->setSceneRect(QRectF(0, 0, width, std::max(height, 1)));
    setTransform(QTransform::fromScale(scale_, scale_));
}

QPoint ScaledContent::mapFromContent(const QPoint& point) const
{
    return mapFromScene(proxy_->mapToScene(QPointF(point)));
}

void ScaledContent::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    relayout();
}
