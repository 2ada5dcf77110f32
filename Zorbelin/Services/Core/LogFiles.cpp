#include "Services/Core/LogFiles.h"

#include "Platform/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QStringEncoder>

#include <cerrno>
#include <unistd.h>

namespace LogFiles
{

QString folder()
{
    QString base = Platform::paths().applicationSupport();
    if (base.isEmpty())
        base = Platform::paths().home();
    return QDir(base).filePath(QStringLiteral("Orvelune"));
}

QString timestamp()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

QString escapeLineBreaks(QString text)
{
    if (!text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    text.replace(u'\r', QStringLiteral("\\r"));
    text.replace(u'\n', QStringLiteral("\\n"));
    return text;
}

std::optional<QByteArray> encodeUtf8(const QString& text)
{
    QStringEncoder encoder(QStringEncoder::Utf8);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

} // namespace LogFiles
