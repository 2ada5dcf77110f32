#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The ways a folder the program must own alone (a Trash) can be unfit: a link to another
// folder, a folder of someone else's, one others may write in. Each case makes `folder` so,
// putting what it needs at `elsewhere`, and says whether it could: a folder of another user
// needs root, which CI has.
namespace UnfitFolders
{

struct Case {
    const char* what;
    std::function<bool(const QString& folder, const QString& elsewhere)> make;
};

const std::vector<Case>& cases();

// The names in a folder, hidden ones included; none when there is no folder.
QStringList contents(const QString& folder);

} // namespace UnfitFolders
