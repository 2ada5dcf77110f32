#include "Views3/Sidebar3.h"

#include "DesignSystem3/Format/ByteCountText.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Models/AppState.h"
#include "Models/ScanState.h"
#include "Services/Core/AppLogger.h"
#include "Services/SmartCare/SmartCareOrchestrator.h"
#include "Views3/ShellPainting.h"
#include "Views3/ShellRules.h"

#include <QCursor>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace
{

constexpr int kExpandedWidth = 250;
constexpr int kCollapsedWidth = 64;

const QColor kHoverFill(120, 120, 128, int(0.06 * 255));
const QColor kTrack(120, 120, 128, int(0.18 * 255));

QPainterPath rounded(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QWidget* separator(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(13);
    line->setObjectName(QStringLiteral("sidebar-separator"));
    return line;
}

} // namespace

QList<OV3SidebarItem> Sidebar3::homeEntry()
{
    return { { OV3Screen::welcome, QStringLiteral("Werdykt o stanie Maca i jedno bezpieczne sprzątanie.") } };
}

QList<OV3SidebarItem> Sidebar3::toolEntries()
{
    return {
        { OV3Screen::junk,
            QStringLiteral("Znajduje pliki tymczasowe, raporty i dzienniki, które można bezpiecznie przenieść do Kosza.") },
        { OV3Screen::dup, QStringLiteral("Znajduje identyczne kopie plików. Jedna kopia zawsze zostaje na miejscu.") },
        { OV3Screen::large,
            QStringLiteral("Pokazuje największe filmy, archiwa i inne pliki. Sam wybierasz, co trafi do Kosza.") },
        { OV3Screen::privacy, QStringLiteral("Historia przeglądania i dane stron. Hasła, zakładki i konta zostają.") },
        { OV3Screen::autoStart, QStringLiteral("Programy uruchamiane razem z Makiem. Zbędne możesz wyłączyć.") },
        { OV3Screen::uninstaller, QStringLiteral("Usuwa wybraną aplikację razem z wykrytymi plikami powiązanymi.") },
        { OV3Screen::shredder, QStringLiteral("Usuwa wskazane pliki z pominięciem Kosza. Zawsze pyta o potwierdzenie.") },
        { OV3Screen::maintenance,
            QStringLiteral("Porządki systemowe jednym kliknięciem: migawki Time Machine, sieć, wyszukiwanie, pamięć.") },
        { OV3Screen::ochrona,
            QStringLiteral("Sprawdza autostart i rozszerzenia przeglądarek pod kątem programów reklamowych.") },
    };
}

OV3SidebarItem Sidebar3::settingsEntry()
{
    return { OV3Screen::settings, QStringLiteral("Uruchamianie przy logowaniu, aktualizacje i pomoc.") };
}

Sidebar3::Sidebar3(AppState& app, SmartCareOrchestrator& orchestrator, AppLogger& logger, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , orchestrator_(orchestrator)
    , logger_(logger)
{
    setAccessibleName(QStringLiteral("Moduły"));
    setFixedWidth(kExpandedWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(3);
    const auto add = [&](const OV3SidebarItem& item) {
        auto* entry = new SidebarButton3(item, logger_, this);
        connect(entry, &SidebarButton3::activated, this, [this, screen = item.screen] { navigate(screen); });
        buttons_.append(entry);
        column->addWidget(entry);
    };
    for (const OV3SidebarItem& item : homeEntry())
        add(item);
    separators_.append(separator(this));
    column->addWidget(separators_.last());
    for (const OV3SidebarItem& item : toolEntries())
        add(item);
    separators_.append(separator(this));
    column->addWidget(separators_.last());
    for (const OV3SidebarItem& item : OV3SidebarItem::analysisSection())
        add(item);
    column->addStretch(1);
    disk_ = new SidebarDiskWidget3(app_, this);
    column->addWidget(disk_);
    add(settingsEntry());

    connect(&app_, &AppState::screenChanged, this, &Sidebar3::refreshHighlight);
    connect(&app_.scanState(), &ScanState::changed, disk_, qOverload<>(&QWidget::update));
    refreshHighlight();
}

SidebarButton3* Sidebar3::button(OV3Screen screen) const
{
    for (SidebarButton3* entry : buttons_) {
        if (entry->item().screen == screen)
            return entry;
    }
    return nullptr;
}

void Sidebar3::navigate(OV3Screen requested)
{
    logger_.write(QStringLiteral("INFO"), QStringLiteral("nav"),
        QStringLiteral("sidebar click: ") + OV3Screens::rawValue(requested) + QStringLiteral(" (obecny: ")
            + OV3Screens::rawValue(app_.screen3()) + QStringLiteral(")"));
    app_.go(ShellRules::navigationTarget(requested, orchestrator_.result().isScanning));
}

void Sidebar3::refreshHighlight()
{
    const OV3Screen highlighted = ShellRules::highlightedScreen(app_.screen3());
    for (SidebarButton3* entry : buttons_)
        entry->setActive(entry->item().screen == highlighted);
}

void Sidebar3::setCollapsed(bool collapsed)
{
    collapsed_ = collapsed;
    setFixedWidth(collapsed ? kCollapsedWidth : kExpandedWidth);
    for (SidebarButton3* entry : buttons_)
        entry->setCollapsed(collapsed);
    disk_->setCollapsed(collapsed);
    update();
}

void Sidebar3::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!collapsed_) {
        const QPainterPath panel = rounded(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20);
        painter.fillPath(panel, OV3::Palette::sidebarBg());
        painter.setPen(QPen(OV3::Palette::lineGlass(), 1));
        painter.drawPath(panel);
        for (QWidget* line : separators_) {
            const QRect geometry = line->geometry();
            painter.fillRect(QRect(geometry.left() + 10, geometry.center().y(), geometry.width() - 20, 1),
                OV3::Palette::lineGlass());
        }
    }
}

SidebarButton3::SidebarButton3(const OV3SidebarItem& item, AppLogger& logger, QWidget* parent)
    : QWidget(parent)
    , item_(item)
    , logger_(logger)
{
    setObjectName(QStringLiteral("sidebar-") + item.id());
    setFixedHeight(44);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(item.label());
    setAccessibleDescription(item.help);
    setToolTip(item.label() + QLatin1Char('\n') + item.help);
    setAttribute(Qt::WA_Hover);
}

QSize SidebarButton3::sizeHint() const
{
    return { collapsed_ ? 44 : 230, 44 };
}

void SidebarButton3::setActive(bool active)
{
    active_ = active;
    update();
}

void SidebarButton3::setCollapsed(bool collapsed)
{
    collapsed_ = collapsed;
    update();
}

void SidebarButton3::press()
{
    hovering_ = false;
    update();
    const QRect frame(mapTo(window(), QPoint(0, 0)), size());
    const QPoint pointer = QCursor::pos();
    logger_.write(QStringLiteral("INFO"), QStringLiteral("nav"),
        QStringLiteral("sidebar press: %1 frame=%2,%3 %4x%5 mouse(screen)=%6,%7 active=%8")
            .arg(item_.label())
            .arg(frame.x())
            .arg(frame.y())
            .arg(frame.width())
            .arg(frame.height())
            .arg(pointer.x())
            .arg(pointer.y())
            .arg(active_ ? QStringLiteral("true") : QStringLiteral("false")));
    Q_EMIT activated();
}

void SidebarButton3::enterEvent(QEnterEvent*)
{
    hovering_ = true;
    update();
}

void SidebarButton3::leaveEvent(QEvent*)
{
    hovering_ = false;
    update();
}

void SidebarButton3::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        press();
}

