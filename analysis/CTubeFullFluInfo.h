#pragma once

#include <vector>

// The full fluorescence record of one well that the program exports so that modules built
// against it share its layout and code: fifteen owning pointers to arrays allocated with
// array new by the record's user, null when not allocated. The program creates no instance.
// Copying would free the same arrays twice, so a record cannot be copied.
class CTubeFullFluInfo
{
public:
    static constexpr int kSeriesCount = 8;
    static constexpr int kValueCount = 7;

    CTubeFullFluInfo();
    CTubeFullFluInfo(const CTubeFullFluInfo&) = delete;
    CTubeFullFluInfo& operator=(const CTubeFullFluInfo&) = delete;
    ~CTubeFullFluInfo();

    // 1 when all fifteen arrays are allocated, else 0.
    int BeAllAllocated() const;
    // Frees every allocated array and sets its pointer to null.
    void Clear();

    // Pointers 1 to 8: arrays of growable arrays; freeing one destroys every element.
    std::vector<double>* m_pSeries[kSeriesCount];
    // Pointers 9 to 15: arrays of plain values.
    double* m_pValues[kValueCount];
};
