#pragma once

#include "Models/StartupSafety.h"

#include <span>

// The literal rows of the startup knowledge, as written: UTF-8 texts, no display name where
// the name is made from the label.
namespace StartupCatalogTables
{

struct Literal {
    const char* key;
    StartupSafety safety;
    const char* category;
    const char* displayName;
    const char* description;
};

// Exact launchd labels.
std::span<const Literal> knownItems();
// Two-piece vendor prefixes; none has a display name.
std::span<const Literal> domainHints();

} // namespace StartupCatalogTables
