/*
 * Supplies the panel used until another is registered: never shown, ignoring close and toggle, so
 * callers need no null check.
 */
#include "Services/Monitor/MenuBarPanelAccess.h"

namespace
{

class NoPanel : public MenuBarPanelAccess
{
public:
    bool isShown() const override { return false; }
    void close() override { }
    void toggle(const QRect&) override { }
};

} // namespace

template <> std::shared_ptr<MenuBarPanelAccess> Platform::Seam<MenuBarPanelAccess>::makeDefault()
{
    return std::make_shared<NoPanel>();
}
