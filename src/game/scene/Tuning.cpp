#include "game/scene/Tuning.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <cmath>

namespace Skater {

Tuning Tuning::Load(const std::string& name) {
    const std::string path = "Tuning/" + name + ".json";
    const auto text = engine::Resources::LoadText(path);
    if (!text) {
        return Tuning({}, path); // no file: the class defaults stand
    }
    nlohmann::json values = nlohmann::json::parse(*text, nullptr, false);
    if (values.is_discarded() || !values.is_object()) {
        engine::Log::Warning(path + ": not a JSON object; using the default tuning");
        return Tuning({}, path);
    }
    return Tuning(std::move(values), path);
}

void Tuning::Read(const char* key, float& target) const {
    const auto found = m_values.find(key);
    if (found == m_values.end()) {
        return;
    }
    if (!found->is_number() || !std::isfinite(found->get<double>())) {
        engine::Log::Warning(m_source + ": " + key + ": expected a number; keeping the default");
        return;
    }
    target = found->get<float>();
}

void Tuning::Read(const char* key, int& target) const {
    const auto found = m_values.find(key);
    if (found == m_values.end()) {
        return;
    }
    if (!found->is_number_integer()) {
        engine::Log::Warning(m_source + ": " + key +
                             ": expected a whole number; keeping the default");
        return;
    }
    target = found->get<int>();
}

Tuning Tuning::Section(const char* key) const {
    const auto found = m_values.find(key);
    if (found == m_values.end() || !found->is_object()) {
        return Tuning({}, m_source);
    }
    return Tuning(*found, m_source + ": " + key);
}

} // namespace Skater
