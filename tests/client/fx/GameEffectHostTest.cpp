// Hit reports of the effect manager as they leave the game: through the game's effect host and its
// connection to a server on loopback, which records every payload it receives.
#include "client/fx/GameEffectHost.h"

#include "R4Base/fx/CR4FXBundleGame.h"
#include "R4Base/fx/CR4FXMgr.h"
#include "R4Base/tables/GameTables.h"
#include "client/net/CAPISocket.h"
#include "tests/R4Base/fx/FxTestKit.h"
#include "tools/fixtures/TableWriter.h"
#include "tools/testserver/TestServer.h"

#include <gtest/gtest.h>

using testserver::Bytes;
using testserver::Role;
using testserver::TestServer;

namespace {

// The game's host with a world that is hit by every move and an own player of id 300.
class HostWithGround : public GameEffectHost {
public:
    using GameEffectHost::GameEffectHost;
    int OwnId() const override { return 300; }
    bool GroundHit(const __Vector3&, const __Vector3&, float, __Vector3& hit) override
    {
        hit = {12.75f, -3.5f, 1000.9f};
        return true;
    }
};

TEST(GameEffectHost, HitReportsReachTheServerByteForByte)
{
    TestServer server;
    ASSERT_EQ(server.Start(), 0);
    platform::SocketPump pump;
    CAPISocket* socket = new CAPISocket();
    ASSERT_EQ(socket->Connect(&pump, "127.0.0.1", server.GamePort()), 0);
    ASSERT_TRUE(server.WaitForConnections(Role::Game, 1));

    FxScene scene;
    HostWithGround host(&socket);
    SetEffectHost(&host);
    fixtures::FxBundleDesc desc;
    desc.speed = 10.0f;
    desc.slots = {Slot(fixtures::FxBillboardDesc{})};
    scene.PutBundle("bolt.fxb", desc);
    fixtures::TableWriter table({6, 7, 7, 5, 2});
    table.Row({std::int64_t{55}, std::string("bolt"), std::string("bolt.fxb"), std::int64_t{-1}, std::int64_t{0}});
    const std::string stored = table.Stored();
    GameTables tables;
    tables.Effects.LoadFromStoredBytes(stored.data(), stored.size(), "fx");
    GameTables* previous = SetGameTables(&tables);

    CR4FXMgr mgr;
    mgr.TriggerBundleAt(300, 0, 55, {0, 0, 50}, 0x0102, 0); // serial 0x0102: no skill known for it
    mgr.Tick();
    ASSERT_TRUE(server.WaitForPackets(2));
    const std::vector<testserver::Received> received = server.ReceivedPackets();
    ASSERT_EQ(received.size(), 2u);
    const Bytes sub3 = {0x31, 3, 0, 0, 0, 0, 0x2C, 0x01, 0xFF, 0xFF, 12, 0, 0xFD, 0xFF, 0xE8, 0x03,
                        0x02, 0x01, 0, 0, 0, 0};
    const Bytes sub4 = {0x31, 4, 0, 0, 0, 0, 0x2C, 0x01, 0xFF, 0xFF, 12, 0, 0xFD, 0xFF, 0xE8, 0x03,
                        0x9B, 0xFF, 0x02, 0x01, 0, 0};
    EXPECT_EQ(received[0].payload, sub3);
    EXPECT_EQ(received[1].payload, sub4);

    SetGameTables(previous);
    SetEffectHost(nullptr);
    delete socket;
    socket = nullptr;
    mgr.TriggerBundleAt(300, 0, 55, {0, 0, 50}, 1, 0);
    mgr.Tick(); // no connection: nothing is sent and nothing fails
}

} // namespace
