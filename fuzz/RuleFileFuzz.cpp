#include "FuzzSupport.h"

#include "Platform/PropertyList.h"
#include "Services/Protection/RegulyXProtect.h"
#include "Services/Protection/SkanerRegul.h"

// The system's malware rules: the rule file's text, counted and compiled, and the bundle's
// list of blocked extensions and its version.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzSupport::Input input = FuzzSupport::split(data, size, 3);
    const QString folder = FuzzSupport::freshFolder();
    switch (input.choice) {
    case 0: {
        const QString path
            = FuzzSupport::place(folder, QStringLiteral("XProtect.yara"), input.content);
        if (const std::optional<QString> text = RegulyXProtect::tekstReguly(path))
            (void)RegulyXProtect::policzReguly(*text);
        break;
    }
    case 1: {
        // Compiled as the scan would, over no folders at all.
        const QString path
            = FuzzSupport::place(folder, QStringLiteral("XProtect.yara"), input.content);
        SkanerRegul::Opcje options;
        options.znajdzZrodlo = [&] {
            return std::optional<RegulyXProtect::Zrodlo>(
                RegulyXProtect::Zrodlo { folder, path, std::nullopt, 1, std::nullopt, 0 });
        };
        (void)SkanerRegul::skanuj(
            folder, QStringList {}, [] { return false; }, [](qint64) {}, options);
        break;
    }
    default:
        if (const auto value = Platform::PropertyList::fromBytes(input.content)) {
            (void)RegulyXProtect::wersja(*value);
            (void)RegulyXProtect::zablokowaneRozszerzenia(*value);
        }
        break;
    }
    return 0;
}
