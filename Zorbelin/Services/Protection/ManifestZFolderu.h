#pragma once

#include <QJsonObject>
#include <QString>

// The manifest of an extension the browser loads from a folder (developer mode, or the
// command line): the browser keeps no copy of it in the profile, only the folder's path.
namespace ManifestZFolderu
{

// <folder>/manifest.json as an object, with a "name" or "short_name" that points into the
// extension's messages replaced by its text for the manifest's default locale, where the
// folder has one. Empty when the folder is not absolute or the file is not a regular file
// of a sane size holding a JSON object.
QJsonObject wczytaj(const QString& folder);

} // namespace ManifestZFolderu
