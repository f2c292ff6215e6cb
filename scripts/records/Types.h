#pragma once
// The value types that records and messages are made of.
//
// On the wire a text, a record, a list or a dictionary may be null. In code they read as empty,
// so callers never test for null unless the difference matters to them; the writer still writes
// null for what was never set, so a record read from the wire goes back out unchanged.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scripts {

// A text that may be null. Reads as "" while null; any assignment makes it non-null.
class Text {
public:
    Text() = default;
    Text(const char* text) : value_(text), null_(false) {}             // NOLINT: a text literal is a Text
    Text(std::string text) : value_(std::move(text)), null_(false) {}  // NOLINT
    Text(std::string_view text) : value_(text), null_(false) {}        // NOLINT

    bool IsNull() const { return null_; }
    void SetNull() {
        value_.clear();
        null_ = true;
    }

    const std::string& str() const { return value_; }
    const char* c_str() const { return value_.c_str(); }
    bool empty() const { return value_.empty(); }
    std::size_t size() const { return value_.size(); }
    operator std::string_view() const { return value_; }  // NOLINT: reads like a string

    friend bool operator==(const Text& a, const Text& b) {
        return a.null_ == b.null_ && a.value_ == b.value_;
    }
    friend bool operator==(const Text& a, std::string_view b) { return a.value_ == b; }
    friend bool operator==(const Text& a, const char* b) { return a.value_ == b; }

private:
    std::string value_;
    bool null_ = true;
};

// Records link to each other with shared ownership: a reply may replace a record while a page
// still shows the old one.
template <class T>
using Ref = std::shared_ptr<T>;

// A list that may be null. Behaves as an empty vector while null; adding an element makes it
// non-null. `At` is the checked access: it gives null for an index out of range.
template <class T>
class List {
public:
    using value_type = T;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    List() = default;
    List(std::initializer_list<T> items) : items_(items), null_(false) {}
    explicit List(std::vector<T> items) : items_(std::move(items)), null_(false) {}

    bool IsNull() const { return null_; }
    void SetNull() {
        items_.clear();
        null_ = true;
    }
    void SetEmpty() {
        items_.clear();
        null_ = false;
    }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    T& operator[](std::size_t i) { return items_[i]; }
    const T& operator[](std::size_t i) const { return items_[i]; }
    T* At(std::size_t i) { return i < items_.size() ? &items_[i] : nullptr; }
    const T* At(std::size_t i) const { return i < items_.size() ? &items_[i] : nullptr; }

    void push_back(T item) {
        null_ = false;
        items_.push_back(std::move(item));
    }
    T& emplace_back() {
        null_ = false;
        return items_.emplace_back();
    }
    iterator erase(const_iterator at) { return items_.erase(at); }
    void clear() { items_.clear(); }
    void reserve(std::size_t n) { items_.reserve(n); }

    std::vector<T>& vector() { return items_; }
    const std::vector<T>& vector() const { return items_; }

    friend bool operator==(const List& a, const List& b) {
        return a.null_ == b.null_ && a.items_ == b.items_;
    }

private:
    std::vector<T> items_;
    bool null_ = true;
};

// A list of linked records. The reader drops the null entries of the wire, so a list read from
// JSON holds none; only code that builds a list itself could put one in.
template <class T>
using Refs = List<Ref<T>>;

// An object whose member names are keys, such as the red-dot map keyed by area name.
// Members keep the order in which they were read or added.
template <class V>
class Dict {
public:
    bool IsNull() const { return null_; }
    void SetNull() {
        items_.clear();
        null_ = true;
    }
    void SetEmpty() {
        items_.clear();
        null_ = false;
    }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // The value under `key`, or null when there is none.
    const V* Find(std::string_view key) const {
        for (const auto& [k, v] : items_)
            if (k == key) return &v;
        return nullptr;
    }
    // Sets `key`, replacing an earlier value under the same key.
    V& Set(std::string_view key, V value) {
        null_ = false;
        for (auto& [k, v] : items_)
            if (k == key) return v = std::move(value);
        return items_.emplace_back(std::string(key), std::move(value)).second;
    }

    friend bool operator==(const Dict& a, const Dict& b) {
        return a.null_ == b.null_ && a.items_ == b.items_;
    }

private:
    std::vector<std::pair<std::string, V>> items_;
    bool null_ = true;
};

// A JSON value kept as its text, for members whose type depends on another member
// (`DropItem.data`). Empty means null. The text is compact: no white space between tokens.
class RawJson {
public:
    RawJson() = default;
    explicit RawJson(std::string text) : text_(std::move(text)) {}

    bool IsNull() const { return text_.empty() || text_ == "null"; }
    const std::string& str() const { return text_; }
    std::string& str() { return text_; }

    friend bool operator==(const RawJson& a, const RawJson& b) { return a.text_ == b.text_; }

private:
    std::string text_;
};

}  // namespace scripts
