#pragma once

#include "engine/core/Component.h"
#include "persistence/SaveCipher.h"
#include "persistence/SaveFileSet.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Brimwick {

// The application's key/value store, kept in memory and written whole as one encrypted file
// "<data folder>/where.bytes" when the application loses focus, quits, or the store goes.
// Values are text; numbers are stored as their decimal text. SaveFileSet keeps the previous
// save as a backup and moves unreadable files aside instead of overwriting them.
class LocalSaveData : public engine::Component {
public:
    static constexpr std::string_view SAVEDATA_FILE_NAME = "/where.bytes";
    static constexpr std::string_view DATA_VERSION_VALUE = "2020/09/07";
    static constexpr std::string_view DATA_VERSION_KEY = "DVK";
    static constexpr int EncryptPasswordCount = 16;
    static constexpr std::string_view PasswordChars =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static constexpr int PasswordCharsLength = static_cast<int>(PasswordChars.size());
    // The environment variable that sets the cipher key (16 ASCII characters).
    static constexpr const char* ENCRYPT_KEY_SETTING = "SKATER_SAVE_KEY";
    static constexpr std::string_view DEFAULT_ENCRYPT_KEY = "Tq7Lm2Wd9Zr4Kx8N";

    static LocalSaveData* Instance() { return ms_instance; }
    // Makes the object "LocalSaveData" with the store once (which loads the file at once).
    static LocalSaveData* Create();

    // The cipher key: the setting, or the built-in key when the setting is unset; read once per
    // run. Empty when the setting is not a key: the store then neither reads nor writes a file.
    static const std::string& EncryptKey();
    // The key that a setting's value gives (unset: the built-in key); nothing, with a one-line
    // reason that never shows the value, when it is not 16 printable ASCII characters.
    static std::optional<std::string> KeyFromSetting(const char* value, std::string& error);
    // Whether the environment's key setting is usable; the program checks it at start-up and
    // stops on a bad one rather than read or replace a save with the wrong key.
    static bool CheckKeySetting(std::string& error);
    static std::string SavePath();

    void Alive() const {}
    // Refused, with an error line and the old value kept, for an entry the file cannot hold back:
    // "=", a line break or a NUL in the key or the value, or a file past MAX_SAVE_FILE_BYTES.
    void SetString(const std::string& key, std::string value);
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    std::string GetString(std::string_view key, std::string defaultValue) const;
    int GetInt(std::string_view key, int defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Only the version entry, written at once.
    void Reset();
    // Writes the file when something changed since the last write.
    void Save();
    // Removes the file and its backup; the entries in memory stay.
    static void DeleteFile();

    bool IsFirstOpen() const { return m_isFirstOpen; }
    void SetIsFirstOpen(bool isFirstOpen) { m_isFirstOpen = isFirstOpen; }
    bool HasPendingChanges() const { return m_update; }

    static bool EncryptAesBase64(std::string_view text, std::string& iv, std::string& base64,
                                 std::string& error);
    // `text` is the plaintext with NUL characters removed from both ends.
    static bool DecryptAesBase64(std::string_view base64, std::string_view iv, std::string& text,
                                 std::string& error);
    // `iv` is a fresh random vector of EncryptPasswordCount characters.
    static bool EncryptAes(std::span<const uint8_t> src, std::string& iv, Bytes& dst,
                           std::string& error);
    // `dst` is as long as `src`: the plaintext at its start, zeros after it.
    static bool DecryptAes(std::span<const uint8_t> src, std::string_view iv, Bytes& dst,
                           std::string& error);
    // `count` characters of PasswordChars from the cryptographic generator (never the
    // simulation's); nothing, with the reason in `error`, when that fails.
    static std::optional<std::string> CreatePassword(int count, std::string& error);

    void Awake() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void Load();
    size_t PlaintextBytes() const;

    static LocalSaveData* ms_instance;

    std::map<std::string, std::string, std::less<>> m_dataBox;
    bool m_update = false;
    bool m_isFirstOpen = false;
    SaveFileSet m_files{SavePath()};
};

} // namespace Brimwick
