/*
 * Gives each result filter its chip title and decides which duplicate groups it lets through. For
 * the image, document and video filters, the path of the group's first file is reduced to an
 * extension and looked up in one of three fixed sets, while the downloads filter tests the paths
 * themselves. Nothing is remembered between calls.
 */
#include "Views3/Screens/Duplicates/DupFilter.h"

#include <QSet>

#include <algorithm>

namespace DupFilters
{

namespace
{

// Entries are lower case and have no dot, the form firstExtension() returns; one written with a
// capital would never match.
const QSet<QString> kImageExts = { QStringLiteral("jpg"), QStringLiteral("jpeg"),
    QStringLiteral("png"), QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("gif"),
    QStringLiteral("raw"), QStringLiteral("tiff"), QStringLiteral("tif"), QStringLiteral("webp"),
    QStringLiteral("bmp"), QStringLiteral("svg"), QStringLiteral("psd") };
const QSet<QString> kDocumentExts = { QStringLiteral("pdf"), QStringLiteral("doc"),
    QStringLiteral("docx"), QStringLiteral("xls"), QStringLiteral("xlsx"), QStringLiteral("ppt"),
    QStringLiteral("pptx"), QStringLiteral("key"), QStringLiteral("pages"),
    QStringLiteral("numbers"), QStringLiteral("txt"), QStringLiteral("rtf"), QStringLiteral("csv"),
    QStringLiteral("md"), QStringLiteral("odt") };
const QSet<QString> kVideoExts = { QStringLiteral("mov"), QStringLiteral("mp4"),
    QStringLiteral("mkv"), QStringLiteral("avi"), QStringLiteral("m4v"), QStringLiteral("webm"),
    QStringLiteral("wmv"), QStringLiteral("mts"), QStringLiteral("mpg"), QStringLiteral("mpeg") };

// An empty group or a file without an extension gives an empty text, which is in none of the sets,
// so no kind filter lets it through.
QString firstExtension(const DuplicateGroup& group)
{
    const auto files = group.files();
    return files.isEmpty() ? QString() : extension(files.first()->url()).toLower();
}

} // namespace

QString rawValue(DupFilter filter)
{
    switch (filter) {
    case DupFilter::all:
        return QStringLiteral("Wszystkie");
    case DupFilter::images:
        return QStringLiteral("Obrazy");
    case DupFilter::documents:
        return QStringLiteral("Dokumenty");
    case DupFilter::videos:
        return QStringLiteral("Wideo");
    case DupFilter::downloads:
        return QStringLiteral("Pobrane");
    }
    return {};
}

bool passes(DupFilter filter, const DuplicateGroup& group)
{
    switch (filter) {
    case DupFilter::all:
        return true;
    case DupFilter::images:
        return kImageExts.contains(firstExtension(group));
    case DupFilter::documents:
        return kDocumentExts.contains(firstExtension(group));
    case DupFilter::videos:
        return kVideoExts.contains(firstExtension(group));
    case DupFilter::downloads: {
        const auto files = group.files();
        return std::any_of(files.begin(), files.end(), [](const DuplicateFilePtr& file) {
            // The slashes on both sides ask for a whole folder name: "/Users/x/Downloads/a.pdf"
            // passes, "/Users/x/Downloads2/a.pdf" does not. The case must match too.
            return file->url().contains(QStringLiteral("/Downloads/"));
        });
    }
    }
    return false;
}

QString extension(const QString& path)
{
    const QString name = path.section(u'/', -1);
    const qsizetype dot = name.lastIndexOf(u'.');
    // `dot` is -1 without a dot and 0 for a leading one, so ".profile" gives nothing, while
    // "a.tar.gz" gives "gz".
    return dot <= 0 ? QString() : name.mid(dot + 1);
}

} // namespace DupFilters
