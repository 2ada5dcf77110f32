#pragma once

#include "Models/OVRiskLevel.h"

#include <QString>

#include <functional>
#include <vector>

// One kind of leftover that programs leave in temporary folders, recognised by its name.
struct TempJunkPattern {
    struct MatchKind {
        enum class Kind { prefix, suffix, exact, regula };
        Kind kind = Kind::exact;
        // The prefix, suffix or exact name; for a rule, its identifier (nazwa).
        QString text;
        std::function<bool(const QString&)> sprawdz;

        static MatchKind prefix(const QString& text) { return { Kind::prefix, text, {} }; }
        static MatchKind suffix(const QString& text) { return { Kind::suffix, text, {} }; }
        static MatchKind exact(const QString& text) { return { Kind::exact, text, {} }; }
        static MatchKind regula(const QString& nazwa, std::function<bool(const QString&)> test)
        {
            return { Kind::regula, nazwa, std::move(test) };
        }
        bool accepts(const QString& name) const;
    };

    MatchKind match;
    QString displayName;
    QString description;
    OVRiskLevel risk = OVRiskLevel::safe;
    int minAgeMinutes = 0;
};

// The built-in knowledge of temporary junk: decides from a name and an age alone.
namespace TempJunkPatternDB
{

const std::vector<TempJunkPattern>& patterns();
const std::vector<TempJunkPattern>& regulyOgolne();

// Names that are never junk, whatever the patterns say.
bool isBlacklisted(const QString& name);
// The first pattern that accepts the name decides alone: it is returned when the item is old
// enough, and otherwise nothing is. The pointer refers to the built-in tables.
const TempJunkPattern* matches(const QString& name, qint64 ageMinutes);

// The tests behind the rules "katalog-roboczy" and "identyfikator".
bool looksLikeWorkFolder(const QString& name);
bool startsWithIdentifier(const QString& name);

} // namespace TempJunkPatternDB
