#pragma once

#include <QObject>

namespace Platform
{
class Settings;
}

// Whether the first-run flow is still due, the two choices it collects while it runs, and
// the record of a completed run. Main thread only.
class OnboardingState : public QObject
{
    Q_OBJECT
public:
    // Raising it sends every user through the flow once more.
    static constexpr int currentVersion = 3;
    static constexpr int consentVersion = 1;

    // Worked out afresh from the process's settings on every read.
    static bool needsOnboarding();
    // The setting that holds the user's consent to usage statistics: the flow writes it,
    // the settings screen switches it and the hub client reads it before sending anything.
    static const QString& analyticsOptInKey();

    explicit OnboardingState(Platform::Settings& defaults, QObject* parent = nullptr);

    bool acceptedTerms() const { return acceptedTerms_; }
    void setAcceptedTerms(bool accepted);
    bool telemetryOptIn() const { return telemetryOptIn_; }
    void setTelemetryOptIn(bool optIn);

    // Records the completion and the consent; the caller checks the terms first.
    void complete();

Q_SIGNALS:
    void changed();

private:
    bool acceptedTerms_ = false;
    bool telemetryOptIn_ = false;
    Platform::Settings& defaults_;
};
