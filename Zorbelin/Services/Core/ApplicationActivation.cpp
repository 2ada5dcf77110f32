/*
 * Supplies a do-nothing default, so shared() has an object to call before the real one is
 * registered.
 */
#include "Services/Core/ApplicationActivation.h"

namespace
{

class NoActivation : public ApplicationActivation
{
public:
    void activate() override { }
};

} // namespace

template <>
std::shared_ptr<ApplicationActivation> Platform::Seam<ApplicationActivation>::makeDefault()
{
    return std::make_shared<NoActivation>();
}
