#include "core/save/unreadable_save_notice.hpp"

#include "core/dialogs/warning_window_manager.hpp"
#include "core/save/local_data_service.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "engine/strings/localized_entry.hpp"
#include "engine/text/text.hpp"

namespace velmora {
namespace {

const ModalWindowTemplate& NoticeWindow() {
    static const ModalWindowTemplate window{.Name = "UnreadableSaveNotice",
                                            .TitleKey = "Dialog.Unreadable.Title",
                                            .MessageKey = "Dialog.Unreadable.Message",
                                            .ConfirmKey = "Dialog.Unreadable.Confirm",
                                            .CancelKey = "",
                                            // The width goes to the folder's path, which can be long.
                                            .Portrait = ""};
    return window;
}

// A path has no spaces to break at: it may break after each separator instead. The characters are the player's
// folder names, so none of them may open a tag.
std::string Breakable(const std::string& path) {
    std::string text;
    for (const char character : EscapeMarkup(path)) {
        text += character;
        if (character == '/')
            text += "\u200b";
    }
    return text;
}

} // namespace

void UnreadableSaveNotice::OnCreate() {
    Listen(StateManager::Instance().OnStateChanged, [this] {
        if (StateManager::Instance().IsCurrentState<GameMainState>())
            TellOnce();
    });
}

ModalWindow* UnreadableSaveNotice::Dialog() const {
    return _dialog && _dialog->IsOpen() ? _dialog.Get() : nullptr;
}

std::string UnreadableSaveNotice::Message(std::span<const UnreadableSaveFile> files) {
    // A longer list would push the dialog off a small screen; the folder holds them all.
    const std::size_t named = files.size() > kMostPartsNamed ? kMostPartsNamed - 1 : files.size();
    std::string parts;
    for (const UnreadableSaveFile& file : files.first(named))
        parts += "\n" + Entry("Dialog.Unreadable.Line")
                            .With("part", Entry(std::string(kPartKeyPrefix) + file.Group).Text())
                            .With("file", EscapeMarkup(file.KeptAt.filename().string()))
                            .Text();
    if (named < files.size())
        parts += "\n" + Entry("Dialog.Unreadable.More").With("count", files.size() - named).Text();
    // Every group file lies in the one folder, and so does its copy.
    const std::string folder = files.empty() ? std::string() : Breakable(files.front().KeptAt.parent_path().string());
    return Entry("Dialog.Unreadable.Message").With("parts", parts).With("folder", folder).Text();
}

void UnreadableSaveNotice::TellOnce() {
    const ServiceLocator* locator = ServiceLocator::TryInstance();
    const auto* store = locator ? locator->GetService<LocalDataService>() : nullptr;
    if (!store || Dialog())
        return;
    std::vector<UnreadableSaveFile> untold;
    for (const UnreadableSaveFile& file : store->UnreadableFiles())
        if (std::ranges::find(_toldGroups, file.Group) == _toldGroups.end())
            untold.push_back(file);
    if (untold.empty())
        return;
    for (const UnreadableSaveFile& file : untold)
        _toldGroups.push_back(file.Group);
    _dialog = WarningWindowManager::Instance().ShowWarning({}, Message(untold), {}, {}, &NoticeWindow());
}

} // namespace velmora
