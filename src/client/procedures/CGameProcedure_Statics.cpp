// The shared helpers of the procedures: message boxes keyed by their text, per-character values in the
// settings store, window positions, the cursor lock and the loading screen.
#include "client/procedures/CGameProcedure.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/tables/GameTables.h"
#include "client/app/GameTitle.h"
#include "client/cursor/CGameCursor.h"
#include "client/hud/CUILoading.h"
#include "client/players/CPlayerMySelf.h"
#include "client/ui/CUIMessageBox.h"
#include "client/ui/CUIMessageBoxManager.h"
#include "platform/device/RenderDevice.h"
#include "platform/store/RegistryStore.h"

#include <fmt/format.h>

#include <cstring>

namespace {

// The window record: name (16 bytes, NUL-terminated, at most 15 characters), visible, 3 zero bytes,
// x and y (int32, little-endian).
constexpr std::uint32_t kWindowRecordBytes = 28;
// Fifteen characters leave the last of the 16 name bytes zero as the terminator.
constexpr std::size_t kWindowNameMax = 15;

// Without a device the outputs are left untouched, which is why the callers start them at 0.
bool ViewportSize(int& width, int& height)
{
    if (!EngineDevice)
        return false;
    const wf::gfx::Viewport& vp = EngineDevice->GetViewport();
    width = int(vp.width);
    height = int(vp.height);
    return true;
}

const __TABLE_UI_RESRC* UIRow2()
{
    return Tables().UIs.Find(2);
}

} // namespace

// Finds the box for this text or creates it, then sets style, behaviour and title anew, so posting
// the same text twice changes one box instead of stacking two. The text is returned on each path,
// also when no box could be shown, and serves as the key for MessageBoxClose.
std::string CGameProcedure::MessageBoxPost(const std::string& text, const std::string& title, int buttonStyle,
                                           int behaviour)
{
    if (!MessageBoxManager)
        return text;
    CUIMessageBox* box = MessageBoxManager->Find(text);
    if (!box) {
        box = MessageBoxManager->Create(text);
        if (!box)
            return text;
        // The layout is loaded only for a new box; one found again keeps the layout it has.
        if (const __TABLE_UI_RESRC* row = UIRow2())
            box->LoadFromFile(row->Column(26));
        box->SetVisible(false);
    }
    int vw = 0, vh = 0;
    ViewportSize(vw, vh);
    const UIRect& r = box->Region();
    // Centres the box: a 300 wide box in a 1024 wide viewport gets x = (1024 - 300) / 2 = 362.
    const int x = (vw - r.Width()) / 2;
    const int y = (vh - r.Height()) / 2;
    box->SetButtonStyle(buttonStyle);
    box->ShowEdit(false);
    box->SetBehavior(std::int8_t(behaviour));
    box->SetText(text);
    // A box without a title of its own is the game's, as a window's caption says.
    box->SetTitle(title.empty() ? std::string(kGameTitle) : title);
    box->SetPos(x, y);
    box->SetVisible(true);
    MessageBoxManager->SetFocusedBox(box);
    // Closing a box merely hides it, so hidden boxes are cleared out here, after the new one is
    // visible and focused.
    MessageBoxManager->DeleteHiddenExcept(box);
    return text;
}

// Hides the box and leaves its deletion to a later MessageBoxPost. An unknown text is ignored.
void CGameProcedure::MessageBoxClose(const std::string& text)
{
    if (!MessageBoxManager)
        return;
    CUIMessageBox* box = MessageBoxManager->Find(text);
    if (!box)
        return;
    // The focus is dropped only if this box holds it, so closing one box doesn't take the focus
    // from another.
    if (MessageBoxManager->FocusedBox() == box)
        MessageBoxManager->SetFocusedBox(nullptr);
    box->SetVisible(false);
}

void CGameProcedure::MessageBoxCloseAll()
{
    if (!MessageBoxManager)
        return;
    MessageBoxManager->SetFocusedBox(nullptr);
    for (const auto& [text, box] : MessageBoxManager->Boxes())
        if (box)
            box->SetVisible(false);
    MessageBoxManager->SetFocusedBox(nullptr);
}

// Account "abc", server "One" and slot 0 give a key ending in abc_One_0. The path is built anew on
// each call, so a change of CharacterSlotIndex at once changes which character's values are read
// and written.
std::string CGameProcedure::GetRegistryKeyPath()
{
    return fmt::format("Software\\Wyrmfall\\{}_{}_{}", AccountID, ServerName, CharacterSlotIndex);
}

bool CGameProcedure::RegPutSetting(const std::string& valueName, const void* data, std::uint32_t size)
{
    const platform::RegistryStore store = platform::RegistryStore::CurrentUser();
    auto key = store.CreateKey(GetRegistryKeyPath());
    if (!key)
        return false;
    return key->SetBinary(valueName, data, size);
}

// Opens the key without creating it, so a character with nothing saved yet gives false. The size
// that comes back in capacity is not compared with the one asked for; callers should fill the
// buffer with defaults first, as LoadUIPosition does with zeros.
bool CGameProcedure::RegGetSetting(const std::string& valueName, void* buffer, std::uint32_t size)
{
    const platform::RegistryStore store = platform::RegistryStore::CurrentUser();
    auto key = store.OpenKey(GetRegistryKeyPath());
    if (!key)
        return false;
    std::uint32_t capacity = size;
    return key->QueryValue(valueName, nullptr, buffer, &capacity) == platform::RegStatus::Ok;
}

