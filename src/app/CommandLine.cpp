/*
 * Turns the program's arguments into a filled Options or one line of error text, and holds the
 * help and version texts. ParseCommandLine walks the arguments once from left to right, converts
 * each value with the small helpers at the top and stores it at once. It also collects the option
 * names in a GivenOptions, because a field still at its default value cannot show whether its
 * option was typed. Only when the loop is through do CheckCombinations and then CheckLabOptions
 * judge the set as a whole, so the order of the options on the command line does not matter to
 * those rules. The first failure ends the parse, which is why one error string is enough. No state
 * is kept between calls.
 */
#include "app/CommandLine.h"

#include "app/ProjectVersion.h"
#include "game/match/SimulationVersion.h"
#include "util/SystemLanguage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

namespace app {
namespace {

// A headless run counts its frames (60 a second) in an int64_t; longer runs cannot be counted.
constexpr double kMaxRunSeconds = 1e17;

// The whole text must be the number: from_chars skips no leading spaces and stops at the first
// character it cannot use, so "5s" fails because result.ptr is not at the end. Empty text fails
// through result.ec. from_chars also reads "inf" and "nan", which isfinite turns down; the range
// checks of the callers rely on that, since a NaN would pass a test such as "< 0.0".
bool ToDouble(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc{} && result.ptr == end && std::isfinite(out);
}

template <class Int> bool ToInt(const std::string& text, Int& out) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc{} && result.ptr == end;
}

bool ToScreenSize(const std::string& text, int& width, int& height) {
    // Splits at the first x only: "720x1280" gives "720" and "1280", while "720x1280x2" leaves
    // "1280x2" for the height, which ToInt refuses. A missing side is empty text and fails the
    // same way.
    const size_t x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    // The width may already be written when the height turns out to be bad. That is harmless as
    // long as the caller gives up on false, as ParseCommandLine does.
    return ToInt(text.substr(0, x), width) && ToInt(text.substr(x + 1), height) && width > 0 &&
           height > 0 && width <= 16384 && height <= 16384;
}

// "TOP,BOTTOM,LEFT,RIGHT": four whole numbers of pixels, none negative.
bool ToSafeArea(const std::string& text, Options::SafeAreaInsets& insets) {
    // The order of these pointers is the order of the numbers in the text, so it must match the
    // error message and the help.
    int* const fields[] = {&insets.top, &insets.bottom, &insets.left, &insets.right};
    size_t start = 0;
    for (size_t i = 0; i < 4; ++i) {
        // The last field runs to the end of the text instead of to a comma. For "90,40,0,0" the
        // fields end at 2, 5, 7 and 9. A fifth number therefore stays inside the last field, as
        // "4,5", and ToInt refuses it; with too few numbers the find fails and returns false
        // below.
        const size_t comma = i < 3 ? text.find(',', start) : text.size();
        if (comma == std::string::npos) {
            return false;
        }
        // ToInt must come first, because the two range tests read the field it has just written.
        // An empty field, as in "90,,0,0", fails here too.
        if (!ToInt(text.substr(start, comma - start), *fields[i]) || *fields[i] < 0 ||
            *fields[i] > 16384) {
            return false;
        }
        start = comma + 1;
    }
    return true;
}

// The error message of --jobs spells this number out, so the two have to change together.
constexpr int kMaxJobs = 256;
// More matches than a lab could play in a week; its records must fit in memory.
constexpr int kMaxMatches = 1'000'000;

// The options the command line named, by name ("--seed"), however their values were given.
class GivenOptions {
public:
    // An option given twice is stored twice, which does no harm: Has asks only whether the name is
    // present.
    void Add(std::string name) { m_names.push_back(std::move(name)); }
    bool Has(std::string_view name) const {
        return std::find(m_names.begin(), m_names.end(), name) != m_names.end();
    }

private:
    std::vector<std::string> m_names;
};

// The lab plays whole matches of its own: the options of a single run do not apply to it.
bool CheckLabOptions(const GivenOptions& given, const Options& options, std::string& error) {
    // ParseCommandLine sets `matches` only after its range check, so a value here is at least 1.
    const bool lab = options.matches.has_value();
    if (!lab) {
        // This runs before the worker's test below, so a worker process is refused these two
        // options as well.
        for (const char* option : {"--jobs", "--json"}) {
            if (given.Has(option)) {
                error = std::string("option ") + option + " needs --matches";
                return false;
            }
        }
    }
    // A worker is one of the lab's processes and yet is started without --matches. It returns
    // here, before the rules for the lab itself, and must have been told its seed and its data
    // folder.
    if (options.labWorker) {
        if (lab || !options.seed || options.dataDir.empty()) {
            error = "option --lab-worker is the lab's own: it needs --seed and --data-dir only";
            return false;
        }
        return true;
    }
    if (!lab) {
        return true;
    }
    // These two are required and not switched on silently, so a --matches run that lacks either
    // stops with this message.
    if (!options.headless || !options.autopilot) {
        error = "option --matches needs --headless and --autopilot";
        return false;
    }
    // The test goes by name and not by value, so "--seconds 60" is refused even though 60 is the
    // headless default. A new option that makes sense only for a single run belongs in this list.
    for (const char* option : {"--seconds", "--frames", "--input", "--trace", "--scene", "--boot",
                               "--data-dir", "--stats", "--audio"}) {
        if (given.Has(option)) {
            error = std::string("option ") + option + " cannot be used with --matches";
            return false;
        }
    }
    return true;
}

// Options that hold for the run as a whole, checked once every option is read.
bool CheckCombinations(const GivenOptions& given, const Options& options, std::string& error) {
    // The rules run from here down and the first one broken supplies the message, so a command
    // line with several conflicts reports them one at a time.
    if (options.boot && !options.scene.empty()) {
        error = "options --boot and --scene both choose the first scene; give one";
        return false;
    }
    if (options.headless && !options.screenshotFile.empty()) {
        error = "option --screenshot needs a window; it cannot be used with --headless";
        return false;
    }
    if (!options.audioMix.empty() && !options.headless) {
        error = "option --audio is for headless runs (a window plays sound anyway)";
        return false;
    }
    // An empty replayFile means that no replay was asked for; this holds because --replay refuses
    // an empty file name.
    if (!options.replayFile.empty()) {
        // The recording sets these; its input already holds what a bot or a script played.
        for (const char* option : {"--seed", "--screen", "--touch", "--scene", "--boot", "--input",
                                   "--autopilot", "--matches", "--screenshot"}) {
            // Asking for the name catches values equal to the defaults too: "--screen 720x1280"
            // leaves the same size in `options` as no --screen at all, but is still refused here.
            if (given.Has(option)) {
                error = std::string("option ") + option +
                        " cannot be used with --replay (the recording sets it)";
                return false;
            }
        }
    }
    // This rule looks at the recording options only and does not ask for --headless, since
    // --record-matches may be given with or without a window.
    if (options.recordMatches && (!options.recordFile.empty() || !options.replayFile.empty())) {
        error = "option --record-matches cannot be used with --record or --replay";
        return false;
    }
    if (!options.recordFile.empty() && options.matches) {
        error = "option --record cannot be used with --matches";
        return false;
    }
    // The lab's rules come last, so a conflict with --replay or --record is reported before a
    // missing --headless or --autopilot.
    return CheckLabOptions(given, options, error);
}

} // namespace

