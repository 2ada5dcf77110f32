#pragma once

#include "Models/DuplicateGroup.h"

#include <QString>

#include <array>

// The result filters, in the order of their chips.
enum class DupFilter { all, images, documents, videos, downloads };

inline constexpr std::array<DupFilter, 5> allDupFilters = { DupFilter::all, DupFilter::images,
    DupFilter::documents, DupFilter::videos, DupFilter::downloads };

namespace DupFilters
{

// The chip's title: "Wszystkie", "Obrazy", "Dokumenty", "Wideo", "Pobrane".
QString rawValue(DupFilter filter);
// The kinds go by the lower-cased extension of the group's first file; "Pobrane" by any of
// its files lying in a Downloads folder.
bool passes(DupFilter filter, const DuplicateGroup& group);
// The extension after the last dot of the last path component; none for a leading dot only.
QString extension(const QString& path);

} // namespace DupFilters
