/*
 * Puts one queued item into an OV3Row, with the tick and icon leading and the size and remove
 * button trailing. The item is the shared state: the tick reads its selection live and writes it
 * back before onToggle runs, and the item's own change signal brings a repaint when something else
 * alters it. Removal goes out through onRemove alone, so taking the row off the screen is the
 * caller's work.
 */
#include "Views3/Screens/Shredder/ShredRow3.h"

#include "DesignSystem3/Controls/OV3Check.h"
#include "DesignSystem3/Focus/OV3FocusRing.h"
#include "DesignSystem3/Graphics/OV3FileIcon.h"
#include "DesignSystem3/Graphics/OV3Icon3D.h"
#include "DesignSystem3/Measures/OV3SizeLabel.h"
#include "DesignSystem3/Motion/OV3Animation.h"
#include "DesignSystem3/Motion/OV3Transition.h"
#include "DesignSystem3/Overlays/OVInstantTooltipBinding.h"
#include "DesignSystem3/Painting/OV3DisplayName.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Surfaces/OV3Row.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "DesignSystem3/Theme/OV3Styles.h"
#include "Platform/Symbols.h"
#include "Views3/Screens/Shredder/ShredTexts.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>

namespace
{

// The square "xmark" that takes an item off the queue; it brightens under the pointer.
class ShredRemoveButton : public QAbstractButton
{
public:
    ShredRemoveButton()
    {
        setObjectName(QStringLiteral("shred-remove"));
        setFixedSize(26, 26);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setAccessibleName(QStringLiteral("Usuń z listy (nie usuwa pliku)"));
        // The transition's changed signal schedules a repaint, and paintEvent reads the current
        // value then. qOverload<> picks the update() that takes no arguments.
        connect(&hover_, &OV3Transition::changed, this, qOverload<>(&QWidget::update));
    }
    bool removeHovered() const { return hovered_; }

protected:
    void enterEvent(QEnterEvent* event) override
    {
        setHovered(true);
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        setHovered(false);
        QAbstractButton::leaveEvent(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal t = hover_.value();
        const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QPainterPath shape = OV3Shapes::continuousRect(body, 8);
        // t runs from 0 at rest to 1 when hovered; halfway the fill's alpha is 0.072 + 0.064 * 0.5
        // = 0.104. The outline stays constant.
        painter.fillPath(shape, OV3::rgb(255, 255, 255, 0.072 + (0.136 - 0.072) * t));
        painter.setPen(QPen(OV3::rgb(255, 255, 255, 0.156), 1));
        painter.drawPath(shape);
        const QColor from = OV3::Palette::ink3();
        const QColor to = OV3::Palette::ink();
        // Each channel is mixed by itself, alpha included, so a difference in opacity between the
        // two inks fades as well.
        const QColor glyph = QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
            float(from.greenF() + (to.greenF() - from.greenF()) * t),
            float(from.blueF() + (to.blueF() - from.blueF()) * t),
            float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
        QRectF area(QPointF(0, 0), Platform::Symbols::size(11));
        area.moveCenter(QRectF(rect()).center());
        Platform::Symbols::draw(painter, QStringLiteral("xmark"), area, 11, QFont::Bold, glyph);
        OV3FocusRing::paint(painter, *this,
            OV3Shapes::continuousRect(QRectF(rect()).adjusted(1.25, 1.25, -1.25, -1.25), 7));
    }

private:
    void setHovered(bool hovered)
    {
        // A repeated enter or leave does not start the transition again.
        if (hovered == hovered_)
            return;
        hovered_ = hovered;
        hover_.change(hovered ? 1 : 0, OV3Animation::easeOut(180));
    }

    bool hovered_ = false;
    OV3Transition hover_;
};

// Picks the icon by kind: a folder first, so one with a dot in its name does not get a file tile;
// then a plain document for a file with no extension; otherwise a tile labelled from the
// extension. The widget is returned without a parent, for the layout to adopt.
QWidget* iconFor(const ShredItem& item)
{
    if (item.isDirectory())
        return new OV3Icon3D(OV3::IconStyle::blue, 40, QStringLiteral("folder.fill"));
    const QString extension = ShredTexts::extension(item);
    if (extension.isEmpty())
        return new OV3Icon3D(OV3::IconStyle::grey, 40, QStringLiteral("doc.fill"));
    return new OV3FileIcon(
        ShredTexts::tileLabel(extension), OV3::fileIconStyleForExtension(extension));
}

} // namespace

ShredRow3::ShredRow3(ShredItemPtr item, bool showsDivider, const QString& home,
    std::function<void()> onToggle, std::function<void()> onRemove, QWidget* parent)
    : QWidget(parent)
    , item_(std::move(item))
    , onToggle_(std::move(onToggle))
{
    setObjectName(QStringLiteral("shred-row"));
    // item was moved into item_ above, so the body reads item_ from here on.
    const QString name = ShredTexts::name(*item_);

    auto* leading = new QWidget;
    auto* lead = new QHBoxLayout(leading);
    lead->setContentsMargins(0, 0, 0, 0);
    lead->setSpacing(12);
    const ShredItem* shown = item_.get();
    // The selection is read through the item whenever the check asks, not copied, so the two
    // cannot drift apart.
    check_ = new OV3Check({ [shown] { return shown->selected(); },
                              [this](bool on) {
                                  // Written before the callback, so a listener that counts the
                                  // selected items sees the new state.
                                  item_->setSelected(on);
                                  if (onToggle_)
                                      onToggle_();
                              } },
        QStringLiteral("Zaznacz element"));
    check_->setObjectName(QStringLiteral("shred-check"));
    check_->setAccessibleName(OV3DisplayName::oneLine(name));
    lead->addWidget(check_);
    icon_ = iconFor(*item_);
    icon_->setObjectName(QStringLiteral("shred-icon"));
    lead->addWidget(icon_);

    auto* end = new QWidget;
    auto* tail = new QHBoxLayout(end);
    tail->setContentsMargins(0, 0, 0, 0);
    tail->setSpacing(12);
    auto* size = new OV3SizeLabel(ShredTexts::size(item_->size()),
        item_->isDirectory() ? std::optional<QString>(QStringLiteral("folder")) : std::nullopt);
    size->setObjectName(QStringLiteral("shred-size"));
    tail->addWidget(size);
    auto* remove = new ShredRemoveButton;
    ovInstantTooltip(remove, QStringLiteral("Usuń z listy (nie usuwa pliku)"), std::nullopt, 220);
    // An empty onRemove makes the click do nothing.
    connect(remove, &QAbstractButton::clicked, this, [onRemove = std::move(onRemove)] {
        if (onRemove)
            onRemove();
    });
    remove_ = remove;
    tail->addWidget(remove);

    row_ = new OV3Row(OV3DisplayName::oneLine(name),
        OV3DisplayName::oneLine(ShredTexts::location(*item_, home)), showsDivider, leading, end);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(row_);

    // The receiver is the check, so this repaints the tick alone, and Qt drops the connection when
    // either object is gone.
    connect(item_.get(), &ShredItem::selectedChanged, check_, qOverload<>(&QWidget::update));
}
