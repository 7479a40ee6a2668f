#include "core/dialogs/modal_window.hpp"

#include "engine/ui/build.hpp"

namespace velmora {
namespace {

// In front of the popups, behind the curtain.
constexpr int kDialogCanvasOrder = 500;
constexpr Vec2 kFrameSize{1120.f, 640.f};
constexpr Vec2 kButtonSize{380.f, 120.f};

// The open windows, oldest first: Escape answers only the newest.
std::vector<Handle<ModalWindow>>& OpenWindows() {
    static std::vector<Handle<ModalWindow>> windows;
    return windows;
}

void Centre(ui::Label& label) {
    TextStyle style = label.Style();
    style.Align = TextAlign::Center;
    label.SetStyle(style);
}

} // namespace

ModalWindow& ModalWindow::Create(const ModalWindowTemplate& windowTemplate) {
    ui::Canvas& canvas = ui::Canvas::Create(windowTemplate.Name, kDialogCanvasOrder);
    try {
        return canvas.Object().Add<ModalWindow>(windowTemplate);
    } catch (...) {
        // Half a dialog would dim and block the screen for good.
        canvas.Object().Destroy();
        throw;
    }
}

ModalWindow::ModalWindow(SceneObject& object, const ModalWindowTemplate& windowTemplate)
    : Component(object), _template(windowTemplate) {
    // A template that names a skin the theme lacks fails here, not in a later frame's drawing.
    ui::Theme::Current().GetSkin(_template.ConfirmSkin);
    const ui::ModalParts modal = ui::AddModal(object, "Layer", kFrameSize);
    _layer = &modal.Layer;
    _frame = &modal.Frame;
    ui::Layout& column = ui::AddColumn(modal.Frame, 36.f, ui::Insets::Symmetric(80.f, 70.f));
    column.GetBox().Stretch().FitContent(false, false);
    column.SetCrossAlign(ui::Align::Stretch);
    column.SetMainAlign(ui::Align::Center);

    _titleLabel = &ui::AddLabel(column, _template.TitleKey, "heading");
    Centre(*_titleLabel);
    _messageLabel = &ui::AddLabel(column, _template.MessageKey, "body");
    _messageLabel->GetBox().FitContent(false, true);
    Centre(*_messageLabel);

    ui::Layout& buttons = ui::AddRow(column, 48.f, ui::Insets::Symmetric(0.f, 12.f));
    buttons.SetMainAlign(ui::Align::Center);
    _cancel = &ui::AddButton(buttons, std::string(kCancelId), _template.CancelKey, "button.secondary");
    _confirm = &ui::AddButton(buttons, std::string(kConfirmId), _template.ConfirmKey, _template.ConfirmSkin);
    _cancel->GetBox().SetSize(kButtonSize);
    _confirm->GetBox().SetSize(kButtonSize);
    Listen(_confirm->OnClick, [this] { Confirm(); });
    Listen(_cancel->OnClick, [this] { Cancel(); });
    Listen(Ui::Current().OnBack, [this] {
        if (_isOpen && OpenWindows().back() == this)
            Cancel();
    });
    _layer->Object().SetActive(false);
}

void ModalWindow::UpdateUI() {
    if (!_title.empty())
        _titleLabel->SetText(_title);
    if (!_text.empty())
        _messageLabel->SetText(_text);
}

void ModalWindow::Open() {
    if (std::exchange(_isOpen, true))
        return;
    std::erase_if(OpenWindows(), std::logical_not());
    OpenWindows().emplace_back(*this);
    _motion = ui::ShowModal({*_layer, *_frame});
    Ui::Current().SetFocus(_cancel);
}

void ModalWindow::Close() {
    if (!std::exchange(_isOpen, false))
        return;
    std::erase(OpenWindows(), this);
    _confirm->SetInteractable(false);
    _cancel->SetInteractable(false);
    OnClose();
    _motion = ui::HideModal({*_layer, *_frame}).OnComplete([this] { Object().Destroy(); });
}

void ModalWindow::Confirm() {
    if (_template.CloseOnConfirm)
        Close();
    OnConfirm();
}

void ModalWindow::Cancel() {
    if (_template.CloseOnCancel)
        Close();
    OnCancel();
}

} // namespace velmora
