#include "app/App.h"
#include "app/CommandLine.h"
#include "app/Lab.h"
#include "engine/core/Log.h"
#include "persistence/LocalSaveData.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    app::Options options;
    std::string error;
    switch (app::ParseCommandLine(args, options, error)) {
    case app::ParseResult::Help:
        std::fputs(app::HelpText().c_str(), stdout);
        return 0;
    case app::ParseResult::Version:
        std::printf("%s\n", app::VersionText().c_str());
        return 0;
    case app::ParseResult::Error:
        std::fprintf(stderr, "skater: %s\n", error.c_str());
        return 2;
    case app::ParseResult::Run:
        break;
    }
    // The console shows warnings and errors; the log file (--log) keeps every line.
    engine::Log::SetConsoleLevel(options.verbose ? engine::Log::Level::Info
                                                 : engine::Log::Level::Warning);
    // A mistyped key setting stops the program before the save store reads or writes anything.
    if (!Brimwick::LocalSaveData::CheckKeySetting(error)) {
        std::fprintf(stderr, "skater: %s\n", error.c_str());
        return 2;
    }
    if (options.labWorker) {
        return app::RunLabWorker(options);
    }
    if (options.matches) {
        return app::RunLab(options);
    }
    return app::RunApp(options);
}
