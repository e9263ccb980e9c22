/*
 * Sends each message box to the installed host, or to a built-in headless one that records it and
 * answers at once. The record has its own mutex, while the host pointer is plain shared state, so
 * an installed host must outlive its use here.
 */
#include "platform/base/MessageBox.h"

#include <cstdio>
#include <mutex>

namespace platform {

namespace {

class HeadlessHost final : public IMessageBoxHost {
public:
    int Show(const std::string& text, const std::string& title, unsigned flags) override
    {
        {
            // The lock covers only the list and is released before the box is written out.
            std::lock_guard lock(mutex);
            shown.push_back({text, title, flags});
        }
        return AnswerUnshown(text, title, flags);
    }

    std::mutex mutex;
    std::vector<ShownMessageBox> shown;
};

HeadlessHost& Headless()
{
    static HeadlessHost host;
    return host;
}

IMessageBoxHost* g_host = nullptr;

} // namespace

int ShowMessageBox(const std::string& text, const std::string& title, unsigned flags)
{
    return (g_host ? *g_host : static_cast<IMessageBoxHost&>(Headless())).Show(text, title, flags);
}

void SetMessageBoxHost(IMessageBoxHost* host) { g_host = host; }

IMessageBoxHost* CurrentMessageBoxHost() { return g_host; }

int AnswerUnshown(const std::string& text, const std::string& title, unsigned flags)
{
    std::fprintf(stderr, "[message box] %s: %s\n", title.c_str(), text.c_str());
    // The low four bits hold the button set: MB_YesNo with MB_IconQuestion is 0x24, which masks to
    // 4 and answers Yes.
    return (flags & 0xF) == MB_YesNo ? MBR_Yes : MBR_Ok;
}

std::vector<ShownMessageBox> HeadlessMessageBoxes()
{
    std::lock_guard lock(Headless().mutex);
    return Headless().shown;
}

void ClearHeadlessMessageBoxes()
{
    std::lock_guard lock(Headless().mutex);
    Headless().shown.clear();
}

} // namespace platform
