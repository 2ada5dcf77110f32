#pragma once

#include "DesignSystem3/Motion/OV3Animation.h"

#include <QString>

namespace Platform
{
class Accessibility;
}

// The named motions of the current design generation, so that alike changes move alike.
namespace OV3Motion
{

const OV3Animation& hover();
const OV3Animation& card();
const OV3Animation& press();
const OV3Animation& sidebar();
const OV3Animation& ambient();
const OV3Animation& ring();
const OV3Animation& orbHover();
const OV3Animation& orbRelease();
const OV3Animation& toastIn();
const OV3Animation& checkDraw();

// Whether pointer-following parallax may run: never with Reduce Motion or Low Power Mode,
// and only on Apple silicon. Reads the settings afresh every time.
bool parallax();
bool parallax(const Platform::Accessibility& accessibility, bool appleSilicon);
// Whether a uname machine name is Apple silicon ("arm64"); decided once per process for
// the running machine.
bool isAppleSiliconMachine(const QString& machine);
bool isAppleSilicon();

// Whether the user has asked to reduce motion, read now.
bool reduceMotion();

} // namespace OV3Motion
