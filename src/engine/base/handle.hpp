// A reference that reads as empty once its object has been destroyed.
#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>

namespace velmora {

// Shared between an Owner and everything that must notice its end; true while the owner lives.
using LifeSign = std::shared_ptr<const bool>;

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}

    // T may be an interface of the object: Handle<IInteractable>(machine).
    template <class U>
    requires std::convertible_to<U*, T*> && requires(U& object) { object.Life(); }
    Handle(U& object) : _object(&object), _life(object.Life()) {}

    template <class U>
    requires std::convertible_to<U*, T*> && requires(U& object) { object.Life(); }
    Handle(U* object) : _object(object), _life(object ? object->Life() : nullptr) {}

    template <class U>
    requires std::convertible_to<U*, T*> Handle(const Handle<U>& other) : _object(other.Get()), _life(other.Life()) {}

    // For something that lives exactly as long as the owner of `life`.
    Handle(T& part, LifeSign life) : _object(&part), _life(std::move(life)) {}

    T* Get() const { return _life && *_life ? _object : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

    // Using an empty handle throws, which the frame loop logs: a bug costs one callback, not the player's progress.
    T& operator*() const {
        if (T* object = Get())
            return *object;
        throw std::logic_error("Use of an empty handle");
    }
    T* operator->() const { return &**this; }

    template <class U>
    Handle<U> As() const {
        U* object = dynamic_cast<U*>(Get());
        return object ? Handle<U>(*object, _life) : Handle<U>();
    }

    void Reset() { *this = {}; }
    const LifeSign& Life() const { return _life; }

    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    bool operator==(const T* object) const { return Get() == object; }

private:
    T* _object = nullptr;
    LifeSign _life;
};

template <class T>
Handle(T&) -> Handle<T>;
template <class T>
Handle(T*) -> Handle<T>;

} // namespace velmora
