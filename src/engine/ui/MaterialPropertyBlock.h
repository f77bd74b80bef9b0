#pragma once

#include "engine/core/Color.h"
#include "engine/core/MathTypes.h"
#include "engine/ui/Texture.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

// Shader property names as small integer ids.
class Shader {
public:
    // The same name always gives the same id; ids count up from 0 in the order names are
    // first seen.
    static int PropertyToID(std::string_view name);
};

// Per-renderer overrides of material properties, so one object can differ from the others
// sharing its material without a copy of the material.
class MaterialPropertyBlock {
public:
    void Clear() { m_entries.clear(); }
    bool IsEmpty() const { return m_entries.empty(); }

    void SetTexture(int id, std::shared_ptr<const Texture> texture);
    void SetFloat(int id, float value);
    void SetColor(int id, const Color& color);

    // Null, 0 or white when the block does not set the property.
    std::shared_ptr<const Texture> GetTexture(int id) const;
    float GetFloat(int id) const;
    Color GetColor(int id) const;
    bool Has(int id) const { return Find(id) != nullptr; }

private:
    enum class Kind { Texture, Float, Color };
    struct Entry {
        int id = 0;
        Kind kind = Kind::Float;
        float number = 0.0f;
        Color color;
        std::shared_ptr<const Texture> texture;
    };

    const Entry* Find(int id) const;
    Entry& Slot(int id, Kind kind);

    std::vector<Entry> m_entries; // few entries: a linear search beats a map
};

} // namespace engine
