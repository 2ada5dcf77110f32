#pragma once

// Tells which installed application owns a startup item.
namespace StartupOwnerResolver
{

// Builds the index of installed applications in the background and returns at once. The
// index comes with the startup-items subsystem; until then there is nothing to build.
void prewarm();

} // namespace StartupOwnerResolver
