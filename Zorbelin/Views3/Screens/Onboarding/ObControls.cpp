/*
 * Provides a text button and a check box, both painted by hand on top of QAbstractButton. The
 * button measures its content alike in sizeHint and paintEvent and runs its action on a click. The
 * check box leaves its value with the owner: it reads through get_, writes through set_, and
 * brings its own checked state into line after a click and on each paint.
 */
#include "Views3/Screens/Onboarding/ObControls.h"

#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Theme/OV3Font.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Platform/Symbols.h"

#include <QPainter>

#include <cmath>

namespace
{

constexpr double symbolGap = 8;
constexpr double horizontalPadding = 18;
constexpr double verticalPadding = 11;

OV3Font buttonFont()
{
    return OV3Fonts::system(14, QFont::DemiBold);
}

} // namespace

ObButton::ObButton(const QString& title, std::optional<QString> systemImage, ObButtonKind kind,
    bool fullWidth, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent)
    , systemImage_(std::move(systemImage))
    , kind_(kind)
{
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(fullWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    // An empty action is left unconnected, so such a button still sends clicked but runs nothing.
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

QSize ObButton::sizeHint() const
{
    const QSizeF title = OV3Text::size(buttonFont(), text());
    double width = title.width();
    // The gap counts only when there is a symbol. A title of 80 by 17 with a symbol 14 wide gives
    // 80 + 14 + 8 + 36 = 138 by 17 + 22 = 39.
    if (systemImage_)
        width += Platform::Symbols::size(14).width() + symbolGap;
    return { int(std::ceil(width + 2 * horizontalPadding)),
        int(std::ceil(title.height() + 2 * verticalPadding)) };
}

void ObButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before any drawing, so the opacity dims background, symbol and title together.
    if (!isEnabled())
        painter.setOpacity(0.45);
    const QRectF body(rect());
    if (kind_.primary) {
        QLinearGradient fill(body.topLeft(), body.bottomRight());
        fill.setColorAt(0, OV3::a1(kind_.theme));
        fill.setColorAt(1, OV3::a2(kind_.theme));
        painter.fillPath(OV3Shapes::continuousRect(body, 12), fill);
    } else {
        painter.fillPath(OV3Shapes::continuousRect(body, 12), OV3::rgb(16, 20, 28));
        painter.setPen(QPen(OV3::Palette::lineGlass(), 1));
        painter.drawPath(OV3Shapes::continuousRect(OV3Shapes::insetForStroke(body, 1), 11.5));
    }
    // The dark veil goes over the background but under the content, so the symbol and title stay
    // fully white while pressed.
    if (isDown())
        painter.fillPath(OV3Shapes::continuousRect(body, 12), OV3::rgb(0, 0, 0, 0.12));

    const OV3Font font = buttonFont();
    const QSizeF title = OV3Text::size(font, text());
    const QSizeF symbol = systemImage_ ? Platform::Symbols::size(14) : QSizeF();
    const double content = title.width() + (systemImage_ ? symbol.width() + symbolGap : 0);
    // Centres symbol, gap and title as one group. At width 200 and content 102 the symbol starts
    // at 49 and the title at 49 + 14 + 8 = 71.
    double x = (width() - content) / 2;
    if (systemImage_) {
        Platform::Symbols::draw(painter, *systemImage_,
            QRectF(QPointF(x, (height() - symbol.height()) / 2), symbol), 14, QFont::DemiBold,
            Qt::white);
        x += symbol.width() + symbolGap;
    }
    painter.setPen(Qt::white);
    OV3Text::draw(painter, QRectF(x, 0, title.width() + 1, height()),
        Qt::AlignLeft | Qt::AlignVCenter, font, text());
}

ObCheck::ObCheck(
    std::function<bool()> get, std::function<void(bool)> set, const QString& label, QWidget* parent)
    : QAbstractButton(parent)
    , get_(std::move(get))
    , set_(std::move(set))
{
    setCheckable(true);
    // Reads through the member because the parameter has been moved from. get_ is called here and
    // in every paint, so it must be callable and cheap.
    setChecked(get_());
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void ObCheck::nextCheckState()
{
    // Replaces the base class's own toggle. If the owner refuses the new value, get_ still returns
    // the old one and the box stays as it was.
    set_(!get_());
    // The owner's answer decides, not the click.
    setChecked(get_());
    update();
}

void ObCheck::paintEvent(QPaintEvent*)
{
    // Picks up a value the owner changed without a click. setChecked emits toggled, so connected
    // slots can run during this paint.
    if (isChecked() != get_())
        setChecked(get_());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(width() / 2.0 - 7, height() / 2.0 - 7, 14, 14);
    const QPainterPath shape = OV3Shapes::continuousRect(box, 3.5);
    if (get_()) {
        painter.fillPath(shape, OV3::rgb(10, 132, 255));
        QPainterPath tick;
        // Measured from the corner of the 14-unit box, the tick runs from (3.5, 7.2) down to (6,
        // 10.4) and up to (10.8, 3.6).
        tick.moveTo(box.left() + 3.5, box.center().y() + 0.2);
        tick.lineTo(box.left() + 6, box.bottom() - 3.6);
        tick.lineTo(box.right() - 3.2, box.top() + 3.6);
        painter.strokePath(tick, QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    } else {
        painter.fillPath(shape, OV3::rgb(255, 255, 255, 0.1));
        painter.strokePath(OV3Shapes::continuousRect(OV3Shapes::insetForStroke(box, 1), 3),
            QPen(OV3::rgb(255, 255, 255, 0.3), 1));
    }
}
