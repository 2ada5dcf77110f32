/*
 * Builds one table row from three text blocks in a horizontal layout and paints a band behind it
 * when the row is odd. The texts and the assessment's colour are set once, in the constructor; the
 * band is drawn in the paint event, under the child widgets.
 */
#include "DesignSystem3/Surfaces/OV3HRow.h"

#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3.h"

#include <QHBoxLayout>
#include <QPainter>

OV3HRow::OV3HRow(const QString& label, const QString& value, const QString& assessment,
    OV3ValueStatus status, bool isOdd, QWidget* parent)
    : QWidget(parent)
    , isOdd_(isOdd)
    , label_(new OV3TextBlock(label, OV3Fonts::system(13.5), OV3::Palette::ink2()))
    , value_(new OV3TextBlock(value, OV3Fonts::system(13.5, QFont::Bold), OV3::Palette::ink()))
    , assessment_(
          new OV3TextBlock(assessment, OV3Fonts::system(12.5, QFont::Bold), statusColor(status)))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(13, 9, 13, 9);
    row->setSpacing(12);
    // The same fixed width in each row makes the values line up in a column from row to row.
    label_->setFixedWidth(kLabelWidth);
    // The value takes the width left over, which pushes the assessment to the trailing edge; its
    // vertical policy is kept.
    value_->setSizePolicy(QSizePolicy::Expanding, value_->sizePolicy().verticalPolicy());
    row->addWidget(label_, 0, Qt::AlignVCenter);
    row->addWidget(value_, 1, Qt::AlignVCenter);
    row->addWidget(assessment_, 0, Qt::AlignVCenter);
}

QColor OV3HRow::statusColor(OV3ValueStatus status)
{
    switch (status) {
    case OV3ValueStatus::ok:
        return OV3::Palette::vOK();
    case OV3ValueStatus::warn:
        return OV3::Palette::vWarn();
    case OV3ValueStatus::bad:
        return OV3::Palette::vBad();
    }
    // Reached for a value outside the enumerators, which is shown as bad rather than as fine.
    return OV3::Palette::vBad();
}

QColor OV3HRow::shading()
{
    return OV3::rgb(120, 120, 128, 0.09);
}

void OV3HRow::paintEvent(QPaintEvent*)
{
    if (!isOdd_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(OV3Shapes::continuousRect(QRectF(rect()), 10), shading());
}
