#pragma once

// The curve chart as the chart tests and the benchmark lay it out, and a full plate to draw on
// it: 96 wells x 6 channels of 45 cycles with a delta Rn threshold line a channel. The chart test
// keeps the full plate's picture pixel for pixel and the benchmark times drawing it, so both draw
// this one plate. No GoogleTest here: the benchmark includes it too.

#include "analysis/CMyDrawCurveDlg.h"
#include "platform/Colors.h"
#include "platform/GdiDefs.h"

#include <cmath>

constexpr int kFullPlateWells = 96;
constexpr int kFullPlateChannels = 6;
constexpr int kFullPlateCycles = 45;

// A chart in a page, its plot 70 pixels from the left, 12 from the top, 14 from the right and 33
// from the bottom, its labels in 14-pixel Arial: the tests measure pixels against these.
inline void LayOutChart(CMyDrawCurveDlg& chart)
{
    chart.popupMode = FALSE;
    chart.marginLeft = 70;
    chart.marginRight = 14;
    chart.marginTop = 12;
    chart.marginBottom = 33;
    chart.SetFont(u"Arial", 14, FW_NORMAL, 1);
}

// Baselines and plateaus of many wells on the same rows, their rises spread apart.
inline double FullPlateFluorescence(int well, int channel, int cycle)
{
    const double midpoint = 18.0 + (well % 12) * 1.5 + channel;
    const double wobble = 15.0 * std::sin(well * 7.0 + channel * 3.0 + cycle);
    return 3000.0 + 4.0 * cycle + 9000.0 / (1.0 + std::exp(-(cycle - midpoint) / 1.5)) + wobble;
}

// Fills a chart whose window is not made yet: its layout, every curve in its channel's colour,
// the threshold lines, and axes scaled to the curves.
inline void FillFullPlate(CMyDrawCurveDlg& chart)
{
    static constexpr COLORREF kColours[kFullPlateChannels] = {RGB(30, 90, 220),  RGB(220, 40, 40),
                                                              RGB(20, 160, 60),  RGB(150, 60, 200),
                                                              RGB(240, 140, 20), RGB(0, 0, 0)};
    LayOutChart(chart);
    chart.colourMode = 0;
    chart.thresholdsShown = TRUE;
    chart.thresholdsEnabled = TRUE;
    chart.hoverTipsOn = TRUE;
    chart.AllocSeries(kFullPlateWells * kFullPlateChannels);
    for (int c = 0; c < kFullPlateChannels; ++c) {
        for (int w = 0; w < kFullPlateWells; ++w) {
            const int index = c * kFullPlateWells + w;
            chart.SetSeries(index, c, kColours[c], TRUE);
            for (int k = 1; k <= kFullPlateCycles; ++k) {
                const double xy[2] = {static_cast<double>(k), FullPlateFluorescence(w, c, k)};
                chart.AddPoint(index, xy);
            }
        }
    }
    chart.thresholdLines.resize(kFullPlateChannels);
    for (int c = 0; c < kFullPlateChannels; ++c) {
        chart.thresholdLines[c].m_nKind = CChanThreInfo::kKindDeltaRn;
        chart.thresholdLines[c].m_nChannel = c;
        chart.thresholdLines[c].m_lines[1].m_dAutoValue = 4000.0 + 500.0 * c;
    }
    chart.AutoScale(1.1);
    chart.SetXCycles(kFullPlateCycles, FALSE);
}
