// Tells the player, on the floor, which parts of the casino started over because their save files could not be read,
// and where those files are kept: without it the game would look as if it had simply lost them.
#pragma once

#include "core/framework/manager_singleton.hpp"
#include "engine/base/handle.hpp"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class ModalWindow;
struct UnreadableSaveFile;

class UnreadableSaveNotice : public ManagerSingleton<UnreadableSaveNotice> {
public:
    using ManagerSingleton::ManagerSingleton;

    static constexpr std::string_view kPartKeyPrefix = "Dialog.Unreadable.Part.";
    // More files than this are told as the first few and a count of the rest.
    static constexpr std::size_t kMostPartsNamed = 3;

    void OnCreate() override;

    // The notice while it is open.
    ModalWindow* Dialog() const;
    // Its text, for the files given; each file's part of the casino has a string key named after its data group.
    static std::string Message(std::span<const UnreadableSaveFile> files);

private:
    void TellOnce();

    // Each file is told once, however often the player comes back to the floor.
    std::vector<std::string> _toldGroups;
    Handle<ModalWindow> _dialog;
};

} // namespace velmora
