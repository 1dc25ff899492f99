// Playing a screen from a key script and reading what it showed: the
// settings an attempt starts from, scripts in the shared key-script
// notation, the frame at the last key wait, and the frame of a maze turn.
#pragma once

#include <string>
#include <string_view>

#include "chapter1/chapter1.h"
#include "platform/scripted/key_script.h"
#include "platform/scripted/scripted.h"
#include "support/routes.h"
#include "unit/fixture.h"
#include "unit/frame_check.h"

namespace mzq::test {

class play_test : public game_test {
  protected:
    // The settings and progress an attempt starts from; stories hidden unless asked.
    static void start_with(int progress, difficulty_level d, bool stories = false) {
        cs[1] = progress;
        c[difficulty] = static_cast<std::int32_t>(d);
        c[hide_story] = stories ? 0 : 1;
    }
    // Plays the screen with a script in the key-script notation; true if it
    // returned before the script ran out.
    bool play(void (*screen_fn)(handle), std::string_view notation) {
        script(keys(notation));
        return !run_to_end([&] { screen_fn(con()); });
    }
    // The screen as it stood at the last key wait.
    const screen& last_frame() { return con().frames().back(); }

    // A level's ending reached by a key script, at the difficulty in force.
    struct ending_case {
        difficulty_level diff;
        std::string keys;
        const char* story;
        const char* prompt;  // nullptr: a quick win, with no prompt and no wait
    };
    // Plays to the ending and checks its screen: a quick win returns at the
    // script's last key with the story on screen; any other ending waits under
    // its prompt, and one more key returns.
    void expect_ending(void (*level)(handle), const ending_case& e) {
        SCOPED_TRACE(std::string(e.story).substr(0, 30) + " " + e.keys);
        if (e.prompt == nullptr) {
            ASSERT_TRUE(play(level, e.keys));
            EXPECT_EQ(con().pauses(), static_cast<long long>(key_turns(e.keys).size()));
            EXPECT_TRUE(shows(con().current(), story_lines(e.story)));
            return;
        }
        ASSERT_FALSE(play(level, e.keys));
        EXPECT_TRUE(shows(last_frame(), story_frame(e.story, e.prompt)));
        EXPECT_TRUE(play(level, e.keys + " "));
    }
};

}  // namespace mzq::test
