/*
 * Stores script values in four slots inside the list and moves them to a heap block once they
 * outgrow those. Elements are added through emplace_back, which has moveTo make a larger block
 * when the slots are full; copies are built by append, and moves hand the contents over through
 * takeFrom. The first size_ slots at data_ hold live values and the rest is raw memory, which
 * clear() and the destructor rely on. Growth moves the values, so pointers, references and
 * iterators into the list end there.
 */
#pragma once
// An ordered list of ScriptValue (arguments or results of a call, first first) with the
// interface of std::vector. The first few values live inside the list itself, so the short
// lists of every script call and script method cost no heap allocation. Owns its values.
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "script/ScriptValue.h"

namespace Diluculum {

class ScriptValueList {
public:
    using value_type = ScriptValue;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = ScriptValue&;
    using const_reference = const ScriptValue&;
    using pointer = ScriptValue*;
    using const_pointer = const ScriptValue*;
    using iterator = ScriptValue*;
    using const_iterator = const ScriptValue*;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    // Values held without a heap block.
    static constexpr size_type kInlineCapacity = 4;

    // The empty body matters: with = default, ScriptValueList() would first zero the whole inline
    // buffer.
    ScriptValueList() noexcept {}
    // The others delegate to the default constructor, so that a throw halfway still destroys
    // the values already made.
    explicit ScriptValueList(size_type count) : ScriptValueList() { resize(count); }
    ScriptValueList(size_type count, const ScriptValue& value) : ScriptValueList() { assign(count, value); }
    ScriptValueList(std::initializer_list<ScriptValue> values) : ScriptValueList() {
        append(values.begin(), values.end());
    }
    template <std::input_iterator Iterator>
    ScriptValueList(Iterator first, Iterator last) : ScriptValueList() {
        append(first, last);
    }
    ScriptValueList(const ScriptValueList& other) : ScriptValueList() { append(other.begin(), other.end()); }
    ScriptValueList(ScriptValueList&& other) noexcept { takeFrom(other); }
    ~ScriptValueList() { release(); }

    ScriptValueList& operator=(const ScriptValueList& other) {
        if (this != &other) {
            assign(other.begin(), other.end());
        }
        return *this;
    }
    ScriptValueList& operator=(ScriptValueList&& other) noexcept {
        if (this != &other) {
            // takeFrom overwrites the fields without freeing anything, so the old values and block
            // must go first.
            release();
            takeFrom(other);
        }
        return *this;
    }
    ScriptValueList& operator=(std::initializer_list<ScriptValue> values) {
        assign(values.begin(), values.end());
        return *this;
    }

    // value must not be an element of this list, because clear() destroys the elements before the
    // first copy is made.
    void assign(size_type count, const ScriptValue& value) {
        clear();
        reserve(count);
        for (size_type i = 0; i < count; ++i) {
            push_back(value);
        }
    }
    template <std::input_iterator Iterator>
    void assign(Iterator first, Iterator last) {
        // Built aside: the range may lie inside this list, and a failure leaves it unchanged.
        ScriptValueList copy(first, last);
        *this = std::move(copy);
    }
    void assign(std::initializer_list<ScriptValue> values) { assign(values.begin(), values.end()); }

    size_type size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    size_type capacity() const noexcept { return capacity_; }
    // Grows to exactly the capacity asked for, without doubling; asking for 4 or less does
    // nothing, as the capacity is never below 4.
    void reserve(size_type capacity) {
        if (capacity > capacity_) {
            moveTo(capacity);
        }
    }
    void shrink_to_fit() {}

    ScriptValue* data() noexcept { return data_; }
    const ScriptValue* data() const noexcept { return data_; }
    ScriptValue& operator[](size_type i) { return data_[i]; }
    const ScriptValue& operator[](size_type i) const { return data_[i]; }
    ScriptValue& at(size_type i) {
        checkIndex(i);
        return data_[i];
    }
    const ScriptValue& at(size_type i) const {
        checkIndex(i);
        return data_[i];
    }
    ScriptValue& front() { return data_[0]; }
    const ScriptValue& front() const { return data_[0]; }
    // The list must not be empty: size_ - 1 would wrap round to the largest index.
    ScriptValue& back() { return data_[size_ - 1]; }
    const ScriptValue& back() const { return data_[size_ - 1]; }

    iterator begin() noexcept { return data_; }
    iterator end() noexcept { return data_ + size_; }
    const_iterator begin() const noexcept { return data_; }
    const_iterator end() const noexcept { return data_ + size_; }
    const_iterator cbegin() const noexcept { return data_; }
    const_iterator cend() const noexcept { return data_ + size_; }
    reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
    reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }

    void push_back(const ScriptValue& value) { emplace_back(value); }
    void push_back(ScriptValue&& value) { emplace_back(std::move(value)); }
    template <typename... Args>
    ScriptValue& emplace_back(Args&&... args) {
        if (size_ == capacity_) {
            // Built first: an argument may be a value of this list.
            ScriptValue value(std::forward<Args>(args)...);
            // Doubling gives 4, 8, 16 and so on, so the fifth value is the first to allocate and
            // the total number of moves stays proportional to the values added.
            moveTo(capacity_ * 2);
            return *::new (static_cast<void*>(data_ + size_++)) ScriptValue(std::move(value));
        }
        return *::new (static_cast<void*>(data_ + size_++)) ScriptValue(std::forward<Args>(args)...);
    }
    void pop_back() { data_[--size_].~ScriptValue(); }

