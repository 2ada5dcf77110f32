#pragma once

#include <QString>

#include <memory>

// Whether a refused location is the system's own, one that Full Disk Access opens, or
// neither.
enum class PermissionDenialKind { ignoredSystem, actionable, unknown };

// An error in domain-and-code form, so a failed system call can carry the error it wraps.
struct DomainError {
    static inline const QString posixDomain = QStringLiteral("NSPOSIXErrorDomain");
    static inline const QString cocoaDomain = QStringLiteral("NSCocoaErrorDomain");

    QString domain;
    int code = 0;
    std::shared_ptr<const DomainError> underlying;

    static DomainError posix(int errorNumber) { return { posixDomain, errorNumber, nullptr }; }
};

namespace PermissionDenial
{

bool isPermissionError(const DomainError& error);
// home without a trailing slash; both compared as plain, case-sensitive strings.
PermissionDenialKind kindFor(const QString& path, const QString& home);

} // namespace PermissionDenial
