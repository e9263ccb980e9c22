/*
 * Plays an effect made of timed parts held in a fixed row of slots, and reads and writes it as a
 * file record. Load, SetPart and Duplicate fill the slots, giving each part this bundle as its
 * owner. Trigger sets the bundle running and its parts waiting; each Tick then advances one clock,
 * starts the parts whose time has come and ticks them. When the parts are all idle, the life limit
 * is passed or Stop is immediate, Init brings everything back to idle.
 */
#include "R4Base/fx/CR4FXBundle.h"

#include "R4Base/camera/__CameraData.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/fx/CR4FXPartBase.h"
#include "R4Base/fx/CR4FXPartBillBoard.h"
#include "R4Base/fx/CR4FXPartBottomBoard.h"
#include "R4Base/fx/CR4FXPartMesh.h"
#include "R4Base/fx/CR4FXPartParticles.h"
#include "R4Base/fx/FXFileIO.h"
#include "R4Base/fx/FXHost.h"

#include <algorithm>

namespace {
constexpr const char* kClass = "CR4FXBundle";
} // namespace

CR4FXBundle::CR4FXBundle() = default;

CR4FXBundle::~CR4FXBundle() = default;

void CR4FXBundle::Release()
{
    for (Slot& slot : m_Parts)
        slot = Slot{};
    m_iVersion = Version;
    m_fLife0 = 0.0f;
    m_fVelocity = 0.0f;
    m_bDependScale = false;
    m_bStatic = false;
    CR4BaseFileAccess::Release();
}

// An unknown type gives null: Load stops reading there, and Duplicate passes over the slot.
std::unique_ptr<CR4FXPartBase> CR4FXBundle::CreatePart(int type)
{
    switch (type) {
    case FX_PART_TYPE_PARTICLE: return std::make_unique<CR4FXPartParticles>();
    case FX_PART_TYPE_BILLBOARD: return std::make_unique<CR4FXPartBillBoard>();
    case FX_PART_TYPE_MESH: return std::make_unique<CR4FXPartMesh>();
    case FX_PART_TYPE_BOTTOMBOARD: return std::make_unique<CR4FXPartBottomBoard>();
    default: return nullptr;
    }
}

bool CR4FXBundle::Load(File& file)
{
    // Emptied first, because a slot stored as empty is skipped below and would otherwise keep its
    // earlier part.
    for (Slot& slot : m_Parts)
        slot = Slot{};
    m_iVersion = fxio::Read<std::int32_t>(file, kClass);
    m_fLife0 = fxio::ReadLife(file, kClass, MaxLife);
    m_fVelocity = fxio::Read<float>(file, kClass);
    m_bDependScale = fxio::Read<std::uint8_t>(file, kClass) != 0;
    // The record does not store its slot count; it follows from the version. A wrong count would
    // take the bytes after the slots for part types.
    const int slots = m_iVersion < 0 ? 0 : (m_iVersion == 0 ? 8 : MaxParts);
    bool complete = true;
    for (int i = 0; i < slots; ++i) {
        const auto type = fxio::Read<std::int32_t>(file, kClass);
        // An empty slot is its type alone, with no start time after it.
        if (type == 0)
            continue;
        std::unique_ptr<CR4FXPartBase> part = CreatePart(type);
        if (!part)
            break; // the fixed-target byte is read from here on, as the format has always done
        const float start = fxio::Read<float>(file, kClass);
        // Set before Load, so the part has its owner while it reads.
        part->SetOwner(this);
        if (!part->Load(file)) {
            complete = false; // the part's record was not read to its end: nothing after it can be found
            break;
        }
        m_Parts[i] = Slot{std::move(part), start};
    }
    // Records before version 2 lack this byte. After a part that failed to load, the file position
    // is unknown, so the byte is not read.
    if (m_iVersion >= 2 && complete) {
        std::uint8_t fixed = 0;
        file.Read(&fixed, 1);
        m_bStatic = fixed != 0;
    }
    return true;
}

