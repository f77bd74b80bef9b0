#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Everything the command line can set.
struct Options {
    bool headless = false;
    std::optional<double> seconds; // run length (headless: 60 s when neither is given)
    std::optional<int64_t> frames;
    int framesPerSecond = 60; // the window's frame cap; 0: none beyond vsync
    int samples = 0; // the window's multisampling: 1, 2, 4 or 8; 0: 4, or 1 on a software driver
    std::optional<uint64_t> seed;
    std::string inputFile;
    std::string traceFile;
    std::string recordFile; // write the run's seed and input events to FILE
    std::string replayFile; // play a recording back
    bool autopilot = false;
    std::string logFile;
    bool verbose = false;       // info lines on stderr too
    std::string scene;          // first scene; empty: the normal first scene
    bool boot = false;          // start with the boot menu of scenes
    std::string language;       // device language override, a name or code ("ja")
    std::string dataDir;        // persistent data folder; empty: SDL's per-user folder
    bool touch = false;         // the touch pass instead of the mouse pass
    std::string screenshotFile; // window: write this frame as a PNG, then exit
    double screenshotAt = 0.0;  // seconds of run time of that frame
    bool stats = false;         // print render and memory figures at exit
    bool mute = false;          // play no sound and open no audio device
    bool fullscreen = false;    // window: start in fullscreen
    // Headless: play sound one frame's samples per game frame ("all", "effects" or "music");
    // empty: a headless run opens no audio device.
    std::string audioMix;
    bool recordMatches = false; // headless too: each match into the data folder's last-match.txt
    int screenWidth = 720;
    int screenHeight = 1280;
    bool screenSet = false; // --screen given: the window keeps the game's screen at that size
    // Pixels of the screen's edges kept clear of the HUD, as a notch would (--safe-area).
    struct SafeAreaInsets {
        int top = 0;
        int bottom = 0;
        int left = 0;
        int right = 0;
    };
    SafeAreaInsets safeArea;
    // The balance lab: play this many whole matches on `jobs` worker processes.
    std::optional<int> matches;
    std::optional<int> jobs;
    std::string jsonFile;   // the lab's summary as JSON
    bool labWorker = false; // this process is one of the lab's workers
};

enum class ParseResult { Run, Help, Version, Error };

// Parses argv (without the program's name) into `options`. An option's value follows it as
// the next argument or after an equals sign ("--seed 7", "--seed=7"). On Error, `error` holds
// one line that names the bad option.
ParseResult ParseCommandLine(const std::vector<std::string>& args, Options& options,
                             std::string& error);
// --help's text, in lines of at most 80 columns.
std::string HelpText();
// --version's line: "skater 1.2.3 (simulation version 2)".
std::string VersionText();

} // namespace app
