/*
 * Answers the information keys from strings fixed when the program is compiled, so no property
 * list is read at run time. In value() a definition that is empty counts as an absent key, while
 * the typed getters hand out their definition as it stands, empty or not. string() builds on the
 * virtual value(), so it follows whichever class overrides that.
 */
#include "Platform/BundleInfo.h"

#include <QCoreApplication>

namespace Platform
{

template <> std::shared_ptr<BundleInfo> Seam<BundleInfo>::makeDefault()
{
    return std::make_shared<BuildBundleInfo>();
}

QString BundleInfo::bundlePath() const
{
    // The QCoreApplication object must exist before this is called.
    return QCoreApplication::applicationDirPath();
}

std::optional<QString> BundleInfo::string(const QString& key) const
{
    const auto raw = value(key);
    // The type is tested first because toString() would also turn a number or a boolean into text.
    if (!raw || raw->typeId() != QMetaType::QString)
        return std::nullopt;
    return raw->toString();
}

std::optional<QVariant> BuildBundleInfo::value(const QString& key) const
{
    auto textOrNone = [](const char* text) -> std::optional<QVariant> {
        const QString value = QString::fromUtf8(text);
        if (value.isEmpty())
            return std::nullopt;
        return QVariant(value);
    };
    if (key == u"CFBundleShortVersionString")
        return textOrNone(ZORBELIN_BUNDLE_SHORT_VERSION);
    if (key == u"CFBundleVersion")
        return textOrNone(ZORBELIN_BUNDLE_VERSION);
    if (key == u"CFBundleIdentifier")
        return textOrNone(ZORBELIN_BUNDLE_IDENTIFIER);
    if (key == u"CFBundleName")
        return QVariant(QStringLiteral("Zorbelin"));
    if (key == u"OrveluneDistributionChannel")
        return textOrNone(ZORBELIN_DISTRIBUTION_CHANNEL);
    if (key == u"OrveluneAPIKey")
        return textOrNone(ZORBELIN_API_KEY);
    return std::nullopt;
}

QString BuildBundleInfo::bundleIdentifier() const
{
    return QString::fromUtf8(ZORBELIN_BUNDLE_IDENTIFIER);
}

QUrl BuildBundleInfo::serviceUrl() const
{
    return QUrl(QString::fromUtf8(ZORBELIN_SERVICE_URL));
}

QString BuildBundleInfo::downloadDomain() const
{
    return QString::fromUtf8(ZORBELIN_DOWNLOAD_DOMAIN);
}

} // namespace Platform
