#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What the application log and the scan log share: their folder, the time stamp of a line,
// and the way a message is kept on one line.
namespace LogFiles
{

// The per-user data folder: the first Application Support folder plus "Orvelune", or the
// home folder plus "Orvelune" when there is no such folder.
QString folder();

// The current instant in ISO 8601, UTC with a "Z" suffix, whole seconds.
QString timestamp();

// Every line break written as an escape ("\n", "\r", "\v", "\f", "\u0085", "\u2028",
// "\u2029") and the backslash as "\\", so a message (a file name, say) can neither start a
// line of its own that reads like a genuine entry nor pass off its own text as an escape.
QString escapeLineBreaks(const QString& text);

// The text as UTF-8, or nothing when it holds an unpaired surrogate and cannot be encoded
// without loss.
std::optional<QByteArray> encodeUtf8(const QString& text);

// Writes every byte to the descriptor, retrying short writes; false on an error.
bool writeAll(int fd, const QByteArray& bytes);

} // namespace LogFiles
