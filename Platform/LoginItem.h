#pragma once

#include "Platform/Seam.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Platform
{

// Whether the program starts when the user logs in. The status values are the ones the
// settings log writes as numbers.
class LoginItem
{
public:
    enum class Status { notRegistered = 0, enabled = 1, requiresApproval = 2, notFound = 3 };

    virtual ~LoginItem() = default;

    virtual Status status() const = 0;
    // None on success, else what went wrong, for the log.
    virtual std::optional<QString> registerItem() = 0;
    virtual std::optional<QString> unregisterItem() = 0;
};

// An autostart entry <config home>/autostart/<bundle identifier>.desktop, written whole or
// not at all. It counts as enabled only while it starts this very program and is not hidden;
// nothing on Linux waits for approval.
class LinuxLoginItem : public LoginItem
{
public:
    struct Sources {
        // Empty means $XDG_CONFIG_HOME, else ~/.config.
        QString configHome;
        // Empty means the running program.
        QString program;
        QString bundleIdentifier;
        // Given to the program when it starts at login.
        QStringList arguments;
    };

    // What the entry passes by default: the promise of a quiet start, without a window.
    inline static const QString quietStartArgument = QStringLiteral("--w-tle");

    explicit LinuxLoginItem(Sources sources);

    QString entryPath() const;

    Status status() const override;
    std::optional<QString> registerItem() override;
    std::optional<QString> unregisterItem() override;

    // One argument as the Exec key of a desktop entry holds it: quoted where it has a
    // reserved character, then escaped as the entry's string values are.
    static QString execArgument(const QString& argument);
    // The Exec value back into its arguments; none when its quoting is broken.
    static std::optional<QStringList> execArguments(const QString& value);

private:
    QString program() const;

    Sources sources_;
};

inline LoginItem& loginItem()
{
    return Seam<LoginItem>::get();
}

} // namespace Platform
