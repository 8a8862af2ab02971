// The rectangle list keeps its first rectangles inside the object and moves to the heap past
// that: copies, moves and swaps between every pair of those two states keep the contents.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/RectList.h"

using namespace vcl;

namespace {

std::vector<TRect> Sequence(int n, int base) {
    std::vector<TRect> v;
    for (int i = 0; i < n; ++i) v.push_back({base + i, i, base + i + 1, i + 2});
    return v;
}

TRectList ListOf(const std::vector<TRect>& v) {
    TRectList l;
    for (const TRect& r : v) l.push_back(r);
    return l;
}

std::vector<TRect> Contents(const TRectList& l) { return {l.begin(), l.end()}; }

} // namespace

TEST(RectList, CopiesMovesAndSwapsKeepTheRectanglesAcrossInlineAndHeapStorage) {
    // Sizes on both sides of the inline capacity.
    const int sizes[] = {0, 1, int(TRectList::InlineCapacity), int(TRectList::InlineCapacity) + 1, 17};
    for (int a : sizes)
        for (int b : sizes) {
            SCOPED_TRACE(testing::Message() << a << " and " << b);
            const auto va = Sequence(a, 0), vb = Sequence(b, 100);

            TRectList copy(ListOf(va));
            EXPECT_EQ(Contents(copy), va);
            TRectList target = ListOf(vb);
            target = copy;
            EXPECT_EQ(Contents(target), va);
            EXPECT_EQ(Contents(copy), va); // the source of a copy is untouched

            TRectList moved = ListOf(vb);
            TRectList source = ListOf(va);
            moved = std::move(source);
            EXPECT_EQ(Contents(moved), va);
            source.push_back({1, 2, 3, 4}); // a moved-from list is empty and usable
            EXPECT_EQ(Contents(source), (std::vector<TRect>{{1, 2, 3, 4}}));

            TRectList x = ListOf(va), y = ListOf(vb);
            x.swap(y);
            EXPECT_EQ(Contents(x), vb);
            EXPECT_EQ(Contents(y), va);

            // Appending a list to itself reads the rectangles before it grows.
            TRectList self = ListOf(va);
            self.Append(self.begin(), self.end());
            auto twice = va;
            twice.insert(twice.end(), va.begin(), va.end());
            EXPECT_EQ(Contents(self), twice);
        }
}
