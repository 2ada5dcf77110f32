/*
 * Builds and paints the junk screen's widgets from Qt layouts and QPainter calls. GlassCard owns
 * the column layout that its derived cards fill, and it paints the background for them. Row and
 * ScreenHead arrange labels made by the shared label() helper, while Icon3D, Badge, SizeLabel and
 * Check paint themselves from their members. Values arrive through constructors; a few setters
 * replace them later and either schedule a repaint or pass the text to a child label. Check holds
 * no on/off state, so its owner stays the single source of truth.
 */
#include "Views3/Screens/Junk/JunkStandIns.h"

#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Theme/OV3Font.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Platform/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace JunkStandIn
{

namespace
{

// The label is returned without a parent. Adding it to a layout installed on a widget makes that
// widget its owner, so a caller has to place the result and not drop it.
QLabel* label(const QString& text, const OV3Font& font, const QColor& color, bool wrap = false)
{
    auto* l = new QLabel(text);
    // QLabel guesses the format by default, so a title or path containing tags could be read as
    // rich text; plain text shows the characters as they are.
    l->setTextFormat(Qt::PlainText);
    l->setFont(font.font);
    l->setWordWrap(wrap);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, color);
    l->setPalette(palette);
    return l;
}

} // namespace

GlassCard::GlassCard(qreal radius, std::optional<qreal> padding, QWidget* parent)
    : QWidget(parent)
    , radius_(radius)
    , layout_(new QVBoxLayout(this))
{
    // No padding gives zero margins, which derived cards such as ListCard then replace. A
    // fractional padding is cut to whole pixels: 12.5 gives 12.
    const int p = int(padding.value_or(0));
    layout_->setContentsMargins(p, p, p, p);
    layout_->setSpacing(0);
}

// Overrides the default line in both colour and width from the next paint on. The content margins
// stay as they were.
void GlassCard::setBorder(const QColor& color, qreal width)
{
    border_ = color;
    borderWidth_ = width;
    update();
}

void GlassCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so the path moves in by half the pen width to keep the stroke
    // inside the widget: 0.5 for the default line of 1, 1.5 for a border of 3.
    const qreal inset = border_ ? borderWidth_ / 2 : 0.5;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius_, radius_);
    painter.fillPath(shape, OV3::Palette::glass());
    painter.setPen(QPen(border_.value_or(OV3::Palette::lineGlass()), border_ ? borderWidth_ : 1));
    painter.drawPath(shape);
}

ListCard::ListCard(QWidget* parent)
    : GlassCard(20, std::nullopt, parent)
{
    // Replaces the zero margins set by the base constructor: 6 above the first row and below the
    // last, while the rows still reach both sides so their hover fill spans the card.
    contentLayout()->setContentsMargins(0, 6, 0, 6);
}

void ListCard::addRow(QWidget* row)
{
    contentLayout()->addWidget(row);
}

Row::Row(const QString& title, std::optional<QString> detail, bool showsDivider, QWidget* leading,
    QWidget* end, QWidget* parent)
    : QWidget(parent)
    , showsDivider_(showsDivider)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 18, 10);
    row->setSpacing(12);
    if (leading)
        row->addWidget(leading);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(label(title, OV3Fonts::system(14, QFont::DemiBold), OV3::Palette::ink()));
    if (detail)
        texts->addWidget(label(*detail, OV3Fonts::system(12), OV3::Palette::ink2(), true));
    // Stretch 1 gives the text column the spare width, which pushes the end widget against the
    // right margin.
    row->addLayout(texts, 1);
    if (end)
        row->addWidget(end);
}

void Row::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (hovered_)
        painter.fillRect(rect(), OV3::rgb(255, 255, 255, 0.04));
    // The divider covers the bottom pixel line, on top of the hover fill. In a row 300 wide and 60
    // high it runs from x 14 to 286 at y 59.
    if (showsDivider_)
        painter.fillRect(QRectF(14, height() - 1, width() - 28, 1), OV3::Palette::lineGlass());
}

void Row::enterEvent(QEnterEvent*)
{
    // paintEvent() reads this flag, so the change shows only through the update() that follows;
    // leaveEvent() undoes it the same way.
    hovered_ = true;
    update();
}

void Row::leaveEvent(QEvent*)
{
    hovered_ = false;
    update();
}

