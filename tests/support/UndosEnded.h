#pragma once

#include "Services/Core/CleanupJournal.h"

#include <QTest>

#include <algorithm>

// Undos move their items off the main thread: waits, handling events, until the journal has
// marked every undo it runs. False when one is still running after a minute.
inline bool undosEnded(const CleanupJournal& journal)
{
    const auto running = [&journal] {
        return std::ranges::any_of(journal.entries(),
            [&journal](const CleanupEntry& entry) { return journal.isUndoing(entry.id); });
    };
    return QTest::qWaitFor([&] { return !running(); }, 60'000);
}
