#pragma once

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace Platform
{
class Settings;
}

// The colour of an item's icon and its backdrop. Engines may not know the design tokens, so the
// sheet turns the kind into its colour.
enum class WhatsNewTint { blue, accent, cyan, success, warning };

struct WhatsNewItem {
    // Made afresh for every item each time the catalogue is built: it only tells rows apart.
    QUuid id = QUuid::createUuid();
    QString icon;
    WhatsNewTint tint = WhatsNewTint::blue;
    QString title;
    QString detail;
    bool operator==(const WhatsNewItem&) const = default;
};

// The built-in release notes of one version.
struct WhatsNewRelease {
    QString version;
    QString headline;
    QList<WhatsNewItem> items;
    bool operator==(const WhatsNewRelease&) const = default;
};

namespace WhatsNewContent
{

// The built-in notes, newest first.
const QList<WhatsNewRelease>& releases();
// The release of exactly this version, else the one with the greatest lookup parts not above
// the version's (the part before the first dash, compared without padding: 3.4 lies below
// 3.4.0). None when every release lies above it.
std::optional<WhatsNewRelease> release(
    const QString& version, const QList<WhatsNewRelease>& from = releases());

} // namespace WhatsNewContent

namespace WhatsNewService
{

inline const QString lastSeenKey = QStringLiteral("orvelune.lastSeenWhatsNewVersion");

// Whether a is strictly newer than b, part by part with missing parts as 0; a part that is not
// a whole number (such as "9-beta") counts as 0.
bool isNewer(const QString& a, const QString& than);

// The notes to show by themselves once per new version: none on a first run (the version is
// recorded), the notes for a version newer than the recorded one, or none when no notes lie
// at or below that version (recorded then too). Returning notes records nothing: the sheet
// does that.
std::optional<WhatsNewRelease> releaseToAutoShow(const QString& currentVersion,
    Platform::Settings& defaults,
    const QList<WhatsNewRelease>& releases = WhatsNewContent::releases());

} // namespace WhatsNewService
