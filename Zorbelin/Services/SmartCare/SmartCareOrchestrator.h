#pragma once

#include "Models/SmartCareResult.h"

#include <QObject>

// The one-click check across junk, privacy, startup items, disk health and space. The main
// window owns one per window content. Main thread only.
//
// The tiles' engines come with the smart-care subsystem; until then a check starts and
// stays running until it is cancelled, so the shell's rules can be exercised.
class SmartCareOrchestrator : public QObject
{
    Q_OBJECT
public:
    explicit SmartCareOrchestrator(QObject* parent = nullptr);

    const SmartCareResult& result() const { return result_; }
    void setResult(const SmartCareResult& result);

    // Takes a new generation and stops the running check; harmless when none runs.
    void cancel();
    // Starts a check unless one is already running.
    void scanAll();

    int generation() const { return generation_; }

Q_SIGNALS:
    void resultChanged();
    void cancelled();
    void scanStarted();

private:
    SmartCareResult result_;
    int generation_ = 0;
};
