#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What a Chromium-family browser keeps about one extension of one profile.
struct RozszerzenieFakty {
    // The 32-character key the browser stores the extension under.
    QString id;
    QString nazwa;
    // The browser's display name ("Chrome", "Edge"), by which its actions find it again.
    QString przegladarka;
    // The profile folder's name.
    QString profil;
    // "from_webstore", when it is a truth value.
    std::optional<bool> zeSklepu;
    // "location", the browser's install-location code, when it is an integer.
    std::optional<qint64> zrodlo;
    // The manifest's "permissions" texts, then its "host_permissions" texts.
    QStringList uprawnienia;
    bool wlaczone = true;

    bool operator==(const RozszerzenieFakty&) const = default;
};
