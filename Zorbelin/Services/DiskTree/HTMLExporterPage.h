#pragma once

// The fixed parts of the tree-map page: its style block and its browser script.
namespace HTMLExporterPage
{
extern const char* const style;
extern const char* const script;
} // namespace HTMLExporterPage
