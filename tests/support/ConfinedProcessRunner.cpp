/*
 * Vets a command's paths before the real runner gets it. run() passes the program, the arguments
 * that begin with a slash and the absolute paths in a script through confinedPath(); a single path
 * outside turns the command into a test failure and a result with a start error. The mutex guards
 * only the recorded scripts, since the other members stay as constructed.
 */
#include "support/ConfinedProcessRunner.h"

#include "support/ScriptPaths.h"

#include <QFileInfo>

#include <gtest/gtest.h>

// The canonical path of a missing folder is empty; confinedPath() then accepts only the listed
// programs and the device paths.
ConfinedProcessRunner::ConfinedProcessRunner(QString confinement, QStringList programs)
    : confinement_(QFileInfo(confinement).canonicalFilePath())
    , programs_(std::move(programs))
{
}

QStringList ConfinedProcessRunner::scripts() const
{
    std::lock_guard lock(mutex_);
    return scripts_;
}

bool ConfinedProcessRunner::confinedPath(const QString& path) const
{
    if (programs_.contains(path) || path == QStringLiteral("/dev/null")
        || path.startsWith(QStringLiteral("/dev/fd/")))
        return true;
    const QString resolved = resolvedAsFarAsItExists(path);
    // The added slash keeps out siblings that share the prefix: for /tmp/box, /tmp/box/a passes
    // and /tmp/boxes does not.
    return !confinement_.isEmpty()
        && (resolved == confinement_ || resolved.startsWith(confinement_ + u'/'));
}

Platform::ProcessResult ConfinedProcessRunner::run(
    const QString& program, const QStringList& arguments, const Platform::ProcessOptions& options)
{
    bool confined = confinedPath(program);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (i > 0 && arguments[i - 1] == QStringLiteral("-c")) {
            {
                std::lock_guard lock(mutex_);
                scripts_.append(arguments[i]);
            }
            for (const QString& path : absolutePathsIn(arguments[i]))
                confined = confined && confinedPath(path);
        } else if (arguments[i].startsWith(u'/')) {
            confined = confined && confinedPath(arguments[i]);
        }
    }
    if (!confined) {
        ADD_FAILURE() << "command reaches outside " << confinement_.toStdString() << ": "
                      << program.toStdString() << ' ' << arguments.join(u' ').toStdString();
        Platform::ProcessResult refused;
        refused.startError = QStringLiteral("refused by the test");
        return refused;
    }
    return Platform::LinuxProcessRunner().run(program, arguments, options);
}
