/*
 * Stores material values under integer ids, so that names are compared as strings only once, in
 * PropertyToID. The setters go through Slot, which keeps one entry per id, and the getters through
 * Find, with a fallback when the id is absent or holds another kind.
 */
#include "engine/ui/MaterialPropertyBlock.h"

#include <algorithm>
#include <map>
#include <string>

namespace engine {

int Shader::PropertyToID(std::string_view name) {
    // Shared by all callers and filled on demand: ids run 0, 1, 2 in order of first request, so
    // they can differ between runs and should not be saved. The transparent comparator lets a
    // string_view be looked up without building a string.
    static std::map<std::string, int, std::less<>> ids;
    if (auto found = ids.find(name); found != ids.end()) {
        return found->second;
    }
    const int id = static_cast<int>(ids.size());
    ids.emplace(std::string(name), id);
    return id;
}

const MaterialPropertyBlock::Entry* MaterialPropertyBlock::Find(int id) const {
    auto found = std::find_if(m_entries.begin(), m_entries.end(),
                              [id](const Entry& entry) { return entry.id == id; });
    return found != m_entries.end() ? &*found : nullptr;
}

MaterialPropertyBlock::Entry& MaterialPropertyBlock::Slot(int id, Kind kind) {
    auto found = std::find_if(m_entries.begin(), m_entries.end(),
                              [id](const Entry& entry) { return entry.id == id; });
    Entry& entry = found != m_entries.end() ? *found : m_entries.emplace_back();
    entry.id = id;
    // The last setter decides the kind. A value of another kind stays in the entry, but its getter
    // no longer returns it.
    entry.kind = kind;
    return entry;
}

void MaterialPropertyBlock::SetTexture(int id, std::shared_ptr<const Texture> texture) {
    Slot(id, Kind::Texture).texture = std::move(texture);
}

void MaterialPropertyBlock::SetFloat(int id, float value) {
    Slot(id, Kind::Float).number = value;
}

void MaterialPropertyBlock::SetColor(int id, const Color& color) {
    Slot(id, Kind::Color).color = color;
}

std::shared_ptr<const Texture> MaterialPropertyBlock::GetTexture(int id) const {
    const Entry* entry = Find(id);
    return entry != nullptr && entry->kind == Kind::Texture ? entry->texture : nullptr;
}

float MaterialPropertyBlock::GetFloat(int id) const {
    const Entry* entry = Find(id);
    return entry != nullptr && entry->kind == Kind::Float ? entry->number : 0.0f;
}

Color MaterialPropertyBlock::GetColor(int id) const {
    const Entry* entry = Find(id);
    return entry != nullptr && entry->kind == Kind::Color ? entry->color : Color::White();
}

} // namespace engine
