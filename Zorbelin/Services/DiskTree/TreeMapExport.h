#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class Clock;
class TreeMapExportState;

namespace Platform
{
class FileDialogs;
class Thumbnailer;
class Workspace;
} // namespace Platform

// The export of one chosen folder as the HTML tree-map report: the folder is walked into
// a tree of its own, never the space map's, and the page is saved where the user says.
namespace TreeMapExport
{

// What the export uses of the rest of the system; standard() gives the application's own.
struct Environment {
    Clock* clock = nullptr;
    std::shared_ptr<Platform::FileDialogs> dialogs;
    std::shared_ptr<Platform::Workspace> workspace;
    std::shared_ptr<Platform::Thumbnailer> thumbnailer;
    // Where the report's logo is looked for; the application's own places when absent.
    std::optional<QStringList> logoCandidates;

    static Environment standard();
};

// Main thread. Asks for a folder and, when one is chosen, exports it.
void runSelectedFolderInteractive(bool includeThumbnails);
void runSelectedFolderInteractive(
    bool includeThumbnails, TreeMapExportState& state, const Environment& environment);

// Main thread. Starts the export of root and returns at once; reportName goes into the
// suggested file name.
void run(const QString& root, const QString& reportName, bool includeThumbnails);
void run(const QString& root, const QString& reportName, bool includeThumbnails,
    TreeMapExportState& state, const Environment& environment);

// The save panel's suggested name: what the report is, the folder's name and the local date
// and time it was made, readable and in the order that sorts.
QString suggestedFileName(const QString& reportName, const QDateTime& at);

} // namespace TreeMapExport
