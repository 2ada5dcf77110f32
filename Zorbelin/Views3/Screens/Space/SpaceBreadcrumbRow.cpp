/*
 * Draws the folder path as a row of pills parted by chevrons and turns clicks and keys into
 * model_.navigate(). layoutItems() is the one source of geometry: painting, hit testing, tooltips
 * and keys each call it afresh, so they agree on where an entry lies. The keyboard's place is kept
 * in keyboardFromEnd_, counted back from the last pressable entry. refresh() resets it, and has to
 * run after the path changes for the focus policy and the picture to follow.
 */
#include "Views3/Screens/Space/SpaceBreadcrumbRow.h"

#include "DesignSystem3/Focus/OV3FocusRing.h"
#include "DesignSystem3/Focus/OV3PressKey.h"
#include "DesignSystem3/Painting/OV3DisplayName.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Models/FileNode.h"
#include "Platform/Symbols.h"
#include "Views3/Screens/Space/SpaceScreenModel.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace
{

constexpr qreal kHeight = 36;
constexpr qreal kSpacing = 8;
constexpr qreal kChevronPoints = 11;

// layoutItems() measures with these fonts and paintEvent() draws with them; both must use the same
// one for an entry, or the text will not fit its box.
OV3Font lastFont()
{
    return OV3Fonts::system(15, QFont::Bold);
}

OV3Font buttonFont()
{
    return OV3Fonts::system(14, QFont::Bold);
}

// A folder's name on one line, shortened in the middle; isolated only when drawn, so the
// entries keep the name as it reads.
QString middleElided(const OV3Font& font, const QString& text, qreal width)
{
    return QFontMetricsF(font.font).elidedText(
        OV3DisplayName::oneLine(text), Qt::ElideMiddle, width);
}

} // namespace

SpaceBreadcrumbRow::SpaceBreadcrumbRow(SpaceScreenModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
{
    setObjectName(QStringLiteral("space-breadcrumb"));
    // The fixed vertical policy holds the row to the height in sizeHint(), the same kHeight the
    // boxes are laid out with.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
}

void SpaceBreadcrumbRow::refresh()
{
    // At the top there is no way up: Tab passes the row by.
    const auto items = layoutItems();
    const bool any
        = std::any_of(items.begin(), items.end(), [](const Item& item) { return item.clickable; });
    setFocusPolicy(any ? Qt::TabFocus : Qt::NoFocus);
    // Its focus would stay on it, with no ring, as nothing is left to press.
    if (!any && hasFocus())
        focusNextChild();
    // 0 is the last pressable entry, the one just before the current folder, so the press key goes
    // one level up by default.
    keyboardFromEnd_ = 0;
    update();
}

// Walks from the right, skips what cannot be pressed and counts down to the wanted entry. The
// result points into items, so that vector must outlive it; it is null when there are too few
// pressable entries.
const SpaceBreadcrumbRow::Item* SpaceBreadcrumbRow::keyboardItem(
    const std::vector<Item>& items) const
{
    int fromEnd = keyboardFromEnd_;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->clickable)
            continue;
        if (fromEnd-- == 0)
            return &*it;
    }
    return nullptr;
}

void SpaceBreadcrumbRow::keyPressEvent(QKeyEvent* event)
{
    const auto items = layoutItems();
    const int pressable = int(
        std::count_if(items.begin(), items.end(), [](const Item& item) { return item.clickable; }));
    const int key = event->key();
    // On macOS arrow keys carry the keypad modifier, so it is let through. Any other modifier
    // sends the key to the base class.
    if (pressable > 0 && !(event->modifiers() & ~Qt::KeypadModifier)) {
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            // The position counts from the right end, so Left adds and Right subtracts. It stops
            // at both ends without wrapping: with three pressable entries it stays within 0 to 2.
            keyboardFromEnd_
                = std::clamp(keyboardFromEnd_ + (key == Qt::Key_Left ? 1 : -1), 0, pressable - 1);
            update();
            event->accept();
            return;
        }
        if (OV3::isPressKey(*event)) {
            event->accept();
            if (const Item* item = keyboardItem(items))
                model_.navigate(item->entry.node.get());
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

QSize SpaceBreadcrumbRow::sizeHint() const
{
    return { 400, int(kHeight) };
}

// Lays the entries from left to right, x being the right edge of the one before. Each chevron gets
// its room here as spacing, symbol, spacing; paintEvent() works back from the box's left edge to
// find it, so the two must change together.
std::vector<SpaceBreadcrumbRow::Item> SpaceBreadcrumbRow::layoutItems() const
{
    const auto entries = model_.breadcrumbEntries();
    std::vector<Item> items;
    const qreal chevron = Platform::Symbols::size(kChevronPoints).width();
    qreal x = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0)
            x += kSpacing + chevron + kSpacing;
        Item item { entries[i], {}, {}, {}, true };
        // Tested before the position, as the folded entry has its own text and no symbol. The
        // missing symbol is how paintEvent() recognises it.
        if (entries[i].kind == SpaceBreadcrumb::Entry::Kind::ellipsis) {
            item.text = QStringLiteral("…");
            const qreal w = 12 + OV3Text::size(buttonFont(), item.text).width() + 12;
            item.box = { x, 0, w, kHeight };
        } else if (i + 1 == entries.size()) {
            item.text = middleElided(lastFont(), model_.friendlyName(entries[i].node.get()), 320);
            // The last entry is the folder already open, so it leads nowhere: clicks, keys and
            // tooltips all pass it by.
            item.clickable = false;
            item.box = { x, 0, 4 + OV3Text::size(lastFont(), item.text).width(), kHeight };
        } else {
            item.text = middleElided(buttonFont(), model_.friendlyName(entries[i].node.get()), 200);
            item.symbol = i == 0 ? QStringLiteral("internaldrive") : QStringLiteral("folder");
            // Padding, symbol, gap, text, padding: paintEvent() repeats the 14, 13 and 7 when it
            // places the symbol and the name.
            const qreal w = 14 + Platform::Symbols::size(13).width() + 7
                + OV3Text::size(buttonFont(), item.text).width() + 14;
            item.box = { x, 0, w, kHeight };
        }
        // For a QRectF, right() is left plus width, without the one-pixel offset of QRect.
        x = item.box.right();
        items.push_back(std::move(item));
    }
    return items;
}

void SpaceBreadcrumbRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto items = layoutItems();
    const qreal chevron = Platform::Symbols::size(kChevronPoints).width();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (i > 0) {
            const QRectF box(
                item.box.left() - kSpacing - chevron, (kHeight - chevron) / 2, chevron, chevron);
            Platform::Symbols::draw(painter, QStringLiteral("chevron.right"), box, kChevronPoints,
                QFont::DemiBold, OV3::Palette::ink3());
        }
        // The current folder is bare text without a pill; the 4 matches the margin added to its
        // width in layoutItems().
        if (!item.clickable) {
            painter.setPen(OV3::Palette::ink());
            OV3Text::draw(painter, item.box.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                lastFont(), OV3DisplayName::isolated(item.text));
            continue;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(OV3::Palette::glass2());
        painter.drawPath(OV3Shapes::continuousRect(item.box, 12));
        painter.setPen(OV3::Palette::ink());
        if (item.symbol.isEmpty()) {
            OV3Text::draw(painter, item.box, Qt::AlignCenter, buttonFont(), item.text);
            continue;
        }
        painter.setPen(QPen(OV3::Palette::lineGlass(), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(OV3Shapes::continuousRect(OV3Shapes::insetForStroke(item.box, 1), 12));
        const qreal symbol = Platform::Symbols::size(13).width();
        const QRectF symbolBox(item.box.left() + 14, (kHeight - symbol) / 2, symbol, symbol);
        Platform::Symbols::draw(
            painter, item.symbol, symbolBox, 13, QFont::DemiBold, OV3::Palette::ink());
        painter.setPen(OV3::Palette::ink());
        // The width comes to what layoutItems() measured for the text, plus 1.
        OV3Text::draw(painter,
            QRectF(symbolBox.right() + 7, 0, item.box.right() - 14 - symbolBox.right() - 7 + 1,
                kHeight),
            Qt::AlignLeft | Qt::AlignVCenter, buttonFont(), OV3DisplayName::isolated(item.text));
    }
    // Painted after the loop, so no pill covers the ring.
    if (const Item* item = keyboardItem(items))
        OV3FocusRing::paintInside(painter, *this, item->box, 12);
}

// Gaps, chevrons and the current folder give null. The result points into items and must not
// outlive it.
const SpaceBreadcrumbRow::Item* SpaceBreadcrumbRow::itemAt(
    const QPointF& point, const std::vector<Item>& items) const
{
    for (const Item& item : items) {
        if (item.clickable && item.box.contains(point))
            return &item;
    }
    return nullptr;
}

void SpaceBreadcrumbRow::mouseReleaseEvent(QMouseEvent* event)
{
    const auto items = layoutItems();
    // The entries in items share ownership of their nodes, so the raw pointer stays valid during
    // navigate() even if the model drops its path.
    if (const Item* item = itemAt(event->position(), items);
        item && event->button() == Qt::LeftButton)
        model_.navigate(item->entry.node.get());
}

bool SpaceBreadcrumbRow::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const auto items = layoutItems();
        const Item* item = itemAt(help->pos(), items);
        // Only the folded entry has a tooltip; over anything else an open one is hidden. The event
        // counts as handled either way, so QWidget's own tooltip handling does not run.
        if (item && item->entry.kind == SpaceBreadcrumb::Entry::Kind::ellipsis)
            QToolTip::showText(
                help->globalPos(), QStringLiteral("Pokaż ukryte foldery ścieżki"), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}
