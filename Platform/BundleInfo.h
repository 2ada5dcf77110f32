#pragma once

#include "Platform/Seam.h"

#include <QString>
#include <QUrl>
#include <QVariant>

#include <optional>

namespace Platform
{

// The main bundle's information property list, as far as the application reads it, and
// the values of the build that stand beside it (the service address, the download domain).
class BundleInfo
{
public:
    virtual ~BundleInfo() = default;

    // A raw value ("CFBundleShortVersionString", "CFBundleVersion", "CFBundleIdentifier",
    // "OrveluneDistributionChannel", "OrveluneAPIKey"); none when the key is absent.
    virtual std::optional<QVariant> value(const QString& key) const = 0;
    virtual QString bundleIdentifier() const = 0;
    virtual QUrl serviceUrl() const = 0;
    virtual QString downloadDomain() const = 0;

    // Where the running program lies: the bundle folder ("…/Zorbelin.app") when it runs
    // from one, otherwise the folder holding the executable.
    virtual QString bundlePath() const;

    // The value when it is text, otherwise none.
    std::optional<QString> string(const QString& key) const;
};

// Answers from the compile definitions of the build.
class BuildBundleInfo : public BundleInfo
{
public:
    std::optional<QVariant> value(const QString& key) const override;
    QString bundleIdentifier() const override;
    QUrl serviceUrl() const override;
    QString downloadDomain() const override;
};

inline BundleInfo& bundleInfo()
{
    return Seam<BundleInfo>::get();
}

} // namespace Platform
