#pragma once

#include "Models/AppLeftover.h"
#include "Models/InstalledApp.h"
#include "Services/FileWalk/EntryFacts.h"

#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class CancellationToken;

// What an application leaves in the user's own Library: a fixed set of places named after
// its bundle identifier and its name, never a search of the disk and never for Apple's own
// applications. Reads only.
namespace AppLeftoverFinder
{

struct Options {
    // A measure of one folder stops after this long, with what it added up by then.
    std::chrono::milliseconds measureBudget { 2000 };
    // Monotonic time for that budget.
    std::function<std::chrono::steady_clock::time_point()> clock = &std::chrono::steady_clock::now;
    // Ends the search early with what was found so far.
    std::shared_ptr<const CancellationToken> token;
    // How an entry is described while a folder is measured; fstatat when empty.
    std::function<FileWalk::EntryFacts(int folder, const char* name)> readFacts;
};

// The items in the order of the places; nothing is sorted. Runs on the calling thread.
QList<AppLeftoverPtr> findLeftovers(const InstalledApp& app, const Options& options = {});

// A text that may stand as one component of a path, and stays the same component.
bool isSafePathComponent(const QString& text);
// "Example/notes sync" for "com.example.notes.sync": the folder some vendors use.
std::optional<QString> vendorProductPath(const std::optional<QString>& identifier);

} // namespace AppLeftoverFinder
