#pragma once

#include <QString>

namespace Platform
{

// What a failed system call means, in Polish, for the places where a system error reaches
// the user: the C library's own text is English and stays in the log. The common causes a
// user can act on are named; any other error reads as a failure with its number.
QString systemErrorText(int errorNumber);

// The C library's own description, for the log beside the Polish text.
QString systemErrorLogText(int errorNumber);

} // namespace Platform
