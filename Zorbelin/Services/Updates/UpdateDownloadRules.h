#pragma once

#include "Platform/HttpTransport.h"

#include <QString>
#include <QUrl>

#include <optional>

// The rules a download of an update follows, apart from the run that applies them.
namespace UpdateDownloadRules
{

// What a download is written to until it is whole, alone in a temporary folder of its own;
// the file stays locked while its run lives.
inline constexpr char kPartialName[] = "Zorbelin.download";

// HTTPS on the maker's download host or one of its subdomains. Every redirect target is
// held to it too, so one hop cannot lead the download off the maker's domain.
bool isAllowed(const QUrl& url, const QString& downloadDomain);

// The image's file name: the address's last path component, fully decoded, so an encoded
// slash ("..%2F") splits there and the name stays one component; "Zorbelin.dmg" when
// nothing usable is left.
QString imageName(const QUrl& url);

// The URL-loading error code that stands for a transport's failure (-1005 a dropped
// connection, -1001 the idle time-out, -999 a cancellation); none for a failure of
// another kind.
std::optional<int> urlErrorCode(Platform::HttpTransportError error);

// The Polish text of a download error, by its URL-loading code.
QString opis(std::optional<int> urlErrorCode);

} // namespace UpdateDownloadRules
