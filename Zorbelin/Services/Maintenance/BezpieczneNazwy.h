#pragma once

#include <QString>

namespace NaprawaInternetu
{

// A network service name that may stand between single quotes in a shell command: 1 to 120
// characters, none of them a quote, a backslash or a control character.
bool bezpiecznaNazwa(const QString& nazwa);

// A device name that may stand bare in a shell command: 1 to 24 letters and digits, at
// least one a digit ("en0").
bool bezpieczneUrzadzenie(const QString& nazwa);

} // namespace NaprawaInternetu
