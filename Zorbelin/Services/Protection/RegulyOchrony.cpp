#include "Services/Protection/RegulyOchrony.h"

#include <QStringList>

#include <algorithm>

namespace RegulyOchrony
{

bool bezpiecznyDoUsuniecia(const QString& sciezka)
{
    static const QStringList systemowe { QStringLiteral("/System/"), QStringLiteral("/usr/"),
        QStringLiteral("/bin/"), QStringLiteral("/sbin/"), QStringLiteral("/Library/Apple/"),
        QStringLiteral("/private/var/db/"), QStringLiteral("/Applications/Safari.app") };
    for (const QString& poczatek : systemowe) {
        if (sciezka.startsWith(poczatek))
            return false;
    }
    return sciezka.size() > 1;
}

const QHash<QString, QString>& identyfikatoryPrzegladarek()
{
    static const QHash<QString, QString> tabela {
        { QStringLiteral("Chrome"), QStringLiteral("com.google.Chrome") },
        { QStringLiteral("Chrome Beta"), QStringLiteral("com.google.Chrome.beta") },
        { QStringLiteral("Brave"), QStringLiteral("com.brave.Browser") },
        { QStringLiteral("Edge"), QStringLiteral("com.microsoft.edgemac") },
        { QStringLiteral("Vivaldi"), QStringLiteral("com.vivaldi.Vivaldi") },
        { QStringLiteral("Opera"), QStringLiteral("com.operasoftware.Opera") },
        { QStringLiteral("Chromium"), QStringLiteral("org.chromium.Chromium") },
    };
    return tabela;
}

namespace
{

// Bundles other than applications that a rule can hit inside: an Internet plug-in, a
// loadable bundle, an extension. Removing the one file the rule named (often its
// Contents/Info.plist) would leave the bundle installed.
constexpr const char* rozszerzeniaPakietow[]
    = { ".plugin", ".bundle", ".kext", ".appex", ".xpc", ".component", ".prefPane", ".saver",
          ".qlgenerator", ".mdimporter", ".framework", ".webplugin", ".safariextension" };

qsizetype indeks(const QString& sciezka, const char* znak, qsizetype od = 0)
{
    return sciezka.indexOf(QLatin1StringView(znak), od);
}

qsizetype indeks(const QByteArray& sciezka, const char* znak, qsizetype od = 0)
{
    return sciezka.indexOf(QByteArrayView(znak), od);
}

bool konczySie(const QString& sciezka, qsizetype od, qsizetype do_, const char* rozszerzenie)
{
    return QStringView(sciezka).sliced(od, do_ - od).endsWith(QLatin1StringView(rozszerzenie));
}

bool konczySie(const QByteArray& sciezka, qsizetype od, qsizetype do_, const char* rozszerzenie)
{
    return QByteArrayView(sciezka).sliced(od, do_ - od).endsWith(QByteArrayView(rozszerzenie));
}

// Whether the path's component from `od` up to `do_` names a bundle; the extension alone is
// a hidden file's name, no bundle.
template <typename Tekst> bool nazwaPakietu(const Tekst& sciezka, qsizetype od, qsizetype do_)
{
    return std::ranges::any_of(rozszerzeniaPakietow, [&](const char* rozszerzenie) {
        return do_ - od > qsizetype(qstrlen(rozszerzenie))
            && konczySie(sciezka, od, do_, rozszerzenie);
    });
}

// The application bundle around a path (the outermost), else the innermost other bundle that
// holds it, else the path itself.
template <typename Tekst> Tekst wlasciciel(const Tekst& sciezka)
{
    const qsizetype koniecAplikacji = indeks(sciezka, ".app/");
    if (koniecAplikacji >= 0)
        return sciezka.left(koniecAplikacji + 4);
    qsizetype koniecPakietu = -1;
    qsizetype poczatek = 0;
    for (qsizetype ukosnik = indeks(sciezka, "/"); ukosnik >= 0;
         ukosnik = indeks(sciezka, "/", ukosnik + 1)) {
        if (nazwaPakietu(sciezka, poczatek, ukosnik))
            koniecPakietu = ukosnik;
        poczatek = ukosnik + 1;
    }
    return koniecPakietu < 0 ? sciezka : sciezka.left(koniecPakietu);
}

} // namespace

QString sciezkaWlasciciela(const QString& sciezka)
{
    return wlasciciel(sciezka);
}

QByteArray sciezkaWlascicielaBajty(const QByteArray& sciezka)
{
    return wlasciciel(sciezka);
}

} // namespace RegulyOchrony
