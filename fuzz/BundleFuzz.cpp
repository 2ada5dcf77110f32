#include "FuzzSupport.h"

#include "PayloadLinks.h"
#include "PayloadValidation.h"
#include "Platform/BundleFacts.h"
#include "Platform/BundleSeal.h"

// An application bundle as a tree of files and links (see FuzzSupport::placeTree): its
// information list, its seal, and the installer's checks of a payload's links and seal.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString folder = FuzzSupport::freshFolder();
    const QString bundle = folder + QStringLiteral("/Zorbelin.app");
    QDir().mkpath(bundle);
    FuzzSupport::placeTree(bundle, FuzzSupport::bytes(data, size));
    const QByteArray path = QFile::encodeName(bundle);
    (void)Platform::bundleIdentifier(path);
    (void)Platform::bundleExecutable(path);
    (void)Platform::currentBundleSeal(path);
    (void)Platform::bundleSealHolds(path);
    (void)payloadLinksStayInside(path);
    (void)validatePayload(bundle, QStringLiteral("pl.orvelune.zorbelin"));
    return 0;
}
