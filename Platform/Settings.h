#pragma once

#include "Platform/Seam.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <mutex>
#include <optional>

class QSettings;

namespace Platform {

// The user defaults. Keys are used verbatim ("orvelune.lastScanPath"); an absent key is
// told apart from a stored false. Safe to use from any thread.
class Settings {
public:
    virtual ~Settings() = default;

    virtual std::optional<QVariant> value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    virtual void remove(const QString& key) = 0;

    bool contains(const QString& key) const { return value(key).has_value(); }
    // A boolean that defaults to on reads as on when absent.
    bool boolValue(const QString& key, bool whenAbsent) const;
    QString stringValue(const QString& key, const QString& whenAbsent = {}) const;
};

// QSettings in INI format, user scope, organisation "Orvelune". The INI format stores
// booleans and numbers as text; boolValue() and the QVariant conversions read them back.
class LinuxSettings : public Settings {
public:
    LinuxSettings();
    explicit LinuxSettings(const QString& iniFile);
    ~LinuxSettings() override;

    std::optional<QVariant> value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;

private:
    mutable std::mutex mutex_;
    std::unique_ptr<QSettings> settings_;
};

inline Settings& settings() { return Seam<Settings>::get(); }

} // namespace Platform
