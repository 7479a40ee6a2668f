// A map that forgets what has not been asked for lately, in two generations, so that it never needs a clock.
#pragma once

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>

namespace velmora {

template <class Key, class Value, class Hash = std::hash<Key>>
class RecentCache {
public:
    // Holds between `limit` and twice as many entries.
    explicit RecentCache(std::size_t limit) : _limit(limit) {}

    // Null when it is not kept. The pointer lasts until the next Insert.
    Value* Find(const Key& key) {
        if (const auto found = _current.find(key); found != _current.end())
            return &found->second;
        const auto old = _previous.find(key);
        if (old == _previous.end())
            return nullptr;
        Value& value = Insert(key, std::move(old->second));
        _previous.erase(key);
        return &value;
    }

    Value& Insert(const Key& key, Value value) {
        if (_current.size() >= _limit) {
            _previous = std::move(_current);
            _current.clear();
        }
        return _current.insert_or_assign(key, std::move(value)).first->second;
    }

    void Clear() {
        _current.clear();
        _previous.clear();
    }

    std::size_t Size() const { return _current.size() + _previous.size(); }

private:
    std::size_t _limit;
    std::unordered_map<Key, Value, Hash> _current;
    std::unordered_map<Key, Value, Hash> _previous;
};

} // namespace velmora
