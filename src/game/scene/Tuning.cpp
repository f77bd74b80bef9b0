/*
 * Reads numbers from a JSON file into variables that already hold their defaults, and reports what
 * it could not use. Load turns the file into a JSON value, Section narrows it to a nested object,
 * and Read checks a number before writing it to the caller's variable. Along the way the full name
 * of each requested key goes into a report that sections share with their parent. WarnUnknownKeys
 * compares the file with that record, so it has to run after the reads.
 */
#include "game/scene/Tuning.h"

#include "engine/core/JsonDocument.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Skater {
namespace {

// "12", "0.25": the shortest form that reads back as the same value.
template <class T> std::string Format(T value) {
    char text[32];
    // to_chars writes no terminating null, so the string is built from the range that ends at
    // result.ptr.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

template <class T> std::string Describe(TuningRange<T> range) {
    return Format(range.min) + " to " + Format(range.max);
}

} // namespace

Tuning::Tuning(nlohmann::json values, std::string file)
    : Tuning(std::move(values), std::move(file), {}, std::make_shared<Report>()) {}

Tuning::Tuning(nlohmann::json values, std::string file, std::string section,
               std::shared_ptr<Report> report)
    : m_values(std::move(values)), m_file(std::move(file)), m_section(std::move(section)),
      m_report(std::move(report)) {}

Tuning Tuning::Load(const std::string& name) {
    const std::string path = "Tuning/" + name + ".json";
    const auto text = engine::Resources::LoadText(path);
    if (!text) {
        // The value here is a JSON null, not an object. Looking up a key in it finds nothing, so
        // later reads leave their targets alone.
        return Tuning({}, path); // no file: the class defaults stand
    }
    engine::JsonFault fault;
    std::optional<nlohmann::json> values = engine::ParseJsonDocument(*text, fault);
    if (!values) {
        engine::Log::Warning(path + ": " + fault.field + ": " + fault.reason +
                             "; using the default tuning");
        return Tuning({}, path);
    }
    if (!values->is_object()) {
        engine::Log::Warning(path + ": (document): not a JSON object; using the default tuning");
        return Tuning({}, path);
    }
    return Tuning(std::move(*values), path);
}

void Tuning::Read(const char* key, float& target, TuningRange<float> range) const {
    // Recorded before the lookup and the checks, so a key with a bad value is not reported as
    // unknown too. emplace leaves an existing entry as it is, so a key already marked as a section
    // stays one.
    m_report->askedKeys.emplace(Where(key), false);
    const auto found = m_values.find(key);
    if (found == m_values.end()) {
        return;
    }
    if (!found->is_number()) {
        WarnKeepingDefault(key, Format(target), "expected a number from " + Describe(range));
        return;
    }
    // Checked as a double, before narrowing: a float cannot hold every double.
    const double value = found->get<double>();
    // For example, 1e39 is finite as a double but above the largest float, about 3.4e38, so it is
    // refused before the cast.
    if (!std::isfinite(value) || std::abs(value) > std::numeric_limits<float>::max() ||
        value < range.min || value > range.max) {
        WarnKeepingDefault(key, Format(target), found->dump() + " is outside " + Describe(range));
        return;
    }
    target = static_cast<float>(value);
}

void Tuning::Read(const char* key, int& target, TuningRange<int> range) const {
    m_report->askedKeys.emplace(Where(key), false);
    const auto found = m_values.find(key);
    if (found == m_values.end()) {
        return;
    }
    // The JSON type decides, not the value: 2.0 is stored as a floating-point number and is
    // refused here, while 2 passes.
    if (!found->is_number_integer()) {
        WarnKeepingDefault(key, Format(target), "expected a whole number from " + Describe(range));
        return;
    }
    // A whole number beyond int64_t (read as unsigned) is outside every range.
    const bool fits =
        !found->is_number_unsigned() ||
        found->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    // A number above the int64_t maximum does not survive this conversion: 18446744073709551615
    // would come out as -1 and could pass the range check. That is why `fits` is worked out from
    // the unsigned value and tested first.
    const int64_t value = found->get<int64_t>();
    if (!fits || value < range.min || value > range.max) {
        WarnKeepingDefault(key, Format(target), found->dump() + " is outside " + Describe(range));
        return;
    }
    target = static_cast<int>(value);
}

Tuning Tuning::Section(const char* key) const {
    // Assigned rather than emplaced, so that a key already recorded by Read as false becomes true;
    // otherwise WarnUnknownKeys would not look inside it.
    m_report->askedKeys[Where(key)] = true;
    const auto found = m_values.find(key);
    if (found == m_values.end()) {
        return Tuning(nlohmann::json::object(), m_file, Where(key), m_report);
    }
    if (!found->is_object()) {
        WarnOnce(m_file + ": " + Where(key) + ": expected a section (a JSON object); keeping " +
                 "the defaults of its keys");
        return Tuning(nlohmann::json::object(), m_file, Where(key), m_report);
    }
    // The section holds its own copy of the nested values but shares the report. Reading "mass"
    // from section "body" therefore records "body.mass" where the top-level object can see it.
    return Tuning(*found, m_file, Where(key), m_report);
}

void Tuning::WarnUnknownKeys() const {
    WarnUnknownKeys(m_values, m_section);
}

void Tuning::WarnUnknownKeys(const nlohmann::json& values, const std::string& prefix) const {
    for (const auto& [key, value] : values.items()) {
        // Must build the same name as Where, or keys that were read would look unknown.
        const std::string where = prefix.empty() ? key : prefix + "." + key;
        const auto asked = m_report->askedKeys.find(where);
        if (asked == m_report->askedKeys.end()) {
            WarnOnce(m_file + ": " + where + ": unknown key; it is ignored");
        } else if (asked->second && value.is_object()) {
            // Only objects requested through Section are searched. An unknown object gets one
            // warning for itself and none for the keys inside it.
            WarnUnknownKeys(value, where);
        }
    }
}

std::string Tuning::Where(const char* key) const {
    return m_section.empty() ? std::string(key) : m_section + "." + key;
}

// `defaultValue` is whatever the target held when Read was called, so targets need their defaults
// set beforehand.
void Tuning::WarnKeepingDefault(const char* key, const std::string& defaultValue,
                                const std::string& reason) const {
    WarnOnce(m_file + ": " + Where(key) + ": " + reason + "; keeping the default " + defaultValue);
}

void Tuning::WarnOnce(const std::string& line) const {
    if (m_report->loggedLines.insert(line).second) {
        engine::Log::Warning(line);
    }
}

} // namespace Skater
