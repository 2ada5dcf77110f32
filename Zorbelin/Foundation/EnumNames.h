#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

// The raw values of an enumeration: the texts it is stored, logged and looked up by, which
// therefore never change. One table of {value, raw value} pairs gives both directions:
//
//     inline constexpr auto sizeNames = enumNames<Size>({ { Size::small, "small" }, ... });
//
// The table lists every value once, in the order of the enumeration (so it starts at 0);
// raw values are distinct ASCII texts, matched exactly, case included. A table that breaks
// any of this does not compile.
template <typename Enum, std::size_t N> class EnumNames
{
public:
    using Entry = std::pair<Enum, std::string_view>;

    // Whether `entries` make a table as described above.
    static constexpr bool valid(const std::array<Entry, N>& entries)
    {
        for (std::size_t i = 0; i < N; ++i) {
            if (static_cast<std::size_t>(entries[i].first) != i || entries[i].second.empty())
                return false;
            for (const char c : entries[i].second) {
                if (static_cast<unsigned char>(c) > 0x7f)
                    return false;
            }
            for (std::size_t j = 0; j < i; ++j) {
                if (entries[j].second == entries[i].second)
                    return false;
            }
        }
        return true;
    }

    consteval explicit EnumNames(const std::array<Entry, N>& entries)
        : entries_(entries)
    {
        if (!valid(entries))
            throw "an enumeration's raw values must follow its order and be distinct ASCII";
    }

    // Empty for a value beyond the table.
    QString rawValue(Enum value) const
    {
        const auto index = static_cast<std::size_t>(value);
        if (index >= N)
            return {};
        const std::string_view raw = entries_[index].second;
        return QString::fromLatin1(raw.data(), static_cast<qsizetype>(raw.size()));
    }

    std::optional<Enum> fromRaw(QStringView raw) const
    {
        for (const Entry& entry : entries_) {
            if (raw
                == QLatin1String(entry.second.data(), static_cast<qsizetype>(entry.second.size())))
                return entry.first;
        }
        return std::nullopt;
    }

    // Every value, in the order of the enumeration.
    constexpr std::array<Enum, N> values() const
    {
        std::array<Enum, N> all {};
        for (std::size_t i = 0; i < N; ++i)
            all[i] = entries_[i].first;
        return all;
    }

private:
    std::array<Entry, N> entries_;
};

template <typename Enum, std::size_t N>
consteval EnumNames<Enum, N> enumNames(const std::pair<Enum, std::string_view> (&entries)[N])
{
    std::array<std::pair<Enum, std::string_view>, N> table {};
    for (std::size_t i = 0; i < N; ++i)
        table[i] = entries[i];
    return EnumNames<Enum, N>(table);
}
