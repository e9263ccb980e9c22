/*
 * Turns effect numbers into playing bundles, follows their flight and reports where they land.
 * Both trigger calls go through Play, which copies a cached template, starts the copy and counts
 * it. Tick ages unused templates, removes idle copies and hit-tests travelling ones before moving
 * them. A copy is tied to its template only by file name, so that name must stay unchanged while
 * the copy lives, or the count would not come down.
 */
#include "R4Base/fx/CR4FXMgr.h"

#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/fx/CR4FXBundleGame.h"
#include "R4Base/fx/FXHost.h"
#include "R4Base/fx/FXMath.h"
#include "R4Base/fx/SkillPacket.h"
#include "R4Base/mesh/CR4VMesh.h"
#include "R4Base/tables/GameTables.h"
#include "platform/device/RenderDevice.h"

#include <climits>
#include <cstring>

CR4FXMgr* FXManager = nullptr;

namespace {
// The key a bundle file is cached under: its name as a file object stores it.
std::string CacheKey(const std::string& fileName)
{
    // Passing the name through a file object makes the key equal to what a copy's FileName()
    // returns, which Tick searches by. A differently stored name would miss the entry.
    CR4BaseFileAccess name;
    name.SetFileName(fileName);
    return name.FileName();
}

bool SegmentHits(const FXCharacter& c, const __Vector3& from, const __Vector3& to, __Vector3& hit)
{
    const CR4VMesh* mesh = c.CollisionMesh();
    if (!mesh)
        return false;
    // The output is overwritten even on a miss, so callers may read it only after a true result.
    hit = from;
    return mesh->CheckCollision(c.CollisionMatrix(), from, to, &hit);
}

} // namespace

CR4FXMgr::CR4FXMgr() = default;

CR4FXMgr::~CR4FXMgr() { ClearAll(); }

template <typename Start>
void CR4FXMgr::Play(int fxId, int sourceJoint, int index, int moveType, Start&& start)
{
    const __TABLE_FX* row = Tables().Effects.Find(static_cast<std::uint32_t>(fxId));
    if (!row)
        return;
    const std::string key = CacheKey(row->szCol2);
    auto entry = m_Cache.find(key);
    CacheEntry fresh;
    CR4FXBundleGame* templ;
    if (entry != m_Cache.end()) {
        templ = entry->second.pBundle.get();
    } else {
        // A template whose file failed is cached like any other, so the file is not tried again at
        // every play while the entry lives.
        fresh.pBundle = std::make_unique<CR4FXBundleGame>();
        templ = fresh.pBundle.get();
        templ->LoadFromFile(key); // a file that does not load leaves a template without parts
        templ->SetFileName(key);  // which its copies find their entry by
    }
    auto copy = std::make_unique<CR4FXBundleGame>();
    copy->Duplicate(*templ);
    // These values go in before start, because the trigger already uses the source joint to place
    // the copy.
    copy->SetEffectId(fxId);
    copy->SetIndex(index);
    copy->SetMoveType(moveType);
    copy->SetSourceJoint(sourceJoint);
    start(*copy, row->iSoundID);
    // A copy whose trigger left it idle is still listed and counted; the next full Tick removes it
    // and takes the count back.
    m_Bundles.push_back(std::move(copy));
    if (entry == m_Cache.end())
        entry = m_Cache.emplace(key, std::move(fresh)).first;
    ++entry->second.iCount;
}

void CR4FXMgr::TriggerBundle(int sourceId, int sourceJoint, int fxId, int targetId, int targetJoint, int index,
                             int moveType)
{
    Play(fxId, sourceJoint, index, moveType, [&](CR4FXBundleGame& copy, int sound) {
        copy.Trigger(sourceId, targetId, targetJoint, sound);
    });
}

void CR4FXMgr::TriggerBundleAt(int sourceId, int sourceJoint, int fxId, const __Vector3& target, int index,
                               int moveType)
{
    Play(fxId, sourceJoint, index, moveType,
         [&](CR4FXBundleGame& copy, int sound) { copy.TriggerAt(sourceId, target, sound); });
}

