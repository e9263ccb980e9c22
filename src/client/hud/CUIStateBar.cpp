#include "client/hud/CUIStateBar.h"

#include "R4Base/device/DeviceGlobals.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIDBCLButton.h"
#include "R4Base/ui/CR4UIImage.h"
#include "R4Base/ui/CR4UIProgress.h"
#include "R4Base/ui/CR4UIString.h"
#include "client/chat/CUIChat.h"
#include "client/items/CUIPowerUpStore.h"
#include "client/npc/CUILevelGuide.h"
#include "client/players/CMagicSkillMng.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/MagicSkillRules.h"
#include "client/players/MainProcHost.h"
#include "client/players/PlayerHost.h"
#include "client/ui/UIChildById.h"
#include "platform/device/ITexture.h"
#include "platform/device/RenderDevice.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

int CUIStateBar::s_iFrameCounter = 0;

namespace {

// Room kept for the markers of one list; more only grow the lists once.
constexpr std::size_t kReservedMarkers = 512;
constexpr std::uint32_t kMarkerBorder = 0xFF000000;
constexpr std::uint32_t kMagicPacketSize = 22;

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

CUIStateBar::CUIStateBar()
{
    m_LowerMarkers.reserve(kReservedMarkers);
    m_UpperMarkers.reserve(kReservedMarkers);
    m_MiniMapVertices.reserve(kReservedMarkers * 2 * 12 + 6);
}

CUIStateBar::~CUIStateBar() { ClearMagic(); }

void CUIStateBar::Release()
{
    ClearMagic();
    CR4UIBase::Release();
    m_pTextVersion = m_pTextPosition = m_pTextHP = m_pTextMSP = m_pTextExpP = m_pTextFPS = nullptr;
    m_pProgressHP = m_pProgressMSP = m_pProgressExpC = m_pProgressExpP = nullptr;
    m_pGroupMiniMap = nullptr;
    m_pImageMap = nullptr;
    m_pBtnZoomIn = m_pBtnZoomOut = m_pBtnQuest = m_pBtnPower = nullptr;
    m_LowerMarkers.clear();
    m_UpperMarkers.clear();
    m_Arrow = {};
    m_View = {};
    m_fMapWidth = m_fMapHeight = 0.0f;
    m_vOwnPos = {0, 0, 0};
    m_fOwnYaw = 0.0f;
    m_fZoom = kMaxZoom;
}

bool CUIStateBar::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    m_pTextVersion = FindChildString("Text_Version");
    if (m_pTextVersion)
        m_pTextVersion->SetString(fmt::format("Ver. {:.3f}", 1.298));
    m_pTextPosition = FindChildString("Text_Position");
    m_pProgressHP = FindChildProgress("Progress_HP");
    m_pProgressMSP = FindChildProgress("Progress_MSP");
    m_pProgressExpC = FindChildProgress("Progress_ExpC");
    m_pProgressExpP = FindChildProgress("Progress_ExpP");
    for (CR4UIProgress* bar : {m_pProgressHP, m_pProgressMSP, m_pProgressExpC, m_pProgressExpP})
        if (bar)
            bar->SetRange(0, 100);
    // The trail bars are kept hidden: nothing shows them.
    for (const char* id : {"Progress_HP_slow", "Progress_HP_drop", "Progress_HP_lasting"})
        if (CR4UIProgress* trail = FindChildProgress(id)) {
            trail->SetRange(0, 100);
            trail->SetVisible(false);
        }
    m_pTextHP = FindChildString("Text_HP");
    m_pTextMSP = FindChildString("Text_MSP");
    m_pTextExpP = FindChildString("Text_ExpP");
    if (CR4UIString* clock = FindChildString("SystemTime"))
        clock->SetVisible(false);
    m_pTextFPS = FindChildString("string_fps");
    m_pGroupMiniMap = UIChildById(this, "Group_MiniMap");
    if (m_pGroupMiniMap) {
        m_pGroupMiniMap->SetVisible(false);
        m_pImageMap = m_pGroupMiniMap->FindChildImage("Img_MiniMap");
        m_pBtnZoomIn = m_pGroupMiniMap->FindChildButton("Btn_ZoomIn");
        m_pBtnZoomOut = m_pGroupMiniMap->FindChildButton("Btn_ZoomOut");
    }
    m_pBtnQuest = FindChildButton("btn_quest");
    m_pBtnPower = FindChildButton("btn_power");
    return true;
}

