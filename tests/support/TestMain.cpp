#include "Foundation/WayOut.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/ScanLogger.h"
#include "support/TestEnvironment.h"

#include <QApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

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
    // As the program's own way out does: work still on a pool goes before the application
    // object it posts to and the statics it reads, and nothing is posted once that goes.
    if (!WayOut::awaitWork(QDeadlineTimer(std::chrono::seconds(20))))
        std::fputs("Work on a pool was still running at the end of the tests\n", stderr);
    WayOut::markApplicationGoing();
    TestEnvironment::remove();
    return result;
}
