/*
 * Builds web and mail addresses from values fixed at build time and parses them strictly. A
 * malformed one comes back as no value, or as an empty QUrl from the two named pages.
 */
#include "Views3/Components/MakerPages.h"

#include "App/BugReportState.h"

namespace MakerPages
{

std::optional<QUrl> page(const QString& path)
{
    const QUrl url(QStringLiteral(ZORBELIN_WEBSITE_URL "/zorbelin/") + path, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QUrl terms()
{
    return page(QStringLiteral("regulamin.html")).value_or(QUrl());
}

QUrl privacyPolicy()
{
    return page(QStringLiteral("polityka-prywatnosci.html")).value_or(QUrl());
}

QString companyName()
{
    return QStringLiteral(ZORBELIN_COMPANY_NAME);
}

std::optional<QUrl> supportMail(const QString& subject)
{
    QString text = QStringLiteral("mailto:") + BugReportState::supportEmail();
    // Encoded so that a subject such as "A & B" travels as "A%20%26%20B" and its & does not end
    // the field.
    if (!subject.isEmpty())
        text += QStringLiteral("?subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject));
    const QUrl url(text, QUrl::StrictMode);
    // A mailto address has no host; the recipient is its path.
    if (!url.isValid() || url.path().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace MakerPages
