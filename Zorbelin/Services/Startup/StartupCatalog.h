#pragma once

#include "Models/StartupItemInfo.h"

#include <QHash>
#include <QString>

#include <span>
#include <utility>

// The built-in knowledge of launchd jobs: well-known labels and software vendors, each with
// a Polish description, a category and how safe the job is to switch off, and the routine
// that makes a readable name out of a label. Pure functions over constant tables built once
// on first use; safe to call from any thread.
namespace StartupCatalog
{

using Row = std::pair<QString, StartupItemInfo>;

// The label table, exact labels compared with their case, in the order it is written.
std::span<const Row> knownItemRows();
const QHash<QString, StartupItemInfo>& knownItems();
// The vendor table, keyed by a two-piece reverse-domain prefix ("com.apple").
std::span<const Row> domainHintRows();
const QHash<QString, StartupItemInfo>& domainHints();

// The knowledge held for a label: its exact entry, else the first entry of the label table
// that begins the label or that the label begins, else its vendor's entry.
std::optional<StartupItemInfo> lookup(const QString& label);

// A readable name made from a label alone ("com.example.SuperTool.helper" gives
// "example Super Tool helper"); never empty for a non-empty label.
QString humanReadableName(const QString& label);

// One piece of a label with spaces between its words ("iCloudHelper" gives
// "i Cloud Helper"; "_" and "-" become spaces).
QString splitCamelCase(const QString& piece);

// The text for a job the knowledge does not cover.
QString unknownDescription();

// Everything a listed job shows: the lookup's entry (or the unknown job's description,
// class and empty category), with the display name always filled in, from the entry where
// it has one, else made from the label.
StartupItemInfo explain(const QString& label);

} // namespace StartupCatalog
