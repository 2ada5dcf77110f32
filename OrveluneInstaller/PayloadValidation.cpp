/*
 * Runs the checks on a bundle one after another and reports the same error whichever of them
 * fails.
 */
#include "PayloadValidation.h"

#include "PayloadLinks.h"

#include "Platform/BundleFacts.h"
#include "Platform/CodeSigning.h"
#include "Platform/ToolPaths.h"

#include <QFile>

std::optional<InstallEngine::Error> validatePayload(
    const QString& bundle, const QString& identifier)
{
    const QByteArray path = QFile::encodeName(bundle);
    const auto executable = Platform::bundleExecutable(path);
    // The test for a missing executable must stay ahead of the line that dereferences it; the seal
    // is checked only when all else holds.
    if (Platform::bundleIdentifier(path) != identifier || !executable
        || !Platform::toolPaths().isExecutable(QFile::decodeName(*executable))
        || !payloadLinksStayInside(path) || !Platform::codeSigning().sealHolds(bundle))
        return InstallEngine::Error::of(InstallEngine::Failure::invalidPayload);
    return std::nullopt;
}
