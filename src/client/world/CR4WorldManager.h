#pragma once
// The holder of the current world (none until a zone is entered).
#include "client/base/CGameBase.h"

class CR4WorldBase;

class CR4WorldManager : public CGameBase {
public:
    CR4WorldManager() = default;
    ~CR4WorldManager() override = default;

    CR4WorldBase* World() const { return m_pWorld; }
    bool IsActive() const { return m_bActive; }

private:
    CR4WorldBase* m_pWorld = nullptr;
    bool m_bActive = true;
};

extern CR4WorldManager* WorldManager;
