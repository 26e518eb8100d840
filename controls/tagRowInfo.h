#pragma once

// One row of the grid, and of the plate's row headers (there selected marks a row that holds a
// selected well, and the read-only flag stays 0).
struct tagRowInfo
{
    int nHeight = 28;
    int bSelected = 0;
    int bReadOnly = 0;
};
