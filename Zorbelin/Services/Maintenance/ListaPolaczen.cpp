/*
 * Reads the text output of network tools line by line. One parser pairs each service name with the
 * device on the hardware port line after it, the other picks an interface from the IPv4 section;
 * both carry state from line to line, so the order of lines matters.
 */
#include "Services/Maintenance/ListaPolaczen.h"

#include "Services/Maintenance/BezpieczneNazwy.h"
#include "Services/Maintenance/SkryptPowloki.h"

namespace NaprawaInternetu
{

QString przytnij(const QString& tekst)
{
    qsizetype poczatek = 0;
    qsizetype koniec = tekst.size();
    const auto bialy = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (poczatek < koniec && bialy(tekst[poczatek]))
        ++poczatek;
    while (koniec > poczatek && bialy(tekst[koniec - 1]))
        --koniec;
    return tekst.mid(poczatek, koniec - poczatek);
}

QList<WpisKolejnosci> poloczeniaZKolejnosci(const QString& tekst)
{
    const QString portSprzetu = QStringLiteral("(Hardware Port:");
    const QString znakUrzadzenia = QStringLiteral("Device: ");
    QList<WpisKolejnosci> wynik;
    // The service named last, waiting for its port line: "(1) Wi-Fi" sets it, and "(Hardware Port:
    // Wi-Fi, Device: en0)" then adds the pair Wi-Fi, en0.
    std::optional<QString> biezaca;
    for (const QString& surowa : linie(tekst)) {
        const QString linia = przytnij(surowa);
        if (linia.startsWith(QStringLiteral("An asterisk")))
            continue;
        // Tested before the numbered form below, since a port line also starts with "(" and holds
        // ")".
        if (linia.startsWith(portSprzetu)) {
            if (!biezaca)
                continue;
            const qsizetype przy = linia.indexOf(znakUrzadzenia);
            QString urzadzenie;
            // Without a device marker the service is still listed, with an empty device.
            if (przy >= 0)
                urzadzenie = przytnij(linia.mid(przy + znakUrzadzenia.size()).remove(u')'));
            wynik.append({ biezaca, urzadzenie });
            continue;
        }
        if (linia.startsWith(u'(') && linia.contains(u')')) {
            QString nazwa = przytnij(linia.mid(linia.indexOf(u')') + 1));
            if (nazwa.startsWith(u'*'))
                nazwa.remove(0, 1);
            // An empty name clears the service, so the port line after it adds nothing.
            biezaca = nazwa.isEmpty() ? std::nullopt : std::optional<QString>(nazwa);
        }
    }
    return wynik;
}

std::optional<QString> aktywneUrzadzenie(const QString& tekst)
{
    bool ipv4 = false;
    for (const QString& linia : linie(tekst)) {
        if (linia.contains(QStringLiteral("IPv4 network interface information")))
            ipv4 = true;
        else if (linia.contains(QStringLiteral("IPv6 network interface information")))
            ipv4 = false;
        if (!ipv4 || !linia.contains(QStringLiteral(": flags")))
            continue;
        // Only the first non-empty piece is tried: "en0 : flags" gives "en0", and an unsuitable
        // name moves the search to the next line.
        for (const QString& kawalek : linia.split(u':')) {
            const QString nazwa = przytnij(kawalek);
            if (nazwa.isEmpty())
                continue;
            if (bezpieczneUrzadzenie(nazwa))
                return nazwa;
            break;
        }
    }
    return std::nullopt;
}

} // namespace NaprawaInternetu
