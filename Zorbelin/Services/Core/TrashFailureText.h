#pragma once

#include "Platform/Trash.h"

#include <QString>

// What the user is told about a move to the Trash that did not happen, where the cause is
// one they can act on: why, and what to do. Empty for any other cause.
namespace TrashFailureText
{

QString describe(const Platform::TrashResult& failure);

} // namespace TrashFailureText
