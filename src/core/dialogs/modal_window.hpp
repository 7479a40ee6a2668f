// A confirmation window in the game's look: a framed title, a message and two buttons over a dimmed screen.
#pragma once

#include "engine/base/event.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/tween.hpp"

#include <string>
#include <string_view>
#include <utility>

namespace velmora {

namespace ui {
class Button;
class Label;
class Modal;
class Image;
} // namespace ui

// What a caller's window looks like and says. Texts are string-table keys.
struct ModalWindowTemplate {
    std::string Name = "Dialog";
    std::string TitleKey = "Dialog.Warning.Title";
    std::string MessageKey = "Dialog.Warning.Message";
    std::string ConfirmKey = "Dialog.Warning.Confirm";
    // Empty for a notice, which has only the confirm button.
    std::string CancelKey = "Dialog.Warning.Cancel";
    // Otis, in the mood of the question.
    std::string Portrait = "tutorial/otis_sly";
    // A risky confirmation is red.
    std::string ConfirmSkin = "button.primary";
    bool CloseOnConfirm = true;
    bool CloseOnCancel = true;
};

class ModalWindow : public Component {
public:
    static constexpr std::string_view kConfirmId = "dialog.confirm";
    static constexpr std::string_view kCancelId = "dialog.cancel";

    // On a new top-level object in front of every popup.
    static ModalWindow& Create(const ModalWindowTemplate& windowTemplate);

    ModalWindow(SceneObject& object, const ModalWindowTemplate& windowTemplate);

    // Replace the template's own texts; they show once UpdateUI runs.
    void SetTitle(std::string title) { _title = std::move(title); }
    void SetText(std::string text) { _text = std::move(text); }
    void UpdateUI();

    void Open();
    // Raises OnClose and shrinks away; the window then destroys itself.
    void Close();
    bool IsOpen() const { return _isOpen; }

    // What the buttons do, as a press or Enter on them would.
    void Confirm();
    void Cancel();

    ui::Button& ConfirmButton() const { return *_confirm; }
    ui::Button& CancelButton() const { return *_cancel; }

    Event<> OnConfirm;
    Event<> OnCancel;
    Event<> OnClose;

private:
    ModalWindowTemplate _template;
    std::string _title;
    std::string _text;
    ui::Modal* _layer;
    ui::Image* _frame;
    ui::Label* _titleLabel;
    ui::Label* _messageLabel;
    ui::Button* _confirm;
    ui::Button* _cancel;
    Tween _motion;
    bool _isOpen = false;
};

} // namespace velmora
