#pragma once
// The hunting helper's world in play: the engine's millisecond tick, the globals of play (own player,
// characters) and the main procedure's commands, skill manager and windows, reached through MainProcHost.
#include "client/skills/GenieWorld.h"

class PlayGenieWorld : public GenieWorld {
public:
    std::uint32_t NowMs() const override;
    bool InPlay() const override;
    CPlayerMySelf* Own() const override;
    const CPlayerOtherMgr::Map<CPlayerNPC>* Npcs() const override;
    const CPlayerOtherMgr::Map<CPlayerBase>* Corpses() const override;
    bool Hostile(const CPlayerBase& c) const override;
    float MeleeReach(const CPlayerBase& c) const override;
    float Radius(const CPlayerBase& c) const override;
    bool IsCasting() const override;
    bool UseSkill(std::int32_t targetId, const __TABLE_UPC_SKILL& skill) override;
    int BuffSeconds(std::uint32_t skillId) const override;
    void CommandMove(int kind) override;
    void CommandEnableAttack(CPlayerBase& target) override;
    void CommandDisableAttack() override;
    void CommandSitDown(bool rateLimited, bool sit) override;
    void TargetSelect(CPlayerBase& target) override;
    bool LootWindowOpen() const override;
    bool PickUpFirstItem() override;
    void CloseLootWindow() override;
    void OpenBundle(std::uint32_t bundleId) override;
    std::int32_t CountInBag(std::uint32_t itemId) const override;
    int FreeBagSlots() const override;
    void SystemLine(const std::string& text, std::uint32_t colour) override;
};
