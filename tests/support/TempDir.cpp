/*
 * Makes a uniquely named folder and deletes it with everything in it on destruction, with file
 * helpers that take paths relative to it.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

TempDir::TempDir(bool chdir)
{
    fs::path root = std::getenv("WF_TEST_TMP") ? fs::path(std::getenv("WF_TEST_TMP")) : fs::temp_directory_path();
    fs::create_directories(root);
    std::string pattern = (root / "wf-XXXXXX").string();
    // Replaces the six X characters in place, so pattern holds the real name afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
    if (chdir) {
        m_previousCwd = fs::current_path();
        fs::current_path(m_path);
    }
}

TempDir::~TempDir()
{
    std::error_code ec;
    // Empty unless the constructor changed directory. Going back comes first, so the process is
    // not left inside a deleted folder; the error code keeps the destructor from throwing.
    if (!m_previousCwd.empty())
        fs::current_path(m_previousCwd, ec);
    fs::remove_all(m_path, ec);
}

void TempDir::WriteFile(const std::string& rel, const std::string& bytes) const
{
    const fs::path p = m_path / rel;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::ReadFile(const std::string& rel) const
{
    std::ifstream in(m_path / rel, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