bool CR4FXBundle::Save(File& file)
{
    // The layout written here has MaxParts slots and the closing byte, so the version must go with
    // it. A bundle loaded as version 0 and saved under that number would be read back as 8 slots.
    m_iVersion = Version;
    fxio::Write(file, m_iVersion);
    fxio::Write(file, m_fLife0);
    fxio::Write(file, m_fVelocity);
    fxio::Write(file, static_cast<std::uint8_t>(m_bDependScale ? 1 : 0));
    for (const Slot& slot : m_Parts) {
        if (!slot.pPart) {
            fxio::Write(file, std::int32_t{0});
            continue;
        }
        fxio::Write(file, static_cast<std::int32_t>(slot.pPart->PartType()));
        fxio::Write(file, slot.fStartTime);
        slot.pPart->Save(file);
    }
    fxio::Write(file, static_cast<std::uint8_t>(m_bStatic ? 1 : 0));
    return true;
}

CR4FXPartBase* CR4FXBundle::Part(int slot) const
{
    if (slot < 0 || slot >= MaxParts)
        return nullptr;
    return m_Parts[static_cast<std::size_t>(slot)].pPart.get();
}

float CR4FXBundle::StartTime(int slot) const
{
    if (slot < 0 || slot >= MaxParts)
        return 0.0f;
    return m_Parts[static_cast<std::size_t>(slot)].fStartTime;
}

void CR4FXBundle::SetPart(int slot, std::unique_ptr<CR4FXPartBase> part, float startTime)
{
    if (slot < 0 || slot >= MaxParts)
        return;
    if (part)
        part->SetOwner(this);
    // The slot's earlier part is destroyed here, and a null part leaves the slot empty.
    m_Parts[static_cast<std::size_t>(slot)] = Slot{std::move(part), startTime};
}

namespace {
// Fills a new part from a template part of the same kind; false when the kinds differ.
bool CopyPart(CR4FXPartBase& to, const CR4FXPartBase& from)
{
    // The new part's class picks the branch, and the template must cast to the same class. The
    // comma expression copies and then yields true; when the cast fails, nothing is copied.
    if (auto* p = dynamic_cast<CR4FXPartParticles*>(&to)) {
        const auto* f = dynamic_cast<const CR4FXPartParticles*>(&from);
        return f && (p->Duplicate(*f), true);
    }
    if (auto* p = dynamic_cast<CR4FXPartBillBoard*>(&to)) {
        const auto* f = dynamic_cast<const CR4FXPartBillBoard*>(&from);
        return f && (p->Duplicate(*f), true);
    }
    if (auto* p = dynamic_cast<CR4FXPartMesh*>(&to)) {
        const auto* f = dynamic_cast<const CR4FXPartMesh*>(&from);
        return f && (p->Duplicate(*f), true);
    }
    if (auto* p = dynamic_cast<CR4FXPartBottomBoard*>(&to)) {
        const auto* f = dynamic_cast<const CR4FXPartBottomBoard*>(&from);
        return f && (p->Duplicate(*f), true);
    }
    return false;
}
} // namespace

void CR4FXBundle::Duplicate(const CR4FXBundle& source)
{
    SetFileName(source.FileName());
    m_iVersion = source.m_iVersion;
    m_fLife0 = source.m_fLife0;
    m_fVelocity = source.m_fVelocity;
    m_bDependScale = source.m_bDependScale;
    for (int i = 0; i < MaxParts; ++i) {
        const CR4FXPartBase* from = source.Part(i);
        // Each bundle owns its parts, so a new one of the same type is made and filled instead of
        // sharing the source's.
        std::unique_ptr<CR4FXPartBase> part = from ? CreatePart(from->PartType()) : nullptr;
        if (!part)
            continue;
        part->SetOwner(this);
        if (CopyPart(*part, *from))
            SetPart(i, std::move(part), source.StartTime(i));
    }
}

