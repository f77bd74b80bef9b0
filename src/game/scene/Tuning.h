#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace Skater {

// The values a tuning key accepts, both ends included.
template <class T> struct TuningRange {
    T min;
    T max;
};

// Designers' tuning values from assets/Tuning/*.json (their ranges: assets/Tuning/README.md).
// A value that is absent keeps the class default; one of the wrong kind, not finite or out of
// its range logs a warning naming the file, the key and the range, and keeps the default too.
// A file that cannot be read or parsed logs one line and leaves every default in place.
class Tuning {
public:
    // Loads "Tuning/<name>.json"; an empty object when it is missing or broken.
    static Tuning Load(const std::string& name);

    explicit Tuning(nlohmann::json values = nlohmann::json::object(), std::string file = {},
                    std::string section = {})
        : m_values(std::move(values)), m_file(std::move(file)), m_section(std::move(section)) {}

    // Writes the number at `key` into `target` when present and inside `range`; otherwise
    // leaves it.
    void Read(const char* key, float& target, TuningRange<float> range) const;
    void Read(const char* key, int& target, TuningRange<int> range) const;
    Tuning Section(const char* key) const;

private:
    // "Tuning/Skater.json: body.mass"
    std::string Where(const char* key) const;
    void WarnKeepingDefault(const char* key, const std::string& defaultValue,
                            const std::string& reason) const;

    nlohmann::json m_values;
    std::string m_file;
    std::string m_section; // "body" for a section's values, empty at the top
};

} // namespace Skater
