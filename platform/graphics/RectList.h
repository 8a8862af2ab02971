// TRectList: a growable list of rectangles that keeps its first few in place. Clipping works
// almost always with one or two rectangles (a window, a window less a child), and regions are
// built, copied into saved device-context states and dropped on every paint: with the rectangles
// inside the object none of that touches the heap.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>

#include "graphics/Rect.h"

namespace vcl {

class TRectList {
public:
    static constexpr std::size_t InlineCapacity = 2;

    TRectList() = default;
    TRectList(std::initializer_list<TRect> rects) { Append(rects.begin(), rects.end()); }
    explicit TRectList(std::span<const TRect> rects) { Append(rects.data(), rects.data() + rects.size()); }
    TRectList(const TRectList& other) { Append(other.begin(), other.end()); }
    TRectList(TRectList&& other) noexcept { Take(other); }
    TRectList& operator=(const TRectList& other) {
        if (this != &other) {
            size_ = 0;
            Append(other.begin(), other.end());
        }
        return *this;
    }
    TRectList& operator=(TRectList&& other) noexcept {
        if (this != &other) {
            heap_.reset();
            Take(other);
        }
        return *this;
    }
    ~TRectList() = default;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    TRect* data() { return Data(); }
    const TRect* data() const { return Data(); }
    TRect* begin() { return Data(); }
    TRect* end() { return Data() + size_; }
    const TRect* begin() const { return Data(); }
    const TRect* end() const { return Data() + size_; }
    TRect& operator[](std::size_t i) { return Data()[i]; }
    const TRect& operator[](std::size_t i) const { return Data()[i]; }
    TRect& front() { return Data()[0]; }
    const TRect& front() const { return Data()[0]; }
    TRect& back() { return Data()[size_ - 1]; }
    const TRect& back() const { return Data()[size_ - 1]; }
    operator std::span<const TRect>() const { return {Data(), size_}; }

    void clear() { size_ = 0; }
    // Shrinks to the first n rectangles (n no more than the size).
    void truncate(std::size_t n) { size_ = std::min(n, size_); }
    void reserve(std::size_t n) {
        if (n > capacity_) Grow(n, nullptr, nullptr);
    }
    void push_back(const TRect& r) { Append(&r, &r + 1); }
    // The range may lie in this list: it is read before the old storage goes.
    void Append(const TRect* first, const TRect* last) {
        const auto n = static_cast<std::size_t>(last - first);
        if (size_ + n > capacity_) {
            Grow(std::max(size_ + n, capacity_ * 2), first, last);
            return;
        }
        std::copy(first, last, Data() + size_);
        size_ += n;
    }
    void swap(TRectList& other) noexcept {
        TRectList t(std::move(other));
        other = std::move(*this);
        *this = std::move(t);
    }

private:
    TRect* Data() { return heap_ ? heap_.get() : inline_; }
    const TRect* Data() const { return heap_ ? heap_.get() : inline_; }
    // Moves to a heap block of n rectangles, appending [first, last) on the way.
    void Grow(std::size_t n, const TRect* first, const TRect* last) {
        auto bigger = std::make_unique_for_overwrite<TRect[]>(n);
        // Element by element: GCC 12 misreads a block copy into the new array as an overflow.
        TRect* out = bigger.get();
        for (const TRect& r : *this) *out++ = r;
        for (const TRect* p = first; p != last; ++p) *out++ = *p;
        size_ += static_cast<std::size_t>(last - first);
        heap_ = std::move(bigger);
        capacity_ = n;
    }
    // Takes other's rectangles (its heap block, or a copy of its inline ones) and empties it.
    void Take(TRectList& other) noexcept {
        size_ = other.size_;
        if (other.heap_) {
            heap_ = std::move(other.heap_);
            capacity_ = other.capacity_;
        } else {
            capacity_ = InlineCapacity;
            std::copy(other.inline_, other.inline_ + other.size_, inline_);
        }
        other.size_ = 0;
        other.capacity_ = InlineCapacity;
    }

    TRect inline_[InlineCapacity];
    std::unique_ptr<TRect[]> heap_;
    std::size_t size_ = 0;
    std::size_t capacity_ = InlineCapacity;
};

} // namespace vcl
