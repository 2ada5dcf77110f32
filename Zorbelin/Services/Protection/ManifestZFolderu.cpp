/*
 * Loads an extension's manifest.json and swaps message placeholders in its two name fields for the
 * default locale's text. Both files pass through obiektZPliku, where a failed read or parse
 * becomes an empty object. A missing message file therefore leaves the placeholder standing, while
 * a missing manifest gives an empty result.
 */
#include "Services/Protection/ManifestZFolderu.h"

#include "Services/Core/ContentReader.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace ManifestZFolderu
{

namespace
{

// Far above any real manifest or message file; a folder anyone can point the browser at
// may hold anything.
constexpr qint64 najwiekszyPlik = 4 * 1024 * 1024;

QJsonObject obiektZPliku(const QString& path)
{
    const std::optional<QByteArray> bytes
        = ContentReader::readWhole(QFile::encodeName(path), najwiekszyPlik);
    if (!bytes)
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    // Valid JSON with an array at the top also ends as an empty object.
    return error.error == QJsonParseError::NoError ? document.object() : QJsonObject();
}

// "__MSG_extName__" names the message "extName", whatever its case.
QString nazwaKomunikatu(const QString& text)
{
    static const QString prefix = QStringLiteral("__MSG_");
    static const QString suffix = QStringLiteral("__");
    // The length test matters because prefix and suffix can overlap: "__MSG__" passes both text
    // tests with 7 characters, but a name needs more than 8.
    if (!text.startsWith(prefix) || !text.endsWith(suffix)
        || text.size() <= prefix.size() + suffix.size())
        return {};
    return text.mid(prefix.size(), text.size() - prefix.size() - suffix.size());
}

QString tekstKomunikatu(const QJsonObject& messages, const QString& name)
{
    // A plain lookup would heed case, so the keys are walked and the first match wins.
    for (auto it = messages.begin(); it != messages.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value().toObject().value(QLatin1String("message")).toString();
    return {};
}

bool bezpiecznaNazwaJezyka(const QString& locale)
{
    // The locale becomes one component of a path; a slash or ".." would lead out of _locales.
    return !locale.isEmpty() && !locale.contains(u'/') && locale != QLatin1String(".")
        && locale != QLatin1String("..");
}

} // namespace

QJsonObject wczytaj(const QString& folder)
{
    // A relative path would be resolved against the process's current directory.
    if (!QDir::isAbsolutePath(folder))
        return {};
    QJsonObject manifest = obiektZPliku(folder + QStringLiteral("/manifest.json"));
    const QString locale = manifest.value(QLatin1String("default_locale")).toString();
    if (!bezpiecznaNazwaJezyka(locale))
        return manifest;
    QJsonObject messages;
    bool read = false;
    for (const char* key : { "name", "short_name" }) {
        const QString message = nazwaKomunikatu(manifest.value(QLatin1String(key)).toString());
        if (message.isEmpty())
            continue;
        // Messages are read at most once, and only if a placeholder is found; the flag also stops
        // a second try after a failed read.
        if (!read) {
            messages = obiektZPliku(
                folder + QStringLiteral("/_locales/") + locale + QStringLiteral("/messages.json"));
            read = true;
        }
        const QString text = tekstKomunikatu(messages, message);
        if (!text.isEmpty())
            manifest.insert(QLatin1String(key), text);
    }
    return manifest;
}

} // namespace ManifestZFolderu
