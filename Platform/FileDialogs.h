#pragma once

#include "Platform/Seam.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Platform
{

// What an open panel asks. An empty start folder leaves the choice to the system.
struct OpenPanelRequest {
    QString title;
    QString message;
    QString prompt;
    QString startFolder;
    bool chooseFolders = false;
    bool chooseFiles = true;
    bool allowsMultipleSelection = false;
    // Whether the panel offers to make a new folder.
    bool canCreateFolders = true;

    bool operator==(const OpenPanelRequest&) const = default;
};

// What a save panel asks. allowedSuffixes are file name endings without the dot ("html").
struct SavePanelRequest {
    QString title;
    QString message;
    QString suggestedName;
    QStringList allowedSuffixes;
    QString startFolder;

    bool operator==(const SavePanelRequest&) const = default;
};

// The modal open and save panels. Panels need widgets, so the program registers its Qt
// panels at start-up (Platform/Widgets/QtFileDialogs.h); until then no panel can be shown
// and every request answers as if the user had dismissed it.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;

    // Main thread. The chosen locations, or nothing when the panel was dismissed.
    virtual std::optional<QStringList> open(const OpenPanelRequest& request) = 0;
    // Main thread. The location to write, or nothing when the panel was dismissed.
    virtual std::optional<QString> save(const SavePanelRequest& request) = 0;
};

inline FileDialogs& fileDialogs()
{
    return Seam<FileDialogs>::get();
}

} // namespace Platform
