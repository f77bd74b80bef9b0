#include "game/match/ResultUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace Skater {

void ResultUI::Start() {
    m_image = GetComponent<engine::Image>();
    m_image->SetEnabled(false);
    m_objYouWin->SetActive(false);
    m_objYouLose->SetActive(false);
}

void ResultUI::Display(bool isWin) {
    m_image->SetEnabled(true);
    m_objYouWin->SetActive(isWin);
    m_objYouLose->SetActive(!isWin);
}

} // namespace Skater
