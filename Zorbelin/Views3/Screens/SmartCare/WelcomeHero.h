#pragma once

#include "DesignSystem3/Surfaces/OV3StyledText.h"
#include "Views3/Screens/SmartCare/WelcomeFacts.h"

#include <QString>

#include <optional>

// The texts and actions of the home screen's hero card and its history line.
namespace WelcomeHero
{

// Which buttons the hero offers: the access request, the check, or the two that lead to
// cleaning.
enum class Buttons { access, check, review };
// How the eyebrow is coloured.
enum class EyebrowTone { plain, warn, bad };

QString eyebrow(const WelcomeFacts& facts);
EyebrowTone eyebrowTone(const std::optional<Verdict>& verdict);
QString title(const std::optional<Verdict>& verdict);
// The verdict's title, which claims all is well only when every tile of the check was read.
QString title(const WelcomeFacts& facts);
OV3TextRuns lead(const WelcomeFacts& facts);
Buttons buttons(const std::optional<Verdict>& verdict);
QString footnote(const std::optional<Verdict>& verdict);
// "Pokaż, co usunąć" needs junk with a size to lead to.
bool cleanEnabled(const WelcomeFacts& facts);
// Absent until a cleanup has reclaimed something.
std::optional<OV3TextRuns> historyLine(const WelcomeFacts& facts);

} // namespace WelcomeHero
