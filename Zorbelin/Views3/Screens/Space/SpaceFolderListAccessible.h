#pragma once

// The folder list paints its rows itself, so assistive technology learns of them here: the
// list is a list element whose children are the rows on screen, each read as its name and
// size with what a press does, and pressed as a click would.
namespace SpaceFolderListAccessible
{

// Makes every folder list answer assistive technology with its rows; once per process.
void install();

} // namespace SpaceFolderListAccessible
