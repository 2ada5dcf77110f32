#pragma once

#include <QList>
#include <QString>

// The five steps of the first-run flow, each a title and one paragraph.
struct OnboardingStep {
    QString title;
    QString body;
};

namespace OnboardingSteps
{

// The step that offers Full Disk Access, and the last one, with the terms and the consent.
constexpr int accessStep = 3;
constexpr int lastStep = 4;

const QList<OnboardingStep>& all();

} // namespace OnboardingSteps
