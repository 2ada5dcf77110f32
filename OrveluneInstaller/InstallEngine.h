#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <variant>

// The installer's file work: which Applications folder receives the application, and the
// installation itself through a validated staging copy beside the installed one, swapped in
// one step where the file system can (by two moves inside one folder where it cannot,
// rolled back when the second fails). A run ended at any moment leaves one whole
// application under its name, or a replaced copy aside that the next run puts back first.
// Keeps no state, shows nothing and writes no log; synchronous, on the caller's thread.
namespace InstallEngine
{

// The names the engine gives and looks for in a destination folder.
inline constexpr char kAppName[] = "Zorbelin.app";
inline constexpr char kOlderName[] = "Orvelune.app";
inline constexpr char kStagingPrefix[] = ".Zorbelin-install-";
inline constexpr char kPreviousPrefix[] = ".Zorbelin-previous-";
// A replaced copy is renamed to this before it is deleted, so a deletion cut short never
// leaves a partial copy under a name the next run would put back.
inline constexpr char kRemovingPrefix[] = ".Zorbelin-removing-";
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

// The moments of a run a caller may watch; a test holds the run there to end the process.
enum class Moment {
    // Before the staging copy is made, the folder already put in order.
    copying,
    // The staging copy made and validated, nothing installed touched yet.
    copied,
    // Between the two steps of the replacement: after a swap in one step, the new copy in
    // place and the replaced one not yet under its aside name; with two moves, the
    // installed copy aside and the new one not yet in its place.
    midSwap,
};

struct Probe {
    std::function<void(Moment)> reached;
    // Acts as on a file system that cannot swap in one step.
    bool refuseExchange = false;
};

// Whether this user may write into the folder (access(2) with W_OK).
bool isWritable(const QString& folder);

// The folder that holds the application (the system-wide one first), a dangling link under
// its name included; else the system-wide folder when writable, else the user's. Reads only.
QString preferredDirectory(
    const QString& system, const QString& user, const IsWritable& writable = isWritable);

// Installs the bundle at `source` as `directory`/Zorbelin.app for an application whose
// identifier is `identifier`. A replaced copy an earlier run left aside with no application
// in its place is put back first; what earlier runs left behind is deleted only once the
// new copy is in place.
Result install(const QString& source, const QString& directory, const QString& identifier,
    const Validate& validate, const Probe& probe = {});

// Deletes the replaced copies that earlier runs left in the folder: the ".Zorbelin-previous-"
// folders that hold the application, and those of the installer's own naming ("-" and a
// UUID) whatever is left of them, outright. Never fails.
void usunPorzuconeKopie(const QString& directory, const QString& identifier);

// Deletes a copy the installation replaced (Installed::backup) under a ".Zorbelin-removing-"
// name of its own, so a deletion cut short leaves what is left only where
// removeLeftCopies takes it away, never a partial copy a later run could put back. Never
// fails: a copy that cannot be deleted stays.
void deleteReplacedCopy(const QString& copy);

// Deletes the staging copies and the deletions that runs ended early left in the folder,
// whole or partial: the folders named ".Zorbelin-install-" or ".Zorbelin-removing-" with a
// UUID and ".app", `keep` excepted. Never fails.
void removeLeftCopies(const QString& directory, const QByteArray& keep = {});

} // namespace InstallEngine
