#include "Views3/Screens/Startup/AutoRowState.h"

#include "Services/Core/AppLogger.h"

#include <QCoreApplication>

namespace
{

const QString kCategory = QStringLiteral("startup");

using Kind = StartupToggleResult::Kind;

// Whether launchd now runs the item as asked; the notice may still warn that it returns.
bool takesEffect(Kind kind)
{
    return kind == Kind::success || kind == Kind::mayReturnAfterRestart;
}

void logResult(
    AppLogger& logger, const StartupItem& item, bool enable, const StartupToggleResult& result)
{
    if (result.kind == Kind::success) {
        QString line = enable ? QStringLiteral("Autostart: włączono ")
                              : QStringLiteral("Autostart: wyłączono ");
        line += item.name();
        logger.write(QStringLiteral("INFO"), kCategory, line);
    } else if (result.kind == Kind::failed) {
        // An error line reaches the user through the error reports: in Polish, naming the
        // way the switch went.
        QString line = enable ? QStringLiteral("Autostart: włączenie ")
                              : QStringLiteral("Autostart: wyłączenie ");
        line += item.name();
        line += QStringLiteral(" nie powiodło się: ");
        line += result.message;
        logger.error(line, kCategory);
    }
}

} // namespace

AutoRowState::AutoRowState(std::shared_ptr<StartupItem> item, bool showsDivider,
    std::function<void()> onStateChanged, Services services, QObject* parent)
    : QObject(parent)
    , item_(std::move(item))
    , showsDivider_(showsDivider)
    , onStateChanged_(std::move(onStateChanged))
    , services_(std::move(services))
{
}

std::optional<QString> AutoRowState::noticeFor(Kind kind, bool enable)
{
    switch (kind) {
    case Kind::success:
    case Kind::cancelled:
        return std::nullopt;
    case Kind::systemProtected:
        return QStringLiteral("macOS chroni tę usługę i nie pozwala jej wyłączyć. To "
                              "zabezpieczenie systemu, nie błąd programu.");
    case Kind::mayReturnAfterRestart:
        return QStringLiteral("Wyłączone, ale po ponownym uruchomieniu Maca może wrócić.");
    case Kind::failed:
        // Names the way the switch went; the result's own message is for the log.
        return enable ? QStringLiteral("Nie udało się tego włączyć. Spróbuj ponownie.")
                      : QStringLiteral("Nie udało się tego wyłączyć. Spróbuj ponownie.");
    }
    return std::nullopt;
}

void AutoRowState::toggle(bool enable)
{
    busy_ = true;
    errorMessage_.reset();
    Q_EMIT changed();

    QPointer<AutoRowState> self(this);
    QPointer<AppLogger> logger(services_.logger);
    std::shared_ptr<StartupItem> item = item_;
    // Bound to the application rather than the row, so the item and the log hear of the
    // result after the row is gone.
    services_.toggle(*item, enable)
        .then(QCoreApplication::instance(),
            [self, logger, item, enable](const StartupToggleResult& result) {
                if (takesEffect(result.kind))
                    item->setEnabled(enable);
                if (logger)
                    logResult(*logger, *item, enable, result);
                if (self)
                    self->finish(result, enable);
                // Nothing changed, yet the switch that the click moved must read the item
                // again and spring back.
                if (!takesEffect(result.kind))
                    item->setEnabled(item->enabled());
            });
}

void AutoRowState::finish(const StartupToggleResult& result, bool enable)
{
    busy_ = false;
    errorMessage_ = noticeFor(result.kind, enable);
    if (takesEffect(result.kind) && onStateChanged_)
        onStateChanged_();
    Q_EMIT changed();
}

void AutoRowState::dismissNotice()
{
    if (!errorMessage_)
        return;
    errorMessage_.reset();
    Q_EMIT changed();
}
