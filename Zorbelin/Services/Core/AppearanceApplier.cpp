#include "Services/Core/AppearanceApplier.h"

namespace
{

// Before the user interface registers itself there is nothing on screen to recolour.
class NoAppearance : public AppearanceApplier
{
public:
    void applyDark() override { }
};

} // namespace

template <> std::shared_ptr<AppearanceApplier> Platform::Seam<AppearanceApplier>::makeDefault()
{
    return std::make_shared<NoAppearance>();
}
