#pragma once

#include <QCache>
#include <QImage>
#include <QString>

#include <mutex>
#include <optional>

// The icons of files, folders and bundles loaded so far, shared by every object icon for
// the life of the process, so scrolling back or the same application in several lists never
// fetches an icon twice. Keys are paths exactly as given: "/A/" and "/A" are two entries.
// Bounded by count; the oldest-used entries go first. Safe to use from any thread.
class OV3ObjectIconCache
{
public:
    static constexpr int countLimit = 512;

    OV3ObjectIconCache();

    static OV3ObjectIconCache& shared();

    std::optional<QImage> object(const QString& path) const;
    void setObject(const QImage& image, const QString& path);
    int count() const;

private:
    mutable std::mutex mutex_;
    mutable QCache<QString, QImage> cache_;
};
