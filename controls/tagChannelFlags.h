#pragma once

#include <array>
#include <vector>

// Per-channel flag triples of the melt-parameter dialog.
struct tagChannelFlags
{
    int count = 0;
    std::vector<std::array<int, 3>> flags;

    // Frees the triples; the count stays.
    void Clear();
    // -1 n < 0; 1 n equals the count (nothing changes); 0 n zero triples.
    int SetCount(int n);
    // 1 when any member of the first count triples is nonzero.
    int AnyChanged() const;
};
