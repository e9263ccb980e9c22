#pragma once
// The client's settings from Option.ini, read once at start-up and corrected to the values the
// program supports. Each field is named after its key.
#include <cstdint>

class CIniFile;

struct ClientOptions {
    int LOD_Chr = 0;     // [Texture], 0..1
    int LOD_Shape = 0;   // [Texture], 0..1
    int LOD_Terrain = 0; // [Texture], 0..1
    int ShadowUse = 1;   // [Shadow] Use
    int Width = 1024;    // [ViewPort]
    int Height = 768;    // [ViewPort], fixed by the width for the known widths
    int ColorDepth = 32; // [ViewPort], 16 or 32
    int ViewDistance = 512;  // [ViewPort] Distance, 256..512
    int SoundDistance = 48;  // [Sound] Distance, 20..48
    float SoundDistanceF = 48.0f; // the float copy, set once the sound manager is initialised
    bool Bgm = true;          // [Sound]
    bool Effect = true;       // [Sound]
    bool WindowCursor = true; // [Cursor]: system cursors instead of the software cursor
    bool WindowMode = false;  // [Screen]: windowed instead of full screen
    bool VSyncEnabled = true; // [Screen]
    int MaxFPS = 0;           // [Screen], 0 (no cap) or 30 and above
    // The servers' ports: 15100 (login) and 15001 (game) unless [Network] LogInPort and GamePort
    // set others (tests run their servers on free ports).
    int LogInPort = 15100;
    int GamePort = 15001;
    // The game connection's outgoing queue: [Network] SendQueueBytes, the bytes that may wait for a
    // slow network (at least one whole frame), and SendStallMs, how long the queue may take nothing
    // out before the connection counts as lost.
    int SendQueueBytes = 0x40000;
    int SendStallMs = 5000;

    bool SoundOn() const { return Bgm || Effect; }

    // Reads every key with its default and applies the corrections.
    void Read(CIniFile& ini);
};

// The program's settings (filled by start-up).
extern ClientOptions Options;
