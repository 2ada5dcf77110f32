#pragma once

// The file list paints its rows itself, so assistive technology learns of them here: the list
// is a list element whose children are the rows in sight, each read as its whole path (the row
// may show it shortened) and said to be chosen when it is.
namespace FullFileListAccessible
{

// Makes every file list answer assistive technology with its rows; once per process.
void install();

} // namespace FullFileListAccessible
