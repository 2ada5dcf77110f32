/*
 * Lays out and paints the main window's top bar: the sidebar toggle and the context link stand in
 * a row layout on the left, while the logo, the name and the badge are placed by hand around the
 * bar's centre. The logo and the badge are child widgets but the name is painted text, so
 * brandLayout() gives the positions for placeBrand(), paintEvent() and the F10 menu alike. A
 * screen change or a new result runs refresh(), which reads the state again and updates the link,
 * the accessible names and the badge. Clicks and menu commands go the other way, into the window
 * and application state or out as signals.
 */
#include "Views3/TitleBar3.h"

#include "App/AppState.h"
#include "App/MainWindowState.h"
#include "DesignSystem3/Controls/OV3Badge.h"
#include "DesignSystem3/Controls/OV3Menu.h"
#include "DesignSystem3/Focus/OV3FocusRing.h"
#include "DesignSystem3/Graphics/OV3BrandLogo.h"
#include "DesignSystem3/Overlays/OVInstantTooltipBinding.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Models/AppVersion.h"
#include "Platform/Symbols.h"
#include "Views3/ShellRules.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QShortcut>
#include <QtMath>

namespace
{

const QString kBadgeText = QStringLiteral("PODGLĄD");

// The brand's name: the heavy face at 19 points, set slightly tighter.
QFont brandFont()
{
    // brandLayout() measures with this font and paintEvent() draws with it; a different font in
    // either would put the name off centre or cut it.
    QFont face = OV3Fonts::system(19, QFont::ExtraBold).font;
    face.setLetterSpacing(QFont::AbsoluteSpacing, -0.2);
    return face;
}

// A plain button of the bar: a symbol, and beside it a title when it has one; its whole
// rectangle takes clicks.
class BarButton : public QAbstractButton
{
public:
    BarButton(QString symbol, qreal symbolSize, QFont::Weight symbolWeight, QWidget* parent)
        : QAbstractButton(parent)
        , symbol_(std::move(symbol))
        , symbolSize_(symbolSize)
        , symbolWeight_(symbolWeight)
    {
        setCursor(Qt::PointingHandCursor);
        // Tab reaches the button but a click does not take the focus, so using the mouse here
        // leaves the keyboard focus where it was.
        setFocusPolicy(Qt::TabFocus);
        setFont(OV3Fonts::system(13, QFont::DemiBold).font);
    }

    QSize sizeHint() const override
    {
        if (text().isEmpty())
            return { 30, 30 };
        // Both widths are rounded up so that a fraction of a pixel does not cut the title. The 4
        // is the gap paintEvent() leaves between symbol and title, and the room at both ends is
        // what it keeps for the focus ring; the two methods have to change together.
        const int symbolWidth = qCeil(Platform::Symbols::size(symbolSize_).width());
        return { OV3FocusRing::kInsideRoom + symbolWidth + 4
                + qCeil(QFontMetricsF(font()).horizontalAdvance(text()))
                + OV3FocusRing::kInsideRoom,
            30 };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = OV3::Palette::ink2();
        const QSizeF glyph = Platform::Symbols::size(symbolSize_);
        OV3FocusRing::paintInside(painter, *this, QRectF(rect()), 6.25);
        if (text().isEmpty()) {
            Platform::Symbols::draw(
                painter, symbol_, QRectF(rect()), symbolSize_, symbolWeight_, ink);
            return;
        }
        // The link's symbol and title keep clear of its ring on either side.
        const QRectF label
            = QRectF(rect()).adjusted(OV3FocusRing::kInsideRoom, 0, -OV3FocusRing::kInsideRoom, 0);
        // The symbol is centred by its own height: in a button 30 high, a glyph 14 high starts at
        // y = 8.
        Platform::Symbols::draw(painter, symbol_,
            QRectF(label.left(), (height() - glyph.height()) / 2, glyph.width(), glyph.height()),
            symbolSize_, symbolWeight_, ink);
        painter.setPen(ink);
        painter.setFont(font());
        painter.drawText(label.adjusted(glyph.width() + 4, 0, 0, 0),
            Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text());
    }

private:
    QString symbol_;
    qreal symbolSize_;
    QFont::Weight symbolWeight_;
};

} // namespace

