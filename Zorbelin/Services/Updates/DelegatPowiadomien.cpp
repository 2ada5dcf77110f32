/*
 * Turns a click on a notification into a call to the registered click handler. kliknieto works out
 * which notification was meant and moves the rest to the main thread, while the other two methods
 * act at once on the thread that calls them. On each path the window is activated first and the
 * handler looked up after that.
 */
#include "Services/Updates/DelegatPowiadomien.h"

#include "Foundation/MainThread.h"
#include "Platform/Notifications.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/ApplicationActivation.h"
#include "Services/Updates/NotificationClickHandler.h"

DelegatPowiadomien& DelegatPowiadomien::shared()
{
    static DelegatPowiadomien delegate;
    return delegate;
}

void DelegatPowiadomien::kliknieto(const Platform::NotificationClick& click)
{
    if (click.category == PowiadomieniaAktualizacji::category) {
        onMainThread([this] { kliknietoAktualizacje(); });
        return;
    }
    std::optional<PowiadomieniaStanu::Rodzaj> rodzaj
        = PowiadomieniaStanu::fromIdentifier(click.category);
    if (!rodzaj) {
        // The user info is the second chance when the category names no kind. Only a real string
        // is accepted, because QVariant would also turn a number into text.
        const QVariant value = click.userInfo.value(QStringLiteral("rodzaj"));
        if (value.typeId() == QMetaType::QString)
            rodzaj = PowiadomieniaStanu::fromIdentifier(value.toString());
    }
    if (!rodzaj)
        return;
    AppLogger::shared().write(QStringLiteral("INFO"), QStringLiteral("powiadomienia"),
        QStringLiteral("kliknięto powiadomienie: ") + PowiadomieniaStanu::rawValue(*rodzaj));
    // The kind is captured by value, since the click belongs to the caller and may be gone when
    // this runs.
    onMainThread([kind = *rodzaj] {
        ApplicationActivation::shared().activate();
        NotificationClickHandler::shared().poKlikniecuStanu(kind);
    });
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
