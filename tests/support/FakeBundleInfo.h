#pragma once

#include "Platform/BundleInfo.h"

#include <QMap>

// Bundle information a test sets key by key; a value may be of any type, so "not text"
// cases can be tried.
class FakeBundleInfo : public Platform::BundleInfo
{
public:
    QMap<QString, QVariant> values;
    QString identifier = QStringLiteral("pl.orvelune.zorbelin");
    QUrl service = QUrl(QStringLiteral("https://hub.example.test/api"));
    QString domain = QStringLiteral("download.example.test");
    QString location = QStringLiteral("/usr/libexec/zorbelin");

    std::optional<QVariant> value(const QString& key) const override
    {
        if (!values.contains(key))
            return std::nullopt;
        return values.value(key);
    }
    QString bundleIdentifier() const override { return identifier; }
    QUrl serviceUrl() const override { return service; }
    QString downloadDomain() const override { return domain; }
    QString bundlePath() const override { return location; }
};
