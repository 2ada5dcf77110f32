#pragma once

#include "DesignSystem3/Theme/OV3Styles.h"
#include "Models/OV3Screen.h"
#include "Models/SmartCareResult.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// What the results screen shows of a run: the hero, the three cards and the rows left to
// the user, read through a lookup of the run's tiles.
namespace ResultsContent
{

using TileLookup = std::function<std::optional<SmartCareTile>(SmartCareCategory)>;

struct Hero {
    QString eyebrow;
    QString title;
    QString subtitle;
    bool showsClean = false;
    bool operator==(const Hero&) const = default;
};

struct Card {
    QString title;
    OV3::IconStyle style;
    QString systemImage;
    QString stat;
    QString detail;
    OV3Screen opens;
    bool operator==(const Card&) const = default;
};

struct ManualRow {
    OV3::IconStyle style;
    QString systemImage;
    QString title;
    QString detail;
    std::optional<QString> size;
    bool showsDivider = false;
    OV3Screen opens;
    bool operator==(const ManualRow&) const = default;
};

// The junk a ready junk tile found; 0 otherwise.
qint64 junkBytes(const TileLookup& tile);
Hero hero(const TileLookup& tile);
QList<Card> cards(const TileLookup& tile);
QList<ManualRow> manualRows(const TileLookup& tile);
QString startupTitle(const std::optional<SmartCareTile>& startup);
QString startupDetail(const std::optional<SmartCareTile>& startup);
// How a card reads aloud.
QString cardAccessibility(const Card& card);

} // namespace ResultsContent