void CR4FXBundle::Trigger(int sourceId, int targetId, int targetJoint, int soundId)
{
    m_dwState = FX_BUNDLE_STATE_RUNNING;
    m_iSourceID = sourceId;
    m_iTargetID = targetId;
    m_iTargetJoint = targetJoint;
    // Waiting parts do nothing visible yet: Render skips them, and TickParts starts each at its
    // own time.
    for (Slot& slot : m_Parts)
        if (slot.pPart)
            slot.pPart->SetState(FX_PART_STATE_WAITING);
    // A negative id means no sound.
    if (soundId < 0)
        return;
    FXHost& host = EffectHost();
    // Measured from the camera to the bundle's present position, which must therefore be set
    // before Trigger. A sound out of range is dropped, not played later.
    if ((CurrentCameraData.vEye - m_vPos).Length() < host.SoundDistance())
        host.PlayOneShot(soundId, m_vPos);
}

// Returns false only when this call ended the bundle.
bool CR4FXBundle::EndIfOver()
{
    if (m_dwState != FX_BUNDLE_STATE_STOPPING && m_dwState != FX_BUNDLE_STATE_RUNNING)
        return true;
    // A waiting part counts as active, so a bundle whose one part starts at 5.0 is not ended
    // before then for want of running parts.
    const bool anyActive = std::any_of(m_Parts.begin(), m_Parts.end(), [](const Slot& slot) {
        return slot.pPart && slot.pPart->State() != FX_PART_STATE_IDLE;
    });
    // A life limit of 0 means none. With a limit of 2.0 the bundle ends on the first tick that
    // takes the clock past 2.0, even if parts are still active.
    if (anyActive && !(m_fLife0 != 0.0f && m_fLife > m_fLife0))
        return true;
    m_dwState = FX_BUNDLE_STATE_IDLE;
    Init();
    return false;
}

void CR4FXBundle::TickParts()
{
    for (Slot& slot : m_Parts) {
        if (!slot.pPart)
            continue;
        // A part starts once, as only a waiting one qualifies, and gets its first running tick in
        // the same pass. With a start time of 0.5 it waits while the clock is below 0.5.
        if (m_fLife >= slot.fStartTime && slot.pPart->State() == FX_PART_STATE_WAITING)
            slot.pPart->Start();
        slot.pPart->Tick();
    }
}

bool CR4FXBundle::Tick()
{
    if (m_dwState == FX_BUNDLE_STATE_IDLE)
        return false;
    m_fLife += FrameTime;
    // Checked before the parts tick, so when the last part goes idle during a tick, the bundle
    // ends on the next one.
    if (!EndIfOver())
        return false;
    TickParts();
    return true;
}

void CR4FXBundle::Init()
{
    // With the clock back at 0, the next Trigger counts start times from the beginning. Position
    // and direction are reset too, so a caller must place the bundle after Init.
    m_fLife = 0.0f;
    m_dwState = FX_BUNDLE_STATE_IDLE;
    m_vPos = {0, 0, 0};
    m_vDir = {0, 0, 1};
    for (Slot& slot : m_Parts)
        if (slot.pPart)
            slot.pPart->Init();
}

void CR4FXBundle::StopParts()
{
    for (Slot& slot : m_Parts)
        if (slot.pPart)
            slot.pPart->Stop();
}

void CR4FXBundle::Stop(bool immediate)
{
    if (m_dwState == FX_BUNDLE_STATE_IDLE)
        return;
    // A gradual stop keeps this state while the parts wind down, and Tick goes on until EndIfOver
    // finds them all idle. An immediate one has it overwritten with idle by Init.
    m_dwState = FX_BUNDLE_STATE_STOPPING;
    if (immediate)
        Init();
    else
        StopParts();
}

void CR4FXBundle::Render()
{
    if (m_dwState == FX_BUNDLE_STATE_IDLE)
        return;
    // Only the parts' own states matter here, so a stopping bundle is still drawn until its parts
    // are idle.
    for (Slot& slot : m_Parts)
        if (slot.pPart && slot.pPart->State() != FX_PART_STATE_IDLE && slot.pPart->State() != FX_PART_STATE_WAITING)
            slot.pPart->Render();
}
