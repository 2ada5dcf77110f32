#pragma once

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>

// A key and a certificate for 127.0.0.1 made at run time, so no test ships a private key
// and nothing trusts it beyond the test that made it.
struct SelfSignedCertificate {
    QSslCertificate certificate;
    QSslKey key;

    // Valid for a day, for the address 127.0.0.1 and the name localhost.
    static SelfSignedCertificate make();

    // The system's client configuration with this certificate added as the one extra
    // trusted authority.
    QSslConfiguration trustingClientConfiguration() const;
};
