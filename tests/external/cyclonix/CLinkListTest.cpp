/*
 * Exercises CLinkList, a doubly linked list with an optional size limit, by comparing its values,
 * links and counters after each kind of change. Filled builds a list of 0 to n - 1, a test changes
 * it, and then Values reads the content while ExpectConsistent checks the structure. The tests
 * read and set head, tail, count, bounded and maxCount directly, so those fields are part of what
 * they pin down. Later tests cover deep copies, nested lists and the reuse of nodes after Empty.
 */
#include "external/cyclonix/CLinkList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Follows the next links and ignores count, so a wrong counter cannot hide a wrong chain.
std::vector<int> Values(const CLinkList<int>& list)
{
    std::vector<int> out;
    for (auto* node = list.head; node != nullptr; node = node->next) {
        out.push_back(node->value);
    }
    return out;
}

// Walks the chain both ways so a broken prev link or a stale tail shows up.
void ExpectConsistent(const CLinkList<int>& list)
{
    int forward = 0;
    const CLinkNode<int>* last = nullptr;
    for (auto* node = list.head; node != nullptr; node = node->next) {
        EXPECT_EQ(node->prev, last);
        last = node;
        ++forward;
    }
    // For an empty list last is still null, so this also demands a null tail.
    EXPECT_EQ(last, list.tail);
    EXPECT_EQ(forward, list.count);
    EXPECT_EQ(list.head == nullptr, list.tail == nullptr);
}

// The limit is set before the first AddTail, so it already applies while filling. With the default
// maxCount, a bounded list of 100 is exactly full and the next insertion must drop a value.
CLinkList<int> Filled(int n, bool bounded = false, int maxCount = 100)
{
    CLinkList<int> list;
    list.bounded = bounded ? 1 : 0;
    list.maxCount = maxCount;
    for (int i = 0; i < n; ++i) {
        list.AddTail(i);
    }
    return list;
}

TEST(CLinkListTest, NewListHasDefaultsAndUnboundedKeepsEverything)
{
    CLinkList<int> list;
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.maxCount, 100);
    EXPECT_EQ(list.bounded, 0);
    EXPECT_EQ(list.GetAt(0), nullptr);
    // 150 values exceed the default maxCount of 100, which has no effect while bounded is 0.
    for (int i = 0; i < 150; ++i) {
        list.AddTail(i);
    }
    EXPECT_EQ(list.GetCount(), 150);
    EXPECT_EQ(*list.GetAt(149), 149);
    ExpectConsistent(list);
}

// One insertion into a full list, with the first value, last value and index of the new value
// expected afterwards.
struct OverflowCase
{
    const char* name;
    std::function<void(CLinkList<int>&)> insert;
    int expectedFirst;
    int expectedLast;
    int positionOfX;
};

TEST(CLinkListTest, BoundedInsertionDropsTheFarEnd)
{
    const int x = 1000;
    // Each case starts from 0 to 99. InsertBefore node 3 puts x at index 3 and drops 99, leaving
    // 98 last. InsertAfter node 3 puts x at index 4, but dropping 0 from the head shifts it to 3
    // and keeps 99 last. InsertAt(100) acts like AddTail, so x ends at 99.
    const std::vector<OverflowCase> cases = {
        {"AddTail drops head", [&](CLinkList<int>& l) { l.AddTail(x); }, 1, x, 99},
        {"AddHead drops tail", [&](CLinkList<int>& l) { l.AddHead(x); }, x, 98, 0},
        {"InsertAt inside drops tail", [&](CLinkList<int>& l) { EXPECT_EQ(l.InsertAt(5, x), 0); }, 0, 98, 5},
        {"InsertAt at end drops head", [&](CLinkList<int>& l) { EXPECT_EQ(l.InsertAt(100, x), 0); }, 1, x,
         99},
        {"InsertBefore drops tail",
         [&](CLinkList<int>& l) { EXPECT_EQ(l.InsertBefore(l.GetNodeAt(3), x), 1); }, 0, 98, 3},
        {"InsertAfter drops head", [&](CLinkList<int>& l) { EXPECT_EQ(l.InsertAfter(l.GetNodeAt(3), x), 1); },
         1, 99, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLinkList<int> list = Filled(100, true);
        c.insert(list);
        EXPECT_EQ(list.count, 100);
        EXPECT_EQ(list.head->value, c.expectedFirst);
        EXPECT_EQ(list.tail->value, c.expectedLast);
        EXPECT_EQ(*list.GetAt(c.positionOfX), x);
        ExpectConsistent(list);
    }
}

TEST(CLinkListTest, PositionalOperationsRefuseBadIndexes)
{
    CLinkList<int> list = Filled(3);
    // Return codes differ by method: InsertAt gives 0 for success and -2 for a negative index,
    // while the remove and node-based calls give 0 for refusal and 1 for success.
    EXPECT_EQ(list.InsertAt(-1, 7), -2);
    EXPECT_EQ(list.RemoveAt(-1), 0);
    EXPECT_EQ(list.RemoveAt(3), 0);
    EXPECT_EQ(list.GetAt(3), nullptr);
    EXPECT_EQ(list.InsertBefore(nullptr, 7), 0);
    EXPECT_EQ(list.InsertAfter(nullptr, 7), 0);
    EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 2}));

    // An index past the end appends, so 9 lands last. After 8 goes in front the list is 8, 0, 1,
    // 2, 9, and InsertAt(2) without a value adds a default 0 at index 2.
    EXPECT_EQ(list.InsertAt(50, 9), 0);
    EXPECT_EQ(list.InsertAt(0, 8), 0);
    EXPECT_EQ(list.InsertAt(2), 0);
    EXPECT_EQ(Values(list), (std::vector<int>{8, 0, 0, 1, 2, 9}));
    ExpectConsistent(list);

    CLinkList<int> empty;
    EXPECT_EQ(empty.InsertAt(0, 5), 0);
    EXPECT_EQ(Values(empty), (std::vector<int>{5}));
    EXPECT_EQ(empty.RemoveAt(0), 1);
    EXPECT_EQ(empty.head, nullptr);
    EXPECT_EQ(empty.tail, nullptr);
    EXPECT_EQ(empty.count, 0);
}

