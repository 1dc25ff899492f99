// Chapter 1, "矩阵探秘": the level list and its five levels.
#pragma once

#include "shell/console.h"

namespace mzq {

// The level list; returns after a level has run or on B.
void ch_case1(handle h);

void case1(handle h);  // 初探矩阵: the key that runs away
void case2(handle h);  // 千万别手欠!: rules that punish obedience
void case3(handle h);  // 我的密码!: the door code
void case4(handle h);  // 两面夹击: the closing spike walls
void case5(handle h);  // 天黑请闭眼: the dark maze and its monster

}  // namespace mzq
