#pragma once
// The base of every character of the world: identity, looks, the embedded character model and the values
// the procedures before play read and write. The model takes its skeleton, animations and parts from the
// looks row; movement, items on the model and the full action table come with the rest of the players
// subsystem.
#include "R4Base/chr/CR4Chr.h"
#include "R4Base/math/__Vector3.h"
#include "client/base/CGameBase.h"

#include <cstdint>
#include <string>

struct __TABLE_PLAYER_LOOKS;
struct __TABLE_ITEM_BASIC;
struct __TABLE_ITEM_EXT;

class CPlayerBase : public CGameBase {
public:
    static constexpr int kParts = 6;
    static constexpr int kPlugs = 4;
    static constexpr int kFacePart = 2;
    static constexpr int kHairPart = 5;
    static constexpr int kRaceMonster = 100;

    CPlayerBase();
    ~CPlayerBase() override = default;

    void SetIDAndName(std::int32_t id, const std::string& name, std::uint32_t colour)
    {
        m_iID = id;
        m_szName = name;
        m_crName = colour;
    }
    // Moves the character and its model.
    void SetPosition(const __Vector3& position);

    // Keeps the looks row (not owned; the tables outlive the characters) and builds the model from it: the
    // whole-character file when the row names one, else the row's skeleton, animation table (with the
    // joint ranges of the upper-body layer for skeletons that have one) and effect plug. False for a null
    // row, which changes nothing.
    virtual bool InitChr(const __TABLE_PLAYER_LOOKS* looks);
    // Body part `part` from the file when no item rows are given; an empty file takes the race's default
    // (the face and hair through their own builders). False for a part index out of range.
    virtual bool SetPart(int part, const std::string& file, const __TABLE_ITEM_BASIC* basic,
                         const __TABLE_ITEM_EXT* ext);
    // The face (part 2) and hair (part 5) files: the looks row's default file of that part with the face
    // or hair index, two digits, put between its name and extension. Nothing without a looks row; a race
    // without a hair file has its hair part emptied.
    virtual void SetFacePart();
    virtual void SetHairPart();
    // Sets the action state (0 standing .. 7) and the model's matching animation. There is no transition
    // table yet, so every action is taken as if forced. False for an action out of range.
    bool Action(int action, bool flag, CPlayerBase* target, bool force);

    const __TABLE_PLAYER_LOOKS* Looks() const { return m_pLooksRef; }
    int ActionState() const { return m_iActionState; }
    CR4Chr& Model() { return m_Chr; }
    const CR4Chr& Model() const { return m_Chr; }

    // The face or hair part file for that index from the row's default file of the part, empty when the
    // row has none.
    static std::string IndexedPartFile(const __TABLE_PLAYER_LOOKS& looks, int part, int index);

    std::int32_t m_iID = 0;
    std::string m_szName;
    std::uint32_t m_crName = 0xFFFFFFFF;
    std::uint8_t m_eNation = 255; // 0 none, 1 and 2 the two nations
    std::uint8_t m_eRace = 255;
    std::uint8_t m_eClass = 255;
    std::int32_t m_iFace = 0;
    std::int32_t m_iHair = 0;
    std::int32_t m_iStrength = 0;
    std::int32_t m_iStamina = 0;
    std::int32_t m_iDexterity = 0;
    std::int32_t m_iIntelligence = 0;
    std::int32_t m_iMagicPower = 0;
    std::int32_t m_iAuthority = 1; // 0 is a game master
    std::int32_t m_iZone = 0;
    __Vector3 m_vPosition{0, 0, 0};
    float m_fHeight = 0.0f;

protected:
    // Puts the file on the model's part (an empty name empties it); the own player also changes its
    // preview model.
    virtual bool ApplyPart(int part, const std::string& file);

    CR4Chr m_Chr;
    const __TABLE_PLAYER_LOOKS* m_pLooksRef = nullptr;
    int m_iActionState = 0;
};
