#include "FuzzSupport.h"

#include "Models/AppUpdateInfo.h"
#include "Services/Updates/UpdateDownloadRules.h"

#include <QJsonDocument>
#include <QUrl>

// The web service's replies and the update offers in them: whatever the network hands
// back, including a download address the offer names.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzSupport::Input input = FuzzSupport::split(data, size, 2);
    if (input.choice == 1) {
        const QUrl url(QString::fromUtf8(input.content));
        (void)UpdateDownloadRules::isAllowed(url, QStringLiteral("download.orvelune.pl"));
        (void)UpdateDownloadRules::imageName(url);
        (void)UpdateCheckOutcome::isAcceptableDownloadURL(url);
        return 0;
    }
    const QJsonDocument document = QJsonDocument::fromJson(input.content);
    const std::optional<QJsonObject> reply
        = document.isObject() ? std::optional<QJsonObject>(document.object()) : std::nullopt;
    for (const bool success : { false, true }) {
        const UpdateCheckOutcome outcome = UpdateCheckOutcome::fromReply(success, reply);
        (void)outcome.errorMessage();
    }
    return 0;
}
