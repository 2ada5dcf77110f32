#pragma once

#include "Models/PodpisKodu.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// What one launchd job's property list says it runs, and what is known of that program.
struct PersistenceFakty {
    QString etykieta;
    QString sciezkaPlist;
    // As the property list writes it: a bare name stays bare.
    std::optional<QString> sciezkaProgramu;
    QStringList argumenty;
    PodpisKodu podpis;
    bool programIstnieje = false;
    QMap<QString, QString> zmienneSrodowiska;
    bool uruchamiaPrzyStarcie = false;
    bool trzymaPrzyZyciu = false;

    bool operator==(const PersistenceFakty&) const = default;
};
