#pragma once

#include "analysis/tagStdCurveLine.h"

#include <vector>

// The standards of one channel: each distinct x (log10 of the known quantity) in order of
// first appearance with the y values (Ct) of its replicates, the averaged points with
// their fitted line, and the efficiency of that line.
struct ReplicateSet
{
    int nKey = 0; // channel, from 0
    std::vector<double> arrX;
    std::vector<std::vector<double>> arrReplicates; // one list per x, same order
    tagStdCurveLine line;
    double dEfficiency = 0.0; // 10^(-1/slope) - 1, 0 until computed
};

// Results of AverageReplicates.
enum eAverageResult
{
    AVERAGE_OK = 0,
    AVERAGE_NO_X = -1,
    AVERAGE_SIZES_DIFFER = -2,
    AVERAGE_NO_MEMORY = -3,
};

// Results of RemoveReplicateSet.
enum eRemoveSetResult
{
    REMOVE_SET_DONE = 0,
    REMOVE_SET_NONE = 1,
};

// Adds one standard point to the set of `key`, creating the set when there is none; an x
// equal (exactly) to a known one joins its replicates.
void AddReplicatePoint(std::vector<ReplicateSet>& sets, int key, double x, double y);
// The set's line gets one point per x: the x and the mean of its replicates (0 for none).
int AverageReplicates(ReplicateSet& set);
ReplicateSet* FindReplicateSet(std::vector<ReplicateSet>& sets, int key);
int RemoveReplicateSet(std::vector<ReplicateSet>& sets, int key);
// 10^(-1/slope) - 1: the fraction by which each cycle multiplies the product; slope not 0.
double EfficiencyOfSlope(double slope);
