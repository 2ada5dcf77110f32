/*
 * The first byte, modulo fourteen, picks one reader and the rest is its input, mostly as text that
 * stands for one tool's whole answer. The hosts file is tried both as a file on disk and line by
 * line, and some cases chain two functions, so the second sees only what the first lets through.
 * No case depends on an earlier input.
 */
#include "FuzzSupport.h"

#include "Services/Maintenance/ParseryOdczytow.h"
#include "Services/Maintenance/SkryptPowloki.h"
#include "Services/Protection/SladyReklamowe.h"

// The hosts file and what the network's tools answer (name lookups, TLS, the clock, routes,
// ports, proxies, VPNs, the MTU): a network the user joins writes much of it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace NaprawaInternetu;
    const FuzzSupport::Input input = FuzzSupport::split(data, size, 14);
    // Decoding replaces malformed UTF-8 with U+FFFD, so the text readers never see the raw bytes;
    // case 0 writes them to the file undecoded.
    const QString text = QString::fromUtf8(input.content);
    switch (input.choice) {
    case 0: {
        const QString folder = FuzzSupport::freshFolder();
        (void)SladyReklamowe::sladyHosts(
            FuzzSupport::place(folder, QStringLiteral("hosts"), input.content));
        break;
    }
    case 1: {
        qint64 number = 0;
        for (const QString& line : text.split(u'\n'))
            (void)SladyReklamowe::ocenLinieHosts(line, ++number);
        break;
    }
    case 2:
        (void)maOdpowiedzNazwy(text);
        break;
    case 3:
        (void)siecZLogowaniem(text);
        break;
    case 4:
        (void)wynikTLS(text);
        break;
    case 5:
        // Only an offset the parser accepted reaches the description.
        if (const std::optional<double> offset = rozjazdZegara(text))
            (void)opisRozjazdu(*offset);
        break;
    case 6:
        (void)adresWSieci(text);
        break;
    case 7: {
        // The first NUL separates the two arguments; without one, the whole text is the first and
        // the second is empty.
        const qsizetype cut = text.indexOf(u'\0');
        (void)brakujacePorty(
            text.left(cut < 0 ? text.size() : cut), cut < 0 ? QString() : text.mid(cut + 1));
        break;
    }
    case 8:
        (void)posrednikWlaczony(sekcje(text, QStringLiteral("5f0e9c2b")));
        break;
    case 9:
        for (const QString& line : linie(text))
            (void)adresWSieciDomowej(line);
        break;
    case 10:
        (void)przekierowaniaStron(text);
        break;
    case 11:
        (void)polaczeniaVPN(text);
        break;
    case 12:
        (void)wartoscMTU(text);
        break;
    default: {
        const QStringList lines = linie(text);
        (void)SladyReklamowe::ocenSerweryNazw(QStringLiteral("Wi-Fi"), lines);
        const QString first = lines.value(0);
        // A missing or non-numeric second line converts to 0, so the port always holds a value
        // here, while an empty first line means no server.
        const std::optional<qint64> port = lines.value(1).toLongLong();
        (void)SladyReklamowe::ocenProxy(QStringLiteral("Wi-Fi"),
            first.isEmpty() ? std::nullopt : std::optional<QString>(first), port,
            lines.size() > 2 ? std::optional<QString>(lines[2]) : std::nullopt);
        break;
    }
    }
    return 0;
}
