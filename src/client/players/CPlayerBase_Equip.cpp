// A character's look on the model: the looks row, worn items on the six body parts, held items on the
// plugs with their glows, wear shown as dust, the clan add-on and the clan cloak with its symbol.
#include "R4Base/chr/CR4CPart.h"
#include "R4Base/chr/CR4CPlug.h"
#include "R4Base/chr/CR4CPlug_Cloak.h"
#include "R4Base/resource/CR4Mng.h"
#include "R4Base/tables/GameTableColumns.h"
#include "R4Base/tables/GameTables.h"
#include "R4Base/texture/CR4Texture.h"
#include "client/players/CPlayerBase.h"
#include "client/players/ChrCloak.h"
#include "client/players/ClanSymbols.h"

#include <fmt/format.h>

namespace {

constexpr int kShieldKind = 60;
constexpr std::uint32_t kGlowingItem = 910074000;
constexpr int kGlowingItemEffect = 12301;
constexpr int kClanAddOnEffect = 10041;
// A plug is made for a model of this height; taller or shorter models scale their hand plugs.
constexpr float kPlugModelHeight = 1.8f;

struct GlowPair {
    int effect, wander;
    std::uint32_t trace;
};
// By element attribute: the plug's effect, its wandering effect and the trace colour.
constexpr GlowPair kGlows[4] = {
    {10021, 10022, 0xFFFFFF00}, {10023, 10024, 0xFF0000FF}, {10025, 10026, 0xFFFFFFFF}, {10027, 10028, 0xFFFF00FF}};

std::string EffectFile(int fx)
{
    const __TABLE_FX* row = Tables().Effects.Find(std::uint32_t(fx));
    return row ? row->szCol2 : std::string();
}

// The attribute that chooses an extension's effect, walking them in the given order: with grade 4 the
// first that is not 0, otherwise the first of 64 or more; -1 when none does.
int ChosenAttribute(const __TABLE_ITEM_EXT& ext, const int (&order)[4])
{
    const bool unique = TableCol::ExtGrade(ext) == 4;
    for (int i : order) {
        const int v = TableCol::ExtAttribute(ext, i);
        if (unique ? v != 0 : v >= 64)
            return i;
    }
    return -1;
}

// The dust texture for the part of the maximum left: hard wear up to 30 %, soft up to 70 %, none above.
std::string WearTexture(std::int32_t durability, std::int32_t maximum)
{
    const std::int64_t percent = std::int64_t(durability) * 100 / maximum;
    return percent <= 30 ? "Misc\\Dust_Hard.dxt" : percent <= 70 ? "Misc\\Dust_Soft.dxt" : "";
}

std::int32_t MaxDurability(const __TABLE_ITEM_BASIC& basic, const __TABLE_ITEM_EXT& ext)
{
    return std::int32_t(TableCol::ItemMaxDurability(basic)) + TableCol::ExtDurabilityBonus(ext);
}

} // namespace

bool CPlayerBase::InitChr(const __TABLE_PLAYER_LOOKS* looks)
{
    if (!looks)
        return false;
    m_pLooksRef = looks;
    if (const std::string& whole = TableCol::LooksCharacterFile(*looks); !whole.empty()) {
        const __Vector3 position = m_Chr.Position();
        m_Chr.LoadFromFile(whole);
        m_Chr.SetPosition(position);
        return true;
    }
    m_Chr.SetJoint(TableCol::LooksJointFile(*looks));
    m_Chr.SetAnimControl(TableCol::LooksAnimFile(*looks));
    // Skeletons with a full upper body play upper-body animations on joints 1..15 over legs 16..23.
    if (m_eRace != kRaceMonster && m_Chr.JointRoot()) {
        const int joints = m_Chr.JointCount();
        if (joints >= 24) {
            m_Chr.m_nJointRangeStart = {16, 1};
            m_Chr.m_nJointRangeEnd = {23, 15};
        } else if (joints >= 16) {
            m_Chr.m_nJointRangeStart[1] = 1;
            m_Chr.m_nJointRangeEnd[1] = 15;
        }
    }
    if (const std::string& fx = TableCol::LooksFXPlugFile(*looks); !fx.empty())
        m_Chr.SetFXPlug(fx);
    return true;
}

