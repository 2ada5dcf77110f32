#pragma once

#include "Platform/WholeDisk.h"

// A whole disk that starts at a test's own folder.
class FakeWholeDisk : public Platform::WholeDisk
{
public:
    QString root;
    QStringList skipped;

    QString rootPath() const override { return root; }
    QStringList skippedFolders() const override { return skipped; }
};
