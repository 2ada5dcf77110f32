#pragma once

#include "Models/PersistenceUstalenie.h"

#include <QString>

#include <optional>

// One network setting that sends traffic somewhere other than where the internet would.
struct SladSieciowy {
    enum class Rodzaj { serwerPosredniczacy, wpisHosts, serweryNazw };

    Rodzaj rodzaj = Rodzaj::wpisHosts;
    // The network service the setting belongs to; none for the hosts file.
    std::optional<QString> usluga;
    // The host name, the proxy address, the configuration URL or the name servers.
    QString szczegol;
    // A hosts entry's line, counted from 1.
    std::optional<qint64> numerLinii;
    PersistenceUstalenie ustalenie;
    // Typical of a company, school or VPN connection: ask whoever runs the network first.
    bool wymagaKonsultacji = false;
    // Whether the trust list holds the finding's key; set only by the whole check.
    bool znane = false;

    QString kluczZaufania() const
    {
        switch (rodzaj) {
        case Rodzaj::serwerPosredniczacy:
            return QStringLiteral("siec:proxy:") + usluga.value_or(QString()) + u'|' + szczegol;
        case Rodzaj::wpisHosts:
            return QStringLiteral("siec:hosts:") + szczegol;
        case Rodzaj::serweryNazw:
            return QStringLiteral("siec:dns:") + usluga.value_or(QString()) + u'|' + szczegol;
        }
        return {};
    }

    bool operator==(const SladSieciowy&) const = default;
};
