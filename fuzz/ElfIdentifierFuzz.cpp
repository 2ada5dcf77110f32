#include "FuzzSupport.h"

#include "Platform/CompiledIdentity.h"

// The bundle identifier a program names in its own ELF section: read from any file that
// sits where a program is expected.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString folder = FuzzSupport::freshFolder();
    const QString path
        = FuzzSupport::place(folder, QStringLiteral("program"), FuzzSupport::bytes(data, size));
    (void)Platform::compiledBundleIdentifier(QFile::encodeName(path));
    return 0;
}