TEST(CLinkListTest, RemoveByNodeOnlyTouchesOwnNodes)
{
    CLinkList<int> list = Filled(5);
    CLinkList<int> other = Filled(5);
    // The foreign node has the same value and position as one in this list, so only a check of the
    // node itself can refuse it.
    EXPECT_EQ(list.Remove(other.GetNodeAt(2)), 0);
    EXPECT_EQ(list.Remove(nullptr), 0);
    // The values shrink from 0, 1, 2, 3, 4 to 0, 1, 3, 4, then lose the head and the tail, leaving
    // 1, 3.
    EXPECT_EQ(list.Remove(list.GetNodeAt(2)), 1);
    EXPECT_EQ(list.Remove(list.head), 1);
    EXPECT_EQ(list.Remove(list.tail), 1);
    EXPECT_EQ(Values(list), (std::vector<int>{1, 3}));
    ExpectConsistent(list);
    ExpectConsistent(other);
    list.RemoveHead();
    list.RemoveTail();
    // The list is already empty here, so this call must do nothing and leave count at 0.
    list.RemoveTail();
    EXPECT_EQ(list.count, 0);
    ExpectConsistent(list);
}

TEST(CLinkListTest, CopyIsDeepKeepsOwnBoundsAndSurvivesSelfCopy)
{
    CLinkList<int> source = Filled(5);
    CLinkList<int> bounded;
    bounded.bounded = 1;
    bounded.maxCount = 3;
    // The target's limit of 3 applies during the copy, so of 0 to 4 only the last three values
    // stay.
    bounded.Copy(source);
    EXPECT_EQ(Values(bounded), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(bounded.maxCount, 3);
    EXPECT_EQ(bounded.bounded, 1);

    bounded.Copy(bounded);
    // Assigning through this reference is a self-assignment, which must not clear the list before
    // reading it.
    const CLinkList<int>& sameList = bounded;
    bounded = sameList;
    EXPECT_EQ(Values(bounded), (std::vector<int>{2, 3, 4}));

    // Copying from null empties the list, but neither this nor RemoveAll resets the limit
    // settings.
    bounded.Copy(nullptr);
    EXPECT_EQ(bounded.count, 0);
    bounded.RemoveAll();
    EXPECT_EQ(bounded.maxCount, 3);
    EXPECT_EQ(bounded.bounded, 1);
}

TEST(CLinkListTest, ListsOfListsCopyEveryInnerListIntoItsOwnNodes)
{
    CLinkList<std::string> inner;
    inner.bounded = 1;
    inner.maxCount = 2;
    inner.AddTail("a");
    inner.AddTail("b");
    CLinkList<CLinkList<std::string>> outer;
    outer.AddTail(inner);
    outer.AddTail(inner);

    CLinkList<CLinkList<std::string>> copy(outer);
    // GetAt returns a pointer to the stored value, so this edits the copy in place and would show
    // in outer if nodes were shared.
    copy.GetAt(0)->GetAt(0)->assign("changed");
    copy.GetAt(1)->AddTail("c");
    copy.GetAt(1)->AddTail("d");
    copy.GetAt(1)->AddTail("e");

    EXPECT_EQ(*outer.GetAt(0)->GetAt(0), "a");
    EXPECT_EQ(outer.GetAt(1)->count, 2);
    // Inner copies are new, unbounded lists.
    EXPECT_EQ(copy.GetAt(1)->count, 5);
}

} // namespace

TEST(CLinkListTest, AnEmptiedListRefillsItsOwnNodes)
{
    CLinkList<int> list = Filled(3);
    // These addresses identify the original nodes, so the test can tell reused nodes from new
    // ones.
    std::vector<const CLinkNode<int>*> nodes;
    for (auto* node = list.head; node != nullptr; node = node->next) {
        nodes.push_back(node);
    }
    list.Empty();
    EXPECT_EQ(list.count, 0);
    ExpectConsistent(list);
    EXPECT_EQ(list.GetAt(0), nullptr);

    // Added at either end or in the middle, the kept nodes come back with only the new values.
    list.AddTail(7);
    list.AddHead(5);
    EXPECT_EQ(list.InsertAt(1, 6), 0);
    list.AddTail();
    EXPECT_EQ(Values(list), (std::vector<int>{5, 6, 7, 0}));
    ExpectConsistent(list);
    int reused = 0;
    for (auto* node = list.head; node != nullptr; node = node->next) {
        reused += std::find(nodes.begin(), nodes.end(), node) != nodes.end();
    }
    // Four values were added but only three nodes had been kept, so the fourth needed a new one.
    EXPECT_EQ(reused, 3);

    // A copy takes none of them; the kept ones go with the list (the leak check sees the rest).
    list.Empty();
    CLinkList<int> copy(list);
    copy.AddTail(1);
    // The list still holds its kept nodes, so a new allocation cannot happen to reuse one of their
    // addresses and the comparison is reliable.
    EXPECT_EQ(std::find(nodes.begin(), nodes.end(), copy.head), nodes.end());
    list.AddTail(2);
    EXPECT_EQ(Values(list), (std::vector<int>{2}));
}
