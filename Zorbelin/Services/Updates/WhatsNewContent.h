#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace Platform
{
class Settings;
}

struct WhatsNewItem {
    QString systemImage;
    QString title;
    QString text;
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

// The built-in notes, in their stored order.
const QList<WhatsNewRelease>& releases();
// The release whose version has the same parts ("2.1" matches "2.1.0").
std::optional<WhatsNewRelease> release(
    const QString& version, const QList<WhatsNewRelease>& from = releases());
// Negative, zero or positive as a is older, the same or newer than b, part by part.
int compareVersions(const QString& a, const QString& b);

} // namespace WhatsNewContent

namespace WhatsNewService
{

inline const QString lastSeenKey = QStringLiteral("orvelune.lastSeenWhatsNewVersion");

// The notes to show by themselves once per new version: none on a first run (the version is
// recorded), the notes of a version newer than the recorded one, or none when that version
// has no notes (recorded then too). Returning notes records nothing: the sheet does that.
std::optional<WhatsNewRelease> releaseToAutoShow(const QString& currentVersion,
    Platform::Settings& defaults,
    const QList<WhatsNewRelease>& releases = WhatsNewContent::releases());

} // namespace WhatsNewService
