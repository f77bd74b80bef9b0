#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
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
// A Tuning and the sections taken from it share one report: a warning is logged once however
// many readers (one per skater) meet the same fault, and `WarnUnknownKeys` names the keys no
// reader asked for.
class Tuning {
public:
    // Loads "Tuning/<name>.json"; an empty object when it is missing or broken.
    static Tuning Load(const std::string& name);

    explicit Tuning(nlohmann::json values = nlohmann::json::object(), std::string file = {});

    // Writes the number at `key` into `target` when present and inside `range`; otherwise
    // leaves it.
    void Read(const char* key, float& target, TuningRange<float> range) const;
    void Read(const char* key, int& target, TuningRange<int> range) const;
    // The nested object at `key`; an empty section (with a warning when `key` holds something
    // else) when there is none.
    Tuning Section(const char* key) const;

    // Warns, once per key, about every key of this object and of the sections read from it
    // that no Read or Section call has asked for: a misspelt key would otherwise be ignored
    // without a word. Call it after the file's readers have run.
    void WarnUnknownKeys() const;

private:
    // What the readers of one file have asked for and what has been reported.
    struct Report {
        std::map<std::string, bool> askedKeys; // full key -> asked for as a section
        std::set<std::string> loggedLines;
    };

    Tuning(nlohmann::json values, std::string file, std::string section,
           std::shared_ptr<Report> report);

    // "Tuning/Skater.json: body.mass"
    std::string Where(const char* key) const;
    void WarnKeepingDefault(const char* key, const std::string& defaultValue,
                            const std::string& reason) const;
    void WarnOnce(const std::string& line) const;
    void WarnUnknownKeys(const nlohmann::json& values, const std::string& prefix) const;

    nlohmann::json m_values;
    std::string m_file;
    std::string m_section; // "body" for a section's values, empty at the top
    std::shared_ptr<Report> m_report;
};

} // namespace Skater
