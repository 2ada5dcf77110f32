#pragma once

#include "DesignSystem3/Graphics/OV3ObjectIconCache.h"

#include <QImage>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace Platform
{
class FileIcons;
}

// Loads the icon of one object icon: the shared cache first, otherwise the existence test
// off the main thread and the icon made back on it. A load that is no longer wanted (the
// path changed, the icon left the screen) finishes but leaves no trace: nothing cached,
// nothing shown.
class OV3ObjectIconLoader : public QObject
{
    Q_OBJECT
public:
    // Runs a piece of work away from the main thread; the default is the global pool.
    using Background = std::function<void(std::function<void()>)>;

    explicit OV3ObjectIconLoader(QObject* parent = nullptr, Background background = {},
        std::shared_ptr<Platform::FileIcons> icons = {},
        OV3ObjectIconCache* cache = &OV3ObjectIconCache::shared());

    // Starts a load for the path, dropping any earlier one; the image goes absent first.
    void load(const std::optional<QString>& path);
    // Drops the running load; the image stays as it is.
    void cancel() { ++generation_; }
    const std::optional<QImage>& image() const { return image_; }

    static constexpr int iconSide = 64;

Q_SIGNALS:
    void imageChanged();

private:
    void setImage(std::optional<QImage> image);
    void finish(unsigned generation, const QString& path, bool exists);

    Background background_;
    std::shared_ptr<Platform::FileIcons> icons_;
    OV3ObjectIconCache* cache_;
    std::optional<QImage> image_;
    unsigned generation_ = 0;
};
