#include "Services/Core/ScanLogger.h"
#include "support/TestEnvironment.h"

#include <QApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    TestEnvironment::install();
    QApplication app(argc, argv);
    // The scan log settles on its folder at first use; settle it here on this program's own
    // data folder, before a test installs a fake Mac whose folder is gone when it ends.
    ScanLogger::shared();
    ::testing::InitGoogleMock(&argc, argv);
    const int result = RUN_ALL_TESTS();
    TestEnvironment::remove();
    return result;
}
