// Keeps one instance of each popup and a back-navigation stack of them, of which only the top one shows.
#pragma once

#include "core/framework/manager_singleton.hpp"
#include "core/popups/popup_base_behaviour.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/scene/scene_object.hpp"

#include <typeindex>
#include <unordered_map>
#include <vector>

namespace velmora {

class PopupManager : public ManagerSingleton<PopupManager>, public IInitializable {
public:
    explicit PopupManager(SceneObject& object);

    // Registers every popup below the manager's object, and hides them all.
    void Initialize() override;
    bool IsInitialized() const { return _isInitialized; }

    // Null, with an error logged, for a popup that is not registered or is already on top. Pushing closes the
    // previous top, which stays below as history, or with false only hides it.
    template <class T>
    T* PushPopup(bool closeExistingPopup) {
        return static_cast<T*>(Push(typeid(T), closeExistingPopup));
    }
    // Closes the top and shows the one below again.
    void CloseActivePopup();
    // Closes the top and forgets the ones below without showing them again, as a reset does.
    void CloseAllPopups();
    // Null while none is open.
    PopupBaseBehaviour* GetActivePopup() const;
    template <class T>
    T* GetPopupBaseBehaviour() const {
        const auto found = _popupBaseBehaviourDictionary.find(typeid(T));
        return found == _popupBaseBehaviourDictionary.end() ? nullptr : dynamic_cast<T*>(found->second.Get());
    }
    void DeRegisterPopup(const PopupBaseBehaviour& popup);
    void ClearPopupStack() { _openedPopupBaseBehaviourStack.clear(); }
    void ClearPopupDictionary();

    // The bottom first.
    const std::vector<Handle<PopupBaseBehaviour>>& OpenedPopupBaseBehaviourStack() const {
        return _openedPopupBaseBehaviourStack;
    }
    // Where screens put the panels that they load at run time.
    SceneObject& GetPopupParent() const { return _popupParent; }

    Event<PopupBaseBehaviour&> OnPopupOpened;
    Event<> OnNoActivePopupRemaining;

private:
    PopupBaseBehaviour* Push(std::type_index type, bool closeExistingPopup);
    void RegisterPopup(PopupBaseBehaviour& popup);

    SceneObject& _popupParent;
    std::vector<Handle<PopupBaseBehaviour>> _openedPopupBaseBehaviourStack;
    std::unordered_map<std::type_index, Handle<PopupBaseBehaviour>> _popupBaseBehaviourDictionary;
    bool _isInitialized = false;
};

} // namespace velmora
