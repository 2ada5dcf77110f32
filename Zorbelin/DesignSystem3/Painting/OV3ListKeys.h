#pragma once

#include <optional>

// Where a key moves the current row of a list that paints its own rows: up and down by one,
// a page, or to either end; the first row when none is current yet. Nothing for other keys.
// The answer may lie outside the list: the caller clamps it to its rows.
namespace OV3ListKeys
{

std::optional<int> target(int key, int current, int lastRow, int page);

} // namespace OV3ListKeys
