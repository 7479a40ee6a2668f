// The first night's question: how hard the house should play.
#pragma once

#include "core/popups/popup_base_behaviour.hpp"

namespace velmora {

enum class GameDifficultyType;

class GameModeSelectionPopup : public PopupBaseBehaviour {
public:
    using PopupBaseBehaviour::PopupBaseBehaviour;

protected:
    void OnInit() override;

private:
    void Choose(GameDifficultyType difficulty);
};

} // namespace velmora
