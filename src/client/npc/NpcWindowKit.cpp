#include "client/npc/NpcWindowKit.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/ui/CR4UIBase.h"
#include "R4Base/ui/CR4UIScrollBar.h"
#include "R4Base/ui/CR4UIString.h"
#include "R4Base/ui/UITypes.h"
#include "client/net/PacketWriter.h"
#include "client/players/PlayerHost.h"
#include "platform/device/RenderDevice.h"

#include <algorithm>
#include <limits>

namespace npcwnd {

bool EscapeHides(CR4UIBase& window, int key)
{
    if (key != UIKEY_ESCAPE)
        return false;
    window.SetVisible(false);
    return true;
}

bool IdIs(const CR4UIBase* sender, std::string_view id) { return sender && sender->ID() == id; }

void Send(const PacketWriter& payload)
{
    if (!payload.Overflowed())
        ThePlayerHost().Send(payload.Data(), int(payload.Size()));
}

int ScreenWidth() { return EngineDevice ? int(EngineDevice->GetViewport().width) : 0; }

int ScreenHeight() { return EngineDevice ? int(EngineDevice->GetViewport().height) : 0; }

void CentreOnScreen(CR4UIBase& window)
{
    const UIRect& r = window.Region();
    window.SetPos((ScreenWidth() - (r.right - r.left)) / 2, (ScreenHeight() - (r.bottom - r.top)) / 2);
}

std::int32_t LeadingDigits(std::string_view text)
{
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = std::min<std::int64_t>(value * 10 + (c - '0'), std::numeric_limits<std::int32_t>::max());
    }
    return std::int32_t(value);
}

std::string LinesFromBars(std::string text)
{
    std::replace(text.begin(), text.end(), '|', '\n');
    return text;
}

void ScrollText(CR4UIString* text, CR4UIScrollBar* bar, int visible)
{
    if (!text || !bar)
        return;
    const int lines = text->LineCount();
    bar->SetRangeMax(std::max(lines - visible, 0));
    if (lines > visible)
        text->SetStartLine(std::clamp(bar->Pos(), 0, lines - visible));
}

} // namespace npcwnd
