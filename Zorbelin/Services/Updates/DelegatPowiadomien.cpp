#include "Services/Updates/DelegatPowiadomien.h"

#include "Services/Core/AppLogger.h"
#include "Services/Core/ApplicationActivation.h"
#include "Services/Updates/NotificationClickHandler.h"

DelegatPowiadomien& DelegatPowiadomien::shared()
{
    static DelegatPowiadomien delegate;
    return delegate;
}

void DelegatPowiadomien::kliknietoAktualizacje()
{
    ApplicationActivation::shared().activate();
    NotificationClickHandler::shared().poKlikniecu();
}

void DelegatPowiadomien::kliknietoStan(PowiadomieniaStanu::Rodzaj rodzaj)
{
    AppLogger::shared().write(QStringLiteral("INFO"), QStringLiteral("powiadomienia"),
        QStringLiteral("kliknięto powiadomienie: ") + PowiadomieniaStanu::rawValue(rodzaj));
    ApplicationActivation::shared().activate();
    NotificationClickHandler::shared().poKlikniecuStanu(rodzaj);
}
