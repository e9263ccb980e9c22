#pragma once
// A scripted login server on 127.0.0.1 for the launcher tests. It runs on its own thread, takes
// connections one after another, and for every frame it receives asks the script what to do.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FakeLoginServer {
public:
    using Bytes = std::vector<std::uint8_t>;
    struct Action {
        Bytes send;          // raw bytes (use Frame to wrap payloads)
        bool close = false;  // close the connection after sending
    };
    using Script = std::function<Action(const Bytes& payload)>;

    explicit FakeLoginServer(Script script);
    ~FakeLoginServer();
    FakeLoginServer(const FakeLoginServer&) = delete;
    FakeLoginServer& operator=(const FakeLoginServer&) = delete;

    std::uint16_t Port() const { return m_port; }
    // Payloads received so far, in order.
    std::vector<Bytes> Received() const;

    // Payload builders.
    static Bytes Frame(const Bytes& payload);
    static Bytes VersionReply(int version);
    static Bytes PatchListReply(const std::string& host, const std::string& folder, const std::vector<std::string>& names);
    // A script answering the version request with serverVersion and the list request with the list.
    static Script Patching(int serverVersion, const std::string& host, const std::string& folder,
                           const std::vector<std::string>& names);

private:
    void Run(int listenFd);

    Script m_script;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::vector<Bytes> m_received;
    std::thread m_thread;
};