CR4CPart* CPlayerBase::SetPart(int part, const std::string& file, const __TABLE_ITEM_BASIC* basic,
                               const __TABLE_ITEM_EXT* ext)
{
    if (part < 0 || part >= kParts)
        return nullptr;
    const GameTables& tables = Tables();
    const std::size_t p = std::size_t(part);
    const __TABLE_ITEM_BASIC* upper = m_pItemPartBasics[kUpperBodyPart];
    const bool upperCovers = upper && TableCol::ItemCovers(*upper) != 0;

    if (part == kUpperBodyPart) {
        if (basic && TableCol::ItemCovers(*basic) != 0) {
            // The lower body goes under the armour; its item is remembered for when the armour comes off.
            if (m_Chr.PartCount() >= 2 && m_Chr.Part(kLowerBodyPart))
                m_Chr.SetPart(kLowerBodyPart, std::string());
        } else if (!basic && upperCovers) {
            // The armour is off before the legs are dressed again, or they would be hidden under it.
            m_pItemPartBasics[p] = basic;
            m_pItemPartExts[p] = ext;
            const __TABLE_ITEM_BASIC* lowerBasic = m_pItemPartBasics[kLowerBodyPart];
            const __TABLE_ITEM_EXT* lowerExt = m_pItemPartExts[kLowerBodyPart];
            if (lowerBasic) {
                std::string lowerFile;
                std::uint8_t partIndex = 255, plugKind = 255;
                CGameBase::BuildItemFileNames(lowerBasic, lowerExt, &lowerFile, nullptr, partIndex, plugKind, m_eRace);
                SetPart(kLowerBodyPart, lowerFile, lowerBasic, lowerExt);
            } else if (const __TABLE_PLAYER_LOOKS* race = tables.DefaultLooks.Find(m_eRace)) {
                SetPart(kLowerBodyPart, TableCol::LooksPartFile(*race, kLowerBodyPart), nullptr, nullptr);
            }
        }
    } else if (part == kLowerBodyPart && basic && upperCovers) {
        m_pItemPartBasics[p] = basic;
        m_pItemPartExts[p] = ext;
        if (m_Chr.PartCount() < 2)
            return nullptr;
        if (!m_Chr.PartFile(kLowerBodyPart).empty())
            m_Chr.SetPart(kLowerBodyPart, std::string());
        return m_Chr.Part(kLowerBodyPart);
    }

    CR4CPart* result = nullptr;
    if (!file.empty()) {
        result = m_Chr.SetPart(part, file);
    } else if (part == kHairPart) {
        SetHairPart();
        result = m_Chr.Part(kHairPart);
    } else if (part == kFacePart) {
        SetFacePart();
        result = m_Chr.Part(kFacePart);
    } else if (const __TABLE_PLAYER_LOOKS* race = tables.DefaultLooks.Find(m_eRace)) {
        result = m_Chr.SetPart(part, TableCol::LooksPartFile(*race, part));
        if (result)
            result->SetTexture2(std::string());
    }
    m_pItemPartBasics[p] = basic;
    m_pItemPartExts[p] = ext;
    if (result && !basic && !ext)
        result->SetTexture2(std::string());
    return result;
}

CR4CPlug* CPlayerBase::SetPlug(int plug, const std::string& file, const __TABLE_ITEM_BASIC* basic,
                               const __TABLE_ITEM_EXT* ext)
{
    if (plug < 0 || plug >= kPlugs)
        return nullptr;
    int joint = 0;
    switch (plug) {
    case kRightHandPlug:
        m_pItemPlugBasics[0] = basic;
        m_pItemPlugExts[0] = ext;
        joint = m_pLooksRef ? TableCol::LooksRightHandJoint(*m_pLooksRef) : 0;
        break;
    case kLeftHandPlug:
        m_pItemPlugBasics[1] = basic;
        m_pItemPlugExts[1] = ext;
        if (basic && m_pLooksRef)
            joint = TableCol::ItemKind(*basic) == kShieldKind ? TableCol::LooksShieldJoint(*m_pLooksRef)
                                                              : TableCol::LooksLeftHandJoint(*m_pLooksRef);
        break;
    case kClanAddOnPlug:
        m_pItemPlugBasics[3] = basic;
        m_pItemPlugExts[3] = ext;
        break;
    default: break;
    }

    const bool reloaded = !m_Chr.PlugIsFrom(plug, file);
    CR4CPlug* result = m_Chr.SetPlug(plug, file);
    if (!result)
        return nullptr;
    if (reloaded)
        m_fPlugFileScale[std::size_t(plug)] = result->m_vScale.y;
    if (plug == kRightHandPlug || plug == kLeftHandPlug) {
        // Scaled from the file's own scale, so equipping the same item again does not scale it twice.
        const float s = m_Chr.Max().y / kPlugModelHeight * m_fPlugFileScale[std::size_t(plug)];
        result->m_vScale = {s, s, s};
        result->RecalcMatrix();
        result->m_nJointIndex = joint;
    }
    if (!basic && !ext) {
        result->SetTexture2(std::string());
        return result;
    }
    if (ext) {
        static constexpr int kOrder[4] = {0, 1, 2, 3};
        const int a = ChosenAttribute(*ext, kOrder);
        if (a >= 0)
            result->SetEffects(EffectFile(kGlows[a].effect), EffectFile(kGlows[a].wander), kGlows[a].trace);
    }
    if (basic && basic->dwID == kGlowingItem)
        result->SetEffects(EffectFile(kGlowingItemEffect), std::string(), 0xFFFFFFFF);
    return result;
}

