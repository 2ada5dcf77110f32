/*
 * Lays out a warning symbol, a message and a flat close button in one row on a filled card, and
 * ties the close callback to the card's lifetime.
 */
#include "Views3/Components/ErrorNoticeBox.h"

#include "DesignSystem3/Graphics/SymbolGlyph.h"
#include "DesignSystem3/Surfaces/OV3FilledCard.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QHBoxLayout>
#include <QPushButton>

// The box is returned without a parent, so the caller has to place or delete it. The parts made
// here become its children through the layout installed on it.
QWidget* errorNoticeBox(
    const QString& message, std::function<void()> onClose, const QString& namePrefix)
{
    auto* box = new OV3FilledCard(OV3::rgb(255, 184, 0, 0.22), 12);
    box->setObjectName(namePrefix + QStringLiteral("-error-box"));
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(10, 10, 10, 10);
    line->setSpacing(8);
    line->addWidget(
        new SymbolGlyph(QStringLiteral("exclamationmark.triangle.fill"), 12, OV3::Palette::vWarn()),
        0, Qt::AlignVCenter);
    auto* text = OV3Stack::text(message, OV3Fonts::system(12), OV3::Palette::ink());
    text->setObjectName(namePrefix + QStringLiteral("-error-message"));
    text->setMaxLines(2);
    // Stretch 1 gives the spare width to the message, which keeps the button at the right edge.
    line->addWidget(text, 1, Qt::AlignVCenter);
    auto* close = new QPushButton(QStringLiteral("Zamknij"));
    close->setObjectName(namePrefix + QStringLiteral("-error-close"));
    close->setFlat(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setFont(OV3Fonts::system(12, QFont::DemiBold).font);
    // HexArgb carries the colour's alpha into the style sheet; the default name() would drop it.
    close->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }")
            .arg(OV3::Palette::ink2().name(QColor::HexArgb)));
    QObject::connect(close, &QPushButton::clicked, box, std::move(onClose));
    line->addWidget(close, 0, Qt::AlignVCenter);
    return box;
}
