/*
 * Hands out the shared motions, each built on its first use and kept until the process ends, and
 * decides whether pointer parallax may run. The parallax question without arguments passes the
 * live accessibility settings and the cached machine answer to the two-argument form, which holds
 * the decision itself.
 */
#include "DesignSystem3/Motion/OV3Motion.h"

#include "Platform/Accessibility.h"
#include "Platform/SystemInfo.h"

namespace OV3Motion
{

// The local static is built once, at the first call, even when threads race for it, and callers
// share that one object. Commas inside make's own parentheses do not split the macro argument.
#define OV3_MOTION(name, make)                                                                     \
    const OV3Animation& name()                                                                     \
    {                                                                                              \
        static const OV3Animation animation = make;                                                \
        return animation;                                                                          \
    }

OV3_MOTION(hover, OV3Animation::easeInOut(150))
OV3_MOTION(card, OV3Animation::easeInOut(220))
OV3_MOTION(press, OV3Animation::easeOut(120))
OV3_MOTION(sidebar, OV3Animation::easeInOut(280))
OV3_MOTION(ambient, OV3Animation::easeInOut(900))
OV3_MOTION(ring, OV3Animation::linear(500))
OV3_MOTION(orbHover, OV3Animation::easeOut(180))
OV3_MOTION(orbRelease, OV3Animation::easeOut(250))
OV3_MOTION(toastIn, OV3Animation::bezier(0.2, 0.7, 0.2, 1.0, 350))
OV3_MOTION(checkDraw, OV3Animation::easeInOut(500, 200))

#undef OV3_MOTION

bool isAppleSiliconMachine(const QString& machine)
{
    // "arm64" passes and "x86_64" does not; the comparison minds case.
    return machine.startsWith(QLatin1String("arm"));
}

bool isAppleSilicon()
{
    static const bool cached = isAppleSiliconMachine(Platform::systemInfo().machine());
    return cached;
}

bool parallax(const Platform::Accessibility& accessibility, bool appleSilicon)
{
    // Asked at every frame of a moving orb: a machine that never tilts reads no setting.
    if (!appleSilicon)
        return false;
    if (accessibility.reduceMotion())
        return false;
    if (accessibility.lowPowerMode())
        return false;
    return appleSilicon;
}

bool parallax()
{
    return parallax(Platform::accessibility(), isAppleSilicon());
}

bool reduceMotion()
{
    return Platform::accessibility().reduceMotion();
}

} // namespace OV3Motion
