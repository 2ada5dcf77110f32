#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The ELF section in which a program names the bundle identifier it was built as, so that
// a copy started outside any bundle (a build's own program) is still known for what it is.
#define ZORBELIN_IDENTITY_SECTION ".zorbelin.identifier"

namespace Platform
{

// The identifier the program in this file was built as; none when the file is not a 64-bit
// ELF program or names none. Reads the section headers only.
std::optional<QString> compiledBundleIdentifier(const QByteArray& programPath);

} // namespace Platform
