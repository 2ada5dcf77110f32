/*
 * Gives each privacy category its stored text, its symbol and its hash. Text conversion in both
 * directions goes through the one name table in the header, and the hash is built on that text, so
 * a changed raw value affects all three uses: writing, reading back and hashing.
 */
#include "Models/PrivacyCategory.h"

#include <QHash>

namespace PrivacyCategories
{

QString rawValue(PrivacyCategory category)
{
    return names.rawValue(category);
}

std::optional<PrivacyCategory> fromRawValue(QStringView raw)
{
    return names.fromRaw(raw);
}

QString icon(PrivacyCategory category)
{
    // There is no default branch, so a compiler that warns about unhandled enumerators can point
    // out a category added without a symbol.
    switch (category) {
    case PrivacyCategory::safari:
        return QStringLiteral("safari");
    // The browsers other than Safari share one symbol, so the icon alone does not tell them apart.
    case PrivacyCategory::chrome:
    case PrivacyCategory::firefox:
    case PrivacyCategory::brave:
    case PrivacyCategory::edge:
    case PrivacyCategory::arc:
    case PrivacyCategory::opera:
    case PrivacyCategory::vivaldi:
        return QStringLiteral("globe");
    case PrivacyCategory::messages:
        return QStringLiteral("bubble.left.and.bubble.right");
    case PrivacyCategory::slack:
    case PrivacyCategory::discord:
    case PrivacyCategory::whatsapp:
    case PrivacyCategory::signal:
    case PrivacyCategory::telegram:
    case PrivacyCategory::zoom:
    case PrivacyCategory::teams:
        return QStringLiteral("ellipsis.message");
    case PrivacyCategory::downloads:
        return QStringLiteral("arrow.down.circle");
    case PrivacyCategory::crashReports:
        return QStringLiteral("exclamationmark.triangle");
    case PrivacyCategory::diagnosticLogs:
        return QStringLiteral("doc.text");
    case PrivacyCategory::quicklook:
        return QStringLiteral("eye");
    case PrivacyCategory::recentDocs:
        return QStringLiteral("clock.arrow.circlepath");
    case PrivacyCategory::spotlight:
        return QStringLiteral("magnifyingglass");
    case PrivacyCategory::clipboard:
        return QStringLiteral("doc.on.clipboard");
    case PrivacyCategory::downloadHistory:
        return QStringLiteral("arrow.down.doc");
    }
    // Reached only by a value outside the enumerators, for instance one cast from a number; the
    // caller then gets an empty name.
    return {};
}

} // namespace PrivacyCategories

size_t qHash(PrivacyCategory category, size_t seed) noexcept
{
    // Hashing the text rather than the number gives the same result as hashing the raw value's
    // QString with the same seed.
    return qHash(PrivacyCategories::rawValue(category), seed);
}
