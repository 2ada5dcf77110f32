#pragma once

#include "Models/FileNode.h"
#include "Platform/Thumbnailer.h"

#include <QSizeF>

#include <functional>
#include <memory>

class CancellationToken;

// Gives the file nodes of a finished tree their preview pictures, a few at a time.
class ThumbnailService
{
public:
    using ProgressCallback = std::function<void(int done, int total)>;

    explicit ThumbnailService(std::shared_ptr<Platform::Thumbnailer> thumbnailer
        = Platform::Seam<Platform::Thumbnailer>::current());

    const QSizeF thumbnailSize { 120, 120 };
    const int concurrency = 8;

    // Main thread. onProgress runs on background threads, one call at a time and with done
    // rising, so a caller that posts each call shows the counts in order; pictures are set on
    // the main thread, and onFinished runs there once every request has ended and every
    // picture is set.
    void generate(std::shared_ptr<FileNode> root, std::shared_ptr<CancellationToken> token,
        ProgressCallback onProgress, std::function<void()> onFinished);

private:
    std::shared_ptr<Platform::Thumbnailer> thumbnailer_;
};
