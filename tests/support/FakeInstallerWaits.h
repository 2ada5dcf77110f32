#pragma once

// For the installer's tests only: their targets see the installer's headers.
#include "Pause.h"
#include "QuitAlert.h"

#include <QList>

#include <functional>
#include <optional>

// Records every pause the installation flow asks for. By default it ends each at once (and
// first runs `meanwhile`, where a test acts during the wait); holding, it keeps the
// continuation, so the run stays under way.
class FakePause : public Pause
{
public:
    bool holds = false;
    QList<int> pauses;
    std::function<void()> meanwhile;
    std::function<void()> held;

    void after(int milliseconds, QObject*, std::function<void()> next) override
    {
        pauses.append(milliseconds);
        if (holds) {
            held = std::move(next);
            return;
        }
        if (meanwhile)
            meanwhile();
        next();
    }
};

// Answers the quit question as the test says and counts how often it was asked.
class FakeQuitAlert : public QuitAlert
{
public:
    bool answer = true;
    int asked = 0;
    // Whether the last question spoke of the same version installed again.
    std::optional<bool> sameVersion;
    bool confirm(bool same) override
    {
        ++asked;
        sameVersion = same;
        return answer;
    }
};
