/*
 * Turns a text key into a string of the caller's own.
 */
#include "game/match/TableText.h"

#include "util/LocalizeTextManager.h"

namespace Skater {

std::string TableText(std::string_view key, std::string_view fallback) {
    const BaseSystem::LocalizeTextManager* table = BaseSystem::LocalizeTextManager::Instance();
    if (table != nullptr && table->IsReady()) {
        // An empty entry counts as missing, so a blank text in the table also gives the fallback.
        if (const std::string* text = table->Get(key); text != nullptr && !text->empty()) {
            return *text;
        }
    }
    return std::string(fallback);
}

} // namespace Skater
