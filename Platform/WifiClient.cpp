/*
 * Makes the Linux client, which reports no interface, the seam's default.
 */
#include "Platform/WifiClient.h"

namespace Platform
{

template <> std::shared_ptr<WifiClient> Seam<WifiClient>::makeDefault()
{
    return std::make_shared<LinuxWifiClient>();
}

} // namespace Platform
