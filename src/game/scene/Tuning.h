#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace Skater {

// Designers' tuning values from assets/Tuning/*.json. A value that is absent, or of the wrong
// kind, keeps the class default; a file that cannot be read or parsed logs one line and
// leaves every default in place.
class Tuning {
public:
    // Loads "Tuning/<name>.json"; an empty object when it is missing or broken.
    static Tuning Load(const std::string& name);

    explicit Tuning(nlohmann::json values = nlohmann::json::object(), std::string source = {})
        : m_values(std::move(values)), m_source(std::move(source)) {}

    // Writes the number at `key` into `target` when present; otherwise leaves it.
    void Read(const char* key, float& target) const;
    void Read(const char* key, int& target) const;
    Tuning Section(const char* key) const;

private:
    nlohmann::json m_values;
    std::string m_source;
};

} // namespace Skater
