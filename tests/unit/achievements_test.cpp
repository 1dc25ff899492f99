// The achievements screen: each achievement's name and description follow
// its own flag.
#include <string>

#include "fixture.h"
#include "frame_check.h"
#include "screens/screens.h"
#include "support/game_screens.h"

namespace mzq::test {
namespace {

using AchievementsScreen = game_test;

// For every pair of flags, each name is green when earned and grey when not,
// with the matching description; one key press returns, nothing changes.
TEST_F(AchievementsScreen, EachFlagPair) {
    for (int first = 0; first < 2; ++first) {
        for (int second = 0; second < 2; ++second) {
            reset_state();
            ac[0] = first;
            ac[1] = second;
            auto& con = script("x");
            EXPECT_FALSE(run_to_end([&] { atimet(con); }));
            ASSERT_EQ(con.frames().size(), 1u);
            SCOPED_TRACE("ac = " + std::to_string(first) + std::to_string(second));
            EXPECT_TRUE(shows(con.frames()[0], achievements(first, second)));
            EXPECT_EQ(con.pauses(), 1);
            EXPECT_EQ(ac[0], first);
            EXPECT_EQ(ac[1], second);
        }
    }
}

}  // namespace
}  // namespace mzq::test
