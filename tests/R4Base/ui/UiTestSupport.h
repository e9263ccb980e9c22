#pragma once
// Loading layouts from memory and a recording parent for the toolkit's tests.
#include "R4Base/files/FileReader.h"
#include "R4Base/ui/CR4UIBase.h"
#include "tools/fixtures/UifWriter.h"

#include <string>
#include <utility>
#include <vector>

// Loads bytes into element through the versioned load, as LoadFromFile would after opening.
inline bool LoadFromBytes(CR4UIBase& element, const std::string& bytes, const std::string& name = "ui\\test.uif")
{
    FileReader reader;
    reader.OpenMemory(bytes.data(), bytes.size());
    element.SetFileName(name);
    return element.LoadWithVersions(reader);
}

inline bool LoadLayout(CR4UIBase& element, const fixtures::UifElement& root, std::uint32_t version = 1264)
{
    return LoadFromBytes(element, fixtures::WriteUif(root, version));
}

// A parent that records the messages its children send.
class RecordingParent : public CR4UIBase {
public:
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override
    {
        messages.emplace_back(sender, code);
        return true;
    }
    void OnChildDialogResult(int code, int result) override { results.emplace_back(code, result); }
    std::vector<std::pair<CR4UIBase*, std::uint32_t>> messages;
    std::vector<std::pair<int, int>> results;
};