// The compiler joins these literals into one string, so each line needs its own \n. The defaults
// and limits are written out by hand, such as 720x1280, 60 frames a second and 1000000 matches; a
// change in Options or in the constants above must be repeated here. --lab-worker is left out, as
// the lab itself passes it to its processes.
std::string HelpText() {
    return "usage: skater [options]   (--opt VALUE or --opt=VALUE)\n"
           "\n"
           "Plays the skating game in a window, or without one with --headless.\n"
           "\n"
           "Playing:\n"
           "  --help               show this text and exit\n"
           "  --version            show the version (and the simulation's) and exit\n"
           "  --fullscreen         start in fullscreen (F11 or Alt+Enter toggles it)\n"
           "  --mute               play no sound (M mutes and unmutes, and is kept)\n"
           "  --lang LANG          device language: English, Japanese, en, ja, ...\n"
           "  --data-dir DIR       keep the save file in DIR (default: the per-user folder)\n"
           "  --screen WxH         the game's screen in pixels (default 720x1280): the\n"
           "                       window opens at that size, shrunk to fit the display,\n"
           "                       and shows it scaled, with bars where its shape differs.\n"
           "                       Without it the screen follows the window as it is\n"
           "                       resized (bars only beyond the shapes 9:21 to 3:4)\n"
           "  --safe-area T,B,L,R  pixels of the top, bottom, left and right edges that a\n"
           "                       notch or system bar covers: the HUD stays clear of them\n"
           "  --touch              read input as a touch device does (default: mouse)\n"
           "  --fps N              draw at most N frames a second (default 60; 0: as many as\n"
           "                       the display's vsync lets through)\n"
           "  --samples N          anti-aliasing samples a pixel, 1 (off), 2, 4 or 8\n"
           "                       (default 4; 1 on a software GL driver, which draws\n"
           "                       about twice as fast without)\n"
           "\n"
           "Keys: drag (mouse or finger) steers, let go to jump; arrows or WASD steer and\n"
           "space held then released jumps; a game pad's left stick steers and A held then\n"
           "released jumps. Esc or P: pause menu. F11 or Alt+Enter: fullscreen. Ctrl+Q:\n"
           "quit. M: mute. F1: the debug overlay. In a replay, + and - change its speed.\n"
           "\n"
           "Developing (traces, replays, the lab, benchmarks):\n"
           "  --headless           run without a window at a fixed frame time of 1/60 s\n"
           "  --seconds S          stop after S seconds of run time (headless default 60)\n"
           "  --frames N           stop after N frames\n"
           "  --seed N             seed the random generator (default: unseeded)\n"
           "  --autopilot          let a bot play the player's skater (one line per match)\n"
           "  --input FILE         play an input script (touch, mouse, key, pad, ... lines)\n"
           "  --trace FILE         write one JSON line per frame and per match event to FILE\n"
           "  --record FILE        write the run's seed and input events to FILE, an input\n"
           "                       script with a header line and a check line a second (a\n"
           "                       window run records each match to last-match.txt in the\n"
           "                       data folder by default)\n"
           "  --replay FILE        play a recording back: its seed, screen, pass, scene and\n"
           "                       input (in the window at normal speed); it stops with\n"
           "                       FILE:LINE where the replay differs from the recording\n"
           "  --record-matches     record each match into the data folder as last-match.txt,\n"
           "                       as a window run does, also headless\n"
           "  --scene NAME         start with the scene NAME\n"
           "  --boot               start with the boot menu of scenes\n"
           "  --log FILE           append every log line, info lines too, to FILE\n"
           "  --verbose            also print info lines on stderr (default: warnings and\n"
           "                       errors only)\n"
           "  --screenshot FILE    render, write the frame at --at as a PNG and exit\n"
           "  --at S               the run time of that frame in seconds (default 0)\n"
           "  --stats              print draw calls, frame time, start-up time and peak\n"
           "                       memory at exit\n"
           "  --audio MIX          headless: play sound too, exactly 800 samples (48 kHz)\n"
           "                       a frame; MIX is all, effects or music (with SDL's disk\n"
           "                       driver: SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=FILE\n"
           "                       SDL_DISKAUDIODELAY=0)\n"
           "  --matches N          the balance lab, with --headless --autopilot: play N\n"
           "                       whole matches (up to 1000000), each on a seed of its own\n"
           "                       made from --seed (without it, a random seed that the\n"
           "                       summary names), and print a summary\n"
           "  --jobs J             play those matches on J worker processes (default 1); the\n"
           "                       summary is the same whatever J is\n"
           "  --json FILE          also write the summary as JSON to FILE\n"
           "\n"
           "A run that cannot write an output it was asked for (--trace, --record, --log,\n"
           "--json) ends with exit code 1 and names it; bad options and files exit with 2.\n"
           "\n"
           "Environment:\n"
           "  SKATER_SAVE_KEY      the save file's key: 16 printable ASCII characters\n"
           "  SKATER_ASSETS        the folder of the game's data files\n"
           "  SKATER_REVIEW_DELAY, SKATER_REVIEW_ERROR, SKATER_REVIEW_LAUNCH_DELAY,\n"
           "  SKATER_REVIEW_LAUNCH_ERROR\n"
           "                       the desktop store review's delays (seconds) and its\n"
           "                       error codes\n"
           "  XDG_DATA_HOME, HOME  where the per-user data folder is\n"
           "  SDL_VIDEODRIVER, SDL_AUDIODRIVER   SDL's drivers (offscreen, dummy, disk, ...)\n";
}

