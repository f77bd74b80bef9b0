/*
 * Plays a batch of matches on worker processes and reports on them. RunLab opens its output files,
 * makes a temporary folder and gives PlayOnWorkers a plan whose callbacks build a worker's
 * command, check and store a record line, and poll for a stop signal; a summary follows only when
 * no worker failed. RunLabWorker is the other end: it reads match indices from stdin and answers
 * each with one JSON line. Both ends derive a match's seed with LabMatchSeed, which lets RunLab
 * check that a record belongs to the match it stands for.
 */
#include "app/Lab.h"

#include "app/LabFolder.h"
#include "app/LabMatch.h"
#include "app/LabSummary.h"
#include "app/LabWorkerPool.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"

#include <charconv>
#include <chrono>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <random>
#include <unistd.h>

namespace app {
namespace {

using FilePtr = std::unique_ptr<FILE, int (*)(FILE*)>;

// SIGINT, SIGTERM and SIGHUP stop the lab: its workers are stopped and its folder removed
// before it dies of the signal. A signal the lab was started ignoring (nohup) stays ignored.
class StopSignals {
public:
    StopSignals() {
        for (size_t i = 0; i < std::size(kSignals); ++i) {
            struct sigaction stop {};
            // The handler only stores a sig_atomic_t, one of the few things a handler may do; the
            // cleanup happens in ordinary code that polls Received(). With sa_flags zero there is
            // no SA_RESTART, so a blocking read is interrupted by the signal.
            stop.sa_handler = [](int signal) { ms_received = signal; };
            sigemptyset(&stop.sa_mask);
            // The old action is saved for each signal, ignored ones included, because the
            // destructor restores all of them from m_previous.
            sigaction(kSignals[i], nullptr, &m_previous[i]);
            if (m_previous[i].sa_handler != SIG_IGN) {
                sigaction(kSignals[i], &stop, nullptr);
            }
        }
    }
    ~StopSignals() {
        for (size_t i = 0; i < std::size(kSignals); ++i) {
            sigaction(kSignals[i], &m_previous[i], nullptr);
        }
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    static int Received() { return ms_received; }
    // Ends the process as the signal would have, once the lab has cleaned up.
    [[noreturn]] void DieOf(int signal) {
        // With the default action back, raise ends the process by the signal itself, and the
        // parent sees that in the wait status. _Exit runs only if raise returns, with the shell's
        // code for it: 128 + 2 = 130 for SIGINT.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        std::_Exit(128 + signal);
    }

private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
    static inline volatile std::sig_atomic_t ms_received = 0;
    struct sigaction m_previous[std::size(kSignals)]{};
};

// Resolves the link in the lab's own process; if it cannot be read, the link itself serves as the
// program path.
std::string OwnProgram() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("/proc/self/exe") : self.string();
}

uint64_t SeedFromEntropy() {
    std::random_device device;
    // A draw gives 32 bits, so two are joined into a 64-bit seed.
    return (static_cast<uint64_t>(device()) << 32) | device();
}

// Passes on the lab seed, not a match seed: the worker combines it with each index it reads.
// Screen, touch and log options go along so that the workers play under the lab's settings.
std::vector<std::string> WorkerCommand(const Options& options, const std::string& program,
                                       uint64_t seed, const std::string& dataFolder) {
    std::vector<std::string> command = {
        program,
        "--lab-worker",
        "--seed",
        std::to_string(seed),
        "--data-dir",
        dataFolder,
        "--screen",
        std::to_string(options.screenWidth) + "x" + std::to_string(options.screenHeight)};
    if (options.touch) {
        command.push_back("--touch");
    }
    if (!options.logFile.empty()) {
        command.insert(command.end(), {"--log", options.logFile});
    }
    if (options.verbose) {
        command.push_back("--verbose");
    }
    return command;
}

std::string DescribeFailure(const WorkerFailure& failure, uint64_t labSeed) {
    std::string text = "lab worker " + std::to_string(failure.worker);
    if (failure.pid > 0) {
        text += " (pid " + std::to_string(failure.pid) + ")";
    }
    text += " " + failure.what;
    if (failure.match) {
        // The replay command needs the match's own derived seed, since a single game run knows
        // nothing of the lab seed or the index.
        const uint64_t seed = LabMatchSeed(labSeed, *failure.match);
        text += " while playing match " + std::to_string(*failure.match) +
                " (replay: skater --headless --autopilot --scene Game --seed " +
                std::to_string(seed) + ")";
    }
    return text;
}

} // namespace

int RunLab(const Options& options) {
    const auto startTime = std::chrono::steady_clock::now();
    // The caller must have set options.matches.
    const int matches = *options.matches;
    // A worker beyond the number of matches would have nothing to play: 8 jobs for 3 matches
    // become 3.
    const int jobs = std::min(options.jobs.value_or(1), matches);
    const uint64_t labSeed = options.seed ? *options.seed : SeedFromEntropy();

    if (!options.logFile.empty() && !engine::Log::SetFile(options.logFile)) {
        std::fprintf(stderr, "skater: cannot open the log file %s\n", options.logFile.c_str());
        return 2;
    }
    FilePtr json{nullptr, &std::fclose};
    if (!options.jsonFile.empty()) {
        // Opened before any match is played, so a bad path ends the run at once and not after the
        // work is done.
        json.reset(std::fopen(options.jsonFile.c_str(), "w"));
        if (!json) {
            std::fprintf(stderr, "skater: cannot write the summary file %s\n",
                         options.jsonFile.c_str());
            return 2;
        }
    }
    // Installed before the folder is made, so that a signal from here on is noted instead of
    // ending the process with the folder left behind. Being declared before `data`, it is also
    // destroyed after it, and the handlers stay in place during the removal.
    StopSignals stopSignals;
    RemoveStaleLabFolders();
    LabFolder data;
    if (std::string error; !data.Make(error)) {
        std::fprintf(stderr, "skater: %s\n", error.c_str());
        return 1;
    }

    const std::string program = OwnProgram();
    // One slot per match, so the order in which workers finish does not affect the summary.
    std::vector<std::optional<MatchRecord>> records(static_cast<size_t>(matches));
    WorkerPlan plan;
    plan.jobs = jobs;
    plan.matches = matches;
    // The callbacks refer to locals of RunLab, so the plan must not outlive this call. Each worker
    // gets a folder of its own, which keeps the saves of matches played at the same time apart.
    plan.command = [&](int worker) {
        return WorkerCommand(options, program, labSeed,
                             data.Path() + "/worker-" + std::to_string(worker));
    };
    plan.accept = [&](int match, const std::string& line, std::string& error) {
        std::optional<MatchRecord> record = MatchRecordFromJson(line, error);
        if (!record) {
            return false;
        }
        // A well-formed line may still answer a different match. Comparing both index and seed
        // catches that before the record is stored in this match's slot.
        if (record->index != match || record->seed != LabMatchSeed(labSeed, match)) {
            error = "it is for match " + std::to_string(record->index) + " on seed " +
                    std::to_string(record->seed);
            return false;
        }
        records[static_cast<size_t>(match)] = std::move(record);
        return true;
    };
    plan.stopped = [] { return StopSignals::Received() != 0; };
    const std::vector<WorkerFailure> failures = PlayOnWorkers(plan);
    // Looked at before the failures, so a stopped run is reported as stopped whatever its workers
    // returned.
    if (const int signal = StopSignals::Received(); signal != 0) {
        // Removed by hand because DieOf does not return, and the destructor of `data` would not
        // run.
        data.Remove();
        std::fprintf(stderr, "skater: the lab was stopped by signal %d (%s); no summary\n", signal,
                     strsignal(signal));
        stopSignals.DieOf(signal);
    }
    if (!failures.empty()) {
        for (const WorkerFailure& failure : failures) {
            std::fprintf(stderr, "skater: %s\n", DescribeFailure(failure, labSeed).c_str());
        }
        const auto played = std::count_if(records.begin(), records.end(),
                                          [](const auto& record) { return record.has_value(); });
        std::fprintf(stderr, "skater: the lab run failed: %zu of %d matches played, no summary\n",
                     static_cast<size_t>(played), matches);
        return 1;
    }

    std::vector<MatchRecord> inOrder;
    inOrder.reserve(records.size());
    // Relies on an empty failure list meaning that each slot was filled through `accept`; an empty
    // slot must not be dereferenced.
    for (std::optional<MatchRecord>& record : records) {
        inOrder.push_back(std::move(*record));
    }
    const LabSummary summary = Summarize(labSeed, inOrder);
    LabTiming timing;
    timing.jobs = jobs;
    timing.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - startTime).count();
    std::fputs(FormatSummary(summary, timing).c_str(), stdout);
    if (json) {
        const std::string text = SummaryJson(summary, timing).dump(2) + "\n";
        // fputs may only fill the buffer. The flush brings out a write error such as a full disk,
        // which the closing deleter would drop.
        if (std::fputs(text.c_str(), json.get()) < 0 || std::fflush(json.get()) != 0) {
            std::fprintf(stderr, "skater: cannot write the summary file %s\n",
                         options.jsonFile.c_str());
            return 1;
        }
    }
    // Tested last, once the summary is out: an incomplete log turns the exit code to 1 but does
    // not hold back the results.
    if (!options.logFile.empty() && engine::Log::FileFailed()) {
        std::fprintf(stderr, "skater: the lab could not write the log %s in full\n",
                     options.logFile.c_str());
        return 1;
    }
    return 0;
}

