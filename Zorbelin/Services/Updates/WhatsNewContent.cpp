/*
 * Finds the release notes that fit a version and decides whether they come up unasked. Version
 * strings become lists of integers in two ways: the lookup cuts at the first dash, while the
 * newer-than test leaves the dash inside its part, which then reads as 0. The auto-show step
 * compares the current version with the stored one first and looks up notes only when the current
 * one is newer.
 */
#include "Services/Updates/WhatsNewContent.h"

#include "Platform/Settings.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace
{

// An optional sign and decimal digits within the 64-bit range; anything else reads as 0.
qint64 versionPart(const QString& piece)
{
    static const QRegularExpression integer(QStringLiteral(R"(^[+-]?[0-9]+$)"));
    if (!integer.match(piece).hasMatch())
        return 0;
    bool ok = false;
    const qint64 value = piece.toLongLong(&ok);
    return ok ? value : 0;
}

QList<qint64> dottedParts(const QString& text)
{
    QList<qint64> parts;
    // Empty pieces are dropped, not read as 0: "3..4" gives 3, 4 and an empty string gives no
    // parts.
    for (const QString& piece : text.split(QLatin1Char('.'), Qt::SkipEmptyParts))
        parts.append(versionPart(piece));
    return parts;
}

// Lookup parts: only what comes before the first dash counts, so 3.0.6-dev is 3, 0, 6.
QList<qint64> czesci(const QString& version)
{
    const QStringList pieces = version.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return {};
    return dottedParts(pieces.first());
}

// Comparison parts: a dash is nothing special, so 3.4.9-beta is 3, 4, 0.
QList<qint64> components(const QString& version)
{
    return dottedParts(version);
}

} // namespace

namespace WhatsNewContent
{

std::optional<WhatsNewRelease> release(const QString& version, const QList<WhatsNewRelease>& from)
{
    for (const WhatsNewRelease& candidate : from) {
        if (candidate.version == version)
            return candidate;
    }
    const QList<qint64> wanted = czesci(version);
    const WhatsNewRelease* best = nullptr;
    QList<qint64> bestParts;
    for (const WhatsNewRelease& candidate : from) {
        const QList<qint64> parts = czesci(candidate.version);
        if (wanted < parts)
            continue;
        // The strict comparison keeps the first of equals: with 3.4.0-beta listed before 3.4.0, a
        // lookup of 3.4.1 returns the beta's notes.
        if (!best || bestParts < parts) {
            best = &candidate;
            bestParts = parts;
        }
    }
    if (!best)
        return std::nullopt;
    return *best;
}

} // namespace WhatsNewContent

namespace WhatsNewService
{

bool isNewer(const QString& a, const QString& than)
{
    const QList<qint64> left = components(a);
    const QList<qint64> right = components(than);
    // The first differing part decides: 3.10 against 3.9.5 stops at 10 > 9 and is newer.
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        const qint64 l = i < left.size() ? left[i] : 0;
        const qint64 r = i < right.size() ? right[i] : 0;
        if (l != r)
            return l > r;
    }
    return false;
}

std::optional<WhatsNewRelease> releaseToAutoShow(const QString& currentVersion,
    Platform::Settings& defaults, const QList<WhatsNewRelease>& releases)
{
    const auto stored = defaults.value(lastSeenKey);
    if (!stored) {
        defaults.setValue(lastSeenKey, currentVersion);
        return std::nullopt;
    }
    if (!isNewer(currentVersion, stored->toString()))
        return std::nullopt;
    auto notes = WhatsNewContent::release(currentVersion, releases);
    // Recorded only when there is nothing to show. Otherwise the stored version stays older, so
    // later calls offer the notes again until it is updated.
    if (!notes)
        defaults.setValue(lastSeenKey, currentVersion);
    return notes;
}

} // namespace WhatsNewService
