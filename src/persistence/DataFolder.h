#pragma once

#include <string>

namespace Brimwick {

// The application's persistent data folder: SDL's per-user folder for the game unless the
// command line (--data-dir) or a test sets another. Paths carry no trailing separator.
class DataFolder {
public:
    static const std::string& Path();
    static void SetPath(std::string path);

    // Settles the folder a run uses and makes it if it is missing: the one set, else the
    // per-user folder. False, with `error` saying what to do, when there is none to find (no
    // HOME and no XDG_DATA_HOME) or it cannot be made.
    static bool Prepare(std::string& error);

    // Makes `path` and its missing parents, each private to the user (0700); folders that are
    // there already are left as they are.
    static bool MakeFolder(const std::string& path, std::string& error);

private:
    static std::string ms_path;
};

} // namespace Brimwick
