#include "Platform/Seam.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <unistd.h>

namespace
{

// A seam of the test's own, whose default says when it is destroyed.
struct Probe {
    virtual ~Probe();
    virtual int answer() const { return 7; }
};

bool probeDestroyed = false;

Probe::~Probe()
{
    probeDestroyed = true;
}

// Runs after every static made once it was registered has been torn down, as a thread that
// outlives main would find them.
void askTheSeamAtExit()
{
    ::_exit(probeDestroyed || Platform::Seam<Probe>::get().answer() != 7 ? 1 : 0);
}

} // namespace

template <> std::shared_ptr<Probe> Platform::Seam<Probe>::makeDefault()
{
    return std::make_shared<Probe>();
}

TEST(SeamTest, ASeamStillAnswersWhileTheProcessTearsItsStaticsDown)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atexit(askTheSeamAtExit);
            ASSERT_EQ(Platform::Seam<Probe>::get().answer(), 7);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
