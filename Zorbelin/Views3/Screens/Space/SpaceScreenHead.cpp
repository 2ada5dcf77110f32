/*
 * Builds a heading as a column of three labels, the eyebrow in capitals, then the title and the
 * subtitle, and returns the widget that holds them, owned by the parent given.
 */
#include "Views3/Screens/Space/SpaceScreenHead.h"

#include "DesignSystem3/Theme/OV3Font.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Views3/ShellPainting.h"

#include <QLabel>
#include <QVBoxLayout>

namespace SpaceScreenHead
{

QWidget* make(
    const QString& eyebrow, const QString& title, const QString& subtitle, QWidget* parent)
{
    auto* head = new QWidget(parent);
    auto* column = new QVBoxLayout(head);
    column->setContentsMargins(0, 24, 0, 18);
    column->setSpacing(6);
    column->addWidget(ShellPainting::plainLabel(
        eyebrow.toUpper(), OV3Fonts::system(11, QFont::Bold).font, OV3::Palette::cyan(), head));
    column->addWidget(ShellPainting::plainLabel(
        title, OV3Fonts::system(30, QFont::ExtraBold).font, OV3::Palette::ink(), head));
    auto* line = ShellPainting::plainLabel(
        subtitle, OV3Fonts::system(14).font, OV3::Palette::ink2(), head);
    // Lets a long subtitle break into lines in a narrow page instead of asking for its full width.
    line->setWordWrap(true);
    column->addWidget(line);
    return head;
}

} // namespace SpaceScreenHead
