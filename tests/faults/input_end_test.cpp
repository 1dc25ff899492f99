// The end of standard input at every place the game waits for it: the run
// ends at once with status 0, never a spin and never an error status.
#include "fault_test.h"

namespace mzq::faults {
namespace {

using EndOfInput = fault_test;

// Each wait, reached by a script that then ends; the text proves the run got
// there before the input ran out.
TEST_F(EndOfInput, EndsEveryWaitWithStatusZero) {
    const std::string login = code_for(4) + " 0\n";
    const std::string new_game = code_for(0) + " 0\n";
    const struct {
        const char* where;
        std::string input;
        const char* shown;
    } cases[] = {
        {"code prompt, nothing typed", "", code_prompt},
        {"code prompt, blank lines", "\n\n   \n\t\n", code_prompt},
        {"code prompt, no line end", "   ", code_prompt},
        {"network answer", code_for(1) + "\n", network_prompt},
        {"network answer, no line end", code_for(1) + "  ", network_prompt},
        {"network answer, blank lines", code_for(1) + "\n\n \n", network_prompt},
        {"main menu", login, menu_text},
        {"main menu, half an escape sequence", login + "\x1b[1;5", menu_text},
        {"main menu, lone ESC", login + "\x1b", menu_text},
        {"main menu, half a UTF-8 glyph", login + "\xe8\xb0", menu_text},
        {"main menu after a save", login + "0", saved_text},
        {"level list", login + "1", "开始冒险吧!"},
        {"level 1 story", new_game + "14", "你重重摔落在地上"},
        {"level 2 story", code_for(1) + " 0\n15", "你的头上出现了一个提示"},
        {"level 1 turn", login + "14", "尝试着使用W,A,S,D控制角色进入大门吧!"},
        {"level 2 turn", login + "15", "任务1:不要向左走!"},
        {"level 3 story", code_for(2) + " 0\n16", "密码游戏,都玩过吧?"},
        {"level 3 turn", login + "16", "你在起点处发现一张纸条:你只有1次机会输入密码"},
        {"level 4 story", code_for(3) + " 0\n17", "你发现自己居然回到了自己的房间里"},
        {"level 5 story", login + "18", "你来到了一个黑暗的空间"},
        {"control console page 1", login + "\x05", "控制台(第1页)"},
        {"control console page 2",
         login + "\x05"
                 "d",
         "控制台(第2页)"},
        {"control console message box",
         login + "\x05"
                 "x",
         "该功能暂未实现,敬请期待!"},
        {"achievements", login + "9", "成就列表(2)"},
        {"notice board", login + "\x1a", "按任意键返回首页"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        outcome o = play(c.input);
        EXPECT_TRUE(o.exited_with(0)) << account(o);
        EXPECT_NE(o.out.find(c.shown), std::string::npos) << account(o);
    }
}

}  // namespace
}  // namespace mzq::faults
