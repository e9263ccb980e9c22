#pragma once
// The base of every game-side class (procedures, players, managers). It adds no data to CR4Base;
// it carries the static helpers that turn game codes into texts, build the file names of items
// and format numbers.
#include "R4Base/base/CR4Base.h"

#include <cstdint>
#include <string>

struct __TABLE_ITEM_BASIC;
struct __TABLE_ITEM_EXT;
class CPlayerBase;

class CGameBase : public CR4Base {
public:
    // The class name by the low byte of the class code; "Unknown Class" and false for other codes.
    static bool GetTextByClass(int classCode, std::string& out);
    // 0..3 by the low byte of the class code (warrior, rogue, mage, priest lines); 100 for others.
    static std::int8_t GetClassGroup(int classCode);
    // The item kind's name (the kind taken as a signed 16-bit value); false and out unchanged for
    // kinds without one.
    static bool GetTextByItemKind(int itemKind, std::string& out);
    static bool IsWeaponKind(int itemKind);
    // The race name by the low byte of the race code; text 3103 and false for other codes.
    static bool GetTextByRace(int raceCode, std::string& out);

    // Model and icon file names of an item, and the body part or plug it belongs to. model and icon
    // may be null when not wanted; ext may be null. raceOverride (-1: none) shifts the model of body
    // parts to that race. Returns 1 plug, 2 body part, 3, 9 or 10 texture, 255 none (no basic row, or
    // a slot code without a model kind); part index and plug kind are 255 where they do not apply.
    static int BuildItemFileNames(const __TABLE_ITEM_BASIC* basic, const __TABLE_ITEM_EXT* ext,
                                  std::string* model, std::string* icon, std::uint8_t& partIndex,
                                  std::uint8_t& plugKind, int raceOverride);

    // The character of an id: null for a negative id, the own player for its id, else the NPC, else the
    // user with that id; with aliveOnly a dead NPC or user counts as absent (the own player never does).
    // (Defined with the players, whose module a caller links.)
    static CPlayerBase* CharacterGetByIDOrMySelf(int id, bool aliveOnly);

    // Decimal digits with "," between groups of three from the right, and a leading "-".
    static std::string FormatThousands(std::int64_t value);
    static std::string RemoveCommas(const std::string& text);
};
