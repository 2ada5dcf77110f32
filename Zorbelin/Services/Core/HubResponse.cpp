/*
 * Reads the reply's code, giving none alike for absent data, an absent entry or a non-text value.
 */
#include "Services/Core/HubResponse.h"

std::optional<QString> HubResponse::code() const
{
    if (!data)
        return std::nullopt;
    const QJsonValue value = data->value(QStringLiteral("code"));
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}