int CPlayerBase::HitEffectOf(const __TABLE_ITEM_EXT* ext)
{
    if (!ext)
        return 0;
    // The hit effects follow the element attributes as the glows do, the fourth tested before the third.
    static constexpr int kOrder[4] = {0, 1, 3, 2};
    const int a = ChosenAttribute(*ext, kOrder);
    return a >= 0 ? 10031 + a : 0;
}

void CPlayerBase::SetDurability(std::uint8_t equipPosition, std::int32_t durability)
{
    int part = -1, plug = -1;
    switch (equipPosition) {
    case 1: part = kHairPart; break;
    case 4: part = kUpperBodyPart; break;
    case 10: part = kLowerBodyPart; break;
    case 12: part = 3; break;
    case 13: part = 4; break;
    case 6: plug = kRightHandPlug; break;
    case 8: plug = kLeftHandPlug; break;
    default: return;
    }
    if (part >= 0) {
        CR4CPart* piece = m_Chr.Part(part);
        if (!piece)
            return;
        const __TABLE_ITEM_BASIC* basic = m_pItemPartBasics[std::size_t(part)];
        const __TABLE_ITEM_EXT* ext = m_pItemPartExts[std::size_t(part)];
        std::string wear;
        if (basic && ext) {
            const std::int32_t maximum = MaxDurability(*basic, *ext);
            if (maximum == 0)
                return;
            wear = WearTexture(durability, maximum);
        }
        piece->SetTexture2(wear);
        return;
    }
    CR4CPlug* piece = m_Chr.Plug(plug);
    const __TABLE_ITEM_BASIC* basic = m_pItemPlugBasics[std::size_t(plug)];
    const __TABLE_ITEM_EXT* ext = m_pItemPlugExts[std::size_t(plug)];
    if (!piece || !basic || !ext)
        return;
    const std::int32_t maximum = MaxDurability(*basic, *ext);
    if (maximum > 0)
        piece->SetTexture2(WearTexture(durability, maximum));
}

void CPlayerBase::SetClanAddOn(std::int32_t clanId, const std::string& /*clanName*/, std::int32_t grade,
                               std::int32_t addOnKind)
{
    const std::string file = grade >= 1 && grade <= 5
                                 ? fmt::format("Item\\ClanAddOn_{:03}_{}.r4cplug", int(std::int8_t(m_eRace)), grade)
                                 : std::string();
    m_iClanID = clanId;
    m_iClanGrade = clanId > 0 ? grade : 0;
    m_pCloakSymbolRef = nullptr;
    CR4CPlug* plug = SetPlug(kClanAddOnPlug, file, nullptr, nullptr);
    if (!plug)
        return;
    const std::string effect = EffectFile(kClanAddOnEffect);
    const bool shown = !effect.empty() && addOnKind >= 1 && addOnKind <= 5;
    plug->SetEffects(shown ? effect : std::string(), std::string(), 0xFFFFFFFF);
}

void CPlayerBase::SetCloak(std::int32_t code)
{
    m_iCloakCode = code;
    SetChrCloak(m_Chr, std::int8_t(m_eRace), m_iSpecialCloak == 1 ? 99 : code);
    m_pCloakSymbolRef = nullptr;
    m_pCloakSymbolHeld.reset(); // the old cloak, which borrowed it, is gone
    ApplyClanSymbolToCloak();
}

void CPlayerBase::ApplyClanSymbolToCloak()
{
    CR4CPlug_Cloak* cloak = m_Chr.CloakPlug();
    if (!cloak)
        return;
    CR4Texture* symbol = nullptr;
    if (m_iClanID > 0 && m_iClanGrade >= 1 && m_iClanGrade <= 3)
        symbol = GetClanSymbolTexture(m_iClanID, m_iClanSymbolVersion);
    if (symbol && symbol == m_pCloakSymbolRef)
        return;
    if (cloak->m_pTexSymbol && !cloak->m_bSymbolBorrowed)
        CR4Mng<CR4Texture>::Instance().Delete(&cloak->m_pTexSymbol);
    cloak->m_pTexSymbol = symbol;
    cloak->m_bSymbolBorrowed = symbol != nullptr;
    m_pCloakSymbolRef = symbol;
    m_pCloakSymbolHeld = symbol ? ClanSymbolCacheEntry(m_iClanID).texture : nullptr;
}
