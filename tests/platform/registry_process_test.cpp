/*
 * Checks that a registry hive stays consistent when several processes use it: this test process
 * and the helper program REGISTRY_HELPER open the same temporary hive. spawn forks and execs a
 * program with its standard output on a pipe, readAll drains that pipe to end of file, and finish
 * reaps the child and closes the pipe; runHelper chains the three. The tests cover seeing each
 * other's writes at once, two concurrent writers, a writer killed with SIGKILL at random moments,
 * and a machine hive the helper's user may not write.
 */
#include "hive_integrity.h"
#include "platform/registry.h"
#include "runnable_copy.h"
#include "temp_registry.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <random>

using namespace platform;
using namespace platform::registry;

namespace {

// The key this process reads back after the helper's fill and churn commands.
constexpr const char *key = "Software\\zelmo_dan";

struct Child
{
    pid_t pid = -1;
    // The read end of the pipe, the parent's copy; finish closes it.
    int out = -1; // the child's standard output
};

// Starts a program (the helper unless the first word is an absolute path).
Child spawn(const std::vector<std::string> &words)
{
    std::vector<std::string> args;
    // {"read", "Path"} runs REGISTRY_HELPER read Path, while {"/usr/bin/setpriv", ...} runs as
    // given.
    if (words.empty() || words.front().front() != '/')
        args.emplace_back(REGISTRY_HELPER);
    args.insert(args.end(), words.begin(), words.end());
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid == 0) {
        // In the child, the pipe's write end becomes standard output and both original ends are
        // closed, so the parent's reads reach end of file once the child exits.
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char *> argv;
        for (auto &arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        // execv does no PATH search, so the first word must be a full path; a failed exec exits
        // with 127.
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent must close its write end, or readAll would never see end of file.
    close(pipeFds[1]);
    return Child{pid, pipeFds[0]};
}

// The exit status, or 1000 + the signal that ended the child.
int finish(Child &child)
{
    int status = 0;
    waitpid(child.pid, &status, 0);
    close(child.out);
    // SIGKILL (9) gives 1009, which cannot clash with an exit status of 0 to 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

std::string readAll(int fd)
{
    std::string out;
    char buffer[4096];
    // Reads until end of file or a read error.
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    return out;
}

std::pair<int, std::string> runHelper(const std::vector<std::string> &args)
{
    Child child = spawn(args);
    // All output is read before waiting, so a child that fills the pipe cannot block while the
    // parent waits for it.
    std::string out = readAll(child.out);
    return {finish(child), out};
}

// The round number a churned value holds; every one of its words must be that number.
std::uint32_t roundOf(const Value &v)
{
    // 65536 bytes make 16384 words that should all hold the same round, so a write torn mid-value
    // shows up as mixed words.
    EXPECT_EQ(v.data.size(), 65536u);
    std::vector<std::uint32_t> words(v.data.size() / 4);
    std::memcpy(words.data(), v.data.data(), words.size() * 4);
    for (auto word : words)
        if (word != words.front()) {
            ADD_FAILURE() << "a value mixes rounds " << words.front() << " and " << word;
            break;
        }
    return words.empty() ? 0 : words.front();
}

} // namespace

// A write by either process must be visible to the other's next read without reopening the hive.
TEST(HiveProcesses, EachSeesTheOthersWriteAtOnce)
{
    TempRegistry reg;
    Hive hive(HKEY_CURRENT_USER);
    hive.createKey(key);
    hive.writeValue(key, "Path", stringValue("old"));
    ASSERT_EQ(hive.readValue(key, "Path"), stringValue("old"));

    EXPECT_EQ(runHelper({"write", "Path", "from the other"}).first, 0);
    EXPECT_EQ(hive.readValue(key, "Path"), stringValue("from the other"));

    hive.writeValue(key, "Path", stringValue("mine"));
    EXPECT_EQ(runHelper({"read", "Path"}), std::make_pair(0, std::string("mine")));
}

TEST(HiveProcesses, TwoWritersAtOnceBothSucceed)
{
    TempRegistry reg;
    // Both start before either is waited on, so their writes can overlap; each adds 100 values
    // named by its prefix and index, as a99 holding 99.
    Child a = spawn({"fill", "a", "100"});
    Child b = spawn({"fill", "b", "100"});
    EXPECT_EQ(finish(a), 0);
    EXPECT_EQ(finish(b), 0);
    Hive hive(HKEY_CURRENT_USER);
    EXPECT_EQ(hive.valueNames(key).size(), 200u);
    EXPECT_EQ(hive.readValue(key, "a99"), dwordValue(99));
    EXPECT_EQ(hive.readValue(key, "b99"), dwordValue(99));
}

TEST(HiveProcesses, AWriterKilledAtAnyMomentLeavesEveryValueOldOrNew)
{
    TempRegistry reg;
    // A fixed seed makes the kill timings repeat from run to run.
    std::mt19937 random(20240611);
    std::uint32_t committed = 0; // every value holds at least this round
    // The round number the next helper starts from.
    std::uint32_t next = 1;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        Child child = spawn({"churn", std::to_string(next)});
        // How many bytes, zero to two, to read from the child before killing it; each byte counts
        // as one finished round.
        const int wanted = std::uniform_int_distribution(0, 2)(random);
        int done = 0;
        char byte;
        while (done < wanted && read(child.out, &byte, 1) == 1)
            ++done;
        // A further wait of up to 4 ms lets the kill land at varied points inside a round.
        usleep(std::uniform_int_distribution<useconds_t>(0, 4000)(random));
        kill(child.pid, SIGKILL);
        EXPECT_EQ(finish(child), 1000 + SIGKILL);
        // With next 5 and two bytes read, rounds 5 and 6 finished, so committed becomes 6.
        if (done > 0)
            committed = next + static_cast<std::uint32_t>(done) - 1;

        Hive hive(HKEY_CURRENT_USER);
        std::vector<std::uint32_t> rounds;
        for (char i = '0'; i < '8'; ++i) {
            auto v = hive.readValue(key, std::string{'v', i});
            // A value that was never written counts as round 0.
            rounds.push_back(v ? roundOf(*v) : 0);
        }
        // Round r sets v0 first and v7 last, so a round cut short leaves v0.. at r and the
        // rest at r - 1.
        for (std::size_t i = 0; i < rounds.size(); ++i) {
            EXPECT_GE(rounds[i], committed) << "v" << i << " lost a finished round";
            if (i > 0) {
                EXPECT_LE(rounds[i], rounds[i - 1]);
            }
        }
        EXPECT_LE(rounds.front() - rounds.back(), 1u);
        // After every kill, the file itself must also pass the integrity check.
        ASSERT_EQ(integrityCheck(reg.file(HKEY_CURRENT_USER)), "ok");
        // The next child continues from the highest round found, so round numbers keep rising.
        next = rounds.front() + 1;
    }
}

TEST(HiveProcesses, AMachineHiveTheUserMayNotWriteRefusesCleanly)
{
    const std::string entry = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\zelmo_dan";
    TempRegistry reg;
    {
        Hive hive(HKEY_LOCAL_MACHINE);
        hive.createKey(entry + "\\sub");
        hive.writeValue(entry, "DisplayName", stringValue("zelmo_dan"));
    }
    const auto file = reg.file(HKEY_LOCAL_MACHINE);
    // Taken before the helper runs, to show the refusal leaves the file byte for byte unchanged.
    const std::string before = readFile(file);
    std::vector<std::string> args{"machine", entry};
    const bool root = geteuid() == 0;
    // When root, this is a copy in a folder every user may enter, so nobody can run it.
    const testing_support::RunnableCopy helper(REGISTRY_HELPER);
    if (root) {
        // As root, the folder is opened for reading but not writing by others, and the helper runs
        // as nobody with no supplementary groups; otherwise the owner cannot be stripped of
        // rights, so the file and folder are made read-only instead.
        chmod(reg.dir().c_str(), 0755);
        args.insert(args.begin(), {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup",
                                   "--clear-groups", helper.path().string()});
    } else {
        chmod(file.c_str(), 0444);
        chmod(reg.dir().c_str(), 0555);
    }
    auto [status, out] = runHelper(args);
    // Restored before any assertion or skip, so TempRegistry can still clean up.
    chmod(reg.dir().c_str(), 0700);
    // 126 or 127 means setpriv or the helper could not be started.
    if (root && (status == 126 || status == 127))
        GTEST_SKIP() << "cannot run the helper as the user nobody";
    EXPECT_EQ(status, 0);
    // The helper reports the hive as not writable, the delete as refused and the key as still
    // present, then the error texts for writing to an existing section and creating a new one.
    EXPECT_EQ(out, "writable=0\n"
                   "deleted=0\n"
                   "exists=1\n"
                   "existing section: 'x' の設定に失敗しました\n"
                   "new section: キー fresh の作成に失敗しました\n");
    EXPECT_EQ(readFile(file), before);
    // The subkey made earlier survives the refused delete.
    EXPECT_TRUE(Hive(HKEY_LOCAL_MACHINE).keyExists(entry + "\\sub"));
}
