#pragma once
// The demo data written into a folder of its own below the temporary folder, which is the working folder
// and the engine's base path while the object lives, as the game's folder is the game's; both are put
// back and the folder removed at the end. Header-only: the benchmark links wf_demo.
#include "R4Base/base/BasePath.h"
#include "tools/demo/DemoData.h"

#include <unistd.h>

#include <filesystem>
#include <string>

namespace bench {

class DemoFolder {
public:
    explicit DemoFolder(const std::string& name)
    {
        m_folder = std::filesystem::temp_directory_path() / ("wf-bench-" + name + "-" + std::to_string(getpid()));
        if (!demo::WriteDemoData(m_folder, demo::DemoOptions{}, nullptr))
            return;
        m_savedDir = std::filesystem::current_path();
        m_savedBase = BasePath;
        std::filesystem::current_path(m_folder);
        SetBasePath(m_folder.string());
        m_ready = true;
    }
    ~DemoFolder()
    {
        std::error_code ec;
        if (m_ready) {
            BasePath = m_savedBase;
            std::filesystem::current_path(m_savedDir, ec);
        }
        std::filesystem::remove_all(m_folder, ec);
    }
    DemoFolder(const DemoFolder&) = delete;
    DemoFolder& operator=(const DemoFolder&) = delete;

    bool Ready() const { return m_ready; }
    const std::filesystem::path& Path() const { return m_folder; }

private:
    std::filesystem::path m_folder, m_savedDir;
    std::string m_savedBase;
    bool m_ready = false;
};

} // namespace bench
