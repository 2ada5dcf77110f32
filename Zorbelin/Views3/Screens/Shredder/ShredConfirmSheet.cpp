/*
 * Builds the confirmation as one column: header, warning, up to five names, the tick box and two
 * buttons. Control runs from the box's toggled signal to setUnderstood, which enables the
 * destructive button; the two callbacks are moved into their buttons, so the sheet itself neither
 * removes files nor closes. The items are read during construction alone, so later changes to the
 * list do not reach a sheet already shown. Its height follows from the wrapped texts at the fixed
 * width.
 */
#include "Views3/Screens/Shredder/ShredConfirmSheet.h"

#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Focus/OV3DefaultButton.h"
#include "DesignSystem3/Focus/OV3FocusRing.h"
#include "DesignSystem3/Graphics/OV3Orb.h"
#include "DesignSystem3/Painting/OV3Accessible.h"
#include "DesignSystem3/Painting/OV3DisplayName.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Platform/Symbols.h"
#include "Views3/Screens/Shredder/ShredTexts.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

using OV3Stack::text;

namespace
{

constexpr qreal kSheetRadius = 26;
constexpr int kListed = 5;

// A checkbox with its label beside it; a click anywhere on either flips it.
class ShredUnderstoodBox : public QAbstractButton
{
public:
    explicit ShredUnderstoodBox(const QString& label)
    {
        setCheckable(true);
        setText(label);
        setAccessibleName(label);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setFont(OV3Fonts::system(14, QFont::DemiBold).font);
    }
    QSize sizeHint() const override
    {
        // Inside this class text() is the button's own label, not the OV3Stack::text named by the
        // using above. The label starts at x = 2 + 18 + 8 = 28, so the 36 added to its width
        // leaves 8 to spare on the right.
        return { kBox + kGap + fontMetrics().horizontalAdvance(text()) + 10,
            std::max(kBox, fontMetrics().height()) + 4 };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(2, (height() - kBox) / 2.0, kBox, kBox);
        const QPainterPath shape = OV3Shapes::continuousRect(box, 4);
        if (isChecked()) {
            painter.fillPath(shape, OV3::Palette::blue());
            QRectF glyph(QPointF(0, 0), Platform::Symbols::size(10));
            glyph.moveCenter(box.center());
            Platform::Symbols::draw(painter, QStringLiteral("checkmark"), glyph, 10, QFont::Bold,
                OV3::Palette::onAccent());
        } else {
            painter.fillPath(shape, OV3::rgb(255, 255, 255, 0.08));
            painter.setPen(QPen(OV3::rgb(255, 255, 255, 0.35), 1));
            // The stroke's path is inset by half its width, with the radius cut from 4 to 3.5 to
            // match, so the box keeps the same outer size ticked or not.
            painter.drawPath(OV3Shapes::continuousRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3.5));
        }
        painter.setPen(OV3::Palette::ink());
        painter.setFont(font());
        painter.drawText(QRectF(box.right() + kGap, 0, width() - box.right() - kGap, height()),
            Qt::AlignLeft | Qt::AlignVCenter, text());
        OV3FocusRing::paint(painter, *this,
            OV3Shapes::continuousRect(QRectF(rect()).adjusted(1.25, 1.25, -1.25, -1.25), 6));
    }

private:
    static constexpr int kBox = 18;
    static constexpr int kGap = 8;
};

} // namespace

