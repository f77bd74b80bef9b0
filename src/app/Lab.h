#pragma once

#include "app/CommandLine.h"

namespace app {

// The balance lab (--matches): plays the matches on worker processes of this program, each in
// a temporary data folder, and prints the summary; returns the exit code.
int RunLab(const Options& options);

// A lab worker (--lab-worker): plays the match indices read from stdin, one a line, and writes
// one record line per match to stdout.
int RunLabWorker(const Options& options);

} // namespace app
