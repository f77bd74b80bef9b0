/*
 * Keeps string keys and values in memory and saves them as one encrypted, Base64-coded text of
 * `key=value` lines. Changes set m_update, and Save, called on focus loss, quit and destruction,
 * writes only while it is set. Awake stores the current data version and then loads; a readable
 * save replaces the entries, and one of another version is copied aside before the store is reset.
 * SetString refuses entries that do not fit the line format or the file's size cap, so Save writes
 * what it holds without checking again.
 */
#include "persistence/LocalSaveData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "persistence/DataFolder.h"
#include "persistence/SaveFile.h"
#include "persistence/SecureRandom.h"
#include "util/Utils.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>

namespace Brimwick {
namespace {

std::span<const uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The data version as part of a file name: letters, digits, "." and "-" ("/" and the rest
// become "-"), "none" for a save without one.
std::string VersionFileTag(std::string_view version) {
    constexpr size_t kMaxLength = 32;
    std::string tag;
    // Each character outside the plain set becomes one dash, so different versions can share a
    // tag: `1/2` and `1-2` both give `1-2`.
    for (const char c : version.substr(0, kMaxLength)) {
        const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                           (c >= 'A' && c <= 'Z') || c == '.' || c == '-';
        tag.push_back(plain ? c : '-');
    }
    return tag.empty() ? std::string("none") : tag;
}

// Has to match the line layout that Save builds, or the size check in SetString would be off. Key
// `A` with value `10` counts 1 + 1 + 2 + 1 = 5 bytes.
size_t EntryBytes(std::string_view key, std::string_view value) {
    return key.size() + 1 + value.size() + 1; // key=value and a line feed
}

std::string FloatText(float value) {
    // The shortest text that reads back as the same float.
    std::array<char, 32> buffer{};
    // to_chars ignores the locale, so the decimal sign stays a point, and it writes no terminator,
    // so the text is cut at `end`.
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return error == std::errc{} ? std::string(buffer.data(), end) : std::string("0");
}

} // namespace

LocalSaveData* LocalSaveData::ms_instance = nullptr;

LocalSaveData* LocalSaveData::Create() {
    if (ms_instance == nullptr) {
        engine::GameObject* object = engine::GameObject::Create("LocalSaveData");
        ms_instance = object->AddComponent<LocalSaveData>();
    }
    return ms_instance;
}

std::optional<std::string> LocalSaveData::KeyFromSetting(const char* value, std::string& error) {
    // Only an unset variable selects the built-in key; one that is set but has the wrong length is
    // an error, not a reason to fall back.
    if (value == nullptr) {
        return std::string(DEFAULT_ENCRYPT_KEY);
    }
    const std::string_view key(value);
    // Bytes above 0x7F fail either way: they are negative where char is signed and exceed the
    // upper bound where it is not.
    const bool printableAscii =
        std::all_of(key.begin(), key.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
    if (key.size() != DEFAULT_ENCRYPT_KEY.size() || !printableAscii) {
        // The value is a secret: the message never shows it.
        error = std::string(ENCRYPT_KEY_SETTING) +
                " is set but is not 16 printable ASCII characters; set it to the key the save "
                "was written with, or unset it for the built-in key";
        return std::nullopt;
    }
    return std::string(key);
}

bool LocalSaveData::CheckKeySetting(std::string& error) {
    return KeyFromSetting(std::getenv(ENCRYPT_KEY_SETTING), error).has_value();
}

const std::string& LocalSaveData::EncryptKey() {
    // The setting is read once, at the first call, so later changes to the environment have no
    // effect. An invalid setting gives an empty key, which Load checks for before it touches a
    // file.
    static const std::string key = [] {
        std::string error;
        return KeyFromSetting(std::getenv(ENCRYPT_KEY_SETTING), error).value_or(std::string());
    }();
    return key;
}

std::string LocalSaveData::SavePath() {
    // The folder comes without a trailing separator and none is added here, so it has to be part
    // of the file name constant.
    return DataFolder::Path() + std::string(SAVEDATA_FILE_NAME);
}

void LocalSaveData::SetString(const std::string& key, std::string value) {
    if (const std::optional<std::string> problem = EntryProblem(key, value)) {
        engine::Log::Error("LocalSaveData.SetString : " + *problem +
                           ", which a line of the save file cannot hold; the store keeps its "
                           "old value");
        return;
    }
    const auto old = m_dataBox.find(key);
    const size_t oldBytes = old == m_dataBox.end() ? 0 : EntryBytes(old->first, old->second);
    // The size after the change: in a store of 100 bytes, an entry going from 10 to 15 bytes gives
    // 105. The old entry is part of the total, so the unsigned subtraction cannot wrap.
    const size_t plainBytes = PlaintextBytes() - oldBytes + EntryBytes(key, value);
    // The limit applies to the finished file, which encryption and Base64 make larger than the
    // plaintext.
    if (SaveFileSize(plainBytes) > MAX_SAVE_FILE_BYTES) {
        engine::Log::Error(
            "LocalSaveData.SetString : the value of \"" + key + "\" (" +
            std::to_string(value.size()) + " bytes) would make the save file larger than " +
            std::to_string(MAX_SAVE_FILE_BYTES) + " bytes; the store keeps its old value");
        return;
    }
    m_dataBox.insert_or_assign(key, std::move(value));
    // Set even when the new value equals the old one.
    m_update = true;
}

void LocalSaveData::SetInt(const std::string& key, int value) {
    SetString(key, std::to_string(value));
}

void LocalSaveData::SetFloat(const std::string& key, float value) {
    SetString(key, FloatText(value));
}

std::string LocalSaveData::GetString(std::string_view key, std::string defaultValue) const {
    const auto found = m_dataBox.find(key);
    if (found == m_dataBox.end()) {
        return defaultValue; // moved out
    }
    return found->second;
}

int LocalSaveData::GetInt(std::string_view key, int defaultValue) const {
    const auto found = m_dataBox.find(key);
    return found == m_dataBox.end() ? defaultValue : Utils::ParseInt(found->second, defaultValue);
}

float LocalSaveData::GetFloat(std::string_view key, float defaultValue) const {
    const auto found = m_dataBox.find(key);
    return found == m_dataBox.end() ? defaultValue : Utils::ParseFloat(found->second, defaultValue);
}

// Counted afresh on each call, so the cost of SetString grows with the number of entries.
size_t LocalSaveData::PlaintextBytes() const {
    size_t bytes = 0;
    for (const auto& [key, value] : m_dataBox) {
        bytes += EntryBytes(key, value);
    }
    return bytes;
}

bool LocalSaveData::HasKey(std::string_view key) const {
    return m_dataBox.contains(key);
}

void LocalSaveData::DeleteKey(std::string_view key) {
    // Deleting an absent key leaves m_update alone and so causes no write.
    if (const auto found = m_dataBox.find(key); found != m_dataBox.end()) {
        m_dataBox.erase(found);
        m_update = true;
    }
}

void LocalSaveData::DeleteAll() {
    // The data version entry goes too; Reset puts it back.
    m_dataBox.clear();
    m_update = true;
}

void LocalSaveData::Reset() {
    DeleteAll();
    // Stored after the clearing, which would remove it, and before the save: without it the next
    // load would see a version mismatch and reset again.
    SetString(std::string(DATA_VERSION_KEY), std::string(DATA_VERSION_VALUE));
    Save();
}

void LocalSaveData::Save() {
    if (!m_update) {
        return;
    }
    engine::Log::Info("Save------------------");
    std::string plain;
    for (const auto& [key, value] : m_dataBox) {
        plain += key + "=" + value + "\n";
        engine::Log::Info("Save[" + key + "]" + value);
    }
    std::string iv;
    std::string base64;
    std::string error;
    // The write is tried only after the encryption has succeeded, so a failed encryption leaves
    // the files untouched.
    if (!EncryptAesBase64(plain, iv, base64, error) ||
        !m_files.Write(BuildSaveFile(iv, base64), error)) {
        // Still marked changed: the next save event tries again.
        engine::Log::Error("LocalSaveData.Save : " + error);
        return;
    }
    m_update = false;
}

void LocalSaveData::DeleteFile() {
    // The entries in memory and m_update stay as they are, so a change not yet saved is still
    // written at the next save event.
    SaveFileSet::Delete(SavePath());
}

void LocalSaveData::Awake() {
    // Comes before the load so that the store has a version even when Load returns early and keeps
    // the entries. It also marks the store changed, so the first save event after a load writes
    // even if nothing else was set.
    SetString(std::string(DATA_VERSION_KEY), std::string(DATA_VERSION_VALUE));
    Load();
}

void LocalSaveData::Load() {
    engine::Log::Info("LocalSaveData.Load " + m_files.Path());
    const std::string& key = EncryptKey();
    if (key.empty()) {
        // A run that skipped the start-up check: no file is read, none is written.
        std::string error;
        CheckKeySetting(error);
        engine::Log::Error("LocalSaveData.Load : " + error + "; the save files are left alone");
        return;
    }
    engine::Log::Info("(1)");
    engine::Log::Info("(2)");
    SaveFileSet::Loaded loaded = m_files.Load(key);
    engine::Log::Info("(3)");
    if (loaded.source == SaveFileSet::Loaded::Source::Nothing) {
        // Only a run that finds no save counts as the first one; a save that is there but cannot
        // be read does not set the flag.
        if (!loaded.found) {
            Reset();
            m_isFirstOpen = true;
        }
        // Otherwise the entries from before the load stay, and the next save moves the
        // unreadable file aside before it writes.
        return;
    }
    engine::Log::Info("[Decrypt]:\n" + loaded.text);
    engine::Log::Info("Load------------------");

    // This also drops the version that Awake stored, so the check below sees the save's own
    // version, or an empty text if it has none.
    m_dataBox.clear();
    ForEachSaveEntry(loaded.text, [this](std::string_view entryKey, std::string_view value) {
        engine::Log::Info("Load [" + std::string(entryKey) + "]" + std::string(value));
        // A repeated key (never written by this store) keeps its last value.
        m_dataBox.insert_or_assign(std::string(entryKey), std::string(value));
    });

    const std::string version = GetString(DATA_VERSION_KEY, "");
    if (version != DATA_VERSION_VALUE) {
        engine::Log::Info("version error !! Reset(" + version + " : " +
                          std::string(DATA_VERSION_VALUE));
        // The copy has to be kept before Reset, whose save replaces the current one. Version
        // `1.0/b` gives the suffix `.v1.0-b`, and a save without a version gives `.vnone`.
        m_files.KeepLoadedCopy(".v" + VersionFileTag(version),
                               "the save is of data version \"" + version + "\"");
        Reset();
    }
}

void LocalSaveData::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        Save();
    }
}

void LocalSaveData::OnApplicationQuit() {
    Save();
}

void LocalSaveData::OnDestroy() {
    Save();
    // The last save comes first, while the entries still exist. The comparison keeps a second
    // instance from clearing the pointer to the registered one.
    if (ms_instance == this) {
        ms_instance = nullptr;
    }
}

bool LocalSaveData::EncryptAesBase64(std::string_view text, std::string& iv, std::string& base64,
                                     std::string& error) {
    Bytes cipher;
    if (!EncryptAes(AsBytes(text), iv, cipher, error)) {
        return false;
    }
    base64 = Base64Encode(cipher);
    return true;
}

bool LocalSaveData::DecryptAesBase64(std::string_view base64, std::string_view iv,
                                     std::string& text, std::string& error) {
    std::optional<std::string> plain = DecryptBase64Text(base64, EncryptKey(), iv, error);
    if (!plain) {
        return false;
    }
    text = std::move(*plain);
    return true;
}

bool LocalSaveData::EncryptAes(std::span<const uint8_t> src, std::string& iv, Bytes& dst,
                               std::string& error) {
    // A new vector is drawn for each call, so the same text encrypts differently every time. It
    // goes back through `iv` because decryption needs the same one.
    std::optional<std::string> password = CreatePassword(EncryptPasswordCount, error);
    if (!password) {
        error = "no initialisation vector: " + error;
        return false;
    }
    iv = std::move(*password);
    std::optional<Bytes> cipher = AesEncrypt(src, EncryptKey(), iv, error);
    if (!cipher) {
        return false;
    }
    dst = std::move(*cipher);
    return true;
}

bool LocalSaveData::DecryptAes(std::span<const uint8_t> src, std::string_view iv, Bytes& dst,
                               std::string& error) {
    const std::optional<Bytes> plain = AesDecrypt(src, EncryptKey(), iv, error);
    if (!plain) {
        return false;
    }
    // `dst` gets the ciphertext's length, and what the plaintext does not fill stays zero: 20
    // bytes encrypted to 32 come back as those 20 followed by 12 zeros. Callers cannot take its
    // size as the length of the plaintext.
    dst.assign(src.size(), 0);
    std::copy(plain->begin(), plain->end(), dst.begin());
    return true;
}

std::optional<std::string> LocalSaveData::CreatePassword(int count, std::string& error) {
    return SecureRandomString(PasswordChars, count, error);
}

} // namespace Brimwick