void CR4FXMgr::Stop(int sourceId, int fxId, int index, bool immediate)
{
    for (const auto& b : m_Bundles)
        if (b && b->SourceId() == sourceId && b->Index() == index && (fxId < 0 || b->EffectId() == fxId))
            b->Stop(immediate);
}

void CR4FXMgr::SetTargetPos(int fxId, int index, const __Vector3& target)
{
    for (const auto& b : m_Bundles)
        if (b && b->EffectId() == fxId && b->Index() == index) {
            // Only the destination changes, not the flight direction. A running copy that follows
            // a character overwrites it at its next tick, so the call lasts only for copies aimed
            // at a point.
            b->SetTargetPosition(target);
            return;
        }
}

void CR4FXMgr::StopOwnBundles()
{
    const int own = EffectHost().OwnId();
    for (const auto& b : m_Bundles)
        if (b && b->SourceId() == own && b->State() != FX_BUNDLE_STATE_IDLE) {
            // The copy stays listed because Tick lowers the template's count when erasing it.
            // Erasing it here would leave the count too high and keep the template from expiring.
            b->SetState(FX_BUNDLE_STATE_IDLE);
            b->Init();
        }
}

void CR4FXMgr::ClearAll()
{
    // Both go together: a copy outliving its entry could later lower the count of a new template
    // cached under the same name.
    m_Bundles.clear();
    m_Cache.clear();
}

void CR4FXMgr::Tick()
{
    const float dt = FrameTime;
    for (auto it = m_Cache.begin(); it != m_Cache.end();) {
        CacheEntry& e = it->second;
        if (e.iCount <= 0) {
            // The time is not reset when the template is played again: 40 seconds unused, a play,
            // then 25 more make 65, and the entry goes.
            e.fIdle += dt;
            if (e.fIdle > m_fIdleLimit) {
                it = m_Cache.erase(it);
                continue;
            }
        }
        ++it;
    }

    for (auto it = m_Bundles.begin(); it != m_Bundles.end();) {
        CR4FXBundleGame* b = it->get();
        if (!b) {
            it = m_Bundles.erase(it);
            continue;
        }
        // Tick's result is ignored below, so a copy that ends there is erased on the following
        // pass.
        if (b->State() == FX_BUNDLE_STATE_IDLE) {
            if (auto entry = m_Cache.find(b->FileName()); entry != m_Cache.end())
                --entry->second.iCount;
            it = m_Bundles.erase(it);
            continue;
        }
        // The test comes before the copy's own tick because it checks the stretch that tick is
        // about to cover. EndTick leaves this copy and all later ones untouched until the next
        // frame; after a plain hit the copy still ticks, now stopping.
        if (b->State() == FX_BUNDLE_STATE_RUNNING && b->MoveType() != -1 && HitTest(*b) == HitResult::EndTick)
            return;
        b->Tick();
        ++it;
    }
}

