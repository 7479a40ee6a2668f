// Asks the player for feedback: one button opens the feedback form, one the community chat, one closes the popup.
#pragma once

#include "core/popups/popup_base_behaviour.hpp"
#include "engine/data/record.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/tween.hpp"

#include <string>
#include <string_view>

namespace velmora {

namespace ui {
class Button;
class Image;
class Modal;
} // namespace ui

// The links of the menus, which are settings: an empty one hides its button.
struct CommunityLinks {
    std::string FeedbackFormUrl;
    // The same invite serves the main menu, the pause menu and this popup.
    std::string CommunityChatUrl;
    VELMORA_RECORD(FeedbackFormUrl, CommunityChatUrl)

    static const CommunityLinks& Current();
};

// Opens the community chat in the system browser; false when there is no usable link.
bool OpenCommunityChat();
// A community button for a menu, or none when no link is set.
ui::Button* AddCommunityButton(SceneObject& parent, std::string id, std::string_view skin);

class HelpUsPopup : public PopupBaseBehaviour {
public:
    using PopupBaseBehaviour::PopupBaseBehaviour;

protected:
    void OnInit() override;
    void OnOpen() override;

private:
    void OnSendFeedbackButtonClicked();
    void DiscordJoin();
    void ClosePopup();

    ui::Modal* _layer = nullptr;
    ui::Image* _frame = nullptr;
    ui::Button* _sendFeedbackButton = nullptr;
    ui::Button* _discordButton = nullptr;
    ui::Button* _closeButton = nullptr;
    Tween _motion;
};

} // namespace velmora
