#pragma once
// The system clipboard through SDL, holding UTF-8; the editor sees code-page text.
#include "platform/textentry/TextEditModel.h"

namespace platform {

class SdlClipboard : public IClipboard {
public:
    void SetText(const std::string& text) override;
    std::string GetText() override;
};

} // namespace platform
