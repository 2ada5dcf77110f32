/*
 * Decides whether the first-run flow is due and stores its outcome. The setters change only the
 * object in memory and announce it; complete() is what writes the four settings, and
 * needsOnboarding() later reads two of them, the completed flag and the version.
 */
#include "Models/OnboardingState.h"

#include "Platform/Settings.h"

namespace
{

const QString kCompleted = QStringLiteral("orvelune.hasCompletedOnboarding");
const QString kVersion = QStringLiteral("orvelune.onboardingVersion");
const QString kOptIn = QStringLiteral("orvelune.analytics.optIn");
const QString kConsentVersion = QStringLiteral("orvelune.analytics.consentVersion");

} // namespace

const QString& OnboardingState::analyticsOptInKey()
{
    return kOptIn;
}

bool OnboardingState::needsOnboarding()
{
    const Platform::Settings& settings = Platform::settings();
    const bool completed = settings.boolValue(kCompleted, false);
    const auto version = settings.value(kVersion);
    // Without a stored version the flow is due, whatever the completed flag says.
    if (!version)
        return true;
    bool isNumber = false;
    const qlonglong stored = version->toLongLong(&isNumber);
    // With currentVersion at 3, a stored 2 or a text that is not a number makes the flow due even
    // if completed is true; 3 or more does not.
    return !completed || !isNumber || stored < currentVersion;
}

OnboardingState::OnboardingState(Platform::Settings& defaults, QObject* parent)
    : QObject(parent)
    , telemetryOptIn_(defaults.boolValue(kOptIn, false))
    , defaults_(defaults)
{
}

void OnboardingState::setAcceptedTerms(bool accepted)
{
    acceptedTerms_ = accepted;
    Q_EMIT changed();
}

void OnboardingState::setTelemetryOptIn(bool optIn)
{
    telemetryOptIn_ = optIn;
    Q_EMIT changed();
}

void OnboardingState::complete()
{
    defaults_.setValue(kCompleted, true);
    defaults_.setValue(kVersion, currentVersion);
    defaults_.setValue(kOptIn, telemetryOptIn_);
    // Written for a refusal too, so the stored answer, yes or no, is tied to the consent version
    // it was given under.
    defaults_.setValue(kConsentVersion, consentVersion);
}
