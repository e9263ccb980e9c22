#include "client/hud/CUIPartyOrForce.h"

#include "R4Base/log/Clock.h"
#include "R4Base/primitive/CR4AlphaPrimitiveManager.h"
#include "R4Base/ui/CR4UIProgress.h"
#include "R4Base/ui/CR4UIStatic.h"
#include "client/chat/CUIChat.h"
#include "client/players/CPlayerOtherMgr.h"
#include "client/players/MainProcHost.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

// value x 100 / maximum in 64 bits; the caller has checked that maximum is above 0.
int Percent(int value, int maximum) { return int(std::int64_t(value) * 100 / maximum); }

void HideWidget(CR4UIBase* w)
{
    if (w)
        w->SetVisibleQuiet(false);
}

void HideRow(const CUIPartyOrForce::Row& row)
{
    for (CR4UIBase* w : {static_cast<CR4UIBase*>(row.hp), static_cast<CR4UIBase*>(row.marker),
                         static_cast<CR4UIBase*>(row.mp), static_cast<CR4UIBase*>(row.slow),
                         static_cast<CR4UIBase*>(row.lasting), static_cast<CR4UIBase*>(row.name)})
        HideWidget(w);
}

} // namespace

CUIPartyOrForce::CUIPartyOrForce() = default;

CUIPartyOrForce::~CUIPartyOrForce() = default;

void CUIPartyOrForce::Release()
{
    CR4UIBase::Release();
    m_Members.clear();
    SelectedRow = -1;
    m_Rows = {};
}

bool CUIPartyOrForce::Load(File& file)
{
    if (!CR4UIBase::Load(file))
        return false;
    const auto progress = [this](const std::string& id) {
        auto* bar = static_cast<CR4UIProgress*>(FindChild(UI_TYPE_PROGRESS, id));
        if (bar) {
            bar->SetVisibleQuiet(false);
            bar->SetRange(0, 100);
            bar->UpdateBar();
        }
        return bar;
    };
    for (int r = 0; r < kMaxRows; ++r) {
        Row& row = m_Rows[std::size_t(r)];
        row.hp = progress(fmt::format("progress_hp_{}", r));
        row.marker = progress(fmt::format("progress_hp_{}_drop", r));
        row.slow = progress(fmt::format("progress_hp_{}_slow", r));
        row.lasting = progress(fmt::format("progress_hp_{}_lasting", r));
        row.mp = progress(fmt::format("progress_mp_{}_curse", r));
        const std::string nameId = fmt::format("static_name_{}", r);
        CR4UIBase* name = FindChild(UI_TYPE_STATIC, nameId);
        if (!name)
            name = FindChild(UI_TYPE_EDIT, nameId);
        row.name = static_cast<CR4UIStatic*>(name);
        HideWidget(row.name);
        row.area = FindChild(UI_TYPE_AREA, fmt::format("Area_{}", r));
    }
    RefreshBars();
    return true;
}

PartyMember* CUIPartyOrForce::MemberAdd(int id, const std::string& name, int level, std::uint8_t classCode, int hp,
                                        int hpMax, int mp, int mpMax)
{
    PartyMember& m = m_Members.emplace_back();
    m.id = id;
    m.name = name;
    m.level = level;
    m.classCode = classCode;
    m.hp = hp;
    m.hpMax = hpMax;
    m.mp = mp;
    m.mpMax = mpMax;
    RefreshBars();
    return &m;
}

void CUIPartyOrForce::MemberClear()
{
    m_Members.clear();
    for (const Row& row : m_Rows)
        HideRow(row);
    RefreshBars();
}

void CUIPartyOrForce::RefreshBars()
{
    int r = 0;
    for (const PartyMember& m : m_Members) {
        if (r >= kMaxRows)
            break;
        Row& row = m_Rows[std::size_t(r++)];
        if (m.hpMax <= 0)
            continue; // no division by zero: the row stays as it was
        const int hp = Percent(m.hp, m.hpMax);
        for (CR4UIProgress* bar : {row.hp, row.marker, row.slow, row.lasting})
            if (bar)
                bar->SetValue(hp, 0.0f, 0.0f);
        if (row.mp && m.mpMax > 0)
            row.mp->SetValue(Percent(m.mp, m.mpMax), 0.0f, 0.0f);
        if (row.name) {
            row.name->SetString(m.name);
            row.name->SetVisibleQuiet(true);
        }
    }
    // Rows left without a record (a member left) would keep the last name and bars drawn there.
    for (; r < kMaxRows; ++r)
        HideRow(m_Rows[std::size_t(r)]);
    SetVisible(!m_Members.empty());
}

