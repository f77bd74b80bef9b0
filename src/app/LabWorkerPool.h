#pragma once

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace app {

// How the lab's matches are shared out: `jobs` worker processes, each started from its own
// command line. A worker reads match indices from its stdin, one a line, and answers each with
// one line on its stdout; it exits when its stdin closes.
struct WorkerPlan {
    int jobs = 1;
    int matches = 0;
    std::function<std::vector<std::string>(int worker)> command;
    // Takes the worker's line for `match`; false (with `error` set) rejects it.
    std::function<bool(int match, const std::string& line, std::string& error)> accept;
    // Asked while waiting for the workers; true stops them all (the lab was interrupted).
    std::function<bool()> stopped;
};

// A worker that did not finish its share.
struct WorkerFailure {
    int worker = 0;
    pid_t pid = -1;
    std::optional<int> match; // the match it was playing, if any
    std::string what;         // "was killed by signal 11 (Segmentation fault)", ...
};

// Plays matches 0 .. matches-1 on the plan's workers, handing each idle worker the next index,
// and waits for every worker to exit. After the first failure no new match is handed out, so
// a failed run never passes for a smaller sample: the caller sees every failure.
std::vector<WorkerFailure> PlayOnWorkers(const WorkerPlan& plan);

} // namespace app
