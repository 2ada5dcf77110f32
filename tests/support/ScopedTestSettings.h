#pragma once

#include "Platform/Settings.h"

#include <QTemporaryDir>

#include <memory>

// Fresh, empty user defaults in a temporary INI file, installed as the process's settings
// for the lifetime of the object.
class ScopedTestSettings
{
public:
    ScopedTestSettings()
        : settings_(std::make_shared<Platform::LinuxSettings>(
            dir_.filePath(QStringLiteral("defaults.ini"))))
        , seam_(settings_)
    {
    }

    Platform::Settings& operator*() const { return *settings_; }
    Platform::Settings* operator->() const { return settings_.get(); }

private:
    QTemporaryDir dir_;
    std::shared_ptr<Platform::LinuxSettings> settings_;
    Platform::ScopedSeam<Platform::Settings> seam_;
};
