/*
 * Answers both signature queries with none without looking at the file, and hands the seal check
 * to bundleSealHolds once the path is turned into the file system's own byte encoding.
 */
#include "Platform/CodeSigning.h"

#include "Platform/BundleSeal.h"

#include <QFile>

namespace Platform
{

template <> std::shared_ptr<CodeSigning> Seam<CodeSigning>::makeDefault()
{
    return std::make_shared<LinuxCodeSigning>();
}

std::optional<qint32> LinuxCodeSigning::checkValidity(const QString&, const QString&) const
{
    return std::nullopt;
}

std::optional<SigningInformation> LinuxCodeSigning::signingInformation(const QString&) const
{
    return std::nullopt;
}

bool LinuxCodeSigning::sealHolds(const QString& bundlePath) const
{
    return bundleSealHolds(QFile::encodeName(bundlePath));
}

} // namespace Platform
