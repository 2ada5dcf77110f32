#pragma once

#include "Platform/CodeSigning.h"

#include <QHash>
#include <QSet>

#include <mutex>

// Signatures a test describes per path. A path it does not describe cannot be inspected.
// Requirement checks pass only for the requirements listed as satisfied; every check is
// recorded, so a test can tell which ones were made.
class FakeCodeSigning : public Platform::CodeSigning
{
public:
    struct Signature {
        qint32 status = valid;
        std::optional<Platform::SigningInformation> information;
        QSet<QString> satisfiedRequirements;
    };

    QHash<QString, Signature> signatures;
    // The bundles whose seal holds.
    QSet<QString> sealedBundles;

    std::optional<qint32> checkValidity(
        const QString& path, const QString& requirement = {}) const override
    {
        {
            std::lock_guard lock(mutex_);
            checked_.append({ path, requirement });
        }
        const auto found = signatures.constFind(path);
        if (found == signatures.constEnd())
            return std::nullopt;
        if (requirement.isEmpty() || found->status != valid)
            return found->status;
        return found->satisfiedRequirements.contains(requirement) ? valid : requirementFailed;
    }

    std::optional<Platform::SigningInformation> signingInformation(
        const QString& path) const override
    {
        const auto found = signatures.constFind(path);
        return found == signatures.constEnd() ? std::nullopt : found->information;
    }

    bool sealHolds(const QString& bundlePath) const override
    {
        return sealedBundles.contains(bundlePath);
    }

    // The requirements checked for path, in order (an empty text for the plain check).
    QStringList requirementsChecked(const QString& path) const
    {
        std::lock_guard lock(mutex_);
        QStringList result;
        for (const auto& [checkedPath, requirement] : checked_) {
            if (checkedPath == path)
                result.append(requirement);
        }
        return result;
    }

private:
    mutable std::mutex mutex_;
    mutable QList<std::pair<QString, QString>> checked_;
};
