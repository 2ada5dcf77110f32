#pragma once

#include "Services/FileWalk/EntryFacts.h"
#include "Services/FileWalk/TreeWalk.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The file-system reads of the junk engine, over the walk layer: an item's facts without
// following links, one folder level, and a depth-first walk in which a link is never
// followed and counts as itself. Paths are bytes as the file system spells them; a
// target's own folder that is a link is not entered either, since the junk targets are
// places the program found, not folders a person chose.
namespace JunkFileSystem
{

using Facts = FileWalk::EntryFacts;
using FileWalk::WalkEntry;
using FileWalk::WalkOptions;
using FileWalk::WalkStep;

Facts factsOf(const QByteArray& path);
Facts factsOf(const QString& path);

enum class ProbeResult { exists, missing, unreadable };
// Opens the folder as a listing would: only "no such file" (or a link in its place) means
// missing.
ProbeResult probe(const QByteArray& path);

// Entries of one folder in the order the file system gives them; nothing when the folder
// cannot be listed.
std::optional<QList<QByteArray>> listNames(const QByteArray& folder, bool includeHidden);
std::optional<QStringList> listNames(const QString& folder, bool includeHidden);

// Pre-order walk below root (the root itself is not visited). False when the root cannot be
// opened; a stop from the visitor ends the walk early and still returns true.
bool walk(const QByteArray& root, const WalkOptions& options, const FileWalk::WalkVisitor& visit);

// A folder the file manager shows as one document (an application, a library package).
bool isPackageName(const QString& name);
// The extension after the last dot; a name that only begins with a dot has none.
QString pathExtension(const QString& name);
// The same of a name as bytes, lower-cased for comparing with a table of extensions.
QString lowerExtension(QByteArrayView name);
QString lastComponent(const QString& path);
// The path with every link resolved; the cleaned path when it cannot be resolved.
QString resolved(const QString& path);
QByteArray resolved(const QByteArray& path);

} // namespace JunkFileSystem
