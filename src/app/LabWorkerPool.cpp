#include "app/LabWorkerPool.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace app {
namespace {

struct Worker {
    int number = 0;
    pid_t pid = -1;
    int toWorker = -1;   // its stdin
    int fromWorker = -1; // its stdout
    std::string pending; // bytes read past the last full line
    // The index handed out and not yet answered; empty while the worker is idle.
    std::optional<int> match;
    // Set by Fail, and keeps Finish from reporting the same worker twice.
    bool failed = false;
};

// Resetting to -1 makes a second call harmless and marks the end as closed for HandOutNext and
// Poll.
void CloseFd(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

// While it lives, writing to a worker that died fails with EPIPE instead of killing the lab.
class IgnoreBrokenPipes {
public:
    IgnoreBrokenPipes() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, &m_previous);
    }
    ~IgnoreBrokenPipes() { sigaction(SIGPIPE, &m_previous, nullptr); }
    IgnoreBrokenPipes(const IgnoreBrokenPipes&) = delete;
    IgnoreBrokenPipes& operator=(const IgnoreBrokenPipes&) = delete;

private:
    struct sigaction m_previous {};
};

// Starts `command` with pipes on its stdin and stdout; the pipes close on exec in every other
// worker, so a worker sees the end of its input as soon as the lab closes it.
std::string Spawn(Worker& worker, const std::vector<std::string>& command) {
    int input[2];
    int output[2];
    if (pipe2(input, O_CLOEXEC) != 0) {
        return std::strerror(errno);
    }
    if (pipe2(output, O_CLOEXEC) != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        close(input[0]);
        close(input[1]);
        return std::strerror(error);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The dup2 copies do not carry the close-on-exec flag, so the worker keeps its stdin and
    // stdout while the original pipe ends close.
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    // An ignored signal stays ignored across exec, so without this the workers would inherit the
    // lab's setting for SIGPIPE.
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    for (const std::string& arg : command) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    // argv[0] must be a path, as posix_spawn does not search PATH. It returns the error number
    // instead of setting errno.
    const int error =
        posix_spawn(&worker.pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The lab must drop the worker's ends: while it held the output's write end itself, it would
    // never read an end of file.
    close(input[0]);
    close(output[1]);
    if (error != 0) {
        close(input[1]);
        close(output[0]);
        worker.pid = -1;
        return std::strerror(error);
    }
    worker.toWorker = input[1];
    worker.fromWorker = output[0];
    return {};
}

// Expects the status of a process that has ended, which is what waitpid gives without flags: for
// instance "exited with status 3".
std::string DescribeExit(int status) {
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        return "was killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    }
    return "exited with status " + std::to_string(WEXITSTATUS(status));
}

class Pool {
public:
    explicit Pool(const WorkerPlan& plan) : m_plan(plan) {}

    std::vector<WorkerFailure> Run() {
        IgnoreBrokenPipes guard;
        for (int n = 0; n < m_plan.jobs; ++n) {
            Worker& worker = m_workers.emplace_back();
            worker.number = n;
            if (const std::string error = Spawn(worker, m_plan.command(n)); !error.empty()) {
                Fail(worker, "could not be started: " + error);
                // No further workers are started. The recorded failure makes the loop below close
                // the stdin of those already running, so they exit and Poll can reap them.
                break;
            }
        }
        // From here on m_workers does not grow, so the pointers Poll takes into it stay valid.
        for (Worker& worker : m_workers) {
            HandOutNext(worker);
        }
        while (Poll()) {
        }
        return std::move(m_failures);
    }

private:
    void Fail(Worker& worker, std::string what) {
        worker.failed = true;
        m_failures.push_back({worker.number, worker.pid, worker.match, std::move(what)});
    }

    void HandOutNext(Worker& worker) {
        if (worker.toWorker < 0) {
            return;
        }
        // With 8 jobs and 5 matches, three workers get no index and their input closes at once; a
        // clean exit without a match is not a failure.
        if (!m_failures.empty() || m_next >= m_plan.matches) {
            CloseFd(worker.toWorker); // no more work: the worker exits
            return;
        }
        // Set before the write, so if the worker is already dead, Finish can still name the match
        // that was lost.
        worker.match = m_next++;
        const std::string line = std::to_string(*worker.match) + "\n";
        // A short line on an empty pipe is written whole; a dead worker shows up as the end
        // of its output.
        if (write(worker.toWorker, line.data(), line.size()) < 0) {
            CloseFd(worker.toWorker);
        }
    }

    // Waits for output from any worker and handles it; false once every worker is done.
    bool Poll() {
        std::vector<pollfd> fds;
        std::vector<Worker*> owners;
        for (Worker& worker : m_workers) {
            if (worker.fromWorker >= 0) {
                fds.push_back({worker.fromWorker, POLLIN, 0});
                owners.push_back(&worker);
            }
        }
        if (fds.empty()) {
            return false;
        }
        if (m_plan.stopped && m_plan.stopped()) {
            for (Worker* worker : owners) {
                worker->failed = true; // stopped, not failed: the lab says so once
                Stop(*worker);
            }
            return false;
        }
        // Woken now and then to see whether the lab was stopped.
        constexpr int kStopCheckMilliseconds = 100;
        if (poll(fds.data(), fds.size(), m_plan.stopped ? kStopCheckMilliseconds : -1) < 0) {
            if (errno == EINTR) {
                return true;
            }
            for (Worker* worker : owners) {
                Fail(*worker, std::string("could not be watched: ") + std::strerror(errno));
                Stop(*worker);
            }
            return false;
        }
        for (size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].revents != 0) {
                Read(*owners[i]);
            }
        }
        return true;
    }

    void Read(Worker& worker) {
        char buffer[4096];
        const ssize_t got = read(worker.fromWorker, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            return;
        }
        if (got <= 0) {
            Finish(worker);
            return;
        }
        worker.pending.append(buffer, static_cast<size_t>(got));
        size_t end = 0;
        // A read can hold part of a line or several: after "a\nb", line "a" is taken and "b" waits
        // for the rest. Once the worker has failed, its remaining lines are dropped.
        while (!worker.failed && (end = worker.pending.find('\n')) != std::string::npos) {
            const std::string line = worker.pending.substr(0, end);
            worker.pending.erase(0, end + 1);
            TakeLine(worker, line);
        }
    }

    void TakeLine(Worker& worker, const std::string& line) {
        if (!worker.match) {
            Fail(worker, "wrote a line it was not asked for");
            // Fail comes before Stop, so the SIGKILL that follows is not reported as a second
            // failure.
            Stop(worker);
            return;
        }
        std::string error;
        if (!m_plan.accept(*worker.match, line, error)) {
            Fail(worker, "sent a bad record (" + error + ")");
            Stop(worker);
            return;
        }
        // Cleared before the next hand-out, which may find no work left; a leftover index would
        // make a clean exit look like a missing record.
        worker.match.reset();
        HandOutNext(worker);
    }

    // A worker that broke the protocol is stopped at once; it is one of ours, by its id.
    void Stop(Worker& worker) {
        if (worker.pid > 0) {
            kill(worker.pid, SIGKILL);
        }
        Finish(worker);
    }

    // Its output ended: collect its exit status.
    void Finish(Worker& worker) {
        CloseFd(worker.fromWorker);
        // Closed before waiting: a worker still reading its stdin would otherwise never exit, and
        // waitpid would block forever.
        CloseFd(worker.toWorker);
        // A pid of -1 would make waitpid reap an arbitrary child.
        if (worker.pid <= 0) {
            return;
        }
        int status = 0;
        while (waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (worker.failed) {
            return;
        }
        const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!clean) {
            Fail(worker, DescribeExit(status));
        } else if (worker.match) {
            Fail(worker, "exited without a record");
        }
    }

    // Held by reference, so the plan must outlive the pool.
    const WorkerPlan& m_plan;
    std::vector<Worker> m_workers;
    std::vector<WorkerFailure> m_failures;
    // The lowest index not yet handed out. It only grows, so no match is given to two workers or
    // retried.
    int m_next = 0;
};

} // namespace

std::vector<WorkerFailure> PlayOnWorkers(const WorkerPlan& plan) {
    return Pool(plan).Run();
}

} // namespace app
