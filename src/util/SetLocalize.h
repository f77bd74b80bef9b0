#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>

namespace BaseSystem {

// Puts the localized text of its key into the UI text label on the same object, once the
// text manager is ready; "* error *" when the key has no text.
class SetLocalize : public engine::Component {
public:
    static constexpr const char* ERROR_TEXT = "* error *";

    const std::string& TextId() const { return m_textId; }
    void SetTextId(std::string textId) { m_textId = std::move(textId); }

    void Start() override;

private:
    engine::Routine Co_SetLocalize();

    std::string m_textId;
};

} // namespace BaseSystem
