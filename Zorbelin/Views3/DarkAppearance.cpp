/*
 * Switches the application to the Fusion style, then puts one palette built from the theme's
 * colours on the application and on its existing windows.
 */
#include "Views3/DarkAppearance.h"

#include "DesignSystem3/Theme/OV3Palette.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>
#include <QWidget>

void DarkAppearance::applyDark()
{
    // The factory returns null for a style it can't make; the current style then stays and the
    // palette still applies. The application owns the style it is given.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    QPalette palette;
    // With no colour group named, a role gets the same colour for active, inactive and disabled
    // widgets.
    palette.setColor(QPalette::Window, OV3::Palette::windowBgStart());
    palette.setColor(QPalette::WindowText, OV3::Palette::ink());
    palette.setColor(QPalette::Base, OV3::Palette::glass2());
    palette.setColor(QPalette::AlternateBase, OV3::Palette::glass());
    palette.setColor(QPalette::Text, OV3::Palette::ink());
    palette.setColor(QPalette::Button, OV3::Palette::glass());
    palette.setColor(QPalette::ButtonText, OV3::Palette::ink());
    palette.setColor(QPalette::Highlight, OV3::Palette::blue());
    palette.setColor(QPalette::HighlightedText, OV3::Palette::onAccent());
    palette.setColor(QPalette::ToolTipBase, OV3::Palette::glass());
    palette.setColor(QPalette::ToolTipText, OV3::Palette::ink());
    palette.setColor(QPalette::PlaceholderText, OV3::Palette::ink3());
    palette.setColor(QPalette::Link, OV3::Palette::link());
    QApplication::setPalette(palette);
    // Reaches only windows that exist now; later ones start from the application's palette.
    for (QWidget* window : QApplication::topLevelWidgets())
        window->setPalette(palette);
}