CR4FXMgr::HitResult CR4FXMgr::HitTest(CR4FXBundleGame& b)
{
    FXHost& host = EffectHost();
    const float dt = FrameTime;
    const int ownId = host.OwnId();
    const int sourceId = b.SourceId();

    FXCharacter* sourceUser = host.User(sourceId);
    FXCharacter* sourceNpc = host.Npc(sourceId);
    const bool sourceAlive = (sourceUser && !sourceUser->IsDead()) || (sourceNpc && !sourceNpc->IsDead()) ||
                             (ownId >= 0 && sourceId == ownId);
    // Losing the source stops the copy, which keeps it out of this test from the next frame on;
    // the current frame is still tested. The own player counts as alive here even when dead.
    if (!sourceAlive) {
        b.SetState(FX_BUNDLE_STATE_STOPPING);
        b.StopParts();
    }

    const bool ownShot = ownId >= 0 && sourceId == ownId;
    bool atOwn = false;
    if (!ownShot) {
        if (ownId < 0 || b.TargetId() != ownId)
            return HitResult::None;
        if (sourceUser && !sourceUser->IsDead())
            return HitResult::None; // that user's own client reports it
        atOwn = true;
    }

    const float speed = b.Speed();
    const __Vector3 pos = b.Position();
    const __Vector3 dir = b.Direction();
    const __Vector3 step = pos + dir * (speed * dt);
    FXCharacter* own = host.Own();
    // The position is set first so the parts fade at the point of impact. Stop ends the running
    // state, so Tick does not test the copy again and the hit is reported once.
    const auto hitCharacter = [&](const FXCharacter& c, const __Vector3& point) {
        b.SetPosition(point);
        b.Stop(false);
        Report(b, c.Id(), point, true);
    };
    __Vector3 hit;

    if (atOwn && own && (pos - own->Position()).Length() < HitTestRange && SegmentHits(*own, pos, step, hit)) {
        hitCharacter(*own, hit);
        return HitResult::EndTick;
    }

    // Own shots hit hostile users only. An NPC's shot at the own player has no such check and ends
    // at whichever user stands in its path.
    for (FXCharacter* u = host.UserAfter(INT_MIN); u; u = host.UserAfter(u->Id())) {
        if (ownShot && !(own && own->IsHostileTo(*u)))
            continue;
        if ((pos - u->Position()).Length() > HitTestRange)
            continue;
        if (SegmentHits(*u, pos, step, hit)) {
            hitCharacter(*u, hit);
            return HitResult::Hit;
        }
    }

    // NPCs are tested a fifth farther ahead than users: speed 20 and a 0.05 second frame give a
    // step of 1.0 and a reach of 1.2.
    const __Vector3 reach = pos + dir * (speed * dt * 1.2f);
    for (FXCharacter* n = host.NpcAfter(INT_MIN); n; n = host.NpcAfter(n->Id())) {
        if (ownShot && !(own && own->IsHostileTo(*n)))
            continue;
        if (atOwn && sourceNpc && !sourceNpc->IsHostileTo(*n))
            continue;
        if ((pos - n->Position()).Length() > HitTestRange)
            continue;
        __Vector3 centre;
        // The intended target is also hit by closeness to its shape centre, without a mesh test,
        // so one without a collision mesh can still be struck. The hit point is then the bundle's
        // present position.
        if (n->Id() == b.TargetId() && n->ShapeCentre(centre) && (pos - centre).Length() <= dt * speed * 1.2f) {
            hitCharacter(*n, pos);
            return HitResult::Hit;
        }
        if (SegmentHits(*n, pos, reach, hit)) {
            hitCharacter(*n, hit);
            return HitResult::Hit;
        }
    }

    // The world comes last, so a character struck within the same step wins over a wall or the
    // ground behind it.
    if (host.ShapeHitAlongMove(pos, dir, speed * dt, hit) || host.GroundHit(pos, dir, speed, hit)) {
        b.SetPosition(hit);
        b.Stop(false);
        Report(b, -1, hit, false);
        return HitResult::Hit;
    }
    return HitResult::None;
}

void CR4FXMgr::Report(const CR4FXBundleGame& b, int targetId, const __Vector3& point, bool characterHit)
{
    FXHost& host = EffectHost();
    SkillPacket p;
    p.skill = host.SkillIdOfFlyingSerial(b.Index());
    // Ids and index must fit 16 bits; 70000 would go out as 4464.
    p.caster = static_cast<std::int16_t>(b.SourceId());
    p.target = static_cast<std::int16_t>(targetId);
    // Encodes the packet as it stands at the call. Both messages share p, so the second keeps
    // skill, caster and target and overwrites only what differs.
    const auto send = [&host, &p] {
        const auto bytes = p.Encode();
        host.SendToServer(bytes.data(), SkillPacket::Size);
    };
    p.sub = SkillPacket::Effecting;
    if (!characterHit)
        p.SetPosition(point);
    p.data[0] = static_cast<std::int16_t>(b.Index());
    send();
    p.sub = SkillPacket::Fail;
    p.SetPosition(point);
    p.data[0] = SkillPacket::FailFlightEnded;
    p.data[1] = static_cast<std::int16_t>(b.Index());
    send();
}

void CR4FXMgr::Render()
{
    // Without a device only the transform is skipped; the bundles are still asked to draw.
    if (wf::gfx::RenderDevice* device = EngineDevice)
        device->SetTransform(wf::gfx::TransformType::World, wf::gfx::Matrix4::Identity());
    for (const auto& b : m_Bundles)
        if (b)
            b->Render();
}
