/*
 * Keeps CString values in a std::vector and addresses them with signed indexes, so a negative
 * index can be recognised. GetAt, SetAt and RemoveAt share one range test and leave the array
 * alone outside it, InsertAt clamps, and element references throw. References and iterators end
 * with the next change that moves the vector's storage.
 */
#pragma once

// Growable array of texts with the index-based calls the program makes. Out-of-range reads
// return an empty text rather than failing: callers check sizes, and a slip must not crash.

#include "platform/CString.h"

#include <vector>

class CStringArray
{
public:
    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    // -1 for an empty array, so a loop up to and including this bound does not run.
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    BOOL IsEmpty() const { return m_items.empty(); }
    INT_PTR Add(const CString& text)
    {
        m_items.push_back(text);
        return GetSize() - 1;
    }
    CString GetAt(INT_PTR index) const
    {
        return valid(index) ? m_items[static_cast<std::size_t>(index)] : CString();
    }
    void SetAt(INT_PTR index, const CString& text)
    {
        if (valid(index)) {
            m_items[static_cast<std::size_t>(index)] = text;
        }
    }
    // A reference needs a real element, so a bad index throws std::out_of_range here. A negative
    // one becomes a huge unsigned value in the cast and fails the same check.
    CString& ElementAt(INT_PTR index) { return m_items.at(static_cast<std::size_t>(index)); }
    CString& operator[](INT_PTR index) { return ElementAt(index); }
    // Chosen for const arrays only; on a non-const array even a plain read goes through the
    // throwing overload above.
    CString operator[](INT_PTR index) const { return GetAt(index); }
    void InsertAt(INT_PTR index, const CString& text)
    {
        // Clamping keeps the iterator valid: with 3 elements, -2 inserts at 0 and 9 appends at 3.
        if (index < 0) {
            index = 0;
        }
        if (index > GetSize()) {
            index = GetSize();
        }
        m_items.insert(m_items.begin() + index, text);
    }
    void RemoveAt(INT_PTR index, INT_PTR count = 1)
    {
        if (!valid(index) || count <= 0) {
            return;
        }
        // With 5 elements, index 3 and count 10 stop at 5, so the last two go.
        const INT_PTR end = index + count < GetSize() ? index + count : GetSize();
        m_items.erase(m_items.begin() + index, m_items.begin() + end);
    }
    void RemoveAll() { m_items.clear(); }
    // Growing adds empty texts, shrinking drops from the end, and a negative size empties the
    // array.
    void SetSize(INT_PTR size) { m_items.resize(size > 0 ? static_cast<std::size_t>(size) : 0); }
    void Copy(const CStringArray& other) { m_items = other.m_items; }
    INT_PTR Append(const CStringArray& other)
    {
        // The old size is the index of the first appended element, so it is taken before the
        // insertion.
        const INT_PTR first = GetSize();
        m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
        return first;
    }

    const std::vector<CString>& Items() const { return m_items; }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    bool valid(INT_PTR index) const { return index >= 0 && index < GetSize(); }

    std::vector<CString> m_items;
};
