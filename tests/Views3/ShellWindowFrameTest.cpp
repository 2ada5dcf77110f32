#include "Views3/ShellWindow3.h"
#include "support/FakeAccessibility.h"
#include "support/ShellHarness.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

class ShellWindowFrameTest : public ::testing::Test
{
protected:
    ShellWindowFrameTest() { shell.completeOnboarding(); }

    std::optional<QRect> remembered() const
    {
        const auto value = shell.settings->value(ShellWindow3::frameKey);
        return value ? std::optional<QRect>(value->toRect()) : std::nullopt;
    }

    std::shared_ptr<FakeAccessibility> accessibility = [] {
        auto still = std::make_shared<FakeAccessibility>();
        still->reduce = true;
        return still;
    }();
    Platform::ScopedSeam<Platform::Accessibility> motion { accessibility };
    ShellHarness shell;
    std::unique_ptr<AppState> app = shell.makeState();
};

} // namespace

TEST_F(ShellWindowFrameTest, ASecondStartOpensAtTheFrameTheWindowLastHad)
{
    const QRect moved(140, 96, 1300, 830);
    {
        ShellWindow3 first(*app);
        EXPECT_EQ(first.size(), QSize(1280, 820)) << "nothing remembered yet";
        EXPECT_FALSE(remembered()) << "a window never shown has no frame to keep";
        first.show();
        first.setGeometry(moved);
        QCoreApplication::processEvents();
        ASSERT_EQ(first.geometry(), moved);
        EXPECT_EQ(remembered(), moved);

        // A maximised window comes back at its normal frame.
        first.showMaximized();
        QCoreApplication::processEvents();
        EXPECT_EQ(remembered(), moved);
    }
    ShellWindow3 second(*app);
    EXPECT_EQ(second.geometry(), moved);
}

TEST_F(ShellWindowFrameTest, AStoredValueThatIsNoFrameIsIgnored)
{
    for (const QVariant& stored : { QVariant(QStringLiteral("banana")), QVariant(QRect()) }) {
        shell.settings->setValue(ShellWindow3::frameKey, stored);
        ShellWindow3 window(*app);
        EXPECT_EQ(window.size(), QSize(1280, 820)) << stored.toString().toStdString();
    }
}
