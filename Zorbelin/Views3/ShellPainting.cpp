#include "Views3/ShellPainting.h"

#include "DesignSystem3/Theme/OV3Palette.h"

#include <QLabel>
#include <QPushButton>

namespace ShellPainting
{

QFont font(double pointSize, QFont::Weight weight)
{
    QFont face(QStringLiteral("Inter"));
    face.setPointSizeF(pointSize);
    face.setWeight(weight);
    return face;
}

QLabel* plainLabel(const QString& text, const QFont& face, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(face);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QPushButton* button(const QString& title, bool primary, QWidget* parent)
{
    auto* push = new QPushButton(title, parent);
    push->setFont(font(13, QFont::DemiBold));
    push->setCursor(Qt::PointingHandCursor);
    push->setMinimumHeight(34);
    const QColor fill = primary ? OV3::Palette::blue() : OV3::Palette::glassSoft();
    push->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3;"
                                       " border-radius: 10px; padding: 6px 16px; }"
                                       "QPushButton:disabled { color: %4; }")
                            .arg(fill.name(QColor::HexArgb), OV3::Palette::ink().name(),
                                OV3::Palette::lineGlass().name(QColor::HexArgb),
                                OV3::Palette::ink3().name(QColor::HexArgb)));
    return push;
}

} // namespace ShellPainting
