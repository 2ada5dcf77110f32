#pragma once

#include "Platform/Bookmarks.h"

#include <QSet>
#include <QStringList>

// The real bookmarks on the test's own folders, with folders whose bookmark cannot be made
// and a record of every access started and ended.
class FakeBookmarks : public Platform::Bookmarks
{
public:
    QSet<QString> unmakeable;
    QStringList started;
    QStringList stopped;

    std::optional<QByteArray> make(const QString& folder) override
    {
        if (unmakeable.contains(folder))
            return std::nullopt;
        return real_.make(folder);
    }
    std::optional<Platform::ResolvedBookmark> resolve(const QByteArray& bookmark) override
    {
        return real_.resolve(bookmark);
    }
    bool startAccessing(const QString& folder) override
    {
        started << folder;
        return true;
    }
    void stopAccessing(const QString& folder) override { stopped << folder; }

private:
    Platform::LinuxBookmarks real_;
};
