#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace NaprawaInternetu
{

// A network service as the service order lists it, with its device ("en0"), possibly empty.
struct WpisKolejnosci {
    std::optional<QString> usluga;
    QString urzadzenie;

    bool operator==(const WpisKolejnosci&) const = default;
};

// The services of a service-order listing, in the system's order.
QList<WpisKolejnosci> poloczeniaZKolejnosci(const QString& tekst);

// The first IPv4 interface of a network-information listing whose name is a safe device
// name.
std::optional<QString> aktywneUrzadzenie(const QString& tekst);

// Trimmed of spaces and tabs only.
QString przytnij(const QString& tekst);

} // namespace NaprawaInternetu
