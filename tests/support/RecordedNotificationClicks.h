#pragma once

#include "Services/Core/ApplicationActivation.h"
#include "Services/Updates/NotificationClickHandler.h"
#include "Services/Updates/PowiadomieniaStanu.h"

#include <QStringList>

// The window's answers to a notification click, in the order they came: "activate" when
// the window was brought forward, "update" or "stan <kind>" for the handler that ran.
class RecordedNotificationClicks : public NotificationClickHandler, public ApplicationActivation
{
public:
    QStringList calls;
    void poKlikniecu() override { calls << QStringLiteral("update"); }
    void poKlikniecuStanu(PowiadomieniaStanu::Rodzaj rodzaj) override
    {
        calls << QStringLiteral("stan ") + PowiadomieniaStanu::rawValue(rodzaj);
    }
    void activate() override { calls << QStringLiteral("activate"); }
};
