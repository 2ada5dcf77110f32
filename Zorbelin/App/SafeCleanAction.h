#pragma once

class AppState;

// Leads from the home and results screens to cleaning. The junk screen runs its own
// estimate, so nothing of the check is handed over.
struct SafeCleanAction {
    AppState& app;
    void run() const;
};
