/*
 * Holds the globals the procedures share and the frame work they have in common. Tick takes input
 * first, then cursor, keys, mouse, sound and screenshot, and last hands the received packets to
 * the virtual ProcessPacket, so a derived procedure that calls this Tick sees their effects when
 * it returns. Keys and mouse go to message boxes ahead of the windows. ProcActiveSet changes which
 * procedure is active by swapping pointers.
 */
#include "client/procedures/CGameProcedure.h"

#include "R4Base/audio/CR4SndMgr.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/jpeg/CJpegFile.h"
#include "R4Base/log/CLogWriter.h"
#include "client/cursor/CGameCursor.h"
#include "client/input/CGameInput.h"
#include "client/net/CAPISocket.h"
#include "client/players/CPlayerMySelf.h"
#include "client/procmain/CGameProcMain.h"
#include "client/ui/CUIManager.h"
#include "client/ui/CUIMessageBox.h"
#include "client/ui/CUIMessageBoxManager.h"
#include "platform/base/Clock.h"
#include "platform/device/RenderDevice.h"
#include "platform/window/DikCodes.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>

CAPISocket* GameSocket = nullptr;
platform::SocketPump* GameSocketPump = nullptr;
CGameProcedure* ActiveProcedure = nullptr;
CGameProcedure* PreviousProcedure = nullptr;
CGameProcLogIn* ProcLogIn = nullptr;
CGameProcNationSelect* ProcNationSelect = nullptr;
CGameProcCharacterSelect* ProcCharacterSelect = nullptr;
CGameProcCharacterCreate* ProcCharacterCreate = nullptr;
CGameProcMain* ProcMain = nullptr;
std::string AccountID;
std::string AccountPassword;
std::string ServerName;
int CharacterSlotIndex = 0;
bool ReLogInPending = false;
bool DisconnectNoticeEnabled = true;
bool CursorLocked = false;
GameCursorHandle RememberedCursor = 0;
bool UIKeyDownConsumed = false;
bool UIKeyUpConsumed = false;
bool WindowActive = false;
CR4SndObj* ProcedureMusic = nullptr;
std::array<GameCursorHandle, 7> GameCursors = {4, 5, 2, 3, 1, 7, 6};

std::function<void(int)> CGameProcedure::WaitWhilePumping = [](int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
};

std::function<std::tm()> CGameProcedure::LocalTime = [] {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
};

CGameProcedure::CGameProcedure()
{
    // Creating or destroying a procedure drops the cursor lock, so a lock does not outlive the
    // procedure that took it.
    CursorLocked = false;
}

CGameProcedure::~CGameProcedure()
{
    CursorLocked = false;
}

void CGameProcedure::ProcActiveSet(CGameProcedure* procedure)
{
    // Asking for the active procedure again does nothing; otherwise PreviousProcedure would end up
    // equal to ActiveProcedure.
    if (!procedure || procedure == ActiveProcedure)
        return;
    // The old procedure may have left the interface disabled or boxes open, and neither may carry
    // over into the next one.
    if (UIManager)
        UIManager->SetEnabled(true);
    MessageBoxCloseAll();
    // Only the pointers move here. Neither Release nor Init is called, so a procedure can ask for
    // a switch from inside its own Tick and still finish it.
    PreviousProcedure = ActiveProcedure;
    ActiveProcedure = procedure;
}

