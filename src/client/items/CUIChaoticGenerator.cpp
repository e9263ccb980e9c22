#include "client/items/CUIChaoticGenerator.h"

#include "R4Base/base/StandIn.h"

CUIChaoticGenerator::CUIChaoticGenerator() { WF_STANDIN(CUIChaoticGenerator); }

CUIChaoticGenerator::~CUIChaoticGenerator() = default;

void CUIChaoticGenerator::LoadSettings() { WF_STANDIN(CUIChaoticGenerator::LoadSettings); }

void CUIChaoticGenerator::SaveSettings() { WF_STANDIN(CUIChaoticGenerator::SaveSettings); }

void CUIChaoticGenerator::RequestBreak(int count) { WF_STANDIN(CUIChaoticGenerator::RequestBreak); }

void CUIChaoticGenerator::MsgRecv_ChaoticGenerator(std::uint8_t sub, Packet& packet)
{
    WF_STANDIN(CUIChaoticGenerator::MsgRecv_ChaoticGenerator);
}
