#pragma once

#include "Foundation/EnumNames.h"

#include <QString>

#include <optional>

// The coarse kind of a tree node, chosen by its file name extension.
enum class FileType : quint8 {
    folder,
    image,
    video,
    pdf,
    document,
    spreadsheet,
    presentation,
    archive,
    audio,
    file,
};

namespace FileTypes
{

inline constexpr auto names = enumNames<FileType>({
    { FileType::folder, "folder" },
    { FileType::image, "image" },
    { FileType::video, "video" },
    { FileType::pdf, "pdf" },
    { FileType::document, "document" },
    { FileType::spreadsheet, "spreadsheet" },
    { FileType::presentation, "presentation" },
    { FileType::archive, "archive" },
    { FileType::audio, "audio" },
    { FileType::file, "file" },
});

inline constexpr auto allCases = names.values();

// Never gives folder; an unknown or empty extension gives file.
FileType fromExtension(QStringView extension);
QString rawValue(FileType type);
std::optional<FileType> fromRawValue(QStringView raw);

} // namespace FileTypes
