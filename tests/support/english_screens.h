// The game's screens in English, stated whole as a player sees them: the
// title, the login prompt, the main menu, the level list and a briefing, the
// control console's pages, the achievements and the first turn of level 1.
// Written out here, not looked up, so that a text the catalogue lacks or
// changes shows as a difference.
#pragma once

#include <string>

#include "shell/state.h"
#include "support/frames.h"

namespace mzq::test::english {

// The title in its seven colours.
inline shown_line title_line() {
    // Each piece's glyphs take that piece's colour, one id per column, and spans joins them into
    // one line. The space that opens " of" and the later pieces is a blank '.' column, so only the
    // words carry colour. Unqualified calls in this namespace find this English title rather than
    // the one in frames.h.
    return spans({{"New", 14},
                  {"·", 7},
                  {"Tales", 4},
                  {" of", 6},
                  {" the", 2},
                  {" Riddle", 1},
                  {" Maze", 5}});
}

// Two lines: a grey header, then the save-code question in bright green (10).
inline frame login_prompt() {
    return {{"Offline login", 8}, {"Enter your save code (./file/userdata.txt)", 10}};
}

// The chapter 1 line turns bright green "(cleared)" only once progress exceeds 4, that is at 5;
// below that it stays bright red "(in progress)". The version line's trailing space is trimmed
// when frames are compared, so it never decides a match.
inline frame main_menu(int progress) {
    return {title_line(),
            {"Choose the chapter you want to play:", 8},
            progress > 4 ? shown_line("Chapter 1: Secrets of the Matrix (cleared)", 10)
                         : shown_line("Chapter 1: Secrets of the Matrix (in progress)", 12),
            {"Chapter 2: coming soon", 8},
            {"Achievements: press 9 to see them", 7},
            {"", 7},
            {"Want the game news? Press Ctrl+Z for the notice board!", 9},
            {"Trivia: Ctrl+E opens the control console!", 14},
            {"Press 0 to save your progress", 13},
            {"", 13},
            {"Current version: v0.5 ", 14}};
}

inline const char* level_title(int level) {
    static const char* const titles[] = {"Level 1: First Look at the Matrix",
                                         "Level 2: Keep Your Hands to Yourself!",
                                         "Level 3: My Code!", "Level 4: Squeezed from Both Sides",
                                         "Level 5: Night Falls, Close Your Eyes"};
    // level runs 1 to 5: level 1 reads titles[0] and level 5 reads titles[4].
    return titles[level - 1];
}

// Take progress 2 with show_all false as an example. Levels 1 and 2 show as cleared and level 3 as
// in progress. Levels 4 and 5 show as "Level 4: not unlocked yet" and "Level 5: not unlocked yet".
// At progress 5 every level is cleared, and no line is in progress.
inline frame level_list(int progress, bool show_all) {
    frame f = {{"Let the adventure begin!", 8}};
    for (int n = 1; n <= 5; ++n) {
        const std::string title = level_title(n);
        if (n <= progress) {
            f.emplace_back(title + " (cleared)", 10);
        } else if (n == progress + 1) {
            f.emplace_back(title + " (in progress)", 12);
        } else {
            // The text before the first ':' of the title, e.g. "Level 4", names a locked level
            // without revealing its title.
            const std::string number = title.substr(0, title.find(':'));
            f.emplace_back(show_all ? title + " (locked)" : number + ": not unlocked yet", 8);
        }
    }
    // Level 6 is always grey; show_all only changes its wording.
    f.emplace_back(
        show_all ? "Level 6: The Great Escape (coming soon)" : "Level 6: not made yet. Stay tuned!",
        8);
    f.emplace_back("", 8);
    f.emplace_back("To play a level, press the digit key of its number plus 3", 9);
    f.emplace_back("Tip: press B to go back to the main menu!", 9);
    return f;
}

inline frame briefing(int level, difficulty_level d) {
    static const char* const ratings[5][3] = {
        {"1.0  Trickiness: 0.5", "1.0  Trickiness: 0.6", "1.0  Trickiness: 0.6"},
        {"1.1  Trickiness: 0.6", "1.1  Trickiness: 0.7", "1.1  Trickiness: 0.8"},
        {"1.0  Trickiness: 0.9", "1.0  Trickiness: 1.0", "1.1  Trickiness: 1.0"},
        {"1.0  Trickiness: 0.9", "1.1  Trickiness: 1.0", "1.2  Trickiness: 1.0"},
        {"1.1  Trickiness: 0.9", "1.1  Trickiness: 0.9", "1.2  Trickiness: 1.0"},
    };
    static const struct {
        const char* name;
        int color;
    } modes[] = {{"Easy mode", 10}, {"Normal mode", 14}, {"Hard mode", 12}};
    // m picks the column: d's values 1 to 3 give easy, normal and hard. The row is level - 1, so
    // level 4 on hard reads ratings[3][2] and shows "Overall difficulty: 1.2  Trickiness: 1.0".
    const int m = static_cast<int>(d) - 1;
    frame f = {title_line(),
               {level_title(level), 7},
               spans({{"Current difficulty: ", 8}, {modes[m].name, modes[m].color}}),
               {std::string("Overall difficulty: ") + ratings[level - 1][m], 13}};
    // Level 5's briefing has no countdown line, so its frame ends at the rating.
    if (level <= 4) f.emplace_back("The game starts in 3 seconds", 3);
    return f;
}

inline frame console_page1(difficulty_level selected) {
    // Only the option whose level equals selected gains " (selected)". The nightmare line never
    // does, since it is not an option here.
    auto option = [selected](const char* text, difficulty_level d) {
        return std::string(text) + (d == selected ? " (selected)" : "");
    };
    return {{"Control console (page 1)", 8},
            {option("1. Easy mode", difficulty_level::easy), 10},
            {option("2. Normal mode", difficulty_level::normal), 14},
            {option("3. Hard mode", difficulty_level::hard), 12},
            {"4. Nightmare mode (not developed)", 5},
            {"Press the matching digit to change the difficulty", 8},
            {"", 8},
            {"D -> next page", 9},
            {"Press B to return to the main menu", 9}};
}

// story_hidden and all_levels each pick one of the two status lines, both bright red (12).
inline frame console_page2(bool story_hidden, bool all_levels) {
    return {
        {"Control console (page 2)", 8},
        {"Story settings: story display (0/1)", 10},
        {story_hidden ? "Now: the story is not shown" : "Now: the story is shown", 12},
        {"Game settings: level name display (y/n)", 10},
        {all_levels ? "Now: all levels are shown" : "Now: only the levels passed are shown", 12},
        {"", 12},
        {"A <- previous page", 9},
        {"Press B to return to the main menu", 9}};
}

inline frame achievements(bool first, bool second) {
    // lines_of splits the locked text at each "\n", so a locked achievement shows three white
    // lines.
    const char* const locked =
        "How to earn: -\nDescription: -\nNot unlocked yet. Go and explore in adventure mode!";
    // Each achievement's name is bright green (10) when earned and grey (8) when not. Its
    // difficulty and description lines are always white.
    frame f = {{"Achievements (2)", 9}, {"Achievement 1: [Maths Genius!]", first ? 10 : 8}};
    f = f + lines_of(std::string("Difficulty: easy\n") +
                         (first ? "How to earn: in level 4, use the TV to hear what Meowmeow says\n"
                                  "Description: Who taught you to count like that???"
                                : locked),
                     7);
    f.emplace_back("Achievement 2: [Close Shave I]", second ? 10 : 8);
    f = f + lines_of(std::string("Difficulty: medium\n") +
                         (second ? "How to earn: in level 5, wake the monster and reach the exit "
                                   "during the chase\n"
                                   "Description: They all say the monster is fearsome. Not so much!"
                                 : locked),
                     7);
    // The leading "\n" makes an empty white line before the prompt to return.
    return f + lines_of("\nPress any key to return to the main menu", 7);
}

}  // namespace mzq::test::english