TitleBar3::TitleBar3(MainWindowState& window, QWidget* parent)
    : WindowControlsBar(parent)
    , window_(window)
    , app_(window.app())
{
    auto* row = new QHBoxLayout(this);
    // The row starts where the window buttons end. They are painted and hit-tested by the bar
    // itself, so a child widget lying over them would hide them and take their clicks.
    row->setContentsMargins(leadingZone, 0, 0, 0);
    row->setSpacing(8);
    toggle_ = new BarButton(QStringLiteral("sidebar.left"), 14, QFont::Medium, this);
    toggle_->setObjectName(QStringLiteral("sidebar-toggle"));
    toggle_->setFixedSize(30, 30);
    toggleTooltip_ = ovInstantTooltip(toggle_, QStringLiteral("Pasek boczny"),
        QStringLiteral("Zwiń lub rozwiń pasek boczny."), 320);
    toggle_->setAccessibleName(QStringLiteral("Pasek boczny"));
    connect(toggle_, &QAbstractButton::clicked, this,
        [this] { window_.setSidebarCollapsed(!window_.sidebarCollapsed()); });
    row->addWidget(toggle_);
    back_ = new BarButton(QStringLiteral("chevron.left"), 11, QFont::Bold, this);
    back_->setObjectName(QStringLiteral("back-link"));
    // Only the height is given; the width comes from sizeHint() and so follows the title that
    // refresh() sets.
    back_->setMinimumHeight(30);
    connect(back_, &QAbstractButton::clicked, this, &TitleBar3::activateBackLink);
    row->addSpacing(8);
    row->addWidget(back_);
    row->addStretch(1);

    // The logo and the badge stay out of the row layout, so the brand centres on the whole bar and
    // not on the space the row leaves free.
    logo_ = new OV3BrandLogo(28, 0.225, this);
    badge_ = new OV3Badge(kBadgeText, OV3BadgeKind::warn, this);
    badgeTooltip_ = ovInstantTooltip(badge_, QString(),
        QStringLiteral("To nie jest paczka wydana klientom: bez podpisu Apple i bez "
                       "aktualizacji. Wersję dla klientów pobierzesz ze strony."),
        320);

    menu_ = new OV3Menu(this);
    menu_->addAction(QStringLiteral("O Zorbelin"), this, &TitleBar3::aboutRequested);
    menu_->addAction(QStringLiteral("Pomoc Zorbelin"), this, &TitleBar3::helpRequested);
    menu_->addAction(
        QStringLiteral("Co nowego w Zorbelin"), this, [this] { app_.showWhatsNewManually(); });
    menu_->addSeparator();
    QAction* quit
        = menu_->addAction(QStringLiteral("Zakończ Zorbelin"), this, &TitleBar3::quitRequested);
    // Shown here, answered by the window: the shortcut works while no title bar exists too.
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    quit->setShortcutContext(Qt::WidgetShortcut);
    // The menu bar's commands, opened by a right click on the bar, are reached from the
    // keyboard as a Linux desktop reaches a window's menu bar: F10 opens them under the name.
    auto* open = new QShortcut(QKeySequence(Qt::Key_F10), this);
    open->setContext(Qt::WindowShortcut);
    connect(open, &QShortcut::activated, this, [this] {
        // The position is worked out at each press, as the name moves with the bar's width: the
        // menu opens at the name's left edge, just below the bar.
        menu_->popupInside(*this, mapToGlobal(QPoint(int(brandLayout().name.left()), height())));
        if (!menu_->actions().isEmpty())
            menu_->setActiveAction(menu_->actions().first());
    });

    connect(&app_, &AppState::screenChanged, this, &TitleBar3::refresh);
    connect(
        &window_.orchestrator(), &SmartCareOrchestrator::resultChanged, this, &TitleBar3::refresh);
    // Has to come last: it uses the link, the logo, the badge and the badge's tooltip, which are
    // all null until created above.
    refresh();
}

bool TitleBar3::showsPreviewBadge() const
{
    // Any channel other than "direct" counts as a preview, an unknown or empty one included.
    return AppVersion::kanal() != QStringLiteral("direct");
}

