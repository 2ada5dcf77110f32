#pragma once

#include "support/FakeProcessRunner.h"

#include <QByteArray>
#include <QString>

// A tool's recorded output under tests/fixtures/ ("scutil/nwi.txt"), as the tool wrote it.
inline QByteArray fixture(const char* path)
{
    return FakeProcessRunner::fixture(QString::fromLatin1(path));
}

// The same output as text, for the parsers that read it.
inline QString fixtureText(const char* path)
{
    return QString::fromUtf8(fixture(path));
}
