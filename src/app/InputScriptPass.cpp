/*
 * Walks the script's events in order and stops at the first one whose kind the chosen pass would
 * ignore. A kind that no branch tests passes under either choice, and `error` is written only on
 * failure.
 */
#include "app/InputScriptPass.h"

namespace app {

bool CheckInputScriptPass(const engine::InputScript& script, const std::string& fileName,
                          bool touchPass, std::string& error) {
    using Kind = engine::InputEvent::Kind;
    for (const engine::InputEvent& event : script.Events()) {
        const char* ignored = nullptr;
        if (event.kind == Kind::Touch && !touchPass) {
            ignored = "touch events need --touch (the mouse pass ignores them)";
        } else if ((event.kind == Kind::MouseButton || event.kind == Kind::MouseMove) &&
                   touchPass) {
            ignored = "mouse events cannot be used with --touch (the touch pass ignores them)";
        } else if (event.kind == Kind::Scroll && touchPass) {
            ignored = "scroll events cannot be used with --touch (the touch pass ignores them)";
        }
        if (ignored != nullptr) {
            error = fileName + ":" + std::to_string(event.line) + ": " + ignored;
            return false;
        }
    }
    return true;
}

} // namespace app
