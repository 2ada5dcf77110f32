#include "DesignSystem3/Graphics/OV3ObjectIconCache.h"

OV3ObjectIconCache::OV3ObjectIconCache()
    : cache_(countLimit)
{
}

OV3ObjectIconCache& OV3ObjectIconCache::shared()
{
    static OV3ObjectIconCache instance;
    return instance;
}

std::optional<QImage> OV3ObjectIconCache::object(const QString& path) const
{
    std::lock_guard lock(mutex_);
    // QCache::object moves the entry to the front, which is what keeps a visible row's icon.
    if (const QImage* image = cache_.object(path))
        return *image;
    return std::nullopt;
}

void OV3ObjectIconCache::setObject(const QImage& image, const QString& path)
{
    std::lock_guard lock(mutex_);
    cache_.insert(path, new QImage(image), 1);
}

int OV3ObjectIconCache::count() const
{
    std::lock_guard lock(mutex_);
    return int(cache_.count());
}
