#pragma once
// Message boxes of the platform (the Windows MessageBox). A host shows them; the default host is
// headless: it writes the box to standard error, keeps it for tests and answers at once, so a run
// without a display never blocks. The programs install the window layer's real host.
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum MessageBoxFlags : unsigned {
    MB_Ok = 0x0,
    MB_OkCancel = 0x1,
    MB_YesNo = 0x4,
    MB_IconError = 0x10,
    MB_IconQuestion = 0x20,
    MB_IconWarning = 0x30,
    MB_IconInformation = 0x40,
};

enum MessageBoxResult : int { MBR_Ok = 1, MBR_Cancel = 2, MBR_Yes = 6, MBR_No = 7 };

struct ShownMessageBox {
    std::string text;
    std::string title;
    unsigned flags = 0;
};

class IMessageBoxHost {
public:
    virtual ~IMessageBoxHost() = default;
    virtual int Show(const std::string& text, const std::string& title, unsigned flags) = 0;
};

// Shows a box through the current host and returns the button pressed.
int ShowMessageBox(const std::string& text, const std::string& title, unsigned flags = MB_Ok);

// Installs a host (null goes back to the headless one). The caller keeps ownership.
void SetMessageBoxHost(IMessageBoxHost* host);
// The host installed, null for the headless one.
IMessageBoxHost* CurrentMessageBoxHost();

// What a box that cannot be shown does: it goes to standard error and gets the answer of a user who
// reads nothing, the default button.
int AnswerUnshown(const std::string& text, const std::string& title, unsigned flags);

// The boxes the headless host has shown, oldest first; and a way to forget them.
std::vector<ShownMessageBox> HeadlessMessageBoxes();
void ClearHeadlessMessageBoxes();

} // namespace platform
