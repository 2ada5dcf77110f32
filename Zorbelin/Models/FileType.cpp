/*
 * Sorts file name extensions into coarse kinds by searching a table of lower-case literals, with
 * the plain file kind for what no group lists. Conversion to and from stored names goes through
 * the header's names table.
 */
#include "Models/FileType.h"

#include <initializer_list>

namespace FileTypes
{

namespace
{

struct Group {
    FileType type;
    std::initializer_list<const char*> extensions;
};

const Group groups[] = {
    { FileType::image,
        { "jpg", "jpeg", "png", "bmp", "gif", "webp", "tiff", "tif", "heic", "heif" } },
    { FileType::video, { "mp4", "avi", "mkv", "mov", "wmv", "webm", "m4v", "3gp", "flv" } },
    { FileType::pdf, { "pdf" } },
    { FileType::document, { "doc", "docx", "txt", "rtf", "odt", "pages" } },
    { FileType::spreadsheet, { "xls", "xlsx", "csv", "ods", "numbers" } },
    { FileType::presentation, { "ppt", "pptx", "odp", "key" } },
    { FileType::archive, { "zip", "rar", "7z", "tar", "gz", "dmg" } },
    { FileType::audio, { "mp3", "wav", "ogg", "m4a", "flac", "aac", "aiff" } },
};

} // namespace

FileType fromExtension(QStringView extension)
{
    // The longest entry, "numbers", has 7 characters, so longer strings skip the lower-casing and
    // the search; an entry beyond 8 characters would need a higher limit.
    if (extension.isEmpty() || extension.size() > 8)
        return FileType::file;
    const QString lower = extension.toString().toLower();
    // Entries have no dot: "JPG" gives image, ".jpg" gives file.
    for (const Group& group : groups) {
        for (const char* candidate : group.extensions) {
            if (lower == QLatin1String(candidate))
                return group.type;
        }
    }
    return FileType::file;
}

QString rawValue(FileType type)
{
    return names.rawValue(type);
}

std::optional<FileType> fromRawValue(QStringView raw)
{
    return names.fromRaw(raw);
}

} // namespace FileTypes
