#pragma once

#include <string>

namespace Brimwick {

// The application's persistent data folder: SDL's per-user folder for the game unless the
// command line (--data-dir) or a test sets another. Paths carry no trailing separator.
class DataFolder {
public:
    static const std::string& Path();
    static void SetPath(std::string path);

private:
    static std::string ms_path;
};

} // namespace Brimwick
