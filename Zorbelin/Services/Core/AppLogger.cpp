// Provisional: replaced by the full log (rotation, redaction, diagnostics).
#include "Services/Core/AppLogger.h"

#include "Platform/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

AppLogger& AppLogger::shared()
{
    static AppLogger* logger = new AppLogger(
        QDir(Platform::paths().applicationSupport()).filePath(QStringLiteral("Orvelune")));
    return *logger;
}

AppLogger::AppLogger(const QString& logFolder) : logFolder_(logFolder)
{
    QDir().mkpath(logFolder_);
}

AppLogger::~AppLogger() = default;

QString AppLogger::logPath() const
{
    return QDir(logFolder_).filePath(QStringLiteral("Orvelune.log"));
}

void AppLogger::write(const QString& level, const QString& category, const QString& message)
{
    QFile file(logPath());
    if (file.open(QIODevice::Append))
        file.write(QStringLiteral("[%1] [%2] [%3] %4\n")
                       .arg(QDateTime::currentDateTimeUtc().toString(Qt::ISODate), level, category,
                            message)
                       .toUtf8());
}

void AppLogger::error(const QString& message, const QString& category)
{
    write(QStringLiteral("ERROR"), category, message);
    Q_EMIT didLogError(message, category);
}

QString AppLogger::diagnosticsBundle(const QStringList& extraLines) const
{
    return extraLines.join(u'\n');
}

QString AppLogger::machineArchitecture()
{
    return {};
}

QString AppLogger::hardwareModel()
{
    return QStringLiteral("?");
}

void AppLogger::flush() { }
