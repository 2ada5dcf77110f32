/*
 * Scores one item's findings by sorting them, adding up their points and letting poziomZPunktow()
 * turn the sum into a level.
 */
#include "Models/OcenaPersystencji.h"

#include <algorithm>

OcenaPersystencji ocenaZUstalen(QList<PersistenceUstalenie> ustalenia)
{
    std::stable_sort(ustalenia.begin(), ustalenia.end(),
        [](const PersistenceUstalenie& a, const PersistenceUstalenie& b) {
            return a.punkty > b.punkty;
        });
    int punkty = 0;
    for (const PersistenceUstalenie& u : ustalenia)
        punkty += u.punkty;
    // Findings of 3 and 2 points sum to 5 and give podejrzane; an empty list gives 0 and czysty.
    return { poziomZPunktow(punkty), punkty, std::move(ustalenia) };
}