// --- bars ---

void CUIStateBar::SetTextIfChanged(CR4UIString* text, std::string_view value)
{
    if (text && text->GetString() != value)
        text->SetString(std::string(value));
}

void CUIStateBar::ShowBar(CR4UIProgress* bar, CR4UIString* text, std::int64_t current, std::int64_t maximum,
                          bool atOnce)
{
    if (bar)
        bar->SetValue(int(current * 100 / maximum), atOnce ? 0.0f : 0.3f, atOnce ? 0.0f : 100.0f);
    if (text)
        text->SetString(fmt::format("{} / {}", current, maximum));
}

void CUIStateBar::UpdateHP(std::int64_t current, std::int64_t maximum, bool atOnce)
{
    if (maximum <= 0)
        return;
    m_HP = {current, maximum};
    ShowBar(m_pProgressHP, m_pTextHP, current, maximum, atOnce);
}

void CUIStateBar::UpdateMSP(std::int64_t current, std::int64_t maximum, bool atOnce)
{
    if (maximum <= 0)
        return;
    m_MSP = {current, maximum};
    // Without its bar the MP text is left alone too.
    if (m_pProgressMSP)
        ShowBar(m_pProgressMSP, m_pTextMSP, current, maximum, atOnce);
}

void CUIStateBar::UpdateExp(std::int64_t current, std::int64_t maximum, bool atOnce)
{
    if (maximum <= 0)
        return;
    m_Exp = {current, maximum};
    if (!m_pProgressExpC || !m_pProgressExpP)
        return;
    const double percent = double(current) / double(maximum) * 100.0;
    if (maximum <= 10) {
        m_pProgressExpC->SetValue(0, 0.0f, 0.0f);
    } else {
        const std::uint64_t tenth = std::uint64_t(maximum) / 10;
        const std::uint64_t inTenth = std::uint64_t(current) % tenth * 100 / tenth;
        m_pProgressExpC->SetValue(int(inTenth), atOnce ? 0.0f : 0.7f, atOnce ? 0.0f : 50.0f);
    }
    // A lying packet can claim any experience: the bar shows 0..100 and only the text tells the true percent.
    m_pProgressExpP->SetValue(int(std::clamp(percent, 0.0, 100.0)), atOnce ? 0.0f : 0.3f, atOnce ? 0.0f : 100.0f);
    if (m_pTextExpP)
        m_pTextExpP->SetString(fmt::format("{:.2f} %", percent));
}

// --- minimap ---

CUIStateBar::MiniMapMarker* CUIStateBar::AddMiniMapMarker(int id, const __Vector3& pos, std::uint32_t color, bool upper)
{
    std::vector<MiniMapMarker>& list = upper ? m_UpperMarkers : m_LowerMarkers;
    list.push_back({pos, id, color});
    return &list.back();
}

void CUIStateBar::ClearMiniMapMarkers()
{
    m_LowerMarkers.clear();
    m_UpperMarkers.clear();
}

float CUIStateBar::SetMiniMapZoom(float zoom)
{
    m_fZoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    return m_fZoom;
}

void CUIStateBar::SetMiniMapSize(float width, float height)
{
    m_fMapWidth = width;
    m_fMapHeight = height;
}

void CUIStateBar::SetMiniMapPicture(const std::string& textureFile)
{
    if (m_pImageMap)
        m_pImageMap->SetTexture(textureFile);
}

bool CUIStateBar::UpdatePosition(const __Vector3& pos, float yaw)
{
    if (!m_pTextPosition)
        return false;
    m_vOwnPos = pos;
    m_fOwnYaw = yaw;
    char text[64];
    const auto end = fmt::format_to_n(text, sizeof text, "{:.1f}, {:.1f}", pos.x, pos.z).out;
    SetTextIfChanged(m_pTextPosition, std::string_view(text, std::size_t(end - text)));
    return true;
}

