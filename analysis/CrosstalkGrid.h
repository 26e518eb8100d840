#pragma once

#include "platform/CString.h"

#include <functional>

class CMyLstCtrl;

// The crosstalk-matrix editor the melt and crosstalk dialogs share: n rows of channels and a
// column per channel after the name column; coefficient [i][j] sits in row i, column j + 1.

// Result codes of StoreCrosstalkGrid.
enum eCrosstalkStore
{
    CROSSTALK_STORED = 0,
    CROSSTALK_NO_MATRIX = -1,
    CROSSTALK_NO_ROWS = -2,
    CROSSTALK_BAD_COLUMNS = -3,
    CROSSTALK_TOO_LARGE = -4, // more rows than the document's matrices hold
};

// The name of channel k (0-based) as the dialog finds it; empty stands for "Channel k+1".
using ChannelNameOf = std::function<CString(int channel)>;

// Columns and rows for an n x n square of matrix (nothing without a matrix or with n < 1);
// geometry and fonts as the dialogs draw them.
void FillCrosstalkGrid(CMyLstCtrl& grid, const float* const* matrix, int n, const ChannelNameOf& nameOf);

// Reads the coefficient cells of a matrix of the document's size (kMaxChannelCount square) (text that is not a number reads as 0) and, when any differs from
// the matrix as a float, copies them all in and sets changed. A failure changes nothing.
int StoreCrosstalkGrid(CMyLstCtrl& grid, float* const* matrix, int& changed);
