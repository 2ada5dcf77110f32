#pragma once

#include "Foundation/EnumNames.h"

#include <QString>

#include <optional>

// The kind of a privacy source: a browser, a messenger, or a trace the system keeps.
enum class PrivacyCategory : quint8 {
    safari,
    chrome,
    firefox,
    brave,
    edge,
    arc,
    opera,
    vivaldi,
    messages,
    slack,
    discord,
    whatsapp,
    signal,
    telegram,
    zoom,
    teams,
    downloads,
    crashReports,
    diagnosticLogs,
    quicklook,
    recentDocs,
    spotlight,
    clipboard,
    downloadHistory,
};

namespace PrivacyCategories
{

inline constexpr auto names = enumNames<PrivacyCategory>({
    { PrivacyCategory::safari, "safari" },
    { PrivacyCategory::chrome, "chrome" },
    { PrivacyCategory::firefox, "firefox" },
    { PrivacyCategory::brave, "brave" },
    { PrivacyCategory::edge, "edge" },
    { PrivacyCategory::arc, "arc" },
    { PrivacyCategory::opera, "opera" },
    { PrivacyCategory::vivaldi, "vivaldi" },
    { PrivacyCategory::messages, "messages" },
    { PrivacyCategory::slack, "slack" },
    { PrivacyCategory::discord, "discord" },
    { PrivacyCategory::whatsapp, "whatsapp" },
    { PrivacyCategory::signal, "signal" },
    { PrivacyCategory::telegram, "telegram" },
    { PrivacyCategory::zoom, "zoom" },
    { PrivacyCategory::teams, "teams" },
    { PrivacyCategory::downloads, "downloads" },
    { PrivacyCategory::crashReports, "crashReports" },
    { PrivacyCategory::diagnosticLogs, "diagnosticLogs" },
    { PrivacyCategory::quicklook, "quicklook" },
    { PrivacyCategory::recentDocs, "recentDocs" },
    { PrivacyCategory::spotlight, "spotlight" },
    { PrivacyCategory::clipboard, "clipboard" },
    { PrivacyCategory::downloadHistory, "downloadHistory" },
});

inline constexpr auto allCases = names.values();

QString rawValue(PrivacyCategory category);
// Exactly a case name, letter case included; anything else gives none.
std::optional<PrivacyCategory> fromRawValue(QStringView raw);
// The system symbol the screens draw for the category.
QString icon(PrivacyCategory category);

} // namespace PrivacyCategories

// Hashes as its raw value does, so a category and its stored text land alike.
size_t qHash(PrivacyCategory category, size_t seed = 0) noexcept;
