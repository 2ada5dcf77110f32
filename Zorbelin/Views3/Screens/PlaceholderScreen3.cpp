/*
 * Lays out a screen's title and a fixed note at the top of an otherwise empty page.
 */
#include "Views3/Screens/PlaceholderScreen3.h"

#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QVBoxLayout>

PlaceholderScreen3::PlaceholderScreen3(OV3Screen screen, QWidget* parent)
    : QWidget(parent)
    , screen_(screen)
{
    // The name is built from the screen's raw value, so each instance can be found by the screen
    // it stands for.
    setObjectName(QStringLiteral("screen-") + OV3Screens::rawValue(screen));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(36, 28, 36, 28);
    layout->setSpacing(8);
    layout->addWidget(new OV3TextBlock(
        OV3Screens::titlebarTitle(screen), OV3Fonts::system(28, QFont::Bold), OV3::Palette::ink()));
    layout->addWidget(
        new OV3TextBlock(QStringLiteral("Ten moduł pojawi się w jednej z kolejnych wersji."),
            OV3Fonts::system(14), OV3::Palette::ink2()));
    // Takes the spare height, keeping both texts at the top.
    layout->addStretch(1);
}