ScreenHead::ScreenHead(
    const QString& eyebrow, const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 24, 0, 0);
    column->setSpacing(6);
    column->addWidget(
        label(eyebrow.toUpper(), OV3Fonts::system(11, QFont::Bold), OV3::Palette::ink3()));
    column->addWidget(label(title, OV3Fonts::system(30, QFont::Bold), OV3::Palette::ink()));
    subtitle_ = label(subtitle, OV3Fonts::system(14), OV3::Palette::ink2(), true);
    // Code that finds this label by its object name, for example through findChild(), depends on
    // this exact string.
    subtitle_->setObjectName(QStringLiteral("hero-subtitle"));
    column->addWidget(subtitle_);
}

void ScreenHead::setSubtitle(const QString& subtitle)
{
    subtitle_->setText(subtitle);
}

QString ScreenHead::subtitle() const
{
    return subtitle_->text();
}

InfoBox::InfoBox(const QString& title, const QString& message, InfoTone tone, QWidget* parent)
    : GlassCard(16, 16, parent)
{
    // Only the title takes the accent. A tone that is neither info nor warn ends in the last
    // branch, so a new tone would get the bad colour until it has a case here.
    const QColor accent = tone == InfoTone::info ? OV3::Palette::blue()
        : tone == InfoTone::warn                 ? OV3::Palette::vWarn()
                                                 : OV3::Palette::vBad();
    contentLayout()->setSpacing(4);
    contentLayout()->addWidget(label(title, OV3Fonts::system(14, QFont::DemiBold), accent));
    contentLayout()->addWidget(label(message, OV3Fonts::system(13), OV3::Palette::ink2(), true));
}

FooterBar::FooterBar(QWidget* parent)
    : GlassCard(18, std::nullopt, parent)
    , row_(new QHBoxLayout)
{
    row_->setContentsMargins(20, 12, 14, 12);
    row_->setSpacing(12);
    // Until this call the row has no parent; afterwards the card's column owns it, and widgets
    // added through row() become children of the card.
    contentLayout()->addLayout(row_);
}

ScanProgress::ScanProgress(
    const QString& status, const QColor& accent, const QString& symbol, QWidget* parent)
    : GlassCard(18, 18, parent)
{
    Q_UNUSED(symbol);
    contentLayout()->setSpacing(8);
    metric_ = label(QString(), OV3Fonts::system(13, QFont::DemiBold, true), accent);
    contentLayout()->addWidget(metric_);
    contentLayout()->addWidget(label(status, OV3Fonts::system(13), OV3::Palette::ink()));
    auto* bar = new QWidget;
    bar->setFixedHeight(4);
    // A plain QWidget paints no background of its own; with this on, Qt fills it from the
    // palette's Window role set below.
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, accent);
    bar->setPalette(palette);
    contentLayout()->addWidget(bar);
    path_ = label(QString(), OV3Fonts::monospaced(11), OV3::Palette::ink3());
    contentLayout()->addWidget(path_);
}

void ScanProgress::setValues(
    const QString&, const QString& metricValue, const QColor&, std::optional<QString> currentPath)
{
    metric_->setText(metricValue);
    path_->setText(currentPath.value_or(QString()));
    // Without a path the label is hidden and the layout gives its space away. A path that is
    // present but empty keeps the label visible.
    path_->setVisible(currentPath.has_value());
}

QString ScanProgress::metricValue() const
{
    return metric_->text();
}

QString ScanProgress::shownPath() const
{
    // isVisibleTo() ignores whether the card itself is on screen, so the answer is also right
    // before the first show, when isVisible() would be false.
    return path_->isVisibleTo(this) ? path_->text() : QString();
}

Icon3D::Icon3D(OV3::IconStyle style, qreal size, const QString& systemImage, QWidget* parent)
    : QWidget(parent)
    , style_(style)
    , size_(size)
    , systemImage_(systemImage)
{
    // sizeHint() reads size_, so this must come after the member is set. Inside a constructor the
    // call runs this class's own version, even for a derived object.
    setFixedSize(sizeHint());
}

QSize Icon3D::sizeHint() const
{
    return { int(size_), int(size_) };
}

void Icon3D::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const OV3::IconColors colors = OV3::colors(style_);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, colors.light);
    fill.setColorAt(1, colors.dark);
    QPainterPath tile;
    // Corner and symbol scale with the tile: a size of 40 gives a radius of 11.2 and a symbol of
    // 16.8 points.
    tile.addRoundedRect(QRectF(rect()), size_ * 0.28, size_ * 0.28);
    painter.fillPath(tile, fill);
    const qreal points = size_ * 0.42;
    QRectF box(QPointF(), Platform::Symbols::size(points));
    box.moveCenter(QRectF(rect()).center());
    Platform::Symbols::draw(painter, systemImage_, box, points, QFont::Bold, Qt::white);
}

