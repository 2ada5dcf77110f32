#pragma once

#include <QString>

// One thing seen in an item that runs on its own (a launchd job, a browser extension, a
// network setting), with what it means and what to do about it.
struct PersistenceUstalenie {
    // Stable machine code: lower-case words joined by hyphens, without diacritics.
    QString kod;
    QString plakietka;
    QString opis;
    QString zalecenie;
    int punkty = 0;

    bool operator==(const PersistenceUstalenie&) const = default;
};
