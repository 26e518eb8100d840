#pragma once

#include "platform/CString.h"
#include "platform/Colors.h"
#include "platform/WinTypes.h"

#include <cstdint>

// Plate geometry every page uses: 8 rows of 12 wells, numbered row-major.
constexpr int kPlateRowCount = 8;
constexpr int kPlateColCount = 12;
constexpr int kPlateWellCount = kPlateRowCount * kPlateColCount;
// Dye channels an instrument can read; the last one may be the turbidity channel.
constexpr int kMaxChannelCount = 6;
// Six stored default chart axes: delta Rn, normalized, filtered, melt peak, melt curve, standard curve.
constexpr int kDefaultAxisCount = 6;

// Sample type of a well. 10 only appears in a merged record standing for wells of several types.
enum eSampleType
{
    SAMPLE_TYPE_NONE = 0,
    SAMPLE_TYPE_UNKNOWN = 1,
    SAMPLE_TYPE_STANDARD = 2,
    SAMPLE_TYPE_NTC = 3,
    SAMPLE_TYPE_NEGATIVE = 4,
    SAMPLE_TYPE_POSITIVE = 5,
    SAMPLE_TYPE_6 = 6,
    SAMPLE_TYPE_7 = 7,
    SAMPLE_TYPE_8 = 8,
    SAMPLE_TYPE_INTERNAL_CONTROL = 9,
    SAMPLE_TYPE_MIXED = 10,
};

// Curve codes of the stored and processed fluorescence data.
enum eDataType
{
    DATA_RAW = 0,
    DATA_CROSSTALK = 1,
    DATA_MEDIAN = 2,
    DATA_BASELINE = 3,
    DATA_TURBIDITY = 4,
    DATA_FILTERED = 5,
    DATA_NORMALIZED = 6,
    DATA_DELTA_RN = 7,
    DATA_FILTERED_LOG = 9,
    DATA_NORMALIZED_LOG = 10,
    DATA_DELTA_RN_LOG = 11,
    DATA_MELT_PEAK = 14,
};

// Run state of a document; 0 means the experiment never ran.
enum eDataStatus
{
    DATA_STATUS_NEW = 0,
    DATA_STATUS_IDLE = 1,
    DATA_STATUS_RUNNING = 4,
};

// One dye channel of the document as the well editor lists it.
struct tagDyeChannelInfo
{
    int nChannelNo = 0; // counted from 1
    CString strDyeName;
    CString strTargetName;
};

// Where a run stands in the protocol; every value counts from 0.
struct tagRunPosition
{
    int nSegment = 0;
    int nStep = 0;
    int nCycle = 0;
};
