/*
 * Assembles a fixed-size panel from a title bar, a one-pixel divider and the content, stacked in a
 * column without gaps. All the work is done in the constructor: the optional symbol, header, close
 * button and content are added only when given, and the layouts make the added widgets children of
 * the panel, which then owns them.
 */
#include "DesignSystem/OVComponents/OVModal.h"

#include "DesignSystem/OVDesignTokens.h"
#include "DesignSystem3/Surfaces/OV3SymbolButton.h"
#include "Platform/Symbols.h"

#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace
{

// The design counts font sizes in points of one device-independent pixel each.
qreal designPoints(const QFont& font)
{
    // QFontInfo reports the size in pixels even when the font was set in points, where
    // QFont::pixelSize() would give -1.
    return QFontInfo(font).pixelSize();
}

QColor secondary()
{
    QColor color = OVDesignTokens::Color::primary();
    // Replaces the primary colour's alpha of 0.85; the result is 0.55, not a product of the two.
    color.setAlphaF(0.55f);
    return color;
}

class TitleSymbol : public QWidget
{
public:
    explicit TitleSymbol(QString name)
        : name_(std::move(name))
        , points_(designPoints(OVDesignTokens::Typography::modalTitle().font))
    {
        const QSizeF box = Platform::Symbols::size(points_);
        // Rounded up so that a fractional symbol box is not cut off at the widget's edge.
        setFixedSize(int(std::ceil(box.width())), int(std::ceil(box.height())));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Platform::Symbols::draw(painter, name_, QRectF(rect()), points_, QFont::DemiBold,
            OVDesignTokens::Color::primary());
    }

private:
    QString name_;
    qreal points_;
};

class Divider : public QWidget
{
public:
    Divider() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), QColor(255, 255, 255, 26));
    }
};

} // namespace

// The label and the divider start without a parent and get one when their layout is added to the
// column or they are added to it directly.
OVModal::OVModal(const QString& title, std::optional<QString> icon, int width, int height,
    std::function<void()> onClose, QWidget* header, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , title_(title)
    , titleLabel_(new QLabel(title))
    , divider_(new Divider)
{
    setFixedSize(width, height);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(24, 16, 24, 16);
    bar->setSpacing(12);
    auto* label = new QHBoxLayout;
    label->setSpacing(8);
    if (icon) {
        icon_ = new TitleSymbol(*icon);
        label->addWidget(icon_, 0, Qt::AlignVCenter);
    }
    // Without this, QLabel would guess the format and could render a title containing tags as rich
    // text.
    titleLabel_->setTextFormat(Qt::PlainText);
    titleLabel_->setFont(OVDesignTokens::Typography::modalTitle().font);
    QPalette palette = titleLabel_->palette();
    palette.setColor(QPalette::WindowText, OVDesignTokens::Color::primary());
    titleLabel_->setPalette(palette);
    label->addWidget(titleLabel_, 0, Qt::AlignVCenter);
    bar->addLayout(label);
    // Takes up the spare width, keeping the title at the left and pushing the header and close
    // button to the right.
    bar->addStretch(1);
    if (header)
        bar->addWidget(header, 0, Qt::AlignVCenter);
    // Without a close action no button is made and closeButton() stays null.
    if (onClose) {
        const qreal points = designPoints(OVDesignTokens::Typography::modalIcon().font);
        const QSizeF box = Platform::Symbols::size(points);
        close_ = new OV3SymbolButton(QStringLiteral("xmark.circle.fill"), points, QFont::Normal,
            secondary(), QSize(int(std::ceil(box.width())), int(std::ceil(box.height()))));
        close_->setToolTip(QStringLiteral("Zamknij"));
        close_->setAccessibleName(QStringLiteral("Zamknij"));
        connect(
            close_, &QAbstractButton::clicked, this, [onClose = std::move(onClose)] { onClose(); });
        bar->addWidget(close_, 0, Qt::AlignVCenter);
    }
    column->addLayout(bar);
    column->addWidget(divider_);
    // The stretch of 1 gives the content the height left under the bar and the divider.
    if (content)
        column->addWidget(content, 1);
}
