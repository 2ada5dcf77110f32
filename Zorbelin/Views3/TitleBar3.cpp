#include "Views3/TitleBar3.h"

#include "DesignSystem3/Theme/OV3Palette.h"
#include "Models/AppState.h"
#include "Models/AppVersion.h"
#include "Models/MainWindowState.h"
#include "Views3/ShellPainting.h"
#include "Views3/ShellRules.h"
#include "Views3/WindowGeometry.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QWindow>

namespace
{

constexpr int kLeftZone = 76;
constexpr int kButtonDiameter = 12;

// Close, minimise and zoom, centred on the bar within the left zone.
QRect windowButton(int index)
{
    const int spacing = 8;
    const int start = (kLeftZone - (3 * kButtonDiameter + 2 * spacing)) / 2;
    const int y = int((WindowGeometry::titleBarHeight - kButtonDiameter) / 2);
    return { start + index * (kButtonDiameter + spacing), y, kButtonDiameter, kButtonDiameter };
}

QPushButton* flatButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; }")
                              .arg(OV3::Palette::ink2().name(QColor::HexArgb)));
    return button;
}

} // namespace

TitleBar3::TitleBar3(MainWindowState& window, QWidget* parent)
    : QWidget(parent)
    , window_(window)
    , app_(window.app())
{
    setFixedHeight(int(WindowGeometry::titleBarHeight));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kLeftZone, 0, 0, 0);
    row->setSpacing(8);
    auto* toggle = flatButton(QStringLiteral("◧"), this);
    toggle->setObjectName(QStringLiteral("sidebar-toggle"));
    toggle->setFont(ShellPainting::font(14, QFont::Medium));
    toggle->setFixedSize(30, 30);
    toggle->setAccessibleName(QStringLiteral("Pasek boczny"));
    toggle->setToolTip(QStringLiteral("Pasek boczny\nZwiń lub rozwiń pasek boczny."));
    connect(toggle, &QPushButton::clicked, this, [this] { window_.setSidebarCollapsed(!window_.sidebarCollapsed()); });
    row->addWidget(toggle);
    back_ = flatButton(QString(), this);
    back_->setObjectName(QStringLiteral("back-link"));
    back_->setFont(ShellPainting::font(13, QFont::DemiBold));
    back_->setMinimumHeight(30);
    connect(back_, &QPushButton::clicked, this, &TitleBar3::activateBackLink);
    row->addSpacing(8);
    row->addWidget(back_);
    row->addStretch(1);

    menu_ = new QMenu(this);
    menu_->addAction(QStringLiteral("O Zorbelin"), this, &TitleBar3::aboutRequested);
    menu_->addAction(QStringLiteral("Pomoc Zorbelin"), this, &TitleBar3::helpRequested);
    menu_->addAction(QStringLiteral("Co nowego w Zorbelin"), this, [this] { app_.showWhatsNewManually(); });
    menu_->addSeparator();
    QAction* quit = menu_->addAction(QStringLiteral("Zakończ Zorbelin"), qApp, &QApplication::quit);
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    quit->setShortcutContext(Qt::ApplicationShortcut);
    addAction(quit);

    connect(&app_, &AppState::screenChanged, this, &TitleBar3::refresh);
    connect(&window_.orchestrator(), &SmartCareOrchestrator::resultChanged, this, &TitleBar3::refresh);
    refresh();
}

bool TitleBar3::showsPreviewBadge() const
{
    return AppVersion::kanal() != QStringLiteral("direct");
}

QString TitleBar3::brandAccessibleName() const
{
    return QStringLiteral("Zorbelin") + (showsPreviewBadge() ? QStringLiteral(", wersja robocza") : QString())
        + QStringLiteral(", ") + OV3Screens::titlebarTitle(app_.screen3());
}

QString TitleBar3::backLinkTitle() const
{
    return ShellRules::backLinkTitle(
        ShellRules::backLink(app_.screen3(), window_.orchestrator().result(), app_.previousScreen().has_value()));
}

void TitleBar3::activateBackLink()
{
    switch (ShellRules::backLink(app_.screen3(), window_.orchestrator().result(), app_.previousScreen().has_value())) {
    case ShellRules::BackLink::rescan:
        window_.rescan();
        break;
    case ShellRules::BackLink::results:
        app_.go(OV3Screen::results);
        break;
    case ShellRules::BackLink::back:
        // Read at the moment of the click.
        app_.go(app_.previousScreen().value_or(OV3Screen::welcome));
        break;
    case ShellRules::BackLink::none:
        break;
    }
}

void TitleBar3::refresh()
{
    const QString title = backLinkTitle();
    back_->setVisible(!title.isEmpty());
    back_->setText(QStringLiteral("‹  ") + title);
    back_->setAccessibleName(title);
    setAccessibleName(brandAccessibleName());
    update();
}

void TitleBar3::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor lights[] = { QColor(255, 95, 87), QColor(254, 188, 46), QColor(40, 200, 64) };
    for (int i = 0; i < 3; ++i) {
        painter.setBrush(lights[i]);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(windowButton(i));
    }
    const QFont name = ShellPainting::font(19, QFont::Black);
    const QFontMetrics metrics(name);
    const QString brand = QStringLiteral("Zorbelin");
    const QFont badgeFont = ShellPainting::font(10, QFont::Bold);
    const QString badge = QStringLiteral("PODGLĄD");
    const int badgeWidth = showsPreviewBadge() ? QFontMetrics(badgeFont).horizontalAdvance(badge) + 14 + 8 : 0;
    const int total = 28 + 8 + metrics.horizontalAdvance(brand) + badgeWidth;
    int x = (width() - total) / 2;
    const QRectF logo(x, (height() - 28) / 2.0, 28, 28);
    QLinearGradient fill(logo.topLeft(), logo.bottomRight());
    fill.setColorAt(0, OV3::Palette::cyan());
    fill.setColorAt(1, OV3::Palette::blue());
    QPainterPath logoShape;
    logoShape.addRoundedRect(logo, 28 * 0.225, 28 * 0.225);
    painter.fillPath(logoShape, fill);
    x += 36;
    painter.setFont(name);
    painter.setPen(OV3::Palette::ink());
    painter.drawText(QRect(x, 0, metrics.horizontalAdvance(brand) + 2, height()), Qt::AlignVCenter, brand);
    if (!showsPreviewBadge())
        return;
    x += metrics.horizontalAdvance(brand) + 8;
    const QRectF pill(x, (height() - 18) / 2.0, badgeWidth - 8, 18);
    QPainterPath pillShape;
    pillShape.addRoundedRect(pill, 9, 9);
    painter.fillPath(pillShape, OV3::Badge::warnBg());
    painter.setFont(badgeFont);
    painter.setPen(OV3::Badge::warnInk());
    painter.drawText(pill, Qt::AlignCenter, badge);
}

void TitleBar3::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    for (int i = 0; i < 3; ++i) {
        if (!windowButton(i).adjusted(-3, -3, 3, 3).contains(at))
            continue;
        if (i == 0)
            Q_EMIT closeRequested();
        else if (i == 1)
            Q_EMIT minimiseRequested();
        else
            Q_EMIT zoomRequested();
        return;
    }
    if (QWindow* handle = window()->windowHandle())
        handle->startSystemMove();
}

void TitleBar3::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT zoomRequested();
}

void TitleBar3::contextMenuEvent(QContextMenuEvent* event)
{
    menu_->popup(event->globalPos());
}
