/*
 * Joins a relative path to the fixtures folder fixed at compile time.
 */
#include "support/TestFixtures.h"

QString testFixture(const QString& relativePath)
{
    return QStringLiteral(ZORBELIN_TEST_FIXTURES "/") + relativePath;
}
