#include "DesignSystem3/Controls/OV3SearchField.h"

#include "DesignSystem3/Focus/OV3FocusRing.h"
#include "DesignSystem3/Overlays/OVInstantTooltipBinding.h"
#include "DesignSystem3/Painting/OV3Accessible.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Surfaces/OV3SymbolButton.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Platform/Symbols.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace
{

constexpr qreal kRadius = 12;

QSize symbolFrame(qreal points)
{
    const QSizeF box = Platform::Symbols::size(points);
    return { int(std::ceil(box.width())), int(std::ceil(box.height())) };
}

} // namespace

OV3SearchField::OV3SearchField(
    const QString& placeholder, const QString& clearTooltip, QWidget* parent)
    : OV3GlassCard(kRadius, std::nullopt, parent)
{
    auto* row = new QHBoxLayout;
    contentLayout()->setContentsMargins(13, 9, 13, 9);
    contentLayout()->addLayout(row);
    row->setSpacing(8);
    auto* glass = new OV3SymbolButton(QStringLiteral("magnifyingglass"), 12, QFont::DemiBold,
        OV3::Palette::ink3(), symbolFrame(12), this);
    glass->setEnabled(false);
    glass->setCursor(Qt::ArrowCursor);
    ov3MarkDecorative(glass);
    row->addWidget(glass);

    field_ = new QLineEdit(this);
    field_->setPlaceholderText(placeholder);
    field_->setAccessibleName(placeholder);
    field_->setFont(OV3Fonts::system(13).font);
    field_->setFrame(false);
    QPalette palette = field_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, OV3::Palette::ink());
    palette.setColor(QPalette::PlaceholderText, OV3::Palette::ink3());
    field_->setPalette(palette);
    field_->installEventFilter(this);
    connect(field_, &QLineEdit::textEdited, this, &OV3SearchField::edited);
    row->addWidget(field_, 1);

    clear_ = new OV3SymbolButton(QStringLiteral("xmark.circle.fill"), 12, QFont::Normal,
        OV3::Palette::ink3(), symbolFrame(12), this);
    ovInstantTooltip(clear_, clearTooltip, std::nullopt, 220);
    clear_->setAccessibleName(clearTooltip);
    clear_->setVisible(false);
    connect(clear_, &QAbstractButton::clicked, this, [this] { Q_EMIT edited(QString()); });
    row->addWidget(clear_);
}

void OV3SearchField::setText(const QString& text)
{
    if (field_->text() != text)
        field_->setText(text);
    clear_->setVisible(!text.isEmpty());
}

void OV3SearchField::paintEvent(QPaintEvent* event)
{
    OV3GlassCard::paintEvent(event);
    QPainter painter(this);
    const qreal inset = OV3FocusRing::kWidth / 2;
    OV3FocusRing::paint(painter, *field_,
        OV3Shapes::continuousRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), kRadius));
}

bool OV3SearchField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_
        && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return OV3GlassCard::eventFilter(watched, event);
}
