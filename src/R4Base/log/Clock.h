#pragma once
// The engine clock: seconds as a 32-bit float, counted from process start so that it keeps its
// precision for a long run; only differences are meaningful.

float GetTimeSeconds();
