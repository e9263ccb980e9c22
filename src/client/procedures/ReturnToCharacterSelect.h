#pragma once
// The way back from play to the character list (the exit menu and the exit countdown): the own character's
// effect 30001 stops, the game socket closes and, after 4 s of frames that keep drawing, connects again to
// the same game server (GameReconnect); then the character selection becomes active and, with ReLogInPending
// set, starts with the version check and logs in again. A message box posted after the return began (a
// reason shown to the player) stays open through the switch; those open before it close. When the connect
// fails the player sees the disconnection notice (text 1601) and is taken to the log-in instead, not to a
// character selection on a closed socket. Nothing happens while a reconnect is already running.
void ReturnToCharacterSelect();
// Whether a return would begin now: a game socket and no reconnect already running.
bool CanReturnToCharacterSelect();

// Seconds the return waits before it connects again.
inline constexpr double kReturnWaitSeconds = 4.0;
