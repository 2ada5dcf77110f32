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

// The verdict the findings of one item make: sorted by points, highest first, with equal
// points keeping the order they were found in; their sum; the level that sum gives. Every
// check that scores with findings (launchd jobs, browser extensions) ends in it.
OcenaPersystencji ocenaZUstalen(QList<PersistenceUstalenie> ustalenia);
