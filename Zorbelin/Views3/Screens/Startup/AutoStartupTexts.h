#pragma once

#include "DesignSystem3/Controls/OV3Badge.h"
#include "DesignSystem3/Theme/OV3Styles.h"
#include "Services/Startup/StartupManager.h"

#include <QString>

#include <optional>

class StartupItem;

// What the startup-items screen writes and draws for its items, as functions of the items
// alone, so each text can be checked without a widget.
namespace AutoStartupTexts
{

// How many of the items are switched on: the ones that start with the Mac.
qsizetype switchedOn(const StartupManager::Items& items);
// How many of the items launchd could not be asked about.
qsizetype stateUnknown(const StartupManager::Items& items);
// Every item of the list, switched on or off, with its verb, so the head counts the rows
// the list shows and the footer splits; while the first listing runs (nothing listed yet)
// the scanning form. When some states could not be read, as items that may start.
QString headTitle(const StartupManager::Items& items, bool scanning);
// The header's subtitle: the head title, that the states could not be read where so, and
// what switching off means.
QString subtitle(const QString& headTitle, bool stateUnknown = false);
// How many items are on and how many off, and how many of unknown state where any.
QString footerSummary(const StartupManager::Items& items);

// The colour of an item's fallback tile: grey for an unknown job or one without category,
// else one of seven colours picked by the category's UTF-8 bytes, so a category keeps its
// colour.
OV3::IconStyle iconStyle(const StartupItem& item);
// The symbol of an item's fallback tile, by its category.
QString iconSymbol(const StartupItem& item);

// The row's second line: the description and category, after the first two findings'
// explanations when the verdict is not clean.
QString detailText(const StartupItem& item);
// What switching the item would do.
QString tooltipOpis(const StartupItem& item);
// The tooltip's title: the action a click takes.
QString tooltipTitle(const StartupItem& item);
QString statusText(const StartupItem& item);

struct VerdictBadge {
    QString text;
    OV3BadgeKind kind;
    bool operator==(const VerdictBadge&) const = default;
};
// The first finding of a verdict that is not clean.
std::optional<VerdictBadge> verdictBadge(const StartupItem& item);

} // namespace AutoStartupTexts
