#pragma once

// The limits of a protocol, as the editors enforce them value by value and as every reader of
// a protocol from a file checks them whole: a file is outside input, and a protocol that no
// editor could have made (2,147,483,647 cycles, a hold of no time) must not reach a run.

#include "external/cyclonix/CLinkList.h"
#include "external/cyclonix/CSegItemInfo.h"

constexpr int kMaxSegmentCount = 9;
constexpr int kMaxStepCount = 9;
constexpr int kMinCycleCount = 1;
constexpr int kMaxCycleCount = 999;
constexpr float kMinStepTemperature = 4.0f;
constexpr float kMaxStepTemperature = 100.0f;
constexpr int kMinHoldSec = 1;
constexpr int kMaxHoldSec = 3600;
constexpr float kMaxRampRate = 12.0f;
constexpr float kMinGradientTemperature = 40.0f;
constexpr float kMaxGradientTemperature = 90.0f;
constexpr float kMaxGradientSpan = 24.0f;
constexpr double kMinMeltIncrement = 0.1;

// True when every segment and step of the protocol keeps the editors' limits: at most
// kMaxSegmentCount segments of at most kMaxStepCount steps, cycle counts, temperatures, hold
// times, ramp rates, gradients and melt increments in range, a known acquisition mode, and at
// most one step of each acquiring mode. Names are not looked at: the view names what is empty.
bool IsProtocolWithinLimits(const CLinkList<CSegItemInfo>& protocol);
