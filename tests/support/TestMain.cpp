#include "Services/Core/AppLogger.h"
#include "Services/Core/ScanLogger.h"
#include "support/TestEnvironment.h"

#include <QApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    TestEnvironment::install();
    QApplication app(argc, argv);
    // The application log and the scan log settle on their folder at first use; settle them
    // here on this program's own data folder, before a test installs a fake Mac whose folder
    // is gone when it ends.
    AppLogger::shared();
    ScanLogger::shared();
    ::testing::InitGoogleMock(&argc, argv);
    const int result = RUN_ALL_TESTS();
    TestEnvironment::remove();
    return result;
}
