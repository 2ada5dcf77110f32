/*
 * Lists the pictures of the controls in two families, "button" and "control". buttons() crosses a
 * table of style kinds with a table of states and adds two variants for each kind: 8 kinds with 5
 * states and 2 variants give 56 shots. smallControls() covers checks, toggles, chips and badges.
 * The functions only describe shots; widgets are made later, when the test calls each closure, so
 * the closures carry copies of what they need.
 */
#include "DesignSystem3/Controls/OV3Badge.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Controls/OV3Check.h"
#include "DesignSystem3/Controls/OV3Chip.h"
#include "DesignSystem3/Controls/OV3Toggle.h"
#include "Gallery.h"
#include "support/WidgetStage.h"

#include <QTest>

namespace
{

using Kind = OV3ButtonStyleKind;

// The names end up in picture file names, as in button-ghost-rest.png, and must stay unique. A
// kind added here gets all its states and variants without further changes.
const struct {
    const char* name;
    Kind kind;
} kinds[] = {
    { "primary-smart", Kind::primary(OV3::Theme::smart) },
    { "primary-junk", Kind::primary(OV3::Theme::junk) },
    { "primary-privacy", Kind::primary(OV3::Theme::privacy) },
    { "ghost", Kind::ghost() },
    { "ghostSmall", Kind::ghostSmall() },
    { "yellow", Kind::yellow() },
    { "danger", Kind::danger() },
    { "dark", Kind::dark() },
};

// What to do to a button once it is placed. "rest" has an empty function, which the test checks
// for before calling; calling it would throw std::bad_function_call.
const struct {
    const char* name;
    std::function<void(QWidget*)> apply;
} states[] = {
    { "rest", {} },
    { "hovered", [](QWidget* w) { WidgetStage::hover(w, true); } },
    { "pressed", [](QWidget* w) { QTest::mousePress(w, Qt::LeftButton); } },
    { "disabled", [](QWidget* w) { w->setEnabled(false); } },
    { "focused",
        [](QWidget* w) {
            // Keyboard focus goes only to a widget in the active window, so the window is
            // activated first. The tab reason marks the focus as coming from the keyboard, which
            // Qt controls can tell from a mouse click.
            w->window()->activateWindow();
            w->setFocus(Qt::TabFocusReason);
        } },
};

std::vector<GalleryShot> buttons()
{
    std::vector<GalleryShot> shots;
    const QString sparkles = QStringLiteral("sparkles");
    for (const auto& k : kinds) {
        // Copied so that the closure can capture it by value: k is a loop reference, and the
        // closure runs after buttons() has returned.
        const Kind kind = k.kind;
        for (const auto& s : states) {
            shots.push_back(
                { QString::fromUtf8(k.name) + QLatin1Char('-') + QString::fromUtf8(s.name),
                    [kind, sparkles] {
                        return new OV3Button(
                            QStringLiteral("Posprzątaj teraz"), sparkles, kind, false, {});
                    },
                    s.apply, { sparkles } });
        }
        // No symbol and nothing after the closure, so state, symbols and width keep their
        // defaults.
        shots.push_back({ QString::fromUtf8(k.name) + QStringLiteral("-plain"), [kind] {
                             return new OV3Button(
                                 QStringLiteral("Anuluj"), std::nullopt, kind, false, {});
                         } });
        // The full-width flag goes together with a shot width of 420; at its size hint the button
        // would have no spare room to fill.
        shots.push_back({ QString::fromUtf8(k.name) + QStringLiteral("-fullWidth"),
            [kind] {
                return new OV3Button(
                    QStringLiteral("Usuń zaznaczone"), QStringLiteral("trash"), kind, true, {});
            },
            {}, { QStringLiteral("trash") }, 420 });
    }
    return shots;
}

std::vector<GalleryShot> smallControls()
{
    std::vector<GalleryShot> shots;
    for (const bool on : { false, true }) {
        const QString state = on ? QStringLiteral("on") : QStringLiteral("off");
        // The binding is created inside the closure, so every widget made gets its own value,
        // starting at the captured one.
        shots.push_back({ QStringLiteral("check-") + state, [on] {
                             return new OV3Check(
                                 OV3Binding<bool>::owned(on), QStringLiteral("Pamięć podręczna"));
                         } });
        shots.push_back({ QStringLiteral("toggle-") + state,
            [on] { return new OV3Toggle(OV3Binding<bool>::owned(on), QStringLiteral("Agent")); } });
        // Chips are named "active" and "inactive" instead of "on" and "off", giving
        // control-chip-active.png.
        shots.push_back({ QStringLiteral("chip-")
                + (on ? QStringLiteral("active") : QStringLiteral("inactive")),
            [on] { return new OV3Chip(QStringLiteral("Wszystkie"), on, {}); } });
    }
    shots.push_back({ QStringLiteral("chip-inactive-hovered"),
        [] { return new OV3Chip(QStringLiteral("Obrazy"), false, {}); },
        [](QWidget* w) { WidgetStage::hover(w, true); } });
    shots.push_back({ QStringLiteral("check-focused"),
        [] { return new OV3Check(OV3Binding<bool>::owned(true), QStringLiteral("Zaznacz")); },
        [](QWidget* w) {
            // Same order as for the buttons: activate the window, then give the focus.
            w->window()->activateWindow();
            w->setFocus(Qt::TabFocusReason);
        } });
    // A local table that is gone when the function returns, so the loop below hands the closures
    // copies of its text and kind.
    const struct {
        const char* name;
        const char* text;
        OV3BadgeKind kind;
    } badges[] = {
        { "ok", "w normie", OV3BadgeKind::ok },
        { "warn", "krytycznie mało", OV3BadgeKind::warn },
        { "impactHigh", "NIEODWRACALNE", OV3BadgeKind::impactHigh },
        { "impactMedium", "do decyzji", OV3BadgeKind::impactMedium },
        { "impactLow", "stary", OV3BadgeKind::impactLow },
    };
    for (const auto& b : badges) {
        const QString text = QString::fromUtf8(b.text);
        const OV3BadgeKind kind = b.kind;
        shots.push_back({ QStringLiteral("badge-") + QString::fromUtf8(b.name),
            [text, kind] { return new OV3Badge(text, kind); } });
    }
    return shots;
}

// Two families can live side by side because the family name prefixes each file name, which keeps
// them apart even if their shots share a name.
const GalleryFamily buttonFamily(QStringLiteral("button"), buttons);
const GalleryFamily controlFamily(QStringLiteral("control"), smallControls);

} // namespace
