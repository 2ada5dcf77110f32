/*
 * Resolves a path to an image by cache lookup, background existence test and icon creation, with
 * every result going through setImage(). Work already running is never stopped; generation_
 * decides in finish() whether its result still counts.
 */
#include "DesignSystem3/Graphics/OV3ObjectIconLoader.h"

#include "Foundation/MainThread.h"
#include "Platform/HandedOver.h"
#include "Platform/Widgets/FileIcons.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

OV3ObjectIconLoader::OV3ObjectIconLoader(QObject* parent, Background background,
    std::shared_ptr<Platform::FileIcons> icons, OV3ObjectIconCache* cache)
    : QObject(parent)
    , background_(std::move(background))
    , icons_(icons ? std::move(icons) : Platform::Seam<Platform::FileIcons>::current())
    , cache_(cache)
{
    if (!background_)
        background_ = [](std::function<void()> work) {
            QThreadPool::globalInstance()->start(HandedOver(std::move(work)));
        };
}

void OV3ObjectIconLoader::setImage(std::optional<QImage> image)
{
    if (!image_ && !image)
        return;
    image_ = std::move(image);
    Q_EMIT imageChanged();
}

void OV3ObjectIconLoader::load(const std::optional<QString>& path)
{
    // Counted up before the cache lookup, so a cache hit or an absent path also outdates a running
    // test: after a second load, finish() for generation 1 finds 2 and returns.
    const unsigned generation = ++generation_;
    setImage(std::nullopt);
    if (!path)
        return;
    if (auto cached = cache_->object(*path)) {
        setImage(std::move(cached));
        return;
    }
    // The loader may be deleted while the test runs, so the job uses its own copies of icons and
    // path.
    QPointer<OV3ObjectIconLoader> self(this);
    background_([self, icons = icons_, generation, path = *path] {
        const bool exists = icons->exists(path);
        postTo(QCoreApplication::instance(), [self, generation, path, exists] {
            if (self)
                self->finish(generation, path, exists);
        });
    });
}

void OV3ObjectIconLoader::finish(unsigned generation, const QString& path, bool exists)
{
    if (generation != generation_)
        return;
    const QImage icon = exists ? icons_->icon(path, QSize(iconSide, iconSide)) : QImage();
    // A missing object and a null icon end alike, uncached, so a later load tests again.
    if (icon.isNull()) {
        setImage(std::nullopt);
        return;
    }
    cache_->setObject(icon, path);
    setImage(icon);
}
