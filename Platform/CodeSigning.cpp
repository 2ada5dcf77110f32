#include "Platform/CodeSigning.h"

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

} // namespace Platform
