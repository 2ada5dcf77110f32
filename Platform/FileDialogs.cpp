/*
 * Supplies the default panels for the seam: both requests return nullopt at once, so callers take
 * the same path as after a dismissal.
 */
#include "Platform/FileDialogs.h"

namespace Platform
{

namespace
{

class NoFileDialogs : public FileDialogs
{
public:
    std::optional<QStringList> open(const OpenPanelRequest&) override { return std::nullopt; }
    std::optional<QString> save(const SavePanelRequest&) override { return std::nullopt; }
};

} // namespace

template <> std::shared_ptr<FileDialogs> Seam<FileDialogs>::makeDefault()
{
    return std::make_shared<NoFileDialogs>();
}

} // namespace Platform
