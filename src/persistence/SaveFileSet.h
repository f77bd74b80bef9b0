#pragma once

#include "persistence/SaveCipher.h"

#include <span>
#include <string>
#include <string_view>

namespace Brimwick {

// The save file and the files beside it, handled so that no save that could be read is ever
// lost:
//   where.bytes             the save
//   where.bytes.bak         the previous good save, kept by every write
//   where.bytes.tmp         the next save while it is written (removed at load if a crash left it)
//   where.bytes.unreadable  a save that could not be read, moved aside before the first write
//                           over it (.unreadable.1, .2, ... when that name is taken)
//   where.bytes.v<version>  a save of another data version, copied before the store resets
// Its log lines carry the store's name, LocalSaveData.
class SaveFileSet {
public:
    explicit SaveFileSet(std::string path);

    struct Loaded {
        enum class Source { Nothing, File, Backup };
        Source source = Source::Nothing;
        std::string text; // the plaintext, when something loaded
        // A file or a backup was there, readable or not.
        bool found = false;
    };
    // The plaintext of the save, or of its backup when the save is missing or unreadable.
    Loaded Load(std::string_view key);

    // Replaces the save with `file`: written and flushed under the temporary name, the old save
    // kept as the backup (or moved aside when unreadable), renamed into place, folder flushed.
    bool Write(std::span<const uint8_t> file, std::string& error);

    // Copies the file that loaded to `<save><suffix>` (numbered when taken) before the store
    // drops its entries; when that fails the save is treated as unreadable, so that the next
    // write moves it aside instead of over it.
    void KeepLoadedCopy(std::string_view suffix, std::string_view why);

    // Removes the save and its backup; the copies kept aside stay.
    static void Delete(const std::string& path);

    const std::string& Path() const { return m_path; }

private:
    // What is known of a file of the set since the load.
    enum class State {
        Unchecked,  // not read: whatever is there is moved aside before a write replaces it
        Missing,    // nothing there
        Good,       // read and accepted, or written by this store
        Unreadable, // there, but it could not be read
        Copied,     // read, copied aside, and free to replace
    };

    void RemoveStaleTemporary(const std::string& temporary) const;
    void CheckBackup(std::string_view key);
    bool MoveAside(const std::string& path, std::string& error) const;
    bool KeepBackup(std::string& error);

    std::string m_path;
    std::string m_backupPath;
    std::string m_temporaryPath;
    std::string m_backupTemporaryPath;
    std::string m_folder;
    State m_file = State::Unchecked;
    State m_backup = State::Unchecked;
    bool m_loadedFromBackup = false;
};

} // namespace Brimwick
