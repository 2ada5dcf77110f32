#include "Platform/Settings.h"

#include "Platform/SystemLog.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>

namespace Platform
{

template <> std::shared_ptr<Settings> Seam<Settings>::makeDefault()
{
    return std::make_shared<LinuxSettings>();
}

bool Settings::boolValue(const QString& key, bool whenAbsent) const
{
    const auto stored = value(key);
    return stored ? stored->toBool() : whenAbsent;
}

QString Settings::stringValue(const QString& key, const QString& whenAbsent) const
{
    const auto stored = value(key);
    return stored ? stored->toString() : whenAbsent;
}

namespace
{

// QSettings also writes its file from its thread's event loop after a change; here only the
// store's writer does, so that no write runs on the main thread or outside the store's lock.
class WrittenByTheStore : public QSettings
{
public:
    using QSettings::QSettings;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            return true;
        return QSettings::event(event);
    }
};

// QSettings reads its file, and the one of the organisation it falls back to, at once, and
// takes a lock file beside each to write: a FIFO at one of those names would hold the start
// for ever, and a link would lead the writes elsewhere. Such a name is passed over (told to
// the log), and the settings live in memory until the program ends.
QStringList unusableFiles(const QStringList& files)
{
    QStringList unusable;
    for (const QString& file : files)
        for (const QString& name : { file, file + QStringLiteral(".lock") }) {
            struct stat facts {
            };
            if (::lstat(QFile::encodeName(name).constData(), &facts) == 0
                && !S_ISREG(facts.st_mode))
                unusable << name;
        }
    return unusable;
}

std::unique_ptr<QSettings> settingsIn(const QString& iniFile, const QStringList& alsoRead)
{
    const QStringList unusable = unusableFiles(QStringList { iniFile } + alsoRead);
    if (unusable.isEmpty())
        return std::make_unique<WrittenByTheStore>(iniFile, QSettings::IniFormat);
    systemLog().info(QStringLiteral("pl.orvelune.zorbelin"), QStringLiteral("settings"),
        QStringLiteral("Ustawienia tylko w pamięci: pominięto wpisy, które nie są zwykłymi "
                       "plikami: ")
            + unusable.join(QStringLiteral(", ")));
    // No file: nothing is read, and a write reaches nothing.
    return std::make_unique<WrittenByTheStore>(QString(), QSettings::IniFormat);
}

std::unique_ptr<QSettings> userSettings()
{
    // Where QSettings keeps a user's INI settings here, and its organisation-wide fallback.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString organisation = QDir(folder).filePath(QStringLiteral("Orvelune"));
    const QString own = QDir(organisation).filePath(QStringLiteral("Zorbelin.ini"));
    if (unusableFiles({ own, organisation + QStringLiteral(".ini") }).isEmpty())
        return std::make_unique<WrittenByTheStore>(QSettings::IniFormat, QSettings::UserScope,
            QStringLiteral("Orvelune"), QStringLiteral("Zorbelin"));
    return settingsIn(own, { organisation + QStringLiteral(".ini") });
}

} // namespace

LinuxSettings::LinuxSettings()
    : LinuxSettings(userSettings())
{
}

LinuxSettings::LinuxSettings(const QString& iniFile)
    : LinuxSettings(settingsIn(iniFile, {}))
{
}

LinuxSettings::LinuxSettings(std::unique_ptr<QSettings> settings)
    : settings_(std::move(settings))
    , writer_([this] { writeWhenChanged(); })
{
}

LinuxSettings::~LinuxSettings()
{
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    wake_.notify_one();
    writer_.join();
}

std::optional<QVariant> LinuxSettings::value(const QString& key) const
{
    std::lock_guard lock(mutex_);
    if (!settings_->contains(key))
        return std::nullopt;
    return settings_->value(key);
}

void LinuxSettings::setValue(const QString& key, const QVariant& value)
{
    {
        std::lock_guard lock(mutex_);
        settings_->setValue(key, value);
        pending_ = true;
    }
    wake_.notify_one();
}

void LinuxSettings::remove(const QString& key)
{
    {
        std::lock_guard lock(mutex_);
        settings_->remove(key);
        pending_ = true;
    }
    wake_.notify_one();
}

void LinuxSettings::flush()
{
    std::lock_guard lock(mutex_);
    settings_->sync();
    pending_ = false;
}

void LinuxSettings::writeWhenChanged()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || closing_; });
        if (pending_) {
            pending_ = false;
            settings_->sync();
        }
        if (closing_)
            return;
    }
}

} // namespace Platform
