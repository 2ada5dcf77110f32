#include "Services/Updates/DelegatPowiadomien.h"

#include "Services/Core/AppLogger.h"

DelegatPowiadomien& DelegatPowiadomien::shared()
{
    static DelegatPowiadomien delegate;
    return delegate;
}

void DelegatPowiadomien::kliknietoAktualizacje()
{
    if (activateApplication)
        activateApplication();
    if (poKlikniecu)
        poKlikniecu();
}

void DelegatPowiadomien::kliknietoStan(PowiadomieniaStanu::Rodzaj rodzaj)
{
    AppLogger::shared().write(QStringLiteral("INFO"), QStringLiteral("powiadomienia"),
        QStringLiteral("kliknięto powiadomienie: ") + PowiadomieniaStanu::rawValue(rodzaj));
    if (activateApplication)
        activateApplication();
    if (poKlikniecuStanu)
        poKlikniecuStanu(rodzaj);
}
