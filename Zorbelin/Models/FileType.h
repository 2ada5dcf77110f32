#pragma once

#include <QString>

#include <array>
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

namespace FileTypes {

inline constexpr std::array<FileType, 10> allCases {
    FileType::folder, FileType::image, FileType::video, FileType::pdf, FileType::document,
    FileType::spreadsheet, FileType::presentation, FileType::archive, FileType::audio,
    FileType::file,
};

// Never gives folder; an unknown or empty extension gives file.
FileType fromExtension(QStringView extension);
QString rawValue(FileType type);
std::optional<FileType> fromRawValue(QStringView raw);

} // namespace FileTypes
