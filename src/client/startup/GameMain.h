#pragma once
// The game program: start-up, the frame loop until the quit message, and shut-down. Returns the quit
// message's exit code, or -1 when start-up fails fatally. The command line is not read.
int GameMain();
