// Kills a saving process with SIGKILL at random instants, many times over, and checks after
// each kill that the save on disk (or its backup) is a complete save, no older than the last one
// the store finished. The saver is a child process running the real store: it loads what the
// last one left and saves again and again, each save with more content than the one before.
//
//   save_crash_check [--kills N] [--seed S] [--folder DIR]
//
// Half the kills land at a random instant after the start (in the load, between saves, in a
// save); the other half wait until a save has begun and land a random few microseconds into it.
// Exit code 0 when no save was lost, 1 when one was, 2 for bad arguments.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "persistence/DataFolder.h"
#include "persistence/DurableFile.h"
#include "persistence/LocalSaveData.h"
#include "persistence/SaveFile.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Brimwick::LocalSaveData;

// Written by the saver, read by the checker after the kill.
struct SharedState {
    std::atomic<int> loaded{-1};   // the save number the saver found at its start
    std::atomic<int> finished{-1}; // the last save number the store reported written
    std::atomic<int> inSave{0};    // 1 while LocalSaveData::Save runs
};

constexpr size_t kMaxBodyBytes = 400000; // the file stays well under the store's 1 MB cap

// The content of save `number`: longer with every save until the cap, then again from short.
std::string Body(int number) {
    const size_t length = static_cast<size_t>(number) * 1777 % kMaxBodyBytes;
    std::string body(length, ' ');
    for (size_t i = 0; i < length; ++i) {
        body[i] = static_cast<char>('a' + (i * 7 + static_cast<size_t>(number)) % 26);
    }
    return body;
}

[[noreturn]] void RunSaver(const std::string& folder, SharedState& shared) {
    engine::Log::SetMinimumLevel(engine::Log::Level::Warning);
    Brimwick::DataFolder::SetPath(folder);
    engine::Engine engine;
    engine.RegisterScene("Saver", [] {});
    engine.Start("Saver");
    LocalSaveData& store = *LocalSaveData::Create();
    int number = store.GetInt("N", 0);
    shared.loaded = number;
    for (;;) {
        ++number;
        store.SetInt("N", number);
        store.SetString("BODY", Body(number));
        shared.inSave = 1;
        store.Save();
        shared.inSave = 0;
        if (store.HasPendingChanges()) {
            std::_Exit(3); // the write failed
        }
        shared.finished = number;
    }
}

// The save number of a complete save at `path`, or nothing with the reason.
std::optional<int> CompleteSave(const std::string& path, std::string& why) {
    const Brimwick::FileRead file = Brimwick::ReadFileUpTo(path, Brimwick::MAX_SAVE_FILE_BYTES);
    if (file.status != Brimwick::FileRead::Status::Read) {
        why =
            file.status == Brimwick::FileRead::Status::Missing ? path + " is missing" : file.error;
        return std::nullopt;
    }
    const std::optional<std::string> text =
        Brimwick::DecodeSaveFile(file.bytes, LocalSaveData::EncryptKey(), why);
    if (!text) {
        return std::nullopt;
    }
    std::map<std::string, std::string, std::less<>> entries;
    Brimwick::ForEachSaveEntry(
        *text, [&](std::string_view key, std::string_view value) { entries.emplace(key, value); });
    const int number = entries.contains("N") ? std::atoi(entries["N"].c_str()) : 0;
    const bool firstRun = entries.size() == 1;
    if (entries["DVK"] != LocalSaveData::DATA_VERSION_VALUE ||
        (!firstRun && (entries.size() != 3 || entries["BODY"] != Body(number)))) {
        why = path + " holds a save that is not whole (save " + std::to_string(number) + ")";
        return std::nullopt;
    }
    return number;
}

