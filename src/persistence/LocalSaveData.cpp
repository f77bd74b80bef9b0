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
#include <filesystem>

namespace Brimwick {
namespace {

std::span<const uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string FloatText(float value) {
    // The shortest text that reads back as the same float.
    std::array<char, 32> buffer{};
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

std::string LocalSaveData::KeyFromSetting(const char* value, std::string& warning) {
    if (value == nullptr) {
        return std::string(DEFAULT_ENCRYPT_KEY);
    }
    const std::string_view key(value);
    const bool printableAscii =
        std::all_of(key.begin(), key.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
    if (key.size() != DEFAULT_ENCRYPT_KEY.size() || !printableAscii) {
        warning = std::string(ENCRYPT_KEY_SETTING) +
                  " is not 16 printable ASCII characters; using the built-in key";
        return std::string(DEFAULT_ENCRYPT_KEY);
    }
    return std::string(key);
}

const std::string& LocalSaveData::EncryptKey() {
    static const std::string key = [] {
        std::string warning;
        std::string resolved = KeyFromSetting(std::getenv(ENCRYPT_KEY_SETTING), warning);
        if (!warning.empty()) {
            engine::Log::Warning(warning);
        }
        return resolved;
    }();
    return key;
}

std::string LocalSaveData::SavePath() {
    return DataFolder::Path() + std::string(SAVEDATA_FILE_NAME);
}

void LocalSaveData::SetString(const std::string& key, std::string value) {
    m_dataBox.insert_or_assign(key, std::move(value));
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
    return found == m_dataBox.end() ? defaultValue : found->second;
}

int LocalSaveData::GetInt(std::string_view key, int defaultValue) const {
    const auto found = m_dataBox.find(key);
    return found == m_dataBox.end() ? defaultValue : Utils::ParseInt(found->second, defaultValue);
}

float LocalSaveData::GetFloat(std::string_view key, float defaultValue) const {
    const auto found = m_dataBox.find(key);
    return found == m_dataBox.end() ? defaultValue : Utils::ParseFloat(found->second, defaultValue);
}

bool LocalSaveData::HasKey(std::string_view key) const {
    return m_dataBox.contains(key);
}

void LocalSaveData::DeleteKey(std::string_view key) {
    if (const auto found = m_dataBox.find(key); found != m_dataBox.end()) {
        m_dataBox.erase(found);
        m_update = true;
    }
}

void LocalSaveData::DeleteAll() {
    m_dataBox.clear();
    m_update = true;
}

void LocalSaveData::Reset() {
    DeleteAll();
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
    if (!EncryptAesBase64(plain, iv, base64, error) ||
        !WriteFileAtomically(SavePath(), BuildSaveFile(iv, base64), error)) {
        // Still marked changed: the next save event tries again.
        engine::Log::Error("LocalSaveData.Save : " + error);
        return;
    }
    m_update = false;
}

void LocalSaveData::DeleteFile() {
    std::error_code error;
    std::filesystem::remove(SavePath(), error);
    if (error) {
        engine::Log::Error("LocalSaveData.DeleteFile : " + error.message());
    }
}

void LocalSaveData::Awake() {
    SetString(std::string(DATA_VERSION_KEY), std::string(DATA_VERSION_VALUE));
    Load();
}

void LocalSaveData::Load() {
    const std::string path = SavePath();
    engine::Log::Info("LocalSaveData.Load " + path);
    std::error_code existsError;
    if (!std::filesystem::exists(path, existsError)) {
        Reset();
        m_isFirstOpen = true;
        return;
    }
    std::string error;
    engine::Log::Info("(1)");
    engine::Log::Info("(2)");
    const std::optional<Bytes> file = ReadWholeFile(path, error);
    engine::Log::Info("(3)");
    const std::optional<std::string> text =
        file ? DecodeSaveFile(*file, EncryptKey(), error) : std::nullopt;
    if (!text) {
        // The entries from before the load stay; the next save replaces the damaged file.
        engine::Log::Error("LocalSaveData.Load : " + error);
        return;
    }
    engine::Log::Info("[Decrypt]:\n" + *text);
    engine::Log::Info("Load------------------");

    m_dataBox.clear();
    ForEachSaveEntry(*text, [this](std::string_view key, std::string_view value) {
        engine::Log::Info("Load [" + std::string(key) + "]" + std::string(value));
        // A repeated key (never written by this store) keeps its last value.
        m_dataBox.insert_or_assign(std::string(key), std::string(value));
    });

    const std::string version = GetString(DATA_VERSION_KEY, "");
    if (version != DATA_VERSION_VALUE) {
        engine::Log::Info("version error !! Reset(" + version + " : " +
                          std::string(DATA_VERSION_VALUE));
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
    dst.assign(src.size(), 0);
    std::copy(plain->begin(), plain->end(), dst.begin());
    return true;
}

std::optional<std::string> LocalSaveData::CreatePassword(int count, std::string& error) {
    return SecureRandomString(PasswordChars, count, error);
}

} // namespace Brimwick
