#pragma once
// Nation selection: an account without a nation chooses one of the two, and play goes on with
// character selection once the game server has accepted it.
#include "client/procedures/CGameProcedure.h"

#include <memory>

class CUINationSelectDlg;

class CGameProcNationSelect : public CGameProcedure {
public:
    CGameProcNationSelect();
    ~CGameProcNationSelect() override;

    void Release() override;
    void Init() override;
    void Tick() override;
    void Render() override;
    bool ProcessPacket(Packet& packet) override;

    CUINationSelectDlg* Window() const { return m_pUINationSelectDlg.get(); }

private:
    std::unique_ptr<CUINationSelectDlg> m_pUINationSelectDlg;
};
