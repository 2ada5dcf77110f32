#pragma once

#include <QString>

// The path of a file or folder below tests/fixtures of the source tree. The folder is
// known to one source file only, so the other test sources compile alike in every clone
// and a clone in another folder reuses the compiler cache.
QString testFixture(const QString& relativePath);
