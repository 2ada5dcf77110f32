/*
 * Supplies the steps of writing a log line: where the files lie, the time stamp, the escaping of
 * line breaks, the conversion to UTF-8 and the write itself. No state is kept between calls. The
 * last two steps report failure through their result, so the caller decides what becomes of the
 * line.
 */
#include "Services/Core/LogFiles.h"

#include "Platform/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QStringEncoder>

#include <algorithm>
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

QString escapeLineBreaks(const QString& text)
{
    const auto escape = [](QChar c) -> QLatin1StringView {
        switch (c.unicode()) {
        case u'\\':
            return QLatin1StringView("\\\\");
        case u'\n':
            return QLatin1StringView("\\n");
        case u'\r':
            return QLatin1StringView("\\r");
        case u'\v':
            return QLatin1StringView("\\v");
        case u'\f':
            return QLatin1StringView("\\f");
        case 0x0085:
            return QLatin1StringView("\\u0085");
        case 0x2028:
            return QLatin1StringView("\\u2028");
        case 0x2029:
            return QLatin1StringView("\\u2029");
        default:
            return {};
        }
    };
    // A null view marks a character that needs no escape, so text without any is returned as it
    // came.
    if (std::ranges::none_of(text, [&](QChar c) { return !escape(c).isNull(); }))
        return text;
    QString result;
    result.reserve(text.size() + 16);
    for (const QChar c : text) {
        if (const QLatin1StringView escaped = escape(c); !escaped.isNull())
            result += escaped;
        else
            result += c;
    }
    return result;
}

std::optional<QByteArray> encodeUtf8(const QString& text)
{
    QStringEncoder encoder(QStringEncoder::Utf8);
    // encode() returns a lazy proxy, and converting it to QByteArray runs the encoder; with auto
    // the error check below would come before any encoding.
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    // After a write of 60 out of 100 bytes, data moves on by 60 and left becomes 40; an
    // interrupted call moves neither.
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
