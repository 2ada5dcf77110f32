#pragma once

#include "Platform/Accessibility.h"
#include "support/FakeAccessibility.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QImage>
#include <QPalette>
#include <QWidget>

#include <memory>

// A dark card that design components are placed on, so what they paint beyond their own
// rectangle (shadows, glows, lifts) shows in a grab of the card. Reduce Motion is a fake the
// test sets; it starts off.
struct WidgetStage {
    static QColor background() { return { 20, 20, 20 }; }

    QWidget card;
    std::shared_ptr<FakeAccessibility> accessibility = std::make_shared<FakeAccessibility>();
    Platform::ScopedSeam<Platform::Accessibility> seam { accessibility };

    explicit WidgetStage(QSize size = { 320, 160 })
    {
        card.resize(size);
        card.setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, background());
        card.setPalette(palette);
    }

    // Puts the widget on the card at its size hint (or the given width).
    template <typename W> W* place(W* widget, QPoint at = { 40, 40 }, int width = -1)
    {
        widget->setParent(&card);
        widget->move(at);
        QSize size = widget->sizeHint();
        if (width >= 0)
            size.setWidth(width);
        widget->resize(size);
        widget->show();
        card.show();
        return widget;
    }

    QImage shot() { return card.grab().toImage(); }

    static void hover(QWidget* widget, bool in)
    {
        if (in) {
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QCoreApplication::sendEvent(widget, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(widget, &leave);
        }
    }
};

// A colour composited over another, as the card shows a translucent fill.
inline QColor overBackground(const QColor& color, const QColor& under = WidgetStage::background())
{
    const qreal a = color.alphaF();
    auto mix = [a](int top, int bottom) { return qRound(top * a + bottom * (1 - a)); };
    return { mix(color.red(), under.red()), mix(color.green(), under.green()),
        mix(color.blue(), under.blue()) };
}

// Whether two colours agree within a tolerance on every component.
inline bool colorsNear(const QColor& a, const QColor& b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}
