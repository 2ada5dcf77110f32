/*
 * Turns outside text into something a row or tooltip can draw. For rows the order is fixed:
 * oneLine() first makes every break and control visible, the result is elided against the font
 * metrics, and only then do isolates go around it. toolTip() stands apart and deals only with
 * markup.
 */
#include "DesignSystem3/Painting/OV3DisplayName.h"

#include "Foundation/OutsideName.h"

#include <QFontMetricsF>
#include <QStringList>
#include <QTextDocument>

namespace OV3DisplayName
{

namespace
{

constexpr char16_t kLineBreakSymbol = u'\u23CE';
constexpr char16_t kFirstStrongIsolate = u'\u2068';
constexpr char16_t kPopIsolate = u'\u2069';

bool opensIsolate(char16_t c)
{
    // Left-to-right, right-to-left and first-strong isolates.
    return c == u'\u2066' || c == u'\u2067' || c == kFirstStrongIsolate;
}

} // namespace

QString oneLine(const QString& text)
{
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            continue; // CR LF is one break, drawn once with the LF
        if (c == u'\n' || c == u'\r' || c == u'\u0085' || c == u'\u2028' || c == u'\u2029')
            line += kLineBreakSymbol;
        else if (c < 0x20 || c == 0x7f)
            line += u' ';
        else if (const char* control = OutsideName::directionControlName(c))
            line += QChar(0x27E8) + QLatin1String(control) + QChar(0x27E9);
        else
            line += QChar(c);
    }
    return line;
}

QString isolated(const QString& text)
{
    QString result;
    result.reserve(text.size() + 2);
    result += kFirstStrongIsolate;
    int open = 0;
    // Open isolates are counted so that each closing mark can be matched. A text with one unclosed
    // U+2067 leaves open at 1 and ends in two U+2069, one for it and one for the outer isolate.
    for (const QChar c : text) {
        if (opensIsolate(c.unicode())) {
            ++open;
        } else if (c.unicode() == kPopIsolate) {
            if (open == 0)
                continue;
            --open;
        }
        result += c;
    }
    result += QString(open, kPopIsolate);
    result += kPopIsolate;
    return result;
}

QString fitted(
    const QString& name, const QFontMetricsF& metrics, qreal width, Qt::TextElideMode mode)
{
    // Eliding comes before isolating, because a cut made afterwards could remove the closing
    // U+2069.
    return isolated(metrics.elidedText(oneLine(name), mode, width));
}

QString fittedPath(const QString& path, const QFontMetricsF& metrics, qreal width)
{
    const QString shortened = metrics.elidedText(oneLine(path), Qt::ElideMiddle, width);
    QStringList components = shortened.split(u'/');
    for (QString& component : components) {
        // A leading or doubled slash gives an empty component; left empty, it joins back to the
        // same slashes.
        if (!component.isEmpty())
            component = isolated(component);
    }
    return components.join(u'/');
}

QString toolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    // Escaping must come before the breaks are inserted, or the <br> tags would be escaped too.
    QString escaped = text.toHtmlEscaped();
    escaped.replace(u'\n', QLatin1String("<br>"));
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + escaped + QStringLiteral("</p>");
}

} // namespace OV3DisplayName
