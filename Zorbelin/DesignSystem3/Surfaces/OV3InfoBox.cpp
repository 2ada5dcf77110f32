/*
 * Assembles a notice from a symbol, two texts and an optional button inside a glass card. The tone
 * is turned into a symbol, its colour and a tint by look; the tint goes to the base card, which
 * paints it under the content, and the other two go to a small symbol widget. Everything is set up
 * in the constructor.
 */
#include "DesignSystem3/Surfaces/OV3InfoBox.h"

#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3.h"
#include "Platform/Symbols.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace
{

// Reserves the symbol's box rounded up to whole pixels plus one row on top: a box 17.4 high gives
// a widget 19 high, with the symbol drawn from y = 1.
class ToneSymbol : public QWidget
{
public:
    ToneSymbol(QString symbol, QColor color)
        : symbol_(std::move(symbol))
        , color_(color)
    {
        const QSizeF box = Platform::Symbols::size(18);
        // 1 pt above the symbol lines it up with the title's first line.
        setFixedSize(int(std::ceil(box.width())), int(std::ceil(box.height())) + 1);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(QPointF(0, 1), Platform::Symbols::size(18));
        Platform::Symbols::draw(painter, symbol_, box, 18, QFont::Normal, color_);
    }

private:
    QString symbol_;
    QColor color_;
};

} // namespace

OV3InfoBox::ToneLook OV3InfoBox::look(OV3InfoTone tone)
{
    switch (tone) {
    case OV3InfoTone::info:
        // A transparent tint makes the card skip the tone fill, so a plain hint shows the bare
        // glass.
        return { QStringLiteral("info.circle"), OV3::Palette::ink3(), Qt::transparent };
    case OV3InfoTone::warn:
        return { QStringLiteral("exclamationmark.triangle"), OV3::Palette::vWarn(),
            OV3::Badge::warnBg() };
    case OV3InfoTone::bad:
        return { QStringLiteral("exclamationmark.circle"), OV3::Palette::vBad(),
            OV3::Badge::highBg() };
    }
    // A value outside the enumerators is shown as a hint; the info case returns directly, so this
    // call goes one level deep.
    return look(OV3InfoTone::info);
}

OV3InfoBox::OV3InfoBox(const QString& title, const QString& message, OV3InfoTone tone,
    std::optional<QString> actionTitle, std::function<void()> action, QWidget* parent)
    : OV3GlassCard(20, std::nullopt, parent)
    , title_(new OV3TextBlock(title, OV3Fonts::system(15, QFont::Bold), OV3::Palette::ink()))
    , message_(new OV3TextBlock(message, OV3Fonts::system(13), OV3::Palette::ink2()))
{
    const ToneLook toneLook = look(tone);
    setTint(toneLook.tint);
    // The base card was given no padding, since the sides and the top need different insets.
    contentLayout()->setContentsMargins(18, 14, 18, 14);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(new ToneSymbol(toneLook.symbol, toneLook.symbolColor), 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    message_->setLineSpacing(4);
    texts->addWidget(title_);
    texts->addWidget(message_);
    row->addLayout(texts, 1);
    // An empty std::function tests false, so a label without an action makes no button, and
    // actionButton() then returns null.
    if (actionTitle && action) {
        button_ = new OV3Button(
            *actionTitle, std::nullopt, OV3ButtonStyleKind::ghostSmall(), false, std::move(action));
        row->addWidget(button_, 0, Qt::AlignTop);
    }
    // The widgets above were created without a parent; adding the row to the card's layout makes
    // them the card's children, which then deletes them.
    contentLayout()->addLayout(row);
}
