#pragma once

#include "Platform/Seam.h"

#include <QString>
#include <QVariant>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class QSettings;

namespace Platform
{

// The user defaults. Keys are used verbatim ("orvelune.lastScanPath"); an absent key is
// told apart from a stored false. Safe to use from any thread.
class Settings
{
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
// A change is read back at once and reaches the file soon after, written by a thread of
// the store's own: replacing the file waits for the disk, for hundreds of milliseconds
// while a scan keeps it busy, and the caller is usually the main thread. Closing the store
// writes what is still pending.
class LinuxSettings : public Settings
{
public:
    LinuxSettings();
    explicit LinuxSettings(const QString& iniFile);
    ~LinuxSettings() override;

    std::optional<QVariant> value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;

    // Writes the pending changes now, on the calling thread.
    void flush();

private:
    explicit LinuxSettings(std::unique_ptr<QSettings> settings);
    void writeWhenChanged();

    mutable std::mutex mutex_;
    std::unique_ptr<QSettings> settings_;
    std::condition_variable wake_;
    bool pending_ = false;
    bool closing_ = false;
    std::thread writer_;
};

inline Settings& settings()
{
    return Seam<Settings>::get();
}

} // namespace Platform
