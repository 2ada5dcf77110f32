#pragma once

#include <QString>

// Names of the folders in ~/Library/Logs as the user knows the applications that write them,
// for the junk screen's list of application logs.
namespace LogAppNameMapper
{

// The application's display name, or the folder name unchanged when it is not known.
QString friendlyName(const QString& folderName);

} // namespace LogAppNameMapper
