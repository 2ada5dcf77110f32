// A program outside any bundle that carries an identifier of its own, as the application's
// program started from a build does, for the installer's tests to find and end.
#include "Platform/CompiledIdentity.h"

#include <unistd.h>

[[gnu::used, gnu::section(ZORBELIN_IDENTITY_SECTION)]] static const char compiledIdentifier[]
    = "com.example.running-copy-test";

int main()
{
    for (;;)
        ::pause();
}