// The text has no newline at its end, unlike HelpText, so whoever prints it has to add one.
std::string VersionText() {
    // The simulation's version says which recordings this build plays.
    return "skater " + std::string(kProjectVersion) + " (simulation version " +
           std::to_string(Skater::kSimulationVersion) + ")";
}

// Each option is written to `options` as soon as it is read. A repeated option therefore takes its
// last value ("--seed 1 --seed 2" gives 2), and after an Error `options` may be half filled and
// should not be used.
ParseResult ParseCommandLine(const std::vector<std::string>& args, Options& options,
                             std::string& error) {
    GivenOptions given;
    for (size_t i = 0; i < args.size(); ++i) {
        // "--name=value" is "--name" with its value attached.
        std::string arg = args[i];
        // Being optional, it keeps "--trace=" (a value that is empty) apart from "--trace" (no
        // value attached, so the next argument is taken).
        std::optional<std::string> attached;
        // Only the first equals sign splits, so "--log=a=b" names the file "a=b". An argument
        // without the leading "--" is not split, and with an equals sign in it ends up as an
        // unknown option.
        if (const size_t equals = arg.find('='); arg.starts_with("--") && equals != arg.npos) {
            attached = arg.substr(equals + 1);
            arg.resize(equals);
        }
        // The name is added after the split, so that "--seed=7" and "--seed 7" both count as
        // "--seed" in the checks at the end. An unknown name gets in as well, but the parse then
        // ends with an error.
        given.Add(arg);
        // Fetches the option's value from whichever place holds it. The next argument is taken as
        // it is, even when it starts with dashes: "--seconds -1" reaches the range check and is
        // refused there, and "--trace --stats" writes to a file called "--stats".
        auto value = [&](std::string& out) {
            if (attached) {
                // Taking the value also empties `attached`. The test at the end of the loop
                // depends on this: whatever is still attached there belongs to an option that
                // never asked for a value.
                out = *std::exchange(attached, std::nullopt);
                return true;
            }
            if (i + 1 >= args.size()) {
                error = "option " + arg + " needs a value";
                return false;
            }
            // Advancing `i` here keeps the loop from reading the value as an option of its own.
            // From this point args[i] is the value, while `arg` still holds the option's name for
            // the messages.
            out = args[++i];
            return true;
        };
        // Returns Error so that a branch can set the message and leave in one statement.
        auto bad = [&](const std::string& text, const char* what) {
            error = "option " + arg + ": " + what + ", got \"" + text + "\"";
            return ParseResult::Error;
        };
        // A file to read or write: an empty name names none.
        auto file = [&](std::string& out) {
            if (!value(out)) {
                return false;
            }
            // Elsewhere an empty file name stands for an option that was not given, so "--record="
            // would otherwise be dropped without a word.
            if (out.empty()) {
                // Only the message is wanted here. The result of `bad` is ignored, and the caller
                // returns Error when it sees false.
                bad(out, "expected a file");
                return false;
            }
            return true;
        };
        // Holds a value that still has to be converted; options that are kept as text are read
        // straight into their field.
        std::string text;
        // Leaves at once, so later arguments and the combinations are not checked: "--help
        // --bogus" shows the help, but "--bogus --help" is an error.
        if (arg == "--help" || arg == "-h") {
            return ParseResult::Help;
        } else if (arg == "--version") {
            return ParseResult::Version;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--autopilot") {
            options.autopilot = true;
        } else if (arg == "--trace") {
            if (!file(options.traceFile))
                return ParseResult::Error;
        } else if (arg == "--touch") {
            options.touch = true;
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--seconds") {
            double seconds = 0.0;
            if (!value(text))
                return ParseResult::Error;
            if (!ToDouble(text, seconds) || seconds < 0.0) {
                return bad(text, "expected a number of seconds >= 0");
            }
            // At 60 frames a second the limit gives 6e18 frames, which still fits in an int64_t
            // (about 9.2e18). Without it a larger number would overflow when the run time is
            // turned into a frame count.
            if (seconds > kMaxRunSeconds) {
                return bad(text, "at most 1e17 seconds (the frame counter's limit)");
            }
            options.seconds = seconds;
        } else if (arg == "--frames") {
            int64_t frames = 0;
            if (!value(text))
                return ParseResult::Error;
            // Frames are read as an int64_t, so a count beyond that type fails in ToInt and needs
            // no limit of its own. Zero is accepted.
            if (!ToInt(text, frames) || frames < 0) {
                return bad(text, "expected a frame count >= 0");
            }
            options.frames = frames;
        } else if (arg == "--seed") {
            uint64_t seed = 0;
            if (!value(text))
                return ParseResult::Error;
            // The unsigned type does the range check: "-1" fails in ToInt, and so does a number
            // above 64 bits.
            if (!ToInt(text, seed)) {
                return bad(text, "expected a non-negative integer");
            }
            options.seed = seed;
        } else if (arg == "--record") {
            if (!file(options.recordFile))
                return ParseResult::Error;
        } else if (arg == "--replay") {
            if (!file(options.replayFile))
                return ParseResult::Error;
        } else if (arg == "--input") {
            if (!file(options.inputFile))
                return ParseResult::Error;
        } else if (arg == "--log") {
            if (!file(options.logFile))
                return ParseResult::Error;
        } else if (arg == "--scene") {
            // Uses `value` and not `file`: an empty name is allowed and means the normal first
            // scene.
            if (!value(options.scene))
                return ParseResult::Error;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--boot") {
            options.boot = true;
        } else if (arg == "--lang") {
            if (!value(options.language)) {
                return ParseResult::Error;
            }
            // The parsed language is only tested here; `options` keeps the text as typed, so a
            // later reader has to parse it again.
            if (!BaseSystem::ParseLanguage(options.language)) {
                return bad(options.language, "expected a language name or code, such as ja");
            }
        } else if (arg == "--data-dir") {
            if (!value(options.dataDir)) {
                return ParseResult::Error;
            }
            // An empty dataDir stands for the per-user folder, so an empty value is refused rather
            // than quietly sending the save file there.
            if (options.dataDir.empty()) {
                return bad(options.dataDir, "expected a folder");
            }
        } else if (arg == "--screen") {
            if (!value(text))
                return ParseResult::Error;
            if (!ToScreenSize(text, options.screenWidth, options.screenHeight)) {
                return bad(text, "expected WIDTHxHEIGHT in pixels, such as 720x1280");
            }
            // Needed because "--screen 720x1280" leaves the same numbers as the defaults, yet
            // fixes the screen's size where a run without the option lets it follow the window.
            options.screenSet = true;
        } else if (arg == "--safe-area") {
            if (!value(text))
                return ParseResult::Error;
            if (!ToSafeArea(text, options.safeArea)) {
                return bad(text,
                           "expected TOP,BOTTOM,LEFT,RIGHT in pixels >= 0, such as 90,40,0,0");
            }
        } else if (arg == "--screenshot") {
            if (!file(options.screenshotFile))
                return ParseResult::Error;
        } else if (arg == "--at") {
            if (!value(text))
                return ParseResult::Error;
            if (!ToDouble(text, options.screenshotAt) || options.screenshotAt < 0.0) {
                return bad(text, "expected a number of seconds >= 0");
            }
        } else if (arg == "--stats") {
            options.stats = true;
        } else if (arg == "--mute") {
            options.mute = true;
        } else if (arg == "--audio") {
            if (!value(options.audioMix))
                return ParseResult::Error;
            // An empty value fails here too, so a non-empty audioMix means that --audio was given.
            // CheckCombinations relies on that.
            if (options.audioMix != "all" && options.audioMix != "effects" &&
                options.audioMix != "music") {
                return bad(options.audioMix, "expected all, effects or music");
            }
        } else if (arg == "--samples") {
            if (!value(text))
                return ParseResult::Error;
            // The field's default of 0, which leaves the choice to the driver test, cannot be
            // typed: "--samples 0" is refused.
            if (!ToInt(text, options.samples) || (options.samples != 1 && options.samples != 2 &&
                                                  options.samples != 4 && options.samples != 8)) {
                return bad(text, "expected 1, 2, 4 or 8 samples");
            }
        } else if (arg == "--fps") {
            if (!value(text))
                return ParseResult::Error;
            // Unlike --samples, 0 is a valid value here and takes the cap away.
            if (!ToInt(text, options.framesPerSecond) || options.framesPerSecond < 0 ||
                options.framesPerSecond > 1000) {
                return bad(text, "expected frames a second from 0 to 1000");
            }
        } else if (arg == "--record-matches") {
            options.recordMatches = true;
        } else if (arg == "--matches") {
            int count = 0;
            if (!value(text))
                return ParseResult::Error;
            if (!ToInt(text, count) || count < 1) {
                return bad(text, "expected a match count >= 1");
            }
            // A separate test from the one above, so that 1000001 is told about the upper limit
            // and 0 about the lower one. The number in the message repeats kMaxMatches.
            if (count > kMaxMatches) {
                return bad(text, "at most 1000000 matches");
            }
            options.matches = count;
        } else if (arg == "--jobs") {
            int count = 0;
            if (!value(text))
                return ParseResult::Error;
            // The count goes into a local first, so `options.jobs` is set only by a valid number
            // and otherwise stays empty.
            if (!ToInt(text, count) || count < 1 || count > kMaxJobs) {
                return bad(text, "expected a worker count from 1 to 256");
            }
            options.jobs = count;
        } else if (arg == "--json") {
            if (!file(options.jsonFile))
                return ParseResult::Error;
        } else if (arg == "--lab-worker") {
            options.labWorker = true;
        } else {
            // Quotes args[i] and not `arg`, so the message shows the argument as typed, with any
            // "=value" part. No value has been read on this path, so `i` still points at the
            // option.
            error = "unknown option \"" + args[i] + "\" (see --help)";
            return ParseResult::Error;
        }
        // Reached with a value left over by switches only: "--mute=1" sets the flag above and is
        // then refused here. A new option that takes a value must read it through `value` or
        // `file`, or its "--name=value" form would end here.
        if (attached) {
            // A switch takes no value.
            error = "option " + arg + " takes no value, got \"" + args[i] + "\"";
            return ParseResult::Error;
        }
    }
    // Runs after the loop because the rules need every option: in "--jobs 4 --matches 100" the
    // --jobs comes before the option it depends on.
    return CheckCombinations(given, options, error) ? ParseResult::Run : ParseResult::Error;
}

} // namespace app
