// The achievements screen (key 9 on the main menu): each achievement's name,
// green when earned and grey when not, and the description that goes with
// its state. It draws below whatever the main menu cleared, changes nothing,
// and returns after one key press.
#include "screens/screens.h"
#include "shell/state.h"
#include "shell/texts.h"
#include "text/language.h"

namespace mzq {
namespace {

struct achievement {
    const char* name;
    const char* earned;
    const char* locked;
};

// In the order of ac: ac[0] is the first achievement, ac[1] the second.
constexpr achievement achievements[] = {
    {N_("成就1:[数学天才!]"),
     N_("获得难度:简单\n获得条件:在第四关内使用电视收听喵喵的发言\n描述:谁教你这么计算的???"),
     N_("获得难度:简单\n获得条件:-\n描述:-\n该成就暂未解锁,快去冒险模式探险吧!")},
    {N_("成就2:[极限拉扯I]"),
     N_("获得难度:中等\n获得条件:在第五关触发机制怪并在追逐中成功抵达终点\n描述:都说怪物很厉害,"
        "原来不过如此!"),
     N_("获得难度:中等\n获得条件:-\n描述:-\n该成就暂未解锁,快去冒险模式探险吧!")},
};

}  // namespace

void atimet(handle h) {
    color(bright_blue);
    put_line(tr("成就列表(2)"));
    for (int i = 0; i < 2; ++i) {
        const achievement& a = achievements[i];
        bool earned = ac[i] == 1;
        color(earned ? bright_green : grey);
        put_line(tr(a.name));
        colorclear(h);
        put_line(tr(earned ? a.earned : a.locked));
    }
    put("\n");
    put_line(tr(back_to_menu));
    pause();
}

}  // namespace mzq
