#include "Views3/MenuBarPanelWindow3.h"

#include "DesignSystem3/Painting/OV3Shapes.h"
#include "Views3/MenuBarPanel3.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace
{

// Between the status item and the panel, and between the panel and the screen's edges.
constexpr int gap = 6;
constexpr qreal frameRadius = 12;

} // namespace

class MenuBarPanelWindow3::Frame : public QWidget
{
public:
    explicit Frame(MenuBarPanelWindow3& owner)
        : QWidget(nullptr,
            Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                | Qt::NoDropShadowWindowHint)
        , owner_(owner)
    {
        setObjectName(QStringLiteral("menubar-panel-window"));
        setAttribute(Qt::WA_TranslucentBackground);
        setWindowTitle(QStringLiteral("Zorbelin"));
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(0, 0, 0, 0);
    }
    QVBoxLayout* layout_;

    // As tall as the panel at its width: details wrap, and cards come and go while open.
    void fit()
    {
        const int height = layout_->totalHeightForWidth(MenuBarPanel3::panelWidth);
        setFixedSize(
            MenuBarPanel3::panelWidth, height > 0 ? height : layout_->totalSizeHint().height());
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            fit();
        return QWidget::event(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The popover's own dark background, seen at its rounded edge.
        painter.setBrush(QColor(30, 38, 52));
        painter.drawPath(OV3Shapes::continuousRect(QRectF(rect()), frameRadius));
    }
    void closeEvent(QCloseEvent* event) override
    {
        // The owner closes the panel, so that its clean-up runs as after any other close.
        event->ignore();
        if (owner_.closeRequested)
            owner_.closeRequested();
    }

private:
    MenuBarPanelWindow3& owner_;
};

MenuBarPanelWindow3::MenuBarPanelWindow3() = default;

MenuBarPanelWindow3::~MenuBarPanelWindow3() = default;

QWidget* MenuBarPanelWindow3::window() const
{
    return frame_.get();
}

MenuBarPanel3* MenuBarPanelWindow3::panel() const
{
    return panel_;
}

QPoint MenuBarPanelWindow3::placement(const QRect& anchor, QSize size, const QRect& area)
{
    const int right = area.right() - gap - size.width() + 1;
    if (anchor.isEmpty())
        return { std::max(area.left() + gap, right), area.top() + gap };
    const int x = std::clamp(anchor.center().x() - size.width() / 2, area.left() + gap,
        std::max(area.left() + gap, right));
    // A tray at the bottom of the screen gets the panel above it.
    if (anchor.center().y() > area.center().y())
        return { x, std::max(area.top() + gap, anchor.top() - gap - size.height()) };
    return { x, anchor.bottom() + 1 + gap };
}

void MenuBarPanelWindow3::show(
    const QRect& anchor, TemperatureMonitor& monitor, MenuBarPanelModel& model, Open open)
{
    if (!frame_)
        frame_ = std::make_unique<Frame>(*this);
    dropView();
    panel_ = new MenuBarPanel3(monitor, model, std::move(open));
    frame_->layout_->addWidget(panel_);
    frame_->fit();
    QScreen* screen = anchor.isEmpty() ? QGuiApplication::primaryScreen()
                                       : QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        frame_->move(placement(anchor, frame_->size(), screen->availableGeometry()));
    frame_->show();
    frame_->raise();
    frame_->activateWindow();
    // The keyboard starts on the panel's first card: a window made anew for each opening
    // otherwise holds no focus, and Tab and Return then reached nothing in it.
    for (QWidget* widget = panel_->nextInFocusChain(); widget && widget != panel_;
         widget = widget->nextInFocusChain()) {
        if (panel_->isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus)
            && widget->isVisibleTo(frame_.get()) && widget->isEnabled()) {
            widget->setFocus(Qt::TabFocusReason);
            break;
        }
    }
}

bool MenuBarPanelWindow3::isShown() const
{
    return frame_ && frame_->isVisible();
}

void MenuBarPanelWindow3::hide()
{
    if (frame_)
        frame_->hide();
}

void MenuBarPanelWindow3::dropView()
{
    // Called after the close has been handled, never from inside the panel's own click.
    delete panel_.data();
    panel_ = nullptr;
}

bool MenuBarPanelWindow3::holds(const QObject* target) const
{
    if (!frame_ || !target)
        return false;
    if (target == frame_->windowHandle())
        return true;
    const auto* widget = qobject_cast<const QWidget*>(target);
    return widget && widget->window() == frame_.get();
}