ShredConfirmSheet::ShredConfirmSheet(QList<ShredItemPtr> items, qint64 bytes,
    std::function<void()> onConfirm, std::function<void()> onCancel, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("shred-confirm-sheet"));
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 28, 28, 28);
    // No automatic spacing: the gaps between the blocks are the explicit addSpacing calls, which
    // differ.
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(16);
    header->addWidget(
        new OV3Orb(OV3::OrbStyle::red, 64, QStringLiteral("flame"), 0.44, false), 0, Qt::AlignTop);
    title_ = text(ShredTexts::sheetTitle(items.size(), bytes), OV3::Font2::screenTitle(),
        OV3::Palette::ink());
    title_->setTracking(-0.5);
    title_->setObjectName(QStringLiteral("sheet-title"));
    ov3MarkHeading(title_, title_->text());
    header->addWidget(title_, 1, Qt::AlignVCenter);
    column->addLayout(header);

    column->addSpacing(14);
    auto* warning = text(QStringLiteral("Nie trafią do Kosza. Tej operacji nie można cofnąć. "
                                        "Kopie w Time Machine i iCloud zostają."),
        OV3Fonts::system(15), OV3::Palette::ink2());
    warning->setLineSpacing(4);
    warning->setObjectName(QStringLiteral("sheet-warning"));
    column->addWidget(warning);

    column->addSpacing(14);
    auto* list = new QVBoxLayout;
    list->setSpacing(4);
    // kListed has to equal the 5 written into ShredTexts::sheetMoreLine, or the names shown and
    // the number left over will not add up. With 7 items this lists 5 names and the line below
    // counts the other 2; with 5 or fewer that line is empty and not added.
    for (qsizetype i = 0; i < std::min<qsizetype>(items.size(), kListed); ++i) {
        auto* name = text(OV3DisplayName::oneLine(ShredTexts::name(*items[i])), OV3::Font2::path(),
            OV3::Palette::ink2());
        name->setMaxLines(1);
        // Cutting the middle keeps both the start of a long name and its end, where the extension
        // is, in view.
        name->setElideMode(Qt::ElideMiddle);
        name->setObjectName(QStringLiteral("sheet-name"));
        lines_.append(name);
        list->addWidget(name);
    }
    const QString more = ShredTexts::sheetMoreLine(items.size());
    if (!more.isEmpty()) {
        auto* line = text(more, OV3::Font2::path(), OV3::Palette::ink3());
        line->setObjectName(QStringLiteral("sheet-more"));
        lines_.append(line);
        list->addWidget(line);
    }
    column->addLayout(list);

    column->addSpacing(20);
    box_ = new ShredUnderstoodBox(QStringLiteral("Rozumiem, że nie da się tego cofnąć"));
    box_->setObjectName(QStringLiteral("sheet-understood"));
    connect(box_, &QAbstractButton::toggled, this, [this](bool on) { setUnderstood(on); });
    column->addWidget(box_, 0, Qt::AlignLeft);

    column->addSpacing(24);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    keep_ = new OV3Button(QStringLiteral("Zostaw pliki"), std::nullopt, OV3ButtonStyleKind::ghost(),
        false, std::move(onCancel));
    keep_->setObjectName(QStringLiteral("sheet-keep"));
    buttons->addWidget(keep_);
    confirm_ = new OV3Button(QStringLiteral("Usuń na stałe"), QStringLiteral("flame.fill"),
        OV3ButtonStyleKind::danger(), false, std::move(onConfirm));
    confirm_->setObjectName(QStringLiteral("sheet-confirm"));
    // Matches the unticked box: toggled has not fired yet, so nothing else would set the button's
    // first state.
    confirm_->setEnabled(false);
    OV3DefaultButton::keepFromReturn(*confirm_);
    buttons->addWidget(confirm_);
    column->addLayout(buttons);
}

// Keeps the flag and the button in step; unticking the box disables the button again.
void ShredConfirmSheet::setUnderstood(bool understood)
{
    understood_ = understood;
    confirm_->setEnabled(understood);
}

int ShredConfirmSheet::heightForWidth(int w) const
{
    // The layout takes its own margins off first, so at 520 the contents are measured at 520 - 28
    // - 28 = 464. sizeHint asks for this height, which lets the sheet grow with a wrapping title.
    return layout()->totalHeightForWidth(w);
}

void ShredConfirmSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(
        OV3Shapes::continuousRect(QRectF(rect()), kSheetRadius), OV3::Palette::glass2());
}
