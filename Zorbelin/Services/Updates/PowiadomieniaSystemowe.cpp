/*
 * Delivers one notification to the system's centre, asking the user for permission when that was
 * never decided. wyslij packs its arguments into a shared Powiadomienie and moves to the main
 * thread, where the authorization status decides between dostarcz, a question to the user and
 * giving up. Each step is a callback that holds the same object, and the outcome shows only in the
 * log and in poWyslaniu.
 */
#include "Services/Updates/PowiadomieniaSystemowe.h"

#include "Foundation/MainThread.h"
#include "Platform/Notifications.h"
#include "Services/Core/AppLogger.h"

namespace PowiadomieniaSystemowe
{

namespace
{

// Immutable once built and shared by the callbacks, so it outlives the call that made it. opis
// names the notification in log lines and dziennik is the category they are written under.
struct Powiadomienie {
    Platform::NotificationRequest request;
    QString opis;
    QString dziennik;
    std::function<void()> poWyslaniu;

    void log(const QString& message) const
    {
        AppLogger::shared().write(QStringLiteral("INFO"), dziennik, message);
    }
};

void dostarcz(const std::shared_ptr<Platform::Notifications>& centre,
    const std::shared_ptr<const Powiadomienie>& powiadomienie)
{
    centre->add(
        powiadomienie->request, [powiadomienie](const Platform::Notifications::Failure& failure) {
            // poWyslaniu is reached only past this return, so a caller that stores a sent date in
            // it never records a failed delivery. It may be empty, hence the test before the call.
            if (failure) {
                AppLogger::shared().error(QStringLiteral("powiadomienie %1 nie wysłane: %2")
                                              .arg(powiadomienie->opis, *failure),
                    powiadomienie->dziennik);
                return;
            }
            powiadomienie->log(QStringLiteral("powiadomienie %1 wysłane").arg(powiadomienie->opis));
            if (powiadomienie->poWyslaniu)
                powiadomienie->poWyslaniu();
        });
}

} // namespace

void wyslij(const QString& id, const QString& tytul, const QString& tresc, const QString& kategoria,
    const QVariantMap& userInfo, const QString& opis, const QString& dziennik,
    std::function<void()> poWyslaniu)
{
    auto powiadomienie = std::make_shared<const Powiadomienie>(Powiadomienie {
        { id, tytul, tresc, kategoria, userInfo }, opis, dziennik, std::move(poWyslaniu) });
    // The centre is used from the main thread only; the checks call from a pool.
    onMainThread([powiadomienie] {
        // Taken once and held by the callbacks: the status, the question and the delivery all go
        // to the same centre, even if another one is registered meanwhile.
        const std::shared_ptr<Platform::Notifications> centre
            = Platform::Seam<Platform::Notifications>::current();
        centre->authorizationStatus(
            [centre, powiadomienie](Platform::Notifications::Authorization status) {
                using Authorization = Platform::Notifications::Authorization;
                switch (status) {
                case Authorization::authorized:
                // Provisional permission is enough to send, without putting a question to the
                // user.
                case Authorization::provisional:
                    powiadomienie->log(QStringLiteral("powiadomienia: zgoda jest, wysyłam"));
                    dostarcz(centre, powiadomienie);
                    return;
                case Authorization::notDetermined:
                    powiadomienie->log(
                        QStringLiteral("powiadomienia: brak decyzji użytkownika, pytam o zgodę"));
                    // The answer comes later, so delivery continues from inside this callback; a
                    // refusal ends here with a log line.
                    centre->requestAuthorization([centre, powiadomienie](bool granted) {
                        powiadomienie->log(granted
                                ? QStringLiteral("powiadomienia: użytkownik zgodził się")
                                : QStringLiteral("powiadomienia: użytkownik odmówił"));
                        if (granted)
                            dostarcz(centre, powiadomienie);
                    });
                    return;
                // The only case that leaves the switch by break and so reaches the log line below
                // it; an earlier refusal is not asked about again.
                case Authorization::denied:
                    break;
                }
                powiadomienie->log(
                    QStringLiteral("powiadomienia: użytkownik wcześniej odmówił, nie wysyłam"));
            });
    });
}

} // namespace PowiadomieniaSystemowe