Badge::Badge(const QString& text, BadgeKind kind, QWidget* parent)
    : QWidget(parent)
    , text_(text)
    , kind_(kind)
{
    // Keeps layouts from stretching the badge beyond sizeHint(), which would widen the painted
    // pill.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize Badge::sizeHint() const
{
    const QSizeF text = OV3Text::size(OV3Fonts::system(10, QFont::Bold), text_);
    // Adds 8 on either side and 3 above and below: text measuring 30.6 by 12.4 gives 46 by 18. The
    // font measured here has to stay the one paintEvent() draws with, or the text no longer fits.
    return { int(text.width()) + 16, int(text.height()) + 6 };
}

void Badge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = kind_ == BadgeKind::warn ? OV3::Badge::warnInk() : OV3::Badge::highInk();
    const QColor back = kind_ == BadgeKind::warn ? OV3::Badge::warnBg() : OV3::Badge::highBg();
    painter.setPen(Qt::NoPen);
    painter.setBrush(back);
    // A radius of half the height turns the short sides into half circles.
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    painter.setPen(ink);
    OV3Text::draw(painter, rect(), Qt::AlignCenter, OV3Fonts::system(10, QFont::Bold), text_);
}

SizeLabel::SizeLabel(const QString& size, std::optional<QString> sub, QWidget* parent)
    : QWidget(parent)
    , size_(size)
    , sub_(std::move(sub))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SizeLabel::sizeHint() const
{
    const OV3Font big = OV3Fonts::system(14, QFont::Bold, true);
    const OV3Font small = OV3Fonts::system(11);
    qreal width = OV3Text::size(big, size_).width();
    qreal height = OV3Text::lineHeight(big);
    if (sub_) {
        width = std::max(width, OV3Text::size(small, *sub_).width());
        height += OV3Text::lineHeight(small);
    }
    // The width never falls below 74, so short sizes take equal room. The added 1 makes up for the
    // cut to int: text 80.4 wide gives 81, text 50 wide gives 74.
    return { int(std::max<qreal>(74, width + 1)), int(height) + 1 };
}

void SizeLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const OV3Font big = OV3Fonts::system(14, QFont::Bold, true);
    const qreal line = OV3Text::lineHeight(big);
    painter.setPen(OV3::Palette::ink());
    OV3Text::draw(
        painter, QRectF(0, 0, width(), line), Qt::AlignRight | Qt::AlignVCenter, big, size_);
    if (sub_) {
        painter.setPen(OV3::Palette::ink3());
        // The second line gets whatever height is left under the first, matching the sum made in
        // sizeHint().
        OV3Text::draw(painter, QRectF(0, line, width(), height() - line),
            Qt::AlignRight | Qt::AlignVCenter, OV3Fonts::system(11), *sub_);
    }
}

// Both functions must be callable, because painting calls get and a click calls both; an empty
// std::function throws when called.
Check::Check(
    std::function<bool()> get, std::function<void(bool)> set, const QString& label, QWidget* parent)
    : QWidget(parent)
    , get_(std::move(get))
    , set_(std::move(set))
{
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void Check::click()
{
    // Asks the owner for the opposite state. The repaint reads get_() again, so a setter that
    // refuses the change leaves the box showing the old state.
    set_(!get_());
    update();
}

void Check::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the widget cancels the click. The event stays accepted, so the release is
    // not passed on to the parent widget.
    if (rect().contains(event->position().toPoint()))
        click();
}

void Check::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF box(0, 0, 20, 20);
    box.moveCenter(QRectF(rect()).center());
    // Read once, so that outline, fill and mark agree within one paint.
    const bool on = get_();
    painter.setPen(QPen(on ? OV3::Palette::green() : OV3::Palette::ink3(), 1.5));
    painter.setBrush(on ? OV3::Palette::green() : Qt::transparent);
    painter.drawRoundedRect(box, 6, 6);
    if (on) {
        QRectF mark(QPointF(), Platform::Symbols::size(11));
        mark.moveCenter(box.center());
        Platform::Symbols::draw(
            painter, QStringLiteral("checkmark"), mark, 11, QFont::Bold, Qt::white);
    }
}

} // namespace JunkStandIn
