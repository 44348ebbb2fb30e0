#pragma once
// A program of the build tree where another user may run it. The build tree can lie in a folder
// only its owner may enter (root's home in CI), so a test that runs a program as nobody runs a
// copy in a temporary folder every user may enter; the folder goes with the object.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace testing_support {

class RunnableCopy
{
public:
    // The copy is made only when the tests run as root; otherwise path() is the program itself.
    explicit RunnableCopy(std::filesystem::path program) : m_path(std::move(program))
    {
        namespace fs = std::filesystem;
        if (geteuid() != 0)
            return;
        std::string name = (fs::temp_directory_path() / "zelmo_program_XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr)
            return;
        m_dir = name;
        fs::permissions(m_dir, fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
        const fs::path copy = m_dir / m_path.filename();
        std::error_code ec;
        if (fs::copy_file(m_path, copy, ec))
            m_path = copy;
    }
    ~RunnableCopy()
    {
        if (!m_dir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(m_dir, ec);
        }
    }
    RunnableCopy(const RunnableCopy &) = delete;
    RunnableCopy &operator=(const RunnableCopy &) = delete;

    const std::filesystem::path &path() const { return m_path; }

private:
    std::filesystem::path m_path;
    std::filesystem::path m_dir;
};

} // namespace testing_support
