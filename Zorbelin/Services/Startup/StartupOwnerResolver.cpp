#include "Services/Startup/StartupOwnerResolver.h"

namespace StartupOwnerResolver
{

void prewarm()
{
}

} // namespace StartupOwnerResolver