struct Options {
    int kills = 40;
    uint64_t seed = std::random_device{}();
    std::string folder;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) {
            return false;
        }
        const char* value = argv[++i];
        if (arg == "--kills") {
            options.kills = std::atoi(value);
        } else if (arg == "--seed") {
            options.seed = std::strtoull(value, nullptr, 10);
        } else if (arg == "--folder") {
            options.folder = value;
        } else {
            return false;
        }
    }
    return options.kills > 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: save_crash_check [--kills N] [--seed S] [--folder DIR]\n");
        return 2;
    }
    std::string folder = options.folder;
    if (folder.empty()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "skater-crash-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("save_crash_check: mkdtemp");
            return 2;
        }
        folder = pattern;
    }
    std::filesystem::create_directories(folder);
    const std::string savePath = folder + "/where.bytes";

    void* memory = ::mmap(nullptr, sizeof(SharedState), PROT_READ | PROT_WRITE,
                          MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        std::perror("save_crash_check: mmap");
        return 2;
    }
    auto* shared = new (memory) SharedState;

    std::mt19937_64 random(options.seed);
    int lost = 0;
    int insideSave = 0;
    int duringLoad = 0;
    int fromBackup = 0;
    int onDisk = -1; // the save number the last check found; -1 while there is no save yet
    for (int kill = 0; kill < options.kills; ++kill) {
        shared->loaded = -1;
        shared->finished = -1;
        shared->inSave = 0;
        const pid_t child = ::fork();
        if (child < 0) {
            std::perror("save_crash_check: fork");
            return 2;
        }
        if (child == 0) {
            RunSaver(folder, *shared);
        }
        if (kill % 2 == 0) {
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(random)));
        } else {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (shared->inSave == 0 && std::chrono::steady_clock::now() < deadline) {
            }
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFSIGNALED(status)) {
            std::fprintf(stderr, "kill %d: the saver stopped by itself (status %d)\n", kill,
                         status);
            ++lost;
            continue;
        }
        insideSave += shared->inSave.load();
        duringLoad += shared->loaded < 0 ? 1 : 0;

        const int loaded = shared->loaded;
        // The saver may have died before its first save finished; then the save it loaded is
        // the last one finished (none before the very first run has saved).
        const int finished = shared->finished >= 0 ? shared->finished.load() : onDisk;
        std::string why;
        std::optional<int> found = CompleteSave(savePath, why);
        if (!found) {
            std::string backupWhy;
            found = CompleteSave(savePath + ".bak", backupWhy);
            why += "; " + backupWhy;
            fromBackup += found ? 1 : 0;
        }
        // Saves 0 (the first run's version entry) and 1 may or may not be there before any
        // save has finished; after that the last finished save or the one after it must be.
        const bool kept = finished < 0 ? !found || *found <= 1
                                       : found && *found >= finished && *found <= finished + 1;
        const bool loadedTheLast = loaded < 0 || loaded == std::max(onDisk, 0);
        if (!kept || !loadedTheLast) {
            ++lost;
            std::fprintf(stderr,
                         "kill %d: save lost (last finished %d, on disk %s, loaded %d of %d)%s%s\n",
                         kill, finished, found ? std::to_string(*found).c_str() : "none", loaded,
                         onDisk, found ? "" : ": ", found ? "" : why.c_str());
        }
        onDisk = found.value_or(onDisk);
    }
    int unreadableCopies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        unreadableCopies +=
            entry.path().filename().string().find(".unreadable") != std::string::npos ? 1 : 0;
    }
    if (unreadableCopies > 0) {
        std::fprintf(stderr, "the store found %d unreadable files on the way\n", unreadableCopies);
        lost += unreadableCopies;
    }
    std::printf("save crash check (seed %llu): %d kills, %d inside a save, %d during the load; "
                "%d found only the backup whole; last save %d; %d saves lost\n",
                static_cast<unsigned long long>(options.seed), options.kills, insideSave,
                duringLoad, fromBackup, onDisk, lost);
    if (options.folder.empty()) {
        std::filesystem::remove_all(folder);
    }
    return lost == 0 ? 0 : 1;
}
