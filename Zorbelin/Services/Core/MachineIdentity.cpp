/*
 * Reads the serial number and model through the platform layer, and hashes the serial together
 * with a bundle identifier, so one machine gets different digests under different identifiers.
 */
#include "Services/Core/MachineIdentity.h"

#include "Platform/BundleInfo.h"
#include "Platform/MachineSerial.h"
#include "Platform/SystemInfo.h"

#include <QByteArray>

#include <openssl/evp.h>

namespace MachineIdentity
{

QString serialNumber()
{
    return Platform::machineSerial().serialNumber().value_or(QStringLiteral("unknown-mac"));
}

QString model()
{
    return Platform::systemInfo().hardwareModel().value_or(QString());
}

QString hashedMachineID(const QString& serial, const std::optional<QString>& bundleIdentifier)
{
    const QString identifier
        = bundleIdentifier.value_or(Platform::BuildBundleInfo().bundleIdentifier());
    const QByteArray text = (identifier + u':' + serial).toUtf8();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Anything but 1 means failure and gives an empty string; on success length is 32, which toHex
    // doubles to 64 digits.
    if (EVP_Digest(text.constData(), size_t(text.size()), digest, &length, EVP_sha256(), nullptr)
        != 1)
        return {};
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex());
}

} // namespace MachineIdentity
