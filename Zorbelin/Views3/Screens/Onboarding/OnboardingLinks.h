#pragma once

#include <QString>
#include <QUrl>

// The maker's pages and address that the onboarding names; values of the build.
namespace OnboardingLinks
{

QUrl terms();
QUrl privacyPolicy();
QString supportEmail();

} // namespace OnboardingLinks