void CUIStateBar::MiniMapTick()
{
    if (!m_pImageMap || m_fMapWidth <= 0.0f || m_fMapHeight <= 0.0f)
        return;
    const UIRect& r = m_pImageMap->Region();
    m_View = ComputeMiniMapView(r, m_fZoom, m_fMapWidth, m_fMapHeight, m_vOwnPos.x, m_vOwnPos.z);
    const UIFRect uv{m_View.uvLeft, m_View.uvTop, m_View.uvRight, m_View.uvBottom};
    if (!(m_pImageMap->UVRect() == uv)) {
        m_pImageMap->SetUVRect(uv);
        m_pImageMap->UpdateVertices();
    }
    m_Arrow = MiniMapArrow(r, m_View, m_vOwnPos.x, m_vOwnPos.z, m_fOwnYaw);
}

void CUIStateBar::AddMarkerQuads(const std::vector<MiniMapMarker>& markers)
{
    const UIRect& r = m_pImageMap->Region();
    const auto square = [this](float x0, float y0, float x1, float y1, std::uint32_t c) {
        // The fan (0, 1, 2), (0, 2, 3) of the corners, as two triangles of the list.
        const UIColorVertex v[4] = {{x0, y0, 0.9f, 1.0f, c}, {x1, y0, 0.9f, 1.0f, c}, {x1, y1, 0.9f, 1.0f, c},
                                    {x0, y1, 0.9f, 1.0f, c}};
        for (int i : {0, 1, 2, 0, 2, 3})
            m_MiniMapVertices.push_back(v[i]);
    };
    for (const MiniMapMarker& m : markers) {
        int x = 0, y = 0;
        if (!MiniMapMarkerPixel(r, m_View, m.pos.x, m.pos.z, x, y))
            continue;
        const float fx = float(x), fy = float(y);
        square(fx - 2, fy - 2, fx + 2, fy + 2, kMarkerBorder);
        square(fx - 1, fy - 1, fx + 1, fy + 1, m.color);
    }
}

// --- buffs ---

std::string CUIStateBar::BuffIconFile(std::uint32_t skillId)
{
    return fmt::format("UI\\skillicon_{:02}_{}.dxt", skillId % 100, skillId / 100);
}

void CUIStateBar::AddMagic(const __TABLE_UPC_SKILL& skill, float seconds)
{
    auto* icon = new CR4UIDBCLButton(); // a child of the bar from Init on
    icon->Init(this);
    icon->SetTexture(BuffIconFile(skill.dwID));
    const std::string& first = TableCol::SkillFirstName(skill);
    icon->SetTooltipText(first.empty() ? TableCol::SkillName(skill) : first);
    icon->SetUVRect({0.0f, 0.0f, 1.0f, 1.0f});
    icon->UpdateVertices();
    const wf::gfx::ITexture* texture = icon->Texture();
    if (!texture) {
        delete icon;
        return;
    }
    const int w = int(texture->Width()), h = int(texture->Height());
    const int screen = EngineDevice ? int(EngineDevice->GetViewport().width) : 0;
    icon->SetRect({0, 0, w, h});
    icon->SetPos(screen - w * int(m_Buffs.size() + 1), 0);
    m_Buffs.push_back({skill.dwID, seconds, icon});
}

template <typename Match>
void CUIStateBar::RemoveBuffs(Match match)
{
    // From the first match on, each icon moves right by its own width; the last match then goes.
    std::size_t last = m_Buffs.size();
    bool moving = false;
    for (std::size_t i = 0; i < m_Buffs.size(); ++i) {
        BuffIcon& b = m_Buffs[i];
        if (match(b)) {
            moving = true;
            last = i;
        }
        if (moving && b.icon) {
            const UIRect& r = b.icon->Region();
            b.icon->SetPos(r.right, 0);
        }
    }
    if (last == m_Buffs.size())
        return;
    delete m_Buffs[last].icon;
    m_Buffs.erase(m_Buffs.begin() + std::ptrdiff_t(last));
}

