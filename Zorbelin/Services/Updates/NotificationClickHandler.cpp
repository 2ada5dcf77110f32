/*
 * Supplies a default click handler that does nothing, so that shared() has an object to call
 * before the application registers its own.
 */
#include "Services/Updates/NotificationClickHandler.h"

namespace
{

class NoClickHandler : public NotificationClickHandler
{
public:
    void poKlikniecu() override { }
    void poKlikniecuStanu(PowiadomieniaStanu::Rodzaj) override { }
};

} // namespace

template <>
std::shared_ptr<NotificationClickHandler> Platform::Seam<NotificationClickHandler>::makeDefault()
{
    return std::make_shared<NoClickHandler>();
}
