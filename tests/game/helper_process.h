#pragma once
// The store's helper program run as a second process, its standard output on a pipe on which
// it reports each step done with one byte; it is killed at the end if it still runs.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

class HelperProcess
{
public:
    // Starts STORE_HELPER with the arguments.
    explicit HelperProcess(std::vector<std::string> args)
    {
        static char program[] = STORE_HELPER;
        int fds[2];
        if (pipe(fds) != 0)
            throw std::runtime_error("pipe failed");
        std::vector<char *> argv{program};
        for (std::string &arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        m_pid = fork();
        if (m_pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            execv(program, argv.data());
            _exit(127);
        }
        close(fds[1]);
        m_reports = fds[0];
    }
    ~HelperProcess()
    {
        close(m_reports);
        if (m_pid > 0)
            killNow();
    }
    HelperProcess(const HelperProcess &) = delete;
    HelperProcess &operator=(const HelperProcess &) = delete;

    // Waits for the next report; false when the helper ended instead.
    bool awaitReport()
    {
        char byte;
        return read(m_reports, &byte, 1) == 1;
    }
    // Kills it; true when SIGKILL was what ended it.
    bool killNow()
    {
        kill(m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t m_pid = -1;
    int m_reports = -1;
};
