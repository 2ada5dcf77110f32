/*
 * Supplies a guide whose present() does nothing as the default for the guide's seam.
 */
#include "Services/Core/FullDiskAccessGuide.h"

namespace
{

class NoGuide : public FullDiskAccessGuide
{
public:
    void present() override { }
};

} // namespace

template <> std::shared_ptr<FullDiskAccessGuide> Platform::Seam<FullDiskAccessGuide>::makeDefault()
{
    return std::make_shared<NoGuide>();
}