QString TitleBar3::brandAccessibleName() const
{
    return QStringLiteral("Zorbelin")
        + (showsPreviewBadge() ? QStringLiteral(", wersja robocza") : QString())
        + QStringLiteral(", ") + OV3Screens::titlebarTitle(app_.screen3());
}

QString TitleBar3::backLinkTitle() const
{
    // Takes the same three inputs as activateBackLink(), so the title shown and the action of the
    // click come from one rule.
    return ShellRules::backLinkTitle(ShellRules::backLink(
        app_.screen3(), window_.orchestrator().result(), app_.previousScreen()));
}

void TitleBar3::activateBackLink()
{
    switch (ShellRules::backLink(
        app_.screen3(), window_.orchestrator().result(), app_.previousScreen())) {
    case ShellRules::BackLink::rescan:
        window_.rescan();
        break;
    case ShellRules::BackLink::results:
        app_.go(OV3Screen::results);
        break;
    // With no previous screen to return to, the link leads to the welcome screen.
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
    // An empty title means there is no link; once hidden, the button takes no room in the row.
    back_->setVisible(!title.isEmpty());
    back_->setText(title);
    back_->updateGeometry();
    back_->setAccessibleName(title);
    setAccessibleName(brandAccessibleName());
    // The channel is a value of the build; it is read again only so a test can change it.
    badge_->setVisible(showsPreviewBadge());
    // The tooltip's title and message are set together, so the present message is handed back
    // unchanged while the title gets the version.
    badgeTooltip_->setTexts(QStringLiteral("Wersja robocza v") + AppVersion::shortVersion(),
        badgeTooltip_->source().message());
    placeBrand();
    update();
}

void TitleBar3::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // This override replaces the base class's painting, so the window buttons have to be drawn
    // here or they would disappear while still taking clicks.
    paintButtons(painter);
    painter.setFont(brandFont());
    painter.setPen(OV3::Palette::ink());
    painter.drawText(
        brandLayout().name, Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Zorbelin"));
}

// The row layout follows a resize by itself; the brand lies outside it and has to be moved here.
void TitleBar3::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeBrand();
}

void TitleBar3::placeBrand()
{
    const Brand brand = brandLayout();
    logo_->move(brand.logo.topLeft().toPoint());
    // Without a badge its rectangle is null, which gives the hidden widget an empty geometry.
    badge_->setGeometry(brand.badge.toRect());
}

// Centres the logo, the name and the badge as one group, with gaps of 8. In a bar 1000 wide, a
// name 92 wide and a badge 70 wide make a total of 28 + 8 + 92 + 8 + 70 = 206, so the logo starts
// at 397, the name at 433 and the badge at 533. The badge ends at 603, which leaves 397 on the
// right as well.
TitleBar3::Brand TitleBar3::brandLayout() const
{
    const qreal nameWidth
        = QFontMetricsF(brandFont()).horizontalAdvance(QStringLiteral("Zorbelin"));
    // A default QSize is -1 by -1, not 0 by 0, which is why the tests below ask for a width above
    // 0.
    const QSize badge = showsPreviewBadge() ? badge_->sizeHint() : QSize();
    const qreal badgeWidth = badge.width();
    const qreal total = 28 + 8 + nameWidth + (badgeWidth > 0 ? 8 + badgeWidth : 0);
    const qreal left = (width() - total) / 2;
    Brand brand;
    brand.logo = QRectF(left, (height() - 28) / 2.0, 28, 28);
    // The extra pixel keeps rounding from clipping the last letter; it is not counted in the total
    // or in the badge's position.
    brand.name = QRectF(brand.logo.right() + 8, 0, nameWidth + 1, height());
    if (badgeWidth > 0)
        brand.badge = QRectF(brand.name.left() + nameWidth + 8,
            std::round((height() - badge.height()) / 2.0), badgeWidth, badge.height());
    return brand;
}

// A right click on the toggle or the link arrives here too, because Qt passes a context menu event
// that a child does not handle on to its parent.
void TitleBar3::contextMenuEvent(QContextMenuEvent* event)
{
    menu_->popupInside(*this, event->globalPos());
}
