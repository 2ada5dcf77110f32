// The identifier this program is built as, where the installer looks for it in a running
// copy's program: a copy started outside any bundle has no Info.plist to tell it.
#include "Platform/CompiledIdentity.h"

[[gnu::used, gnu::section(ZORBELIN_IDENTITY_SECTION)]] static const char compiledIdentifier[]
    = ZORBELIN_BUNDLE_IDENTIFIER;
