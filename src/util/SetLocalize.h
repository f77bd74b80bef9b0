#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>
#include <string_view>

namespace engine {
class Text;
}

namespace BaseSystem {

// Puts the localized text of its key into the UI text label on the same object, once the
// text manager is ready; "* error *" when the key has no text. When the player picks another
// language it puts that language's text in, unless something else has written the label since.
class SetLocalize : public engine::Component {
public:
    static constexpr const char* ERROR_TEXT = "* error *";

    const std::string& TextId() const { return m_textId; }
    void SetTextId(std::string textId) { m_textId = std::move(textId); }

    void Start() override;
    void Update() override;

private:
    engine::Routine Co_SetLocalize();
    void Show(engine::Text& label);

    std::string m_textId;
    std::string m_shown;      // the text this component last put in
    int m_shownRevision = -1; // the table it came from; -1 before, or once another writer took over
};

// The text of `textId` in the loaded table, or "* error *".
std::string LocalizedText(std::string_view textId);

} // namespace BaseSystem
