/*
 * Makes the Linux gate the default behind the PrivacyGate seam.
 */
#include "Platform/PrivacyGate.h"

namespace Platform
{

template <> std::shared_ptr<PrivacyGate> Seam<PrivacyGate>::makeDefault()
{
    return std::make_shared<LinuxPrivacyGate>();
}

} // namespace Platform
