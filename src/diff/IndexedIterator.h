#pragma once

#include <QtGlobal>

#include <cstddef>
#include <iterator>

// Iteration by value over a container that makes each item on reading (`owner->at(index)`), for
// lists that keep their items in a smaller form than the one they hand out.
template <typename Owner, typename Value>
class IndexedIterator
{
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Value;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Value;

    IndexedIterator(const Owner* items, qsizetype at) : owner(items), index(at) {}
    Value operator*() const { return owner->at(index); }
    IndexedIterator& operator++()
    {
        ++index;
        return *this;
    }
    IndexedIterator operator++(int)
    {
        IndexedIterator before = *this;
        ++index;
        return before;
    }
    bool operator==(const IndexedIterator& other) const { return index == other.index; }
    bool operator!=(const IndexedIterator& other) const { return index != other.index; }

private:
    const Owner* owner;
    qsizetype index;
};

// begin() and end() of such a container, over its size().
template <typename Owner, typename Value>
class IndexedItems
{
public:
    using const_iterator = IndexedIterator<Owner, Value>;
    const_iterator begin() const { return {owner(), 0}; }
    const_iterator end() const { return {owner(), owner()->size()}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

private:
    const Owner* owner() const { return static_cast<const Owner*>(this); }
};