    iterator insert(const_iterator position, const ScriptValue& value) { return emplace(position, value); }
    iterator insert(const_iterator position, ScriptValue&& value) { return emplace(position, std::move(value)); }
    template <std::input_iterator Iterator>
    iterator insert(const_iterator position, Iterator first, Iterator last) {
        // Kept as an index, since reserve may replace the block that position points into.
        const size_type offset = static_cast<size_type>(position - begin());
        const ScriptValueList values(first, last);
        reserve(size_ + values.size());
        for (size_type i = 0; i < values.size(); ++i) {
            // Each value lands behind the one before: inserting x and y at index 1 of [a, b] gives
            // [a, x, b], then [a, x, y, b].
            emplace(begin() + offset + i, values[i]);
        }
        return begin() + offset;
    }
    iterator insert(const_iterator position, std::initializer_list<ScriptValue> values) {
        return insert(position, values.begin(), values.end());
    }
    template <typename... Args>
    iterator emplace(const_iterator position, Args&&... args) {
        const size_type offset = static_cast<size_type>(position - begin());
        emplace_back(std::forward<Args>(args)...);
        // The new value sits at the end and is turned to the front of the tail: with offset 1, [a,
        // b, c, x] becomes [a, x, b, c]. Appending first lets an argument be an element of this
        // list, as nothing has shifted yet.
        std::rotate(begin() + offset, end() - 1, end());
        return begin() + offset;
    }
    iterator erase(const_iterator position) { return erase(position, position + 1); }
    iterator erase(const_iterator first, const_iterator last) {
        const size_type offset = static_cast<size_type>(first - begin());
        const size_type count = static_cast<size_type>(last - first);
        // With nothing to erase, the move below would assign each tail value to itself, which may
        // lose its contents.
        if (count > 0) {
            // The tail moves down over the gap and the leftover slots at the end are popped:
            // erasing b and c from [a, b, c, d] moves d to index 1, then two pops leave [a, d].
            std::move(begin() + offset + count, end(), begin() + offset);
            for (size_type i = 0; i < count; ++i) {
                pop_back();
            }
        }
        return begin() + offset;
    }

    void resize(size_type count) { resize(count, ScriptValue()); }
    void resize(size_type count, const ScriptValue& value) {
        while (size_ > count) {
            pop_back();
        }
        // One allocation covers the whole growth: from 2 to 6 values the capacity becomes 6, where
        // pushing alone would double it to 8. After shrinking this does nothing.
        reserve(count);
        while (size_ < count) {
            push_back(value);
        }
    }
    // Keeps the capacity, so later additions reuse a heap block; release() is what frees it.
    void clear() noexcept {
        while (size_ > 0) {
            pop_back();
        }
    }
    void swap(ScriptValueList& other) noexcept {
        // Three moves, because inline values live inside the lists and cannot change hands by
        // swapping pointers.
        ScriptValueList moved(std::move(other));
        other = std::move(*this);
        *this = std::move(moved);
    }
    friend void swap(ScriptValueList& a, ScriptValueList& b) noexcept { a.swap(b); }

    friend bool operator==(const ScriptValueList& a, const ScriptValueList& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    bool isInline() const noexcept { return data_ == inlineValues(); }
    ScriptValue* inlineValues() noexcept { return reinterpret_cast<ScriptValue*>(inline_); }
    const ScriptValue* inlineValues() const noexcept { return reinterpret_cast<const ScriptValue*>(inline_); }

    void checkIndex(size_type i) const {
        if (i >= size_) {
            throw std::out_of_range("ScriptValueList::at() index out of range");
        }
    }

    template <std::input_iterator Iterator>
    void append(Iterator first, Iterator last) {
        // A forward range can be measured without using it up, so one reserve is enough; a
        // single-pass range grows by doubling instead.
        if constexpr (std::forward_iterator<Iterator>) {
            reserve(size_ + static_cast<size_type>(std::distance(first, last)));
        }
        for (; first != last; ++first) {
            emplace_back(*first);
        }
    }

    // Moves the values into a heap block of that capacity.
    void moveTo(size_type capacity) {
        // Allocating first means that a throw here leaves the list untouched; the moves that
        // follow are noexcept. capacity must be at least size_.
        auto* block = static_cast<ScriptValue*>(::operator new(capacity * sizeof(ScriptValue)));
        for (size_type i = 0; i < size_; ++i) {
            ::new (static_cast<void*>(block + i)) ScriptValue(std::move(data_[i]));
            data_[i].~ScriptValue();
        }
        if (!isInline()) {
            ::operator delete(data_);
        }
        data_ = block;
        capacity_ = capacity;
    }

    // Leaves other empty and inline.
    void takeFrom(ScriptValueList& other) noexcept {
        // This list must be empty and inline on entry. Inline values are moved one by one, and
        // they fit because other then holds at most 4.
        if (other.isInline()) {
            for (size_type i = 0; i < other.size_; ++i) {
                ::new (static_cast<void*>(data_ + i)) ScriptValue(std::move(other.data_[i]));
            }
            size_ = other.size_;
            other.clear();
            return;
        }
        data_ = other.data_;
        size_ = other.size_;
        capacity_ = other.capacity_;
        // Without this reset both lists would free the same block.
        other.data_ = other.inlineValues();
        other.size_ = 0;
        other.capacity_ = kInlineCapacity;
    }

    // Destroys the values and the heap block; the list is then empty and inline.
    void release() noexcept {
        clear();
        if (!isInline()) {
            ::operator delete(data_);
            data_ = inlineValues();
            capacity_ = kInlineCapacity;
        }
    }

    alignas(ScriptValue) unsigned char inline_[kInlineCapacity * sizeof(ScriptValue)];
    // Points into the object itself, so a bytewise copy of a list would still refer to the old
    // one's buffer; moves therefore go through takeFrom.
    ScriptValue* data_ = inlineValues();
    size_type size_ = 0;
    size_type capacity_ = kInlineCapacity;
};

}  // namespace Diluculum
