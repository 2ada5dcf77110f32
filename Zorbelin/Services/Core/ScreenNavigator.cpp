/*
 * Supplies the navigator in use until a real one is registered, which ignores each request.
 */
#include "Services/Core/ScreenNavigator.h"

namespace
{

class NoNavigator : public ScreenNavigator
{
public:
    void go(OV3Screen) override { }
};

} // namespace

template <> std::shared_ptr<ScreenNavigator> Platform::Seam<ScreenNavigator>::makeDefault()
{
    return std::make_shared<NoNavigator>();
}