void CGameProcedure::Tick()
{
    // Input is sampled only while the window is active. The time goes in as milliseconds: 1.5
    // seconds becomes 1500.
    if (GameInput && WindowActive)
        GameInput->Update(std::uint32_t(platform::SecondsSinceStart() * 1000.0));

    if (SoftwareCursor)
        SoftwareCursor->Tick();

    ProcessUIKeyInput(true);

    // Cursor shape by the button changes of this frame.
    const std::uint32_t flags = GameInput ? GameInput->MouseFlag() : 0;
    // Nation 2 has its own pair of cursors, 5 at rest and 3 while pressed. Any other nation, or no
    // player yet, uses 4 and 2.
    const bool secondSet = OwnPlayer && OwnPlayer->m_eNation == 2;
    const GameCursorHandle normal = secondSet ? 5 : 4;
    const GameCursorHandle pressed = secondSet ? 3 : 2;
    // A press is tested before a release, so when both flags are set in one frame the pressed
    // shape wins.
    if (flags & MOUSE_LBCLICK) {
        if (SoftwareCursor) {
            if (!SoftwareCursor->IsLocked())
                SoftwareCursor->SetCurrentIndex(CursorImageIndex(pressed));
        } else if (!CursorLocked) {
            SetSystemCursor(pressed);
        }
    } else if (flags & MOUSE_LBCLICKED) {
        SetGameCursor(normal);
    }
    // Tested apart from the left button, so a right-button change in the same frame has the last
    // word on the shape. Cursor 1 is kept for a continuous attack during play.
    if (flags & MOUSE_RBCLICKED) {
        if (OwnPlayer && OwnPlayer->m_bAttackContinous && ProcMain && ActiveProcedure == (CGameProcedure*)ProcMain)
            SetGameCursor(1);
        else
            SetGameCursor(normal);
    }

    // Mouse to the message boxes, then to the interface.
    if (GameInput) {
        std::uint32_t mouse = GameInput->MouseFlag();
        const UIPoint pos = GameInput->MousePos();
        const UIPoint prev = GameInput->PrevMousePos();
        std::uint32_t result = 0;
        if (MessageBoxManager) {
            CUIMessageBox* focused = MessageBoxManager->FocusedBox();
            if (focused && focused->IsVisible()) {
                result = focused->HandleMouse(mouse, pos, prev);
                focused->Tick();
                // With the flags cleared, later boxes still get the pointer position but cannot
                // act on the same click.
                if (result)
                    mouse = 0;
            }
            // A box's answer may delete boxes: walk a copy of the keys.
            std::vector<std::string> keys;
            for (const auto& [text, box] : MessageBoxManager->Boxes())
                keys.push_back(text);
            for (const std::string& key : keys) {
                // Each key is looked up afresh, because the answer of an earlier box may have
                // removed this one.
                CUIMessageBox* box = MessageBoxManager->Find(key);
                // The box served above must not run twice in a frame, even if its answer moved the
                // focus. A box that gains the focus during this walk is skipped too and gets its
                // turn next frame as the focused one.
                if (!box || box == MessageBoxManager->FocusedBox() || box == focused || !box->IsVisible())
                    continue;
                result = box->HandleMouse(mouse, pos, prev);
                box->Tick();
                if (result)
                    mouse = 0;
            }
        }
        if (UIManager) {
            // The windows are offered the mouse only when the boxes leave the result at 0, but
            // they tick either way.
            if (result == 0)
                result = UIManager->HandleMouse(mouse, pos, prev);
            UIManager->Tick();
            UIManager->SetMouseTaken(result != 0);
        }
    } else if (UIManager) {
        // Without input the windows still need their tick.
        UIManager->Tick();
    }

    SndMgr.Tick();

    if (GameInput && GameInput->IsKeyPressed(platform::dik::Subtract))
        CaptureScreen();

    if (GameSocket) {
        while (auto packet = GameSocket->PopPacket()) {
            // Looks at the first byte without moving the read position, so the handler still reads
            // the opcode itself. An empty packet counts as opcode 0 in the log.
            const std::uint8_t opcode = packet->Size() ? packet->Data()[0] : 0;
            if (!ProcessPacket(*packet))
                WriteLog("Invalid Packet... ({})", opcode);
            if (GameSocket)
                GameSocket->Recycle(std::move(packet));
        }
    }
}

void CGameProcedure::Render()
{
    // The drawing order is the stacking order: windows, message boxes over them, the software
    // cursor on top.
    if (UIManager)
        UIManager->Render();
    RenderMessageBoxes();
    if (SoftwareCursor)
        SoftwareCursor->Render();
}

