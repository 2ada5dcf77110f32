/*
 * Returns folder paths straight from public fields that a test fills in. Nothing is created,
 * checked or derived from another field: a path left unset comes back as an empty string, and
 * changing the home folder leaves the desktop folder as it was.
 */
#pragma once

#include "Platform/Paths.h"

// Folders a test chooses; each field is answered as it stands.
class FakePaths : public Platform::Paths
{
public:
    QString homeFolder;
    QString applicationSupportFolder;
    QString desktopFolder;
    std::vector<Platform::UserFolder> userFolderList;
    QString temporaryFolder;
    QString macTemporaryFolder;
    QString macUserCacheFolder;
    QString root;

    QString home() const override { return homeFolder; }
    QString applicationSupport() const override { return applicationSupportFolder; }
    QString desktop() const override { return desktopFolder; }
    std::vector<Platform::UserFolder> userFolders() const override { return userFolderList; }
    QString temporary() const override { return temporaryFolder; }
    QString macTemporaryDirectory() const override { return macTemporaryFolder; }
    QString macUserCacheDirectory() const override { return macUserCacheFolder; }
    QString systemRoot() const override { return root; }
};
