/*
 * Keeps the one installed host and supplies the base class's empty answers for windows.
 */
#include "client/players/MainProcHost.h"

#include "R4Base/base/HostSlot.h"
#include "client/players/PerTradeWindows.h"

const PlayWindows& MainProcHost::Windows() const
{
    // Static because a reference is returned; every base host shares this one set of null
    // pointers.
    static const PlayWindows none;
    return none;
}

std::unique_ptr<PerTradeWindow> MainProcHost::MakePerTradeWindow(CSubProcPerTrade&) { return nullptr; }

std::unique_ptr<TradeGoldWindow> MainProcHost::MakeTradeGoldWindow(CSubProcPerTrade&) { return nullptr; }

namespace {
HostSlot<MainProcHost> g_host;
} // namespace

MainProcHost& TheMainProcHost() { return g_host.Current(); }

MainProcHost* SetMainProcHost(MainProcHost* host) { return g_host.Install(host); }
