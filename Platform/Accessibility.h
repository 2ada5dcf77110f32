#pragma once

#include "Platform/Seam.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>
#include <tuple>

#include <sys/types.h>

namespace Platform
{

// The two system settings that hold animations back: the user's wish for reduced motion
// and the power saving mode. Both are read afresh on every call (a settings file only when
// it changed), so a change made while the program runs takes effect at the next animation. Also the
// screen reader's spoken announcements.
class Accessibility
{
public:
    virtual ~Accessibility() = default;

    virtual bool reduceMotion() const = 0;
    virtual bool lowPowerMode() const = 0;
    // Asks the screen reader to speak `message`. Main thread.
    virtual void announce(const QString& message) = 0;
};

// The desktop's "enable animations" setting (through the settings portal, else GTK's own
// settings file) and the firmware's platform profile; off where neither can be read.
class AccessibilityPortal;

class LinuxAccessibility : public Accessibility
{
public:
    struct Sources {
        bool usePortal = true;
        // The folder holding gtk-3.0/settings.ini; empty means $XDG_CONFIG_HOME or ~/.config.
        QString configHome;
        QString platformProfile = QStringLiteral("/sys/firmware/acpi/platform_profile");
    };

    LinuxAccessibility();
    explicit LinuxAccessibility(Sources sources);
    ~LinuxAccessibility() override;

    bool reduceMotion() const override;
    bool lowPowerMode() const override;
    // The toolkit has no announcement to post: the message is kept, and nothing is spoken.
    void announce(const QString& message) override;
    const QString& lastAnnouncement() const { return lastAnnouncement_; }

private:
    std::optional<bool> animationsFromGtkSettings() const;

    // What the settings file was when it was last read: its inode, size and times.
    using GtkSettingsStamp = std::tuple<ino_t, off_t, time_t, long, long>;

    Sources sources_;
    QByteArray gtkSettings_;
    mutable std::mutex gtkMutex_;
    mutable std::optional<GtkSettingsStamp> gtkStamp_;
    mutable std::optional<bool> gtkAnimations_;
    std::unique_ptr<AccessibilityPortal> portal_;
    QString lastAnnouncement_;
};

inline Accessibility& accessibility()
{
    return Seam<Accessibility>::get();
}

} // namespace Platform
