#pragma once

#include "Platform/Seam.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Platform
{

// What the signature of a file on disk tells about itself.
struct SigningInformation {
    // The common names of the signing chain, leaf first; a certificate whose name cannot be
    // read is left out.
    QStringList certificateNames;
    // The code-signing flags, when the signature carries them (0x2 marks an ad hoc signature).
    std::optional<quint32> flags;
    // The team identifier sealed into the signature itself.
    std::optional<QString> teamIdentifier;
    bool operator==(const SigningInformation&) const = default;
};

// Static code-signature checks. Nothing here ever runs the examined program.
class CodeSigning
{
public:
    // Status codes of a validity check.
    static constexpr qint32 valid = 0;
    static constexpr qint32 signatureFailed = -67061;
    static constexpr qint32 unsigned_ = -67062;
    static constexpr qint32 requirementFailed = -67050;
    static constexpr qint32 certificateRevoked = -2147409652;

    virtual ~CodeSigning() = default;

    // Checks the signature of the file at path, against requirement when one is given
    // (requirement language, e.g. "anchor apple"), and returns the status; none when the
    // file cannot be inspected at all or the requirement cannot be compiled.
    virtual std::optional<qint32> checkValidity(
        const QString& path, const QString& requirement = {}) const = 0;
    // The signing information; none when it cannot be read.
    virtual std::optional<SigningInformation> signingInformation(const QString& path) const = 0;
    // Whether the bundle at path carries a seal that names exactly what it holds; no
    // particular signer is asked for. A bundle without a seal fails.
    virtual bool sealHolds(const QString& bundlePath) const = 0;
};

// Linux has no code signatures to verify: every file is uninspectable, which reads as
// "unknown". It must never read as "unsigned", which would brand every program as suspect.
// Bundles the build made carry the seal of Platform/BundleSeal.h, which is checked in full.
class LinuxCodeSigning : public CodeSigning
{
public:
    std::optional<qint32> checkValidity(
        const QString& path, const QString& requirement = {}) const override;
    std::optional<SigningInformation> signingInformation(const QString& path) const override;
    bool sealHolds(const QString& bundlePath) const override;
};

inline CodeSigning& codeSigning()
{
    return Seam<CodeSigning>::get();
}

} // namespace Platform
