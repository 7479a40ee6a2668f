#include "core/dialogs/modal_window.hpp"

#include "core/ui/font_scale_handler.hpp"
#include "engine/ui/build.hpp"

namespace velmora {
namespace {

// In front of the popups, behind the curtain.
constexpr int kDialogCanvasOrder = 500;
constexpr Vec2 kFrameSize{1120.f, 640.f};
constexpr Vec2 kButtonSize{380.f, 120.f};
constexpr Vec2 kPortraitSize{280.f, 253.f};

// The open windows, oldest first: Escape answers only the newest.
std::vector<Handle<ModalWindow>>& OpenWindows() {
    static std::vector<Handle<ModalWindow>> windows;
    return windows;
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
    // The frame lays out its own column, so that it grows taller for a language whose words take more lines.
    ui::Layout& column =
        modal.Frame.Object().Add<ui::Layout>(ui::Layout::Kind::Column, 36.f, ui::Insets::Symmetric(70.f, 60.f));
    modal.Frame.GetBox().FitContent(false, true);
    column.SetCrossAlign(ui::Align::Stretch);
    column.SetMainAlign(ui::Align::Center);

    ui::Layout& body = ui::AddRow(column, 40.f);
    body.SetCrossAlign(ui::Align::Center);
    if (!_template.Portrait.empty())
        ui::AddImage(body, _template.Portrait, kPortraitSize, "Portrait");
    ui::Layout& texts = ui::AddColumn(body, 24.f);
    texts.GetBox().SetGrow(1.f).FitContent(false, true);
    texts.SetCrossAlign(ui::Align::Stretch);
    _titleLabel = &ui::AddLabel(texts, _template.TitleKey, "heading");
    _titleLabel->GetBox().FitContent(false, true);
    _messageLabel = &ui::AddLabel(texts, _template.MessageKey, "body");
    _messageLabel->GetBox().FitContent(false, true);
    FollowLargerFonts(*_messageLabel);

    ui::Layout& buttons = ui::AddRow(column, 48.f, ui::Insets::Symmetric(0.f, 12.f));
    buttons.SetMainAlign(ui::Align::Center);
    _cancel = &ui::AddButton(buttons, std::string(kCancelId), _template.CancelKey, "button.secondary");
    _confirm = &ui::AddButton(buttons, std::string(kConfirmId), _template.ConfirmKey, _template.ConfirmSkin);
    _cancel->GetBox().SetSize(kButtonSize);
    _confirm->GetBox().SetSize(kButtonSize);
    // A notice has nothing to turn down: its one button, or Escape, closes it.
    if (_template.CancelKey.empty())
        _cancel->Object().SetActive(false);
    Listen(_confirm->OnClick, [this] { Confirm(); });
    Listen(_cancel->OnClick, [this] { Cancel(); });
    Listen(Ui::Current().OnBack, [this] {
        if (_isOpen && !OpenWindows().empty() && OpenWindows().back() == this)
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
    Ui::Current().SetFocus(_template.CancelKey.empty() ? _confirm : _cancel);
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