void CUIPartyOrForce::MemberHPChange(int id, int hp, int hpMax, int mp, int mpMax)
{
    int r = 0;
    for (PartyMember& m : m_Members) {
        if (r >= kMaxRows)
            return; // members beyond the eighth have no row
        Row& row = m_Rows[std::size_t(r++)];
        if (m.id != id)
            continue;
        m.hp = hp;
        m.hpMax = hpMax;
        m.mp = mp;
        m.mpMax = mpMax;
        if (hpMax > 0)
            for (CR4UIProgress* bar : {row.hp, row.marker, row.slow, row.lasting})
                if (bar)
                    bar->SetValue(Percent(hp, hpMax), kBarDelay, kBarSpeed);
        if (row.mp && mpMax > 0)
            row.mp->SetValue(Percent(mp, mpMax), kBarDelay, kBarSpeed);
        return;
    }
}

void CUIPartyOrForce::Tick()
{
    CR4UIBase::Tick();
    const bool oddSecond = (GetTickMilliseconds() / 1000u) % 2u == 1u;
    int r = 0;
    for (const PartyMember& m : m_Members) {
        if (r >= kMaxRows)
            break;
        Row& row = m_Rows[std::size_t(r++)];
        if (row.hp)
            row.hp->SetVisibleQuiet(!m.status1 && !m.status2);
        if (row.marker)
            row.marker->SetVisibleQuiet(m.status1 && m.status2 ? oddSecond : m.status1);
        if (row.mp)
            row.mp->SetVisibleQuiet(true);
    }
}

bool CUIPartyOrForce::SelectionOutline(UIRect& rect) const
{
    if (SelectedRow < 0 || SelectedRow >= kMaxRows || SelectedRow >= int(m_Members.size()))
        return false;
    const Row& row = m_Rows[std::size_t(SelectedRow)];
    if (!row.hp || !row.name)
        return false;
    const UIRect& a = row.hp->Region();
    const UIRect& b = row.name->Region();
    rect = {std::min(a.left, b.left) - 2, std::min(a.top, b.top) - 2, std::max(a.right, b.right) + 2,
            std::max(a.bottom, b.bottom) + 2};
    return true;
}

void CUIPartyOrForce::Render()
{
    if (!IsVisible())
        return;
    CR4UIBase::Render();
    UIRect rc;
    if (SelectionOutline(rc)) {
        const std::int32_t box[4] = {rc.left, rc.top, rc.right, rc.bottom};
        DrawScreenRectLines(box, kOutlineColor);
    }
}

bool CUIPartyOrForce::ReceiveMessage(CR4UIBase* sender, std::uint32_t code)
{
    if (code != UIMSG_PRESSED || !sender)
        return true;
    int r = 0;
    for (const PartyMember& m : m_Members) {
        if (r >= kMaxRows)
            break;
        if (m_Rows[std::size_t(r)].area == sender) {
            SelectedRow = r;
            if (m.id < 0)
                return true; // selects the row only
            CPlayerBase* target = nullptr;
            if (OtherPlayerMgr) {
                target = OtherPlayerMgr->NPCGetByID(m.id, true);
                if (!target)
                    target = OtherPlayerMgr->UserGetByID(m.id, true);
            }
            TheMainProcHost().TargetSelect(target);
            return true;
        }
        ++r;
    }
    TheMainProcHost().TargetSelect(nullptr);
    return true;
}

bool CUIPartyOrForce::HandleKeyDown(int key) { return CUIChat::HandleEscapeKey(*this, key); }

bool CUIPartyOrForce::SelectedMemberId(std::int32_t& id) const
{
    if (SelectedRow < 0 || SelectedRow >= int(m_Members.size()))
        return false;
    id = std::next(m_Members.begin(), SelectedRow)->id;
    return true;
}

bool CUIPartyOrForce::HasMember(std::int32_t id) const
{
    return std::any_of(m_Members.begin(), m_Members.end(), [id](const PartyMember& m) { return m.id == id; });
}