void CUIStateBar::DelMagic(const __TABLE_UPC_SKILL& skill)
{
    const std::string file = BuffIconFile(skill.dwID);
    RemoveBuffs([&](const BuffIcon& b) {
        return b.icon && b.icon->Texture() && SameIgnoringCase(b.icon->TextureName(), file);
    });
}

void CUIStateBar::ClearMagic()
{
    for (BuffIcon& b : m_Buffs)
        delete b.icon;
    m_Buffs.clear();
}

CUIStateBar::CancelKind CUIStateBar::BuffCancelRule(const __TABLE_UPC_SKILL& skill,
                                                    const __TABLE_UPC_SKILL_TYPE_3* magic,
                                                    const __TABLE_UPC_SKILL_TYPE_4* buff)
{
    using magic_rules::IsType;
    if (IsType(skill, magic_rules::SKILL_MAGIC)) {
        const bool healsOverTime =
            !magic || magic_rules::OverTimeKey(*magic) + TableCol::MagicOverTimeOffset(*magic) == CMagicSkillMng::OVER_TIME_HEAL;
        return healsOverTime ? CancelKind::DirectMagic : CancelKind::Never;
    }
    if (!IsType(skill, magic_rules::SKILL_BUFF))
        return CancelKind::Never;
    if (!buff)
        return CancelKind::Buff;
    bool helps = false;
    switch (TableCol::BuffCategory(*buff)) {
    case CMagicSkillMng::BUFF_MAX_HP: helps = TableCol::BuffMaxHP(*buff) > 0; break;
    case CMagicSkillMng::BUFF_DEFENCE: helps = TableCol::BuffDefence(*buff) > 0; break;
    case CMagicSkillMng::BUFF_NONE: helps = true; break;
    case CMagicSkillMng::BUFF_ATTACK: helps = TableCol::BuffAttackPercent(*buff) > 100; break;
    case CMagicSkillMng::BUFF_ATTACK_SPEED: helps = TableCol::BuffAttackSpeedPercent(*buff) > 100; break;
    case CMagicSkillMng::BUFF_MOVE_SPEED: helps = TableCol::BuffMoveSpeedPercent(*buff) > 100; break;
    case CMagicSkillMng::BUFF_STATS:
        for (int i = 0; i < 5; ++i)
            helps = helps || TableCol::BuffStat(*buff, i) > 0;
        break;
    case CMagicSkillMng::BUFF_RESISTANCES:
        for (int i = 0; i < 6; ++i)
            helps = helps || TableCol::BuffResistance(*buff, i) > 0;
        break;
    default: break;
    }
    return helps ? CancelKind::Buff : CancelKind::Never;
}

bool CUIStateBar::CancelBuff(CR4UIBase* icon)
{
    const auto it = std::find_if(m_Buffs.begin(), m_Buffs.end(), [&](const BuffIcon& b) { return b.icon == icon; });
    if (it == m_Buffs.end())
        return false;
    const __TABLE_UPC_SKILL* skill = Tables().Skills.Find(it->skillId);
    if (!skill)
        return false;
    CMagicSkillMng* skills = TheMainProcHost().MagicSkillMng();
    const CancelKind kind = BuffCancelRule(*skill, skills ? skills->MagicRow(skill->dwID) : nullptr,
                                           skills ? skills->BuffRow(skill->dwID) : nullptr);
    if (kind == CancelKind::Never)
        return false;
    if (kind == CancelKind::DirectMagic)
        it->seconds = 0.0f; // the next tick removes it; a buff waits for the server's end
    const std::int16_t own = OwnPlayer ? std::int16_t(OwnPlayer->m_iID) : 0;
    std::uint8_t packet[kMagicPacketSize] = {0x31, 0x06};
    const std::uint32_t id = skill->dwID;
    for (int i = 0; i < 4; ++i)
        packet[2 + i] = std::uint8_t(id >> (8 * i));
    for (int at : {6, 8}) {
        packet[at] = std::uint8_t(own & 0xFF);
        packet[at + 1] = std::uint8_t((own >> 8) & 0xFF);
    }
    ThePlayerHost().Send(packet, int(kMagicPacketSize));
    return true;
}

