#include "R4Base/ui/UIFont.h"

#include "platform/base/CodePage.h"

namespace {
UIFontFactory& Factory()
{
    static UIFontFactory factory;
    return factory;
}
} // namespace

// UTF-8 EA B0 80 converted once to the code page (B0 A1 in CP949).
const std::string kMeasureGlyph = [] {
    std::string s = platform::Utf8ToCodePage("\xEA\xB0\x80");
    return s.empty() ? std::string("\xB0\xA1") : s;
}();

void SetUIFontFactory(UIFontFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<IUIFont> CreateUIFont(const std::string& face, int height, std::uint32_t flags)
{
    if (!Factory())
        return nullptr;
    return Factory()(face, height, flags);
}
