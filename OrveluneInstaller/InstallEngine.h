#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <variant>

// The installer's file work: which Applications folder receives the application, and the
// installation itself through a validated staging copy beside the installed one, swapped in
// by two moves inside one folder and rolled back when the swap fails. Keeps no state, shows
// nothing and writes no log; synchronous, on the caller's thread.
namespace InstallEngine
{

// The names the engine gives and looks for in a destination folder.
inline constexpr char kAppName[] = "Zorbelin.app";
inline constexpr char kOlderName[] = "Orvelune.app";
inline constexpr char kStagingPrefix[] = ".Zorbelin-install-";
inline constexpr char kPreviousPrefix[] = ".Zorbelin-previous-";
inline constexpr char kBundleSuffix[] = ".app";
// Where the installer carries the application, below its resources folder.
inline constexpr char kPayloadPath[] = "Payload/Zorbelin.app";

enum class Failure { invalidPayload, unsafeDestination };

// Why an installation stopped: one of the installer's own failures, or the system's error
// of a file step.
struct Error {
    std::optional<Failure> failure;
    int systemError = 0;

    static Error of(Failure failure) { return { failure, 0 }; }
    static Error system(int errorNumber) { return { std::nullopt, errorNumber }; }
    // The text the user reads.
    QString description() const;
    bool operator==(const Error&) const = default;
};

struct Installed {
    QString app;
    // The copy the installation replaced, under its ".Zorbelin-previous-" name.
    std::optional<QString> backup;
    bool operator==(const Installed&) const = default;
};

using Result = std::variant<Installed, Error>;
// Fails with an error when the bundle at the path is not acceptable.
using Validate = std::function<std::optional<Error>(const QString& bundle)>;
using IsWritable = std::function<bool(const QString& folder)>;

// Whether this user may write into the folder (access(2) with W_OK).
bool isWritable(const QString& folder);

// The folder that holds the application (the system-wide one first), a dangling link under
// its name included; else the system-wide folder when writable, else the user's. Reads only.
QString preferredDirectory(
    const QString& system, const QString& user, const IsWritable& writable = isWritable);

// Installs the bundle at `source` as `directory`/Zorbelin.app for an application whose
// identifier is `identifier`.
Result install(const QString& source, const QString& directory, const QString& identifier,
    const Validate& validate);

// Deletes the replaced copies that earlier runs left in the folder: the ".Zorbelin-previous-"
// folders that hold the application, outright. Never fails.
void usunPorzuconeKopie(const QString& directory, const QString& identifier);

} // namespace InstallEngine
