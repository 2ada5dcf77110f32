/*
 * Keeps the list of gallery families, which each family joins from its own constructor and the
 * test reads through all().
 */
#include "Gallery.h"

namespace
{

std::vector<const GalleryFamily*>& registry()
{
    // Created on first use, because families in other source files may be constructed before this
    // file's globals. The list holds bare pointers, so a family must outlive every reader, as
    // global ones do.
    static std::vector<const GalleryFamily*> families;
    return families;
}

} // namespace

GalleryFamily::GalleryFamily(QString name, std::function<std::vector<GalleryShot>()> shots)
    : name(std::move(name))
    , shots(std::move(shots))
{
    registry().push_back(this);
}

const std::vector<const GalleryFamily*>& GalleryFamily::all()
{
    return registry();
}
