#include "persistence/SaveFileSet.h"

#include "engine/core/Log.h"
#include "persistence/DurableFile.h"
#include "persistence/SaveFile.h"

#include <optional>

namespace Brimwick {

// Members are initialised in the order the class declares them, and the later paths are built from
// m_path and m_backupPath, so those two must stay declared ahead of them.
SaveFileSet::SaveFileSet(std::string path)
    : m_path(std::move(path)), m_backupPath(m_path + ".bak"), m_temporaryPath(m_path + ".tmp"),
      m_backupTemporaryPath(m_backupPath + ".tmp"), m_folder(FolderOf(m_path)) {}

SaveFileSet::Loaded SaveFileSet::Load(std::string_view key) {
    RemoveStaleTemporary(m_temporaryPath);
    RemoveStaleTemporary(m_backupTemporaryPath);
    m_loadedFromBackup = false;

    Loaded loaded;
    const auto read = [&](const std::string& path, State& state) {
        const FileRead file = ReadFileUpTo(path, MAX_SAVE_FILE_BYTES);
        if (file.status == FileRead::Status::Missing) {
            state = State::Missing;
            return false;
        }
        loaded.found = true;
        std::string error = file.error;
        std::optional<std::string> text;
        if (file.status == FileRead::Status::Read) {
            text = DecodeSaveFile(file.bytes, key, error);
            if (!text) {
                error = "cannot decode " + path + ": " + error;
            }
        }
        if (!text) {
            state = State::Unreadable;
            engine::Log::Error("LocalSaveData.Load : " + error);
            return false;
        }
        state = State::Good;
        loaded.text = std::move(*text);
        return true;
    };

    if (read(m_path, m_file)) {
        loaded.source = Loaded::Source::File;
        CheckBackup(key);
        return loaded;
    }
    if (!PathExists(m_backupPath)) {
        m_backup = State::Missing;
        return loaded;
    }
    engine::Log::Warning(
        std::string("LocalSaveData.Load : ") +
        (m_file == State::Missing ? "no save file" : "the save file is unreadable") +
        "; loading the backup " + m_backupPath);
    if (read(m_backupPath, m_backup)) {
        loaded.source = Loaded::Source::Backup;
        m_loadedFromBackup = true;
    }
    return loaded;
}

bool SaveFileSet::Write(std::span<const uint8_t> file, std::string& error) {
    // Checked before anything on disk changes, since a larger file could be written but not loaded
    // again.
    if (file.size() > MAX_SAVE_FILE_BYTES) {
        error = "the save would be " + std::to_string(file.size()) + " bytes, more than the " +
                std::to_string(MAX_SAVE_FILE_BYTES) + " a load accepts";
        return false;
    }
    // Whatever sits at the temporary name is the store's own: a crash's leftover or a planted
    // link. It is removed, never written through; the exclusive create refuses anything that
    // takes its place again.
    std::string ignored;
    RemoveFile(m_temporaryPath, ignored);
    if (!WriteNewFile(m_temporaryPath, file, error)) {
        return false;
    }

    bool folderChanged = false;
    // After a load from the backup m_file is Missing or Unreadable, so this branch is skipped and
    // the good backup is not overwritten. Missing and Copied need neither branch.
    if (m_file == State::Good) {
        std::string backupError;
        if (KeepBackup(backupError)) {
            folderChanged = true;
        } else if (!backupError.empty()) {
            // The new save is still worth more than the previous generation's copy.
            engine::Log::Error("LocalSaveData.Save : no backup this time: " + backupError);
        }
    } else if (m_file == State::Unreadable || m_file == State::Unchecked) {
        // Unlike a failed backup, a failure here stops the write, because the rename below would
        // replace the bytes that could not be read.
        if (!MoveAside(m_path, error)) {
            RemoveFile(m_temporaryPath, ignored);
            return false;
        }
        m_file = State::Missing;
        folderChanged = true;
    }
    // The backup or the copy aside is on disk before the save it keeps is replaced.
    if (folderChanged && !SyncFolder(m_folder, error)) {
        RemoveFile(m_temporaryPath, ignored);
        return false;
    }
    if (!RenameFile(m_temporaryPath, m_path, error)) {
        RemoveFile(m_temporaryPath, ignored);
        return false;
    }
    // Set as soon as the rename succeeds, since the new save is then in place. A false result from
    // the last flush does not mean that the old save is back.
    m_file = State::Good;
    return SyncFolder(m_folder, error);
}

void SaveFileSet::CheckBackup(std::string_view key) {
    // The next write replaces the backup, so it has to be known whether that would lose the
    // only copy some other key (or a repair) could still read.
    const FileRead file = ReadFileUpTo(m_backupPath, MAX_SAVE_FILE_BYTES);
    if (file.status == FileRead::Status::Missing) {
        m_backup = State::Missing;
        return;
    }
    std::string error = file.error;
    if (file.status == FileRead::Status::Read && DecodeSaveFile(file.bytes, key, error)) {
        m_backup = State::Good;
        return;
    }
    m_backup = State::Unreadable;
    engine::Log::Warning("LocalSaveData.Load : the backup " + m_backupPath + " cannot be read (" +
                         error + "); it is kept aside at the next save");
}

// Meant to follow a Load that succeeded: m_loadedFromBackup selects which file is copied and whose
// state changes. The copy is named after the save even when the backup is its source. Copied lets
// Write replace the save without making it the backup; Unreadable, set on failure, makes the next
// step that would replace the file move it aside first.
void SaveFileSet::KeepLoadedCopy(std::string_view suffix, std::string_view why) {
    const std::string& source = m_loadedFromBackup ? m_backupPath : m_path;
    State& state = m_loadedFromBackup ? m_backup : m_file;
    const std::string copy = FreeName(m_path + std::string(suffix));
    std::string error;
    if (LinkOrCopy(source, copy, error) && SyncFolder(m_folder, error)) {
        engine::Log::Warning("LocalSaveData.Load : " + std::string(why) + "; kept " + source +
                             " as " + copy);
        state = State::Copied;
        return;
    }
    engine::Log::Error("LocalSaveData.Load : cannot copy " + source + " to " + copy + ": " + error);
    state = State::Unreadable;
}

// Being static, it leaves the states of any live object as they were. The ".bak" must match the
// constructor's suffix, and a failure on the first file does not keep the second from being
// removed.
void SaveFileSet::Delete(const std::string& path) {
    for (const std::string& file : {path, path + ".bak"}) {
        std::string error;
        if (!RemoveFile(file, error)) {
            engine::Log::Error("LocalSaveData.DeleteFile : " + error);
        }
    }
}

// A failure is only a warning, because Write and KeepBackup remove their temporary file again
// before they create a new one.
void SaveFileSet::RemoveStaleTemporary(const std::string& temporary) const {
    if (!PathExists(temporary)) {
        return;
    }
    std::string error;
    if (RemoveFile(temporary, error)) {
        engine::Log::Info("LocalSaveData.Load : removed " + temporary +
                          ", left by a save that did not finish");
    } else {
        engine::Log::Warning("LocalSaveData.Load : " + error);
    }
}

// Succeeds also when there is nothing to move, which it recognises by LinkOrCopy failing with
// `error` left empty.
bool SaveFileSet::MoveAside(const std::string& path, std::string& error) const {
    // A second name first, then the old one goes: no step ever replaces an earlier copy.
    const std::string aside = FreeName(path + ".unreadable");
    if (!LinkOrCopy(path, aside, error)) {
        return error.empty(); // nothing there to keep
    }
    // Without a slash find_last_of gives npos, and adding 1 wraps it to 0, so the whole path is
    // taken as the name.
    const std::string saveName = m_path.substr(m_path.find_last_of('/') + 1);
    engine::Log::Warning("LocalSaveData.Save : kept the unreadable " + path + " as " + aside +
                         "; with the right key set, rename it to " + saveName + " to recover it");
    std::string ignored;
    RemoveFile(path, ignored);
    return true;
}

bool SaveFileSet::KeepBackup(std::string& error) {
    // A backup never read is treated as one that cannot be: it goes aside, never under.
    if (m_backup == State::Unreadable || m_backup == State::Unchecked) {
        if (!MoveAside(m_backupPath, error)) {
            return false;
        }
        m_backup = State::Missing;
    }
    std::string ignored;
    RemoveFile(m_backupTemporaryPath, ignored);
    if (!LinkOrCopy(m_path, m_backupTemporaryPath, error)) {
        return false; // with `error` empty when the save has gone since the load
    }
    if (!RenameFile(m_backupTemporaryPath, m_backupPath, error)) {
        RemoveFile(m_backupTemporaryPath, ignored);
        return false;
    }
    m_backup = State::Good;
    return true;
}

} // namespace Brimwick
