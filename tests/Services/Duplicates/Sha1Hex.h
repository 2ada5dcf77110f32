#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

// The SHA-1 of the bytes in lower-case hex, as the finder reports a file's digest.
inline QString sha1Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}
