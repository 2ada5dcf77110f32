#pragma once

#include "Services/Protection/SladSieciowy.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ListaZaufanych;

// Settings that redirect the Mac's traffic: hosts-file entries that pin a public name, the
// network services' proxies and name servers. Reports nothing as an error: what cannot be
// read or does not answer in time gives fewer findings.
namespace SladyReklamowe
{

// Hosts findings first, then the services'; with zZnanymi false, none the user trusts.
// Blocks until every service is checked, each on the check's own pool.
QList<SladSieciowy> sprawdz(bool zZnanymi, const ListaZaufanych& zaufane);
// Whether this system has the tool that tells the services' proxies and name servers:
// without it only the hosts file is read, and finding nothing there says nothing of them.
bool uslugiDostepne();

// How much of the hosts file could be judged.
enum class OdczytHosts {
    caly,
    // Lines past the bound, or too long to be an entry, were not read.
    czesc,
    // The file is there but could not be read at all.
    zaden,
};
struct WynikHosts {
    QList<SladSieciowy> slady;
    OdczytHosts odczyt = OdczytHosts::caly;
};
struct WynikSladow {
    QList<SladSieciowy> slady;
    OdczytHosts hosts = OdczytHosts::caly;
};

// Hosts findings first, then the services'; with zZnanymi false, none the user trusts.
// Blocks until every service is checked, each on the check's own pool.
WynikSladow sprawdzZOdczytem(bool zZnanymi, const ListaZaufanych& zaufane);

// Each line judged on its own, read as it streams in: a byte that is not UTF-8 spoils only
// its own line, and a file of any size holds no more than a chunk and a line in memory.
WynikHosts czytajHosts(const QString& sciezka);
QList<SladSieciowy> sladyHosts(const QString& sciezka);
std::optional<SladSieciowy> ocenLinieHosts(const QString& linia, qint64 numer);
QList<SladSieciowy> sladyUslug();

std::optional<SladSieciowy> ocenProxy(const QString& usluga, const std::optional<QString>& adres,
    std::optional<qint64> port, const std::optional<QString>& pac);
std::optional<SladSieciowy> ocenSerweryNazw(const QString& usluga, const QStringList& adresy);

bool znanySerwerNazw(const QString& adres);
bool publicznaDomena(const QString& nazwa);
bool blokujeOchrone(const QString& nazwa);
bool adresPrywatny(const QString& adres);
bool wygladaNaVPN(const QString& usluga);

} // namespace SladyReklamowe
