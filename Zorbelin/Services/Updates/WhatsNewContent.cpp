#include "Services/Updates/WhatsNewContent.h"

#include "Platform/Settings.h"

#include <QStringList>

#include <algorithm>

namespace
{

QList<int> parts(const QString& version)
{
    QList<int> numbers;
    for (const QString& part : version.trimmed().split(QLatin1Char('.')))
        numbers.append(part.toInt());
    while (!numbers.isEmpty() && numbers.last() == 0)
        numbers.removeLast();
    return numbers;
}

} // namespace

namespace WhatsNewContent
{

const QList<WhatsNewRelease>& releases()
{
    static const QList<WhatsNewRelease> builtIn {
        { QStringLiteral("2.1.9"), QStringLiteral("Nowy wygląd i szybsze skanowanie"),
            {
                { QStringLiteral("sparkles"), QStringLiteral("Jeden przycisk na start"),
                    QStringLiteral(
                        "Mój Mac sprawdza śmieci, prywatność, autostart i dysk za jednym razem.") },
                { QStringLiteral("folder.fill"), QStringLiteral("Foldery i rozmiary"),
                    QStringLiteral("Mapa dysku pokazuje, co zajmuje najwięcej miejsca.") },
            } },
    };
    return builtIn;
}

int compareVersions(const QString& a, const QString& b)
{
    const QList<int> left = parts(a);
    const QList<int> right = parts(b);
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        const int l = i < left.size() ? left[i] : 0;
        const int r = i < right.size() ? right[i] : 0;
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

std::optional<WhatsNewRelease> release(const QString& version, const QList<WhatsNewRelease>& from)
{
    for (const WhatsNewRelease& candidate : from) {
        if (compareVersions(candidate.version, version) == 0)
            return candidate;
    }
    return std::nullopt;
}

} // namespace WhatsNewContent

namespace WhatsNewService
{

std::optional<WhatsNewRelease> releaseToAutoShow(const QString& currentVersion,
    Platform::Settings& defaults, const QList<WhatsNewRelease>& releases)
{
    const auto stored = defaults.value(lastSeenKey);
    if (!stored) {
        defaults.setValue(lastSeenKey, currentVersion);
        return std::nullopt;
    }
    if (WhatsNewContent::compareVersions(currentVersion, stored->toString()) <= 0)
        return std::nullopt;
    auto notes = WhatsNewContent::release(currentVersion, releases);
    if (!notes)
        defaults.setValue(lastSeenKey, currentVersion);
    return notes;
}

} // namespace WhatsNewService
