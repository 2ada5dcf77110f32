#pragma once

#include "support/TestFixtures.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

// A file of the recorded malware-rules bundle under tests/fixtures/xprotect/.
inline QByteArray xprotectFixture(const QString& name)
{
    QFile file(testFixture(QStringLiteral("xprotect/") + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}
