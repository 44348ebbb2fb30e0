// The real program started as eight copies at the same instant, round after round: exactly one
// runs, and the other seven end at once with status 0 and without a word.

#include "platform/windowlookup.h"
#include "tests/platform/temp_registry.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int CopyCount = 8;
constexpr const char *MainClass = "Tzelmo_dan_MainForm";
constexpr const char *MainTitle = "ゼルモ団";

struct Copy
{
    pid_t pid = -1;
    bool ended = false;
    int status = 0;
    std::string errorFile; // its standard error output
};

// Forks the copies, each waiting at a closed gate, then opens the gate: all of them start the
// program at the same moment.
std::vector<Copy> startTogether(const std::filesystem::path &folder)
{
    int gate[2];
    if (pipe(gate) != 0)
        throw std::runtime_error("pipe failed");
    static char program[] = ZELMO_DAN;
    std::vector<Copy> copies(CopyCount);
    for (int i = 0; i < CopyCount; ++i) {
        Copy &copy = copies[static_cast<std::size_t>(i)];
        copy.errorFile = (folder / ("copy" + std::to_string(i) + ".stderr")).string();
        copy.pid = fork();
        if (copy.pid == 0) {
            close(gate[1]);
            const int err = open(copy.errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int out = open("/dev/null", O_WRONLY);
            dup2(err, STDERR_FILENO);
            dup2(out, STDOUT_FILENO);
            char byte;
            // Blocks until the parent closes its end of the gate.
            if (read(gate[0], &byte, 1) == 0) {
                char *argv[] = {program, nullptr};
                execv(program, argv);
            }
            _exit(127);
        }
    }
    close(gate[0]);
    close(gate[1]);
    return copies;
}

int endedCount(std::vector<Copy> &copies)
{
    int n = 0;
    for (Copy &copy : copies) {
        if (!copy.ended && waitpid(copy.pid, &copy.status, WNOHANG) == copy.pid)
            copy.ended = true;
        n += copy.ended ? 1 : 0;
    }
    return n;
}

// Waits until all but one copy have ended, or a minute has passed (when more than one runs).
void awaitAllButOne(std::vector<Copy> &copies)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (endedCount(copies) < CopyCount - 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void endAll(std::vector<Copy> &copies)
{
    for (Copy &copy : copies) {
        if (!copy.ended) {
            kill(copy.pid, SIGKILL);
            waitpid(copy.pid, &copy.status, 0);
            copy.ended = true;
        }
    }
}

} // namespace

TEST(ProgramStart, OfEightCopiesStartedAtOnceExactlyOneRuns)
{
    TempDir folder;
    const std::filesystem::path home = folder.path() / "home";
    std::filesystem::create_directories(home);
    const ScopedEnv homeEnv("HOME", home.c_str());
    const ScopedEnv config("XDG_CONFIG_HOME", (home / ".config").c_str());
    const ScopedEnv registry("ZELMO_REGISTRY_DIR", (folder.path() / "registry").c_str());
    const ScopedEnv windows("ZELMO_WINDOWS_DIR", (folder.path() / "windows").c_str());
    const ScopedEnv platform("QT_QPA_PLATFORM", "offscreen");

    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<Copy> copies = startTogether(folder.path());
        awaitAllButOne(copies);
        int running = 0;
        for (const Copy &copy : copies) {
            if (!copy.ended) {
                ++running;
                continue;
            }
            EXPECT_TRUE(WIFEXITED(copy.status) && WEXITSTATUS(copy.status) == 0)
                << "a copy ended with status " << copy.status;
            EXPECT_EQ(readFile(copy.errorFile), "") << "a copy that ended said something";
        }
        EXPECT_EQ(running, 1);
        // The one left has registered its window: it is the copy that runs.
        EXPECT_TRUE(platform::FindWindow(MainClass, MainTitle));
        endAll(copies);
        if (HasFailure())
            break;
    }
}
