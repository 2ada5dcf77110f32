#pragma once

#include "Models/PersistenceUstalenie.h"
#include "Models/PoziomUwagi.h"

#include <QList>

// The verdict on one item: its findings, highest points first, their sum and the level the
// sum gives.
struct OcenaPersystencji {
    PoziomUwagi poziom = PoziomUwagi::czysty;
    int punkty = 0;
    QList<PersistenceUstalenie> ustalenia;

    bool operator==(const OcenaPersystencji&) const = default;
};
