/*
 * Supplies the default Bluetooth client, which lists no devices.
 */
#include "Platform/BluetoothClient.h"

namespace Platform
{

template <> std::shared_ptr<BluetoothClient> Seam<BluetoothClient>::makeDefault()
{
    return std::make_shared<LinuxBluetoothClient>();
}

} // namespace Platform
