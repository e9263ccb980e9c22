// Feeds bytes to the layout loader as the root of each kind a window is built on. A refused layout must
// leave an empty element; an accepted one must hold a consistent tree.
#include "R4Base/files/FileReader.h"
#include "R4Base/ui/CR4UIBase.h"
#include "R4Base/ui/CR4UIButton.h"
#include "R4Base/ui/CR4UIList.h"
#include "R4Base/ui/CR4UIString.h"
#include "R4Base/log/CLogWriter.h"
#include "tests/support/FixedFont.h"

#include <cstddef>
#include <cstdint>

namespace {

// Every element's children point back at it, recursively without recursion on the stack.
bool TreeIsConsistent(const CR4UIBase& root)
{
    std::vector<const CR4UIBase*> todo{&root};
    while (!todo.empty()) {
        const CR4UIBase* e = todo.back();
        todo.pop_back();
        for (const CR4UIBase* c : e->Children()) {
            if (c->Parent() != e)
                return false;
            todo.push_back(c);
        }
    }
    return true;
}

void LoadAs(std::unique_ptr<CR4UIBase> element, const std::uint8_t* data, std::size_t size)
{
    FileReader reader;
    reader.OpenMemory(data, size);
    element->Init(nullptr);
    element->SetFileName("fuzz.uif");
    if (element->LoadWithVersions(reader)) {
        if (!TreeIsConsistent(*element))
            __builtin_trap();
        // Exercise what windows do right after loading.
        element->MoveBy(3, 4);
        element->HandleMouse(0x1, {5, 5}, {5, 5});
        element->HandleMouse(0x2, {50, 50}, {5, 5});
        element->Tick();
    } else if (!element->Children().empty() || !element->ID().empty()) {
        __builtin_trap(); // a refused layout must be left empty
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetUIFontFactory([](const std::string& f, int h, std::uint32_t fl) { return std::make_unique<FixedFont>(f, h, fl); });
    CLogWriter::SetCaptureSink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (const std::int32_t type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 14})
        LoadAs(CR4UIBase::CreateByType(type), data, size);
    return 0;
}
