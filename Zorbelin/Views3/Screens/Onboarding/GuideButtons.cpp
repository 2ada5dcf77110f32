/*
 * Draws two button styles by hand while QAbstractButton keeps the press state and sends the click.
 * The prominent button measures its symbol and title the same way in sizeHint and paintEvent, so
 * the group it centres fits the width it asked for. The round button needs no measuring of its
 * frame, only of its symbol.
 */
#include "Views3/Screens/Onboarding/GuideButtons.h"

#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Theme/OV3Font.h"
#include "Platform/Symbols.h"

#include <QPainter>

namespace
{

constexpr double titlePoints = 13;
constexpr double controlHeight = 30;
constexpr double sidePadding = 14;
constexpr double symbolGap = 6;

// The system accent of the dark appearance.
const QColor accent = QColor::fromRgb(10, 132, 255);

OV3Font titleFont()
{
    return OV3Fonts::system(titlePoints, QFont::DemiBold);
}

} // namespace

// Measuring and painting both read text(), but the accessible name is set just once, here. Code
// that changes the title later must update that name too.
GuideProminentButton::GuideProminentButton(
    const QString& title, const QString& symbol, QWidget* parent)
    : QAbstractButton(parent)
    , symbol_(symbol)
{
    setText(title);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize GuideProminentButton::sizeHint() const
{
    const double symbol = Platform::Symbols::size(titlePoints).width();
    const double title = OV3Text::size(titleFont(), text()).width();
    // Rounding up keeps the title from losing a fraction. With a symbol 13.2 wide and a title of
    // 100.5, 28 + 13.2 + 6 + 100.5 = 147.7 gives 148.
    return QSize(int(std::ceil(2 * sidePadding + symbol + symbolGap + title)), int(controlHeight));
}

void GuideProminentButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    hovered_ = true;
    // Hover changes nothing but the fill, so the repaint has to be requested here.
    update();
}

void GuideProminentButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    hovered_ = false;
    update();
}

void GuideProminentButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = accent;
    // Pressed wins over hovered. The accent's blue channel is already 255, so lighter(110) cannot
    // raise its brightness and pales the colour instead.
    if (isDown())
        fill = fill.darker(120);
    else if (hovered_)
        fill = fill.lighter(110);
    painter.fillPath(OV3Shapes::continuousRect(QRectF(rect()), 8), fill);

    const QSizeF symbol = Platform::Symbols::size(titlePoints);
    const double title = OV3Text::size(titleFont(), text()).width();
    const double left = (width() - symbol.width() - symbolGap - title) / 2;
    Platform::Symbols::draw(painter, symbol_,
        QRectF(QPointF(left, (height() - symbol.height()) / 2), symbol), titlePoints,
        QFont::DemiBold, Qt::white);
    painter.setPen(Qt::white);
    // The extra unit of width is slack beyond the measured title; with left alignment it falls on
    // the right and does not shift the text.
    OV3Text::draw(painter, QRectF(left + symbol.width() + symbolGap, 0, title + 1, height()),
        Qt::AlignLeft | Qt::AlignVCenter, titleFont(), text());
}

GuideRoundButton::GuideRoundButton(
    const QString& symbol, const QString& accessibleName, QWidget* parent)
    : QAbstractButton(parent)
    , symbol_(symbol)
{
    setAccessibleName(accessibleName);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void GuideRoundButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill(Qt::white);
    fill.setAlphaF(isDown() ? 0.2f : 0.12f);
    // Without a pen the ellipse has no outline and fills the whole rectangle, a circle at the
    // hinted 26 by 26.
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(rect()));
    const QSizeF symbol = Platform::Symbols::size(11);
    Platform::Symbols::draw(painter, symbol_,
        QRectF(QPointF((width() - symbol.width()) / 2, (height() - symbol.height()) / 2), symbol),
        11, QFont::DemiBold, Qt::white);
}
