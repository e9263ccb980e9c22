#pragma once
// The way back from play to the character list (the exit menu and the exit countdown): reconnect to the
// same game server, and let character selection start with the version check and the log-in again.
void ReturnToCharacterSelect();
