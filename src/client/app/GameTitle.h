#pragma once
// The game's title: the caption of its window, and the title of a message box posted without one.
inline constexpr char kGameTitle[] = "Ashvale";
