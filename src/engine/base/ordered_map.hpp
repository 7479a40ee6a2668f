// A small map that keeps insertion order, so that what is saved from it comes out the same every time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace velmora {

// Look-ups are linear, and inserting invalidates references: meant for tables of a few dozen entries.
template <class Key, class Value>
class OrderedMap {
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<Key, Value>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    // Keys are not compared here: one that is listed twice stays twice, and Find gives the first.
    OrderedMap(std::initializer_list<value_type> entries) : _entries(entries) {}

    // Order counts: the same pairs inserted in another order make an unequal map.
    bool operator==(const OrderedMap&) const = default;

    // The key may be of any type that compares with Key. The pointer leads into the vector, and
    // erasing shifts later entries down, so don't keep it across a change.
    const Value* Find(const auto& key) const {
        for (const value_type& entry : _entries)
            if (entry.first == key)
                return &entry.second;
        return nullptr;
    }
    // The cast only takes off the const that as_const put on, as this map is not const itself.
    Value* Find(const auto& key) { return const_cast<Value*>(std::as_const(*this).Find(key)); }

    Value ValueOr(const auto& key, Value fallback = {}) const {
        const Value* value = Find(key);
        return value ? *value : std::move(fallback);
    }

    // A missing key is appended with an empty value; a known one keeps its place in the order.
    Value& operator[](const Key& key) {
        Value* value = Find(key);
        return value ? *value : _entries.emplace_back(key, Value{}).second;
    }

    const Value& at(const auto& key) const {
        if (const Value* value = Find(key))
            return *value;
        throw std::out_of_range("OrderedMap: no such key");
    }

    bool contains(const auto& key) const { return Find(key) != nullptr; }
    bool erase(const auto& key) {
        // The key is captured by copy, because the caller may pass a reference to a key inside
        // this map, which erasing moves or destroys.
        return EraseIf([key](const value_type& entry) { return entry.first == key; }) > 0;
    }
    std::size_t EraseIf(auto predicate) { return std::erase_if(_entries, predicate); }
    void clear() { _entries.clear(); }

    bool empty() const { return _entries.empty(); }
    std::size_t size() const { return _entries.size(); }
    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }

private:
    std::vector<value_type> _entries;
};

} // namespace velmora
