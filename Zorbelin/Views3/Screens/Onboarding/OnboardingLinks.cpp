/*
 * Puts fixed page paths on the website address set by the build, and passes on its support
 * address.
 */
#include "Views3/Screens/Onboarding/OnboardingLinks.h"

namespace OnboardingLinks
{
namespace
{

QUrl onWebsite(const QString& path)
{
    QUrl url(QStringLiteral(ZORBELIN_WEBSITE_URL));
    // Replaces whatever path the build's address has; nothing is appended.
    url.setPath(path);
    return url;
}

} // namespace

QUrl terms()
{
    return onWebsite(QStringLiteral("/zorbelin/regulamin.html"));
}

QUrl privacyPolicy()
{
    return onWebsite(QStringLiteral("/zorbelin/polityka-prywatnosci.html"));
}

QString supportEmail()
{
    return QStringLiteral(ZORBELIN_SUPPORT_EMAIL);
}

} // namespace OnboardingLinks