void SidebarButton3::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = rounded(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12);
    if (active_) {
        painter.fillPath(shape, OV3::Palette::glassStrong());
        painter.setPen(QPen(OV3::Palette::lineGlass(), 1));
        painter.drawPath(shape);
    } else if (hovering_) {
        painter.fillPath(shape, kHoverFill);
    }
    if (active_ && !collapsed_)
        painter.fillPath(rounded(QRectF(2, (height() - 22) / 2.0, 3, 22), 1.5), OV3::Palette::link());
    const QColor ink = active_ || hovering_ ? OV3::Palette::ink() : OV3::Palette::ink2();
    const QRectF icon(collapsed_ ? (width() - 22) / 2.0 : 11, 11, 22, 22);
    painter.setPen(QPen(ink, 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(icon.adjusted(3, 3, -3, -3), 4, 4);
    if (collapsed_)
        return;
    painter.setFont(ShellPainting::font(13.5, QFont::DemiBold));
    painter.setPen(ink);
    painter.drawText(QRectF(icon.right() + 11, 0, width() - icon.right() - 22, height()),
        Qt::AlignVCenter | Qt::AlignLeft, item_.label());
}

SidebarDiskWidget3::SidebarDiskWidget3(AppState& app, QWidget* parent)
    : QWidget(parent)
    , app_(app)
{
    setObjectName(QStringLiteral("sidebar-disk"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Miejsce na dysku\nKliknij, aby zobaczyć, które foldery zajmują najwięcej miejsca."));
    setAccessibleDescription(QStringLiteral("Pokazuje foldery i rozmiary"));
    setFixedHeight(74);
}

QSize SidebarDiskWidget3::sizeHint() const
{
    return { 226, collapsed_ ? 24 : 74 };
}

void SidebarDiskWidget3::setCollapsed(bool collapsed)
{
    collapsed_ = collapsed;
    setFixedHeight(collapsed ? 24 : 74);
    update();
}

QString SidebarDiskWidget3::figuresText() const
{
    const ScanState& scan = app_.scanState();
    return OV3::Format::fileSize(scan.diskFree()) + QStringLiteral(" wolne z ") + OV3::Format::fileSize(scan.diskTotal());
}

QColor SidebarDiskWidget3::gradientStart() const
{
    const ScanState& scan = app_.scanState();
    switch (ShellRules::usageBand(ShellRules::usageRatio(scan.diskTotal(), scan.diskFree()))) {
    case ShellRules::UsageBand::critical:
        return OV3::Palette::amber();
    case ShellRules::UsageBand::high:
        return OV3::Palette::yellow();
    case ShellRules::UsageBand::ok:
        break;
    }
    return OV3::Palette::diskOk1();
}

void SidebarDiskWidget3::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        app_.go(OV3Screen::space);
}

void SidebarDiskWidget3::paintEvent(QPaintEvent*)
{
    setAccessibleName(QStringLiteral("Dysk Macintosh HD, ") + figuresText());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(2.5, 0.5, -2.5, -0.5);
    if (!collapsed_) {
        const QPainterPath shape = rounded(box, 12);
        painter.fillPath(shape, OV3::Palette::glassSoft());
        painter.setPen(QPen(OV3::Palette::lineGlass(), 1));
        painter.drawPath(shape);
    }
    const double inset = collapsed_ ? 8 : 11;
    const double trackWidth = box.width() - 2 * inset;
    const double barY = collapsed_ ? (height() - 6) / 2.0 : 31;
    const QRectF track(box.left() + inset, barY, trackWidth, 6);
    painter.fillPath(rounded(track, 3), kTrack);
    const ScanState& scan = app_.scanState();
    const double ratio = ShellRules::usageRatio(scan.diskTotal(), scan.diskFree());
    const QRectF filled(track.left(), track.top(), std::min(trackWidth, ShellRules::usageBarWidth(ratio, trackWidth)), 6);
    QLinearGradient gradient(filled.topLeft(), filled.topRight());
    const ShellRules::UsageBand band = ShellRules::usageBand(ratio);
    gradient.setColorAt(0, gradientStart());
    gradient.setColorAt(1,
        band == ShellRules::UsageBand::critical ? OV3::Palette::red()
            : band == ShellRules::UsageBand::high ? OV3::Palette::amber()
                                                  : OV3::Palette::diskOk2());
    painter.fillPath(rounded(filled, 3), gradient);
    if (collapsed_)
        return;
    painter.setPen(OV3::Palette::ink());
    painter.setFont(ShellPainting::font(12.5, QFont::Bold));
    painter.drawText(QRectF(track.left(), 8, trackWidth, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Macintosh HD"));
    painter.setPen(OV3::Palette::ink2());
    painter.setFont(ShellPainting::font(13));
    painter.drawText(QRectF(track.left(), 44, trackWidth, 20), Qt::AlignLeft | Qt::AlignVCenter, figuresText());
}
