#pragma once

#include "Platform/Workspace.h"

#include <QList>

// Records every address it is asked to open and answers as the test chooses.
class FakeWorkspace : public Platform::Workspace
{
public:
    bool opens = true;
    QList<QUrl> opened;

    bool openUrl(const QUrl& url) override
    {
        opened.append(url);
        return opens;
    }
};
