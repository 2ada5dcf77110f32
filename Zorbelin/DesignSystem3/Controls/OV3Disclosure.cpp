/*
 * Stacks a clickable header above an indented content widget that is hidden while collapsed. A
 * click on the header goes to setExpanded, the one place where the flag changes, which shows or
 * hides the content and repaints the header. The header holds a reference to that flag instead of
 * a copy and picks its chevron from it at each paint.
 */
#include "DesignSystem3/Controls/OV3Disclosure.h"

#include "DesignSystem3/Focus/OV3FocusRing.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Platform/Symbols.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace
{

constexpr qreal kChevron = 11;
constexpr qreal kGap = 6;
// The title's chevron and text keep clear of the ring drawn inside the header's edge.
constexpr int kRingRoom = OV3FocusRing::kInsideRoom;

class DisclosureHeader : public QAbstractButton
{
public:
    // The flag is kept by reference, so it must live as long as the header; here it belongs to the
    // header's parent.
    DisclosureHeader(const QString& title, const bool& expanded, QWidget* parent)
        : QAbstractButton(parent)
        , expanded_(expanded)
    {
        setText(title);
        setAccessibleName(title);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        // The header may not grow past its size hint, so empty space beside the title does not
        // take clicks.
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const QSizeF label = OV3Text::size(font(), text());
        const qreal chevron = Platform::Symbols::size(kChevron).width();
        // The ring's room is added on both sides here and taken off again in paintEvent; the two
        // must stay equal or the title is cut.
        return { int(std::ceil(chevron + kGap + label.width())) + 2 * kRingRoom,
            int(std::ceil(label.height())) + 2 * kRingRoom };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF inner = QRectF(rect()).adjusted(kRingRoom, kRingRoom, -kRingRoom, -kRingRoom);
        const qreal chevron = Platform::Symbols::size(kChevron).width();
        Platform::Symbols::draw(painter,
            expanded_ ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"),
            QRectF(inner.left(), inner.center().y() - chevron / 2, chevron, chevron), kChevron,
            QFont::DemiBold, OV3::Palette::ink2());
        painter.setPen(OV3::Palette::ink());
        OV3Text::draw(painter, inner.adjusted(chevron + kGap, 0, 0, 0),
            Qt::AlignLeft | Qt::AlignVCenter, font(), text());
        // The ring gets the full rectangle, not the inner one, as the room around the text is kept
        // for it.
        OV3FocusRing::paintInside(painter, *this, QRectF(rect()), 7.5);
    }

private:
    static OV3Font font() { return OV3Fonts::system(13, QFont::DemiBold); }

    const bool& expanded_;
};

} // namespace

OV3Disclosure::OV3Disclosure(const QString& title, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    header_ = new DisclosureHeader(title, expanded_, this);
    column->addWidget(header_, 0, Qt::AlignLeft);
    content_ = new QWidget(this);
    contentLayout_ = new QVBoxLayout(content_);
    // 17 is kChevron plus kGap, 11 + 6, which lines the content up with the title's text instead
    // of the chevron; change them together.
    contentLayout_->setContentsMargins(kRingRoom + 17, 0, 0, 0);
    contentLayout_->setSpacing(8);
    // Has to match the flag's initial false, because setExpanded(false) would return early and
    // leave the content showing.
    content_->setVisible(false);
    column->addWidget(content_);
    connect(header_, &QAbstractButton::clicked, this, [this] { setExpanded(!expanded_); });
}

void OV3Disclosure::setExpanded(bool expanded)
{
    if (expanded == expanded_)
        return;
    expanded_ = expanded;
    // A hidden widget takes no room in the column, so the block closes up when collapsed.
    content_->setVisible(expanded);
    header_->update();
}
