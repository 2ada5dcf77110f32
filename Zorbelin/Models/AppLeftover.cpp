/*
 * Maps leftover kinds to their headings and back through one array whose index is the enumeration
 * value.
 */
#include "Models/AppLeftover.h"

#include <array>

namespace
{

// Titles in the order of the enumeration.
const std::array<QString, 10>& titles()
{
    static const std::array<QString, 10> all {
        QStringLiteral("Dane programu"),
        QStringLiteral("Pamięć podręczna"),
        QStringLiteral("Ustawienia programu"),
        QStringLiteral("Dane programu (osobny folder)"),
        QStringLiteral("Dzienniki"),
        QStringLiteral("Zapamiętane okna"),
        QStringLiteral("Uruchamianie z Makiem"),
        QStringLiteral("Ciasteczka stron"),
        QStringLiteral("Dane stron internetowych"),
        QStringLiteral("Skrypty programu"),
    };
    return all;
}

} // namespace

QString title(LeftoverKind kind)
{
    // The index is not checked, so the kind must be a declared one: logs is 4 and gives
    // "Dzienniki".
    return titles()[static_cast<std::size_t>(kind)];
}

std::optional<LeftoverKind> leftoverKindFromTitle(const QString& title)
{
    // The match is exact, letter case included; an unknown heading gives no kind.
    for (std::size_t i = 0; i < titles().size(); ++i)
        if (titles()[i] == title)
            return static_cast<LeftoverKind>(i);
    return std::nullopt;
}
