/*
 * Lists the pictures of the button and badge from the DesignSystem folder, as family "older".
 * Buttons are the full cross of 6 styles, 3 sizes and 3 states, which makes 54 shots; badges come
 * in two tones, each with and without a symbol, which makes 4 more. The closures copy style, size
 * and tone, since they run after older() has returned and its tables are gone.
 */
#include "DesignSystem/OVComponents/OVBadge.h"
#include "DesignSystem/OVComponents/OVButton.h"
#include "DesignSystem/OVDesignTokens.h"
#include "Gallery.h"

#include <QTest>

namespace
{

std::vector<GalleryShot> older()
{
    std::vector<GalleryShot> shots;
    const struct {
        const char* name;
        OVButtonStyle style;
    } styles[] = { { "primary", OVButtonStyle::primary }, { "secondary", OVButtonStyle::secondary },
        { "destructive", OVButtonStyle::destructive }, { "soft", OVButtonStyle::soft },
        { "glass", OVButtonStyle::glass }, { "glassProminent", OVButtonStyle::glassProminent } };
    const struct {
        const char* name;
        OVButtonSize size;
    } sizes[] = { { "small", OVButtonSize::small }, { "regular", OVButtonSize::regular },
        { "large", OVButtonSize::large } };
    // Three states only, with no hover or focus. Another entry here adds 18 pictures, one for
    // every style and size.
    const struct {
        const char* name;
        std::function<void(QWidget*)> apply;
    } states[]
        = { { "rest", {} }, { "pressed", [](QWidget* w) { QTest::mousePress(w, Qt::LeftButton); } },
              { "disabled", [](QWidget* w) { w->setEnabled(false); } } };
    for (const auto& style : styles) {
        for (const auto& size : sizes) {
            for (const auto& state : states) {
                // Copied out of the loop references so that the closure can hold them by value.
                const OVButtonStyle s = style.style;
                const OVButtonSize z = size.size;
                // Passing all three names to one arg() call replaces the markers in a single pass,
                // so a name containing a percent sign and digit would not be taken for a marker.
                // The first shot is named button-primary-small-rest and saved with the family name
                // in front, as older-button-primary-small-rest.
                shots.push_back(
                    { QStringLiteral("button-%1-%2-%3")
                            .arg(QString::fromUtf8(style.name), QString::fromUtf8(size.name),
                                QString::fromUtf8(state.name)),
                        [s, z] {
                            return new OVButton(s, z, {},
                                OVButtonLabel { QStringLiteral("lock.shield"),
                                    QStringLiteral("Otwórz Ustawienia") });
                        },
                        state.apply, { QStringLiteral("lock.shield") } });
            }
        }
    }
    // The loop adds two shots per tone, for instance badge-solid with a symbol and
    // badge-solid-plain without one. The text and colour differ between the two as well.
    for (const auto tone : { OVBadge::Tone::solid, OVBadge::Tone::soft }) {
        const QString toneName
            = tone == OVBadge::Tone::solid ? QStringLiteral("solid") : QStringLiteral("soft");
        shots.push_back({ QStringLiteral("badge-") + toneName,
            [tone] {
                return new OVBadge(QStringLiteral("tag.fill"), QStringLiteral("Wersja 2.1.9"),
                    OVDesignTokens::Color::accent(), tone);
            },
            {}, { QStringLiteral("tag.fill") } });
        // This one lists no symbols, so the test has none to resolve for it.
        shots.push_back({ QStringLiteral("badge-") + toneName + QStringLiteral("-plain"), [tone] {
                             return new OVBadge(std::nullopt, QStringLiteral("Nowość"),
                                 OVDesignTokens::Color::success(), tone);
                         } });
    }
    return shots;
}

const GalleryFamily olderFamily(QStringLiteral("older"), older);

} // namespace
