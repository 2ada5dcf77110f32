#pragma once

#include "Models/SekcjaSkryptu.h"
#include "Services/Maintenance/SkryptPowloki.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// Each reading of the internet check turned into a plain fact. Text a parser does not
// recognise gives the value that means nothing was found.
namespace NaprawaInternetu
{

// Addresses of well-known public name resolvers, lower case, IPv6 compressed.
const QSet<QString>& znaneSerweryNazw();

// A name lookup's output holds an answer: a line with a dot and no space.
bool maOdpowiedzNazwy(const QString& tekst);

// The probe page was answered by a network's own login page.
bool siecZLogowaniem(const QString& tekst);

struct WynikTLS {
    int kod = 0;
    // Certificate verification result; -1 when nothing was read.
    int certyfikat = -1;

    bool operator==(const WynikTLS&) const = default;
};
WynikTLS wynikTLS(const QString& tekst);

// The clock's offset from the time server, in seconds; none without a finite reading.
std::optional<double> rozjazdZegara(const QString& tekst);

// A non-negative duration in Polish words ("3 minuty").
QString opisRozjazdu(double sekundy);

AdresSieci adresWSieci(const QString& tekst);

// Wi-Fi and Ethernet ports that have no network service.
QStringList brakujacePorty(const QString& porty, const QString& uslugi);

struct Posrednik {
    bool wlaczony = false;
    // " (where, where)", appended to a sentence as it is; empty when off.
    QString gdzie;

    bool operator==(const Posrednik&) const = default;
};
Posrednik posrednikWlaczony(const Sekcje& odczyty);

// Private, loopback or link-local.
bool adresWSieciDomowej(const QString& adres);

// Entries of the host file that send a real domain name elsewhere: "a.com, b.com → 0.0.0.0".
QStringList przekierowaniaStron(const QString& tekst);

struct PolaczenieVPN {
    QString nazwa;
    bool polaczone = false;

    bool operator==(const PolaczenieVPN&) const = default;
};
QList<PolaczenieVPN> polaczeniaVPN(const QString& tekst);

std::optional<int> wartoscMTU(const QString& tekst);

} // namespace NaprawaInternetu
