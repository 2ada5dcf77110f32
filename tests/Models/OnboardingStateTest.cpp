/*
 * Checks when the first-run flow is due and what finishing it writes to the settings. An
 * OnboardingState works on the store it is given, while the static needsOnboarding reads the store
 * of the process, which ScopedTestSettings stands in for during a test. The two agree only when
 * the instance was built on that same store.
 */
#include "Models/OnboardingState.h"

#include "support/ScopedTestSettings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace
{

const QString kCompleted = QStringLiteral("orvelune.hasCompletedOnboarding");
const QString kVersion = QStringLiteral("orvelune.onboardingVersion");
const QString kOptIn = QStringLiteral("orvelune.analytics.optIn");
const QString kConsent = QStringLiteral("orvelune.analytics.consentVersion");

TEST(OnboardingStateTest, DueUnlessCompletedWithTheCurrentVersion)
{
    // Both keys are needed: completed must be true and the version at least 3. A higher version,
    // 4, also counts as done, while a missing or lower one brings the flow back.
    struct Case {
        std::optional<bool> completed;
        std::optional<int> version;
        bool due;
    };
    const Case cases[] = {
        { std::nullopt, std::nullopt, true },
        { true, std::nullopt, true },
        { true, 2, true },
        { true, 3, false },
        { true, 4, false },
        { false, 3, true },
        { std::nullopt, 3, true },
        { true, -1, true },
    };
    for (const Case& c : cases) {
        // A new store for each case keeps the absent keys truly absent.
        ScopedTestSettings settings;
        if (c.completed)
            settings->setValue(kCompleted, *c.completed);
        if (c.version)
            settings->setValue(kVersion, *c.version);
        // In the failure message -99 marks a version that was not stored, as -1 is a real case.
        EXPECT_EQ(OnboardingState::needsOnboarding(), c.due)
            << c.completed.value_or(false) << " " << c.version.value_or(-99);
    }
}

TEST(OnboardingStateTest, ConsentStartsFromTheStoredChoice)
{
    for (const std::optional<bool>& stored :
        { std::optional<bool>(), std::optional<bool>(true), std::optional<bool>(false) }) {
        ScopedTestSettings settings;
        if (stored)
            settings->setValue(kOptIn, *stored);
        const OnboardingState state(*settings);
        // The opt-in is read from the store, but the terms start as not accepted in each new
        // instance.
        EXPECT_FALSE(state.acceptedTerms());
        EXPECT_EQ(state.telemetryOptIn(), stored.value_or(false));
    }
}

TEST(OnboardingStateTest, CompleteStoresAllFourKeysAndEndsTheFlow)
{
    ScopedTestSettings settings;
    OnboardingState state(*settings);
    state.setAcceptedTerms(true);
    // Accepting the terms does not end the flow by itself; only complete does.
    ASSERT_TRUE(OnboardingState::needsOnboarding());
    state.complete();
    // A refusal is stored too, so the key is present and false rather than absent.
    ASSERT_TRUE(settings->value(kOptIn).has_value());
    // The fallback is the opposite of the expected value, so a missing key could not pass for a
    // stored refusal. The next line does the same with false.
    EXPECT_FALSE(settings->boolValue(kOptIn, true));
    EXPECT_TRUE(settings->boolValue(kCompleted, false));
    EXPECT_EQ(settings->value(kVersion)->toInt(), 3);
    EXPECT_EQ(settings->value(kConsent)->toInt(), 1);
    EXPECT_FALSE(OnboardingState::needsOnboarding());
}

TEST(OnboardingStateTest, AnInstanceOnAnotherStoreDoesNotChangeTheAnswer)
{
    // This store stays untouched and is the one needsOnboarding reads, so the flow is still due
    // after complete has written to the other file.
    ScopedTestSettings process;
    QTemporaryDir dir;
    Platform::LinuxSettings other(dir.filePath(QStringLiteral("other.ini")));
    OnboardingState state(other);
    state.setTelemetryOptIn(true);
    state.complete();
    EXPECT_TRUE(other.boolValue(kOptIn, false));
    EXPECT_TRUE(OnboardingState::needsOnboarding());
}

} // namespace
