#pragma once

#include "Platform/MainBundle.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// Finds the application's resource files (the brand images, the help page) in the main
// bundle or in the separate resource bundle "Orvelune_Orvelune.bundle" shipped inside it.
// Where the resource bundle is, or that there is none, is decided at the first lookup that
// needs it and kept: a bundle that appears later is not noticed.
class OVResourceLookup
{
public:
    using Opener = std::function<std::optional<Platform::Bundle>(const QString& path)>;

    explicit OVResourceLookup(Platform::Bundle main, Opener open = &Platform::Bundle::open);

    // The resource's file from the main bundle, else from the resource bundle.
    std::optional<QString> url(const QString& name, const QString& extension) const;
    // The resource bundle, found on first use.
    const std::optional<Platform::Bundle>& resources() const;
    // Where the resource bundle may be, in the order they are tried.
    static QStringList candidates(const Platform::Bundle& main);

private:
    Platform::Bundle main_;
    Opener open_;
    mutable std::once_flag searched_;
    mutable std::optional<Platform::Bundle> resources_;
};

// The lookup of the running application, on its main bundle.
namespace OVResourceBundle
{

inline const QString bundleName = QStringLiteral("Orvelune_Orvelune.bundle");

const OVResourceLookup& shared();
std::optional<QString> url(const QString& name, const QString& extension);
const std::optional<Platform::Bundle>& resources();

} // namespace OVResourceBundle
