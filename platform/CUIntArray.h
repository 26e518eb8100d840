#pragma once

// Growable array of unsigned 32-bit values in the shape of the collection the program
// passes to the instrument library (one array of well readings per dye channel).

#include "platform/WinTypes.h"

#include <vector>

class CUIntArray
{
public:
    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_values.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_values.empty(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    void SetSize(INT_PTR size) { m_values.resize(size > 0 ? static_cast<size_t>(size) : 0u, 0u); }
    void RemoveAll() { m_values.clear(); }

    // Out-of-range reads give 0 and out-of-range writes are ignored rather than crashing.
    UINT GetAt(INT_PTR index) const { return IsValid(index) ? m_values[static_cast<size_t>(index)] : 0u; }
    void SetAt(INT_PTR index, UINT value)
    {
        if (IsValid(index)) {
            m_values[static_cast<size_t>(index)] = value;
        }
    }
    UINT operator[](INT_PTR index) const { return GetAt(index); }
    UINT& operator[](INT_PTR index) { return m_values.at(static_cast<size_t>(index)); }
    INT_PTR Add(UINT value)
    {
        m_values.push_back(value);
        return GetSize() - 1;
    }
    const UINT* GetData() const { return m_values.data(); }
    UINT* GetData() { return m_values.data(); }

private:
    bool IsValid(INT_PTR index) const { return index >= 0 && index < GetSize(); }

    std::vector<UINT> m_values;
};
