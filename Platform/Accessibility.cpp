/*
 * Answers whether animations should be held back, from desktop settings and the firmware's power
 * profile. For reduced motion the portal's answer comes first, then GTK's settings file, and
 * without either motion stays on. The file's parsed value is cached under a mutex together with a
 * stamp of the file, while the power profile is read on each call.
 */
#include "Platform/Accessibility.h"

#include "Platform/AccessibilityPortal.h"
#include "Platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <sys/stat.h>

namespace Platform
{

namespace
{

// Empty when the file can't be read, the key is absent or its value is not recognised. Case is
// ignored: "gtk-enable-animations = False" gives false.
std::optional<bool> readGtkAnimations(const QByteArray& path)
{
    constexpr qint64 largestSettings = 1024 * 1024;
    const std::optional<QByteArray> bytes = FileSystem::readRegularFile(path, largestSettings);
    if (!bytes)
        return std::nullopt;
    static const QRegularExpression line(
        QStringLiteral("^\\s*gtk-enable-animations\\s*=\\s*(\\S+)\\s*$"),
        QRegularExpression::MultilineOption);
    const auto match = line.match(QString::fromUtf8(*bytes));
    if (!match.hasMatch())
        return std::nullopt;
    const QString value = match.captured(1).toLower();
    if (value == QLatin1String("false") || value == QLatin1String("0"))
        return false;
    if (value == QLatin1String("true") || value == QLatin1String("1"))
        return true;
    return std::nullopt;
}

} // namespace

template <> std::shared_ptr<Accessibility> Seam<Accessibility>::makeDefault()
{
    return std::make_shared<LinuxAccessibility>();
}

LinuxAccessibility::LinuxAccessibility()
    : LinuxAccessibility(Sources {})
{
}

LinuxAccessibility::LinuxAccessibility(Sources sources)
    : sources_(std::move(sources))
{
    // An explicit folder wins over the environment variable, and that over ~/.config. The path is
    // fixed here, so a later change of the variable has no effect.
    QString folder = sources_.configHome;
    if (folder.isEmpty())
        folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (folder.isEmpty())
        folder = QDir::home().filePath(QStringLiteral(".config"));
    gtkSettings_ = QFile::encodeName(QDir(folder).filePath(QStringLiteral("gtk-3.0/settings.ini")));
    if (sources_.usePortal)
        portal_ = std::make_unique<AccessibilityPortal>();
}

// Defined here because the header only declares AccessibilityPortal, and unique_ptr needs the
// complete type to delete it.
LinuxAccessibility::~LinuxAccessibility() = default;

void LinuxAccessibility::announce(const QString& message)
{
    lastAnnouncement_ = message;
}

bool LinuxAccessibility::reduceMotion() const
{
    if (portal_) {
        // The settings say whether animations are on, the opposite of what is asked, hence the
        // negation.
        if (const auto animations = portal_->animations())
            return !*animations;
    }
    if (const auto animations = animationsFromGtkSettings())
        return !*animations;
    return false;
}

std::optional<bool> LinuxAccessibility::animationsFromGtkSettings() const
{
    // Asked by every moving view at every frame: the file is read again only when it changed.
    struct stat facts {
    };
    if (::stat(gtkSettings_.constData(), &facts) != 0)
        return std::nullopt;
    // A file replaced by renaming shows a new inode; one rewritten in place shows in its size or
    // times.
    const GtkSettingsStamp stamp { facts.st_ino, facts.st_size, facts.st_mtim.tv_sec,
        facts.st_mtim.tv_nsec, facts.st_ctim.tv_nsec };
    // Held through the read as well, so the stamp and the value change together for other threads.
    std::lock_guard lock(gtkMutex_);
    // A file without a usable value is remembered too, and is not parsed again until its stamp
    // changes.
    if (gtkStamp_ && *gtkStamp_ == stamp)
        return gtkAnimations_;
    gtkStamp_ = stamp;
    gtkAnimations_ = readGtkAnimations(gtkSettings_);
    return gtkAnimations_;
}

bool LinuxAccessibility::lowPowerMode() const
{
    QFile file(sources_.platformProfile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // The kernel ends the value with a newline, so "low-power\n" has to be trimmed before the
    // comparison.
    return file.readAll().trimmed() == "low-power";
}

} // namespace Platform
