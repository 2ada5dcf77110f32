#pragma once

#include <QString>
#include <QStringList>

// The outside hosts the internet check asks and the repair's time step sets the clock from,
// and the encrypted name-resolver services it recognises. Fixed for a build; tests pass
// their own. Each is a bare host name: they stand unquoted in shell commands, one of them
// in a command run as root.
struct UstawieniaInternetu {
    // Answers "/hotspot-detect.html" over plain HTTP with a fixed page, or a network's
    // login page.
    QString hostSondyPortalu;
    QString hostTestuNazw;
    // A random label under a public top-level domain: a resolver that answers it invents
    // addresses.
    QString nazwaNieistniejaca;
    QString hostTestuTLS;
    QString serwerCzasu;
    // Compared lower-case; a server equal to one or below one ("x.dns.google") is known.
    QStringList znaneNazwySerwerow;

    static const UstawieniaInternetu& domyslne();
};

// Whether a text is a plain host name: dot-separated labels of ASCII letters, digits and
// inner hyphens, nothing a shell would read as anything else.
bool zwyklaNazwaHosta(const QString& nazwa);
