// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The images of the commands, drawn here rather than loaded: the list Bths (the normal images, in
// muted colours) and the list HotBtns (the same images in full colour, shown under the mouse and in
// the menus), ten 16 x 16 images each, and the program's emblem.
//   0 save the report   1 open   2 save the project   3 exit   4 table font
//   5 start             6 stop   7 view window        8 check by number   9 check by tooth numbers
#include <QIcon>
#include <QImage>

inline constexpr int kToolImageCount = 10;
inline constexpr int kToolImageSize = 16;

QImage HotToolImage(int index);     // HotBtns[index]
QImage NormalToolImage(int index);  // Bths[index]

// A tool button's icon: Bths at rest, HotBtns under the mouse.
QIcon ToolButtonIcon(int index);
// A menu item's icon: HotBtns.
QIcon MenuItemIcon(int index);

// The emblem: a planetary train seen along its axis.
QImage EmblemImage(int size);
QIcon ApplicationIcon();