void CGameProcedure::SaveUIPosition(const std::string& valueName, CR4UIBase* window)
{
    if (valueName.empty() || !window)
        return;
    // The record is stored under the cut name, and LoadUIPosition reads it under the same cut name.
    const std::string name = valueName.substr(0, kWindowNameMax);
    // Starting from zeros supplies both the name's terminator and the three padding bytes.
    std::uint8_t record[kWindowRecordBytes] = {};
    std::memcpy(record, name.data(), name.size());
    record[16] = window->IsVisible() ? 1 : 0;
    const std::int32_t x = window->Region().left, y = window->Region().top;
    // The coordinates are split by shifts on the unsigned value, so the byte order doesn't depend
    // on the machine and negative positions survive: 300 becomes 2C 01 00 00 and -2 becomes FE FF
    // FF FF.
    for (int i = 0; i < 4; ++i) {
        record[20 + i] = std::uint8_t(std::uint32_t(x) >> (8 * i));
        record[24 + i] = std::uint8_t(std::uint32_t(y) >> (8 * i));
    }
    RegPutSetting(name, record, kWindowRecordBytes);
}

// Uses the stored record if there is one, else the defaults with the window visible. The offsets
// 16, 20 and 24 must match those in SaveUIPosition; the name inside the record is not checked.
void CGameProcedure::LoadUIPosition(const std::string& valueName, CR4UIBase* window, int defaultX, int defaultY)
{
    if (valueName.empty() || !window)
        return;
    bool visible = true;
    int x = defaultX, y = defaultY;
    std::uint8_t record[kWindowRecordBytes] = {};
    if (RegGetSetting(valueName.substr(0, kWindowNameMax), record, kWindowRecordBytes)) {
        visible = record[16] != 0;
        std::uint32_t ux = 0, uy = 0;
        for (int i = 0; i < 4; ++i) {
            ux |= std::uint32_t(record[20 + i]) << (8 * i);
            uy |= std::uint32_t(record[24 + i]) << (8 * i);
        }
        x = std::int32_t(ux);
        y = std::int32_t(uy);
    }
    int vw = 0, vh = 0;
    // Keeps the window inside the viewport: at 1024 wide, a 200 wide window stored at x = 900
    // moves to 824. The right and bottom tests come last, so a window wider than the viewport ends
    // with a negative x and its right edge aligned. Without a device the position is used as it
    // is.
    if (ViewportSize(vw, vh)) {
        const UIRect& r = window->Region();
        if (x < 0)
            x = 0;
        if (x + r.Width() > vw)
            x = vw - r.Width();
        if (y < 0)
            y = 0;
        if (y + r.Height() > vh)
            y = vh - r.Height();
    }
    window->SetVisible(visible);
    // Position 0, 0 counts as not set and selects the defaults. The test follows the clamping, so
    // a stored -5, -3 ends there too, and the defaults themselves are not clamped.
    if (x == 0 && y == 0)
        window->SetPos(defaultX, defaultY);
    else
        window->SetPos(x, y);
}

// While the cursor is locked, only calls that lock as well can change it. The cursor to go back to
// is remembered at the first lock alone, so locking again doesn't overwrite it, and a single
// RestoreGameCursor undoes any number of locks.
void CGameProcedure::SetGameCursor(GameCursorHandle cursor, bool lock)
{
    if (!SoftwareCursor) {
        if (CursorLocked) {
            if (!lock)
                return;
        } else if (lock) {
            RememberedCursor = CurrentSystemCursor();
            CursorLocked = true;
        }
        SetSystemCursor(cursor);
        return;
    }
    // The software cursor follows the same rule with image indices and its own lock flag;
    // CursorLocked is set alongside it.
    const std::uint8_t index = CursorImageIndex(cursor);
    if (!SoftwareCursor->IsLocked()) {
        if (lock) {
            SoftwareCursor->SetRememberedIndex(SoftwareCursor->CurrentIndex());
            SoftwareCursor->SetLocked(true);
        }
        SoftwareCursor->SetCurrentIndex(index);
    } else if (lock) {
        SoftwareCursor->SetCurrentIndex(index);
    }
    if (lock)
        CursorLocked = true;
}

// Belongs after a locking SetGameCursor, since that is the call that records the cursor restored
// here.
void CGameProcedure::RestoreGameCursor()
{
    CursorLocked = false;
    if (!SoftwareCursor) {
        SetSystemCursor(RememberedCursor);
        return;
    }
    SoftwareCursor->SetLocked(false);
    SoftwareCursor->SetCurrentIndex(SoftwareCursor->RememberedIndex());
}

// The kind is kept in the player, so asking for the kind already shown does nothing. Without a
// player there is nowhere to keep it, and the screen is rebuilt on each call.
void CGameProcedure::SetLoadingScreen(int kind)
{
    if (OwnPlayer) {
        if (kind == OwnPlayer->m_iLoadingScreenKind)
            return;
        OwnPlayer->m_iLoadingScreenKind = kind;
    }
    delete LoadingScreen;
    LoadingScreen = new CUILoading();
    // Kind 1 takes its layout from column 54, kind 2 from column 53 and any other kind from column
    // 27.
    if (const __TABLE_UI_RESRC* row = UIRow2())
        LoadingScreen->LoadFromFile(row->Column(kind == 1 ? 54 : kind == 2 ? 53 : 27));
}
