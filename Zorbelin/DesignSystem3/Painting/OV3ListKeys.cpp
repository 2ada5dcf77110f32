/*
 * Maps a key to a row number without knowing the list's bounds, apart from the last row.
 */
#include "DesignSystem3/Painting/OV3ListKeys.h"

#include <Qt>

#include <algorithm>

namespace OV3ListKeys
{

std::optional<int> target(int key, int current, int lastRow, int page)
{
    // With current -1, paging counts from row 0: a page of 10 gives 10 or -10.
    const int from = std::max(current, 0);
    switch (key) {
    case Qt::Key_Up:
        return current < 0 ? 0 : from - 1;
    case Qt::Key_Down:
        return current < 0 ? 0 : from + 1;
    case Qt::Key_PageUp:
        return from - page;
    case Qt::Key_PageDown:
        return from + page;
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return lastRow;
    default:
        return std::nullopt;
    }
}

} // namespace OV3ListKeys
