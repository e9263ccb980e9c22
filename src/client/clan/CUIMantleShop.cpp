#include "client/clan/CUIMantleShop.h"

#include "R4Base/base/StandIn.h"

CUIMantleShop::CUIMantleShop() { WF_STANDIN(CUIMantleShop); }

CUIMantleShop::~CUIMantleShop() = default;

void CUIMantleShop::Refresh() { WF_STANDIN(CUIMantleShop::Refresh); }

void CUIMantleShop::MsgRecv_Result(std::uint8_t code, std::int16_t cloakCode)
{
    WF_STANDIN(CUIMantleShop::MsgRecv_Result);
}
