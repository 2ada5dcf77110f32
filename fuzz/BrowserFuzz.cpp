#include "FuzzSupport.h"

#include "Services/Protection/ManifestZFolderu.h"
#include "Services/Protection/RozszerzeniaPrzegladarki.h"

// A browser profile's preferences and the manifest (with its messages) of an extension
// loaded from a folder: both are written by the browser or by whatever else runs as the user.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzSupport::Input input = FuzzSupport::split(data, size, 2);
    const QString folder = FuzzSupport::freshFolder();
    if (input.choice == 0) {
        const QString path = FuzzSupport::place(
            folder, QStringLiteral("Default/Secure Preferences"), input.content);
        (void)RozszerzeniaSkaner::zProfilu(
            path, QStringLiteral("Chrome"), QStringLiteral("Default"));
        return 0;
    }
    // The manifest, then after a NUL byte the messages of the locales it may name.
    const qsizetype cut = input.content.indexOf('\0');
    const QByteArray manifest = cut < 0 ? input.content : input.content.left(cut);
    const QByteArray messages = cut < 0 ? QByteArray() : input.content.mid(cut + 1);
    FuzzSupport::place(folder, QStringLiteral("extension/manifest.json"), manifest);
    for (const char* locale : { "en", "pl", "en_US" })
        FuzzSupport::place(folder,
            QStringLiteral("extension/_locales/%1/messages.json").arg(QLatin1String(locale)),
            messages);
    (void)ManifestZFolderu::wczytaj(folder + QStringLiteral("/extension"));
    return 0;
}
