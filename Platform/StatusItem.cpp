#include "Platform/StatusItem.h"

namespace Platform
{

namespace
{

// Before the tray is registered, and in programs without one, items have no button.
class NoStatusBar : public StatusBar
{
public:
    std::unique_ptr<StatusItem> makeItem(const QString&) override
    {
        return std::make_unique<ButtonlessStatusItem>();
    }
};

} // namespace

template <> std::shared_ptr<StatusBar> Seam<StatusBar>::makeDefault()
{
    return std::make_shared<NoStatusBar>();
}

} // namespace Platform
