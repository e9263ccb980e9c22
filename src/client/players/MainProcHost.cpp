#include "client/players/MainProcHost.h"

#include "client/players/PerTradeWindows.h"

std::unique_ptr<PerTradeWindow> MainProcHost::MakePerTradeWindow(CSubProcPerTrade&) { return nullptr; }

std::unique_ptr<TradeGoldWindow> MainProcHost::MakeTradeGoldWindow(CSubProcPerTrade&) { return nullptr; }

namespace {
MainProcHost g_baseHost;
MainProcHost* g_host = nullptr;
} // namespace

MainProcHost& TheMainProcHost() { return g_host ? *g_host : g_baseHost; }

MainProcHost* SetMainProcHost(MainProcHost* host)
{
    MainProcHost* previous = g_host;
    g_host = host;
    return previous;
}
