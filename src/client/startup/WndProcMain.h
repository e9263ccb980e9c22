#pragma once
// The game window's event handling: closing (the exit menu in play, Alt+F4, or the end of the program),
// activation, the mouse wheel, and the game socket's read and close notifications.
#include "platform/net/SocketPump.h"
#include "platform/window/WindowEvent.h"

// Handles one window event.
void WndProcMain(const platform::WindowEvent& event);
// Handles a notification of the game socket (after the socket's own receive step).
void WndProcSocket(platform::SocketEvent event);
// The text of the focused edit changed through the text-entry service: the cursor goes back to its normal
// image unless it is locked. Installed as the edits' text-changed hook by start-up.
void WndProcEditChanged();
// Posts the quit message with the exit code (the event pump's queue).
void PostQuitMessage(int exitCode);
