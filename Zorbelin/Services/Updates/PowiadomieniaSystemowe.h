#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

// The one road by which the application's notifications reach the system's notification
// centre: the authorisation first (asked once while the user has not decided), then the
// request, every step logged in the caller's category.
namespace PowiadomieniaSystemowe
{

// Any thread; returns at once. `poWyslaniu` runs once the centre has taken the request,
// and never when it was withheld or refused.
void wyslij(const QString& id, const QString& tytul, const QString& tresc, const QString& kategoria,
    const QVariantMap& userInfo, const QString& opis, const QString& dziennik,
    std::function<void()> poWyslaniu = {});

} // namespace PowiadomieniaSystemowe