void CGameProcedure::ProcessUIKeyInput(bool enabled)
{
    // The key-up flag covers this call only, while UIKeyDownConsumed carries over from frame to
    // frame until a release clears it.
    UIKeyUpConsumed = false;
    bool anyReleased = false, downConsumed = false;
    CR4UIBase* box = nullptr;
    CR4UIBase* window = nullptr;
    // A visible focused box shuts the windows out completely. With enabled false there is no
    // target, yet the loop below still notes releases, so an old consumed press can end.
    if (enabled) {
        if (MessageBoxManager && MessageBoxManager->FocusedBox() && MessageBoxManager->FocusedBox()->IsVisible())
            box = MessageBoxManager->FocusedBox();
        else if (UIManager && UIManager->FocusedUI() && UIManager->FocusedUI()->IsVisible())
            window = UIManager->FocusedUI();
    }
    if (GameInput) {
        // In the order the keys came: a tap of Left and then Return between two frames is Left first.
        for (int i = 0; i < GameInput->ChangedKeyCount(); ++i) {
            const int key = GameInput->ChangedKey(i);
            const bool pressed = GameInput->IsKeyPressed(key);
            const bool released = GameInput->IsKeyReleased(key);
            anyReleased = anyReleased || released;
            if (!pressed && !released)
                continue;
            CR4UIBase* target = box;
            if (!target && window) {
                // A window's open child dialog takes its keys.
                CR4UIBase* child = window->ChildDialog();
                target = (child && child->IsVisible()) ? child : window;
            }
            if (!target)
                continue;
            // The handler stands left of the || so that it runs even when an earlier key was
            // already consumed.
            if (pressed)
                downConsumed = target->HandleKeyDown(key) || downConsumed;
            if (released)
                UIKeyUpConsumed = target->HandleKeyUp(key) || UIKeyUpConsumed;
        }
    }
    // A release nobody took ends what earlier frames consumed; a press consumed in this very frame stays
    // consumed for it (a tap of Enter on a message box, with another key let go in the same frame, must
    // not reach play as an unconsumed Enter).
    if (anyReleased && !UIKeyUpConsumed)
        UIKeyDownConsumed = false;
    // Example: Enter consumed in frame 1 sets the flag, holding it in frame 2 keeps it, and a
    // release nobody takes in frame 3 clears it.
    UIKeyDownConsumed = UIKeyDownConsumed || downConsumed;
}

std::string CGameProcedure::CaptureScreen()
{
    wf::gfx::RenderDevice* device = EngineDevice;
    if (!device)
        return {};
    const int width = int(device->BackBufferWidth());
    const int height = int(device->BackBufferHeight());
    std::vector<std::uint32_t> argb;
    // A short pixel buffer counts as a failed read, since the copy below indexes width * height
    // pixels.
    if (width <= 0 || height <= 0 || !device->ReadBackBuffer(argb) || argb.size() < std::size_t(width) * height)
        return {};

    // A 24-bit bitmap block: the 40-byte header, then the rows bottom-up padded to 4 bytes.
    const int stride = (width * 3 + 3) & ~3;
    // The zero fill supplies the row padding and the header fields not set below. A width of 5
    // needs 15 bytes a row and gets a stride of 16.
    std::vector<std::uint8_t> dib(40 + std::size_t(stride) * height, 0);
    // Writes the low byte first, as the bitmap header requires: 0x0500 is stored as 00 05 00 00.
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            dib[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, std::uint32_t(width));
    // A positive height marks the rows as bottom-up, which the row order below must match.
    put32(8, std::uint32_t(height));
    dib[12] = 1;  // planes
    dib[14] = 24; // bits per pixel
    put32(20, std::uint32_t(stride * height));
    for (int y = 0; y < height; ++y) {
        // The top screen line goes last: with a height of 3, y = 0 lands in row 2.
        std::uint8_t* row = dib.data() + 40 + std::size_t(height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = argb[std::size_t(y) * width + x];
            // Bitmap pixels are blue, green, red, and alpha is dropped: 0xFF112233 becomes 33 22
            // 11.
            row[x * 3 + 0] = std::uint8_t(p);
            row[x * 3 + 1] = std::uint8_t(p >> 8);
            row[x * 3 + 2] = std::uint8_t(p >> 16);
        }
    }

    // Named by the second it was taken; a second shot within the same second gets a number ("_2", "_3",
    // ...) so that no screenshot is ever written over.
    const std::tm t = LocalTime();
    // tm_year counts from 1900 and tm_mon from 0. The numbers are not padded, so a time may read
    // 9.3.7.
    const std::string stem = fmt::format("{}_{}_{}_{}.{}.{}", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                                         t.tm_min, t.tm_sec);
    std::string name = stem + ".wfs";
    std::error_code ec;
    // The error code keeps exists from throwing; if the check fails it returns false and the loop
    // ends with the current name.
    for (int n = 2; std::filesystem::exists(name, ec); ++n)
        name = fmt::format("{}_{}.wfs", stem, n);
    // Quality is 100 for a player of authority 0, and 90 for any other or when there is no player.
    const std::uint32_t quality = (OwnPlayer && OwnPlayer->m_iAuthority == 0) ? 100 : 90;
    CJpegFile jpeg;
    std::string error;
    if (jpeg.SaveJpeg(&dib, quality, name, &error)) {
        WriteLog("Screen captured: {}", name);
        return name;
    }
    WriteLog("Failed to capture screen: {}", error.empty() ? std::string("<NULL>") : error);
    return {};
}