int RunLabWorker(const Options& options) {
    // Records go to the real stdout alone; anything else printed goes to stderr.
    FilePtr records{fdopen(dup(STDOUT_FILENO), "w"), &std::fclose};
    // The duplicate has to be made first, because dup2 then replaces descriptor 1 with stderr.
    if (!records || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        std::fprintf(stderr, "skater: the lab worker cannot keep its output\n");
        return 1;
    }
    if (!options.logFile.empty() && !engine::Log::SetFile(options.logFile)) {
        std::fprintf(stderr, "skater: cannot open the log file %s\n", options.logFile.c_str());
        return 2;
    }
    engine::Platform& platform = engine::Platform::Instance();
    platform.SetScreenSize(options.screenWidth, options.screenHeight);
    platform.SetKind(options.touch ? engine::PlatformKind::TouchDevice
                                   : engine::PlatformKind::Desktop);

    char line[64];
    // End of input is the normal way to finish and leads to exit code 0.
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        const std::string_view text(line);
        int index = -1;
        const auto parsed = std::from_chars(text.data(), text.data() + text.size(), index);
        // The newline must follow the digits directly: "12\n" gives 12, while "-1\n", "12 \n" and
        // a last line without a newline are refused. Reading *parsed.ptr stays inside the buffer
        // because fgets ends the text with a null.
        if (parsed.ec != std::errc{} || index < 0 || *parsed.ptr != '\n') {
            std::fprintf(stderr, "skater: the lab worker got a bad match index\n");
            return 2;
        }
        const MatchRecord record =
            PlayLabMatch(index, LabMatchSeed(*options.seed, index), options.dataDir);
        const std::string out = ToJson(record).dump() + "\n";
        // Flushed after each record: stdio holds back output to a pipe, and the lab would not see
        // the record until the buffer filled.
        if (std::fputs(out.c_str(), records.get()) < 0 || std::fflush(records.get()) != 0) {
            return 1; // the lab has gone
        }
    }
    return 0;
}

} // namespace app