// --- frame ---

void CUIStateBar::Tick()
{
    if (!m_bVisible)
        return;
    CR4UIBase::Tick();

    if (s_iFrameCounter++ == 60) {
        s_iFrameCounter = 0;
        char text[32];
        const auto end = fmt::format_to_n(text, sizeof text, "{:.1f}", FramesPerSecond).out;
        SetTextIfChanged(m_pTextFPS, std::string_view(text, std::size_t(end - text)));
    }

    MiniMapTick();

    for (BuffIcon& b : m_Buffs) {
        b.seconds -= FrameTime;
        if (b.seconds <= 0.0f) {
            if (b.icon)
                b.icon->SetVisible(false);
            // Removed by its skill row; an id the skill table no longer names is removed by itself.
            const std::uint32_t id = b.skillId;
            if (const __TABLE_UPC_SKILL* skill = Tables().Skills.Find(id))
                DelMagic(*skill);
            else
                RemoveBuffs([id](const BuffIcon& other) { return other.skillId == id; });
            return; // at most one removal a tick
        }
        if (b.seconds <= 10.0f && b.icon) {
            float whole = 0.0f;
            b.icon->SetVisible(std::modf(b.seconds, &whole) < 0.5f);
        }
    }
}

void CUIStateBar::Render()
{
    if (!m_bVisible)
        return;
    CR4UIBase::Render();
    if (!m_pGroupMiniMap || !m_pGroupMiniMap->IsVisible() || !m_pImageMap || m_fMapWidth <= 0.0f || m_fMapHeight <= 0.0f)
        return;
    // Lower markers, the own arrow, upper markers: one list of triangles in that order.
    m_MiniMapVertices.clear();
    AddMarkerQuads(m_LowerMarkers);
    m_MiniMapVertices.insert(m_MiniMapVertices.end(), m_Arrow.begin(), m_Arrow.end());
    AddMarkerQuads(m_UpperMarkers);
    ui_draw::DrawColored(ui_draw::Prim::TriangleList, m_MiniMapVertices.data(), std::uint32_t(m_MiniMapVertices.size()),
                         std::uint32_t(m_MiniMapVertices.size() / 3), nullptr, 0, true);
    // The buff icons once more, over the minimap.
    for (const BuffIcon& b : m_Buffs)
        if (b.icon)
            b.icon->Render();
}

// --- input ---

std::uint32_t CUIStateBar::HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous)
{
    std::uint32_t result = 0;
    for (std::size_t i = 0; i < m_Buffs.size(); ++i) // a double click may remove records: by index
        if (m_Buffs[i].icon)
            result |= m_Buffs[i].icon->HandleMouse(flags, current, previous);
    // The icons are children too: the bar's own pass would hand a double click to them a second time.
    if (!(result & UI_MOUSEPROC_DONESOMETHING))
        result |= CR4UIBase::HandleMouse(flags, current, previous);
    return result;
}

bool CUIStateBar::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (!sender)
        return false;
    if (code == UIMSG_PRESSED) {
        if (sender == m_pBtnZoomIn) {
            SetMiniMapZoom(m_fZoom * 1.1f);
            return true;
        }
        if (sender == m_pBtnZoomOut) {
            SetMiniMapZoom(m_fZoom * 0.9f);
            return true;
        }
        if (sender == m_pBtnQuest) {
            if (CUILevelGuide* guide = TheMainProcHost().Windows().levelGuide)
                guide->SetVisible(!guide->IsVisible());
            return true;
        }
        if (sender == m_pBtnPower) {
            TogglePowerUpStore();
            return true;
        }
        return false;
    }
    if (code == UIMSG_ICON_DBLCLICK)
        return CancelBuff(sender);
    return false;
}

void CUIStateBar::TogglePowerUpStore()
{
    CUIPowerUpStore* store = TheMainProcHost().Windows().powerUpStore;
    if (!store)
        return;
    if (store->IsVisible())
        store->Close();
    else
        store->Open();
}

bool CUIStateBar::HandleKeyDown(int key) { return CUIChat::HandleEscapeKey(*this, key); }
