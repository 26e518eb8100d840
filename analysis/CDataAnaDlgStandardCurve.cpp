/*
 * Recalculates the standard curve in m_stdCurve and copies the fitted lines into m_chartStdCurve,
 * for the whole document or for a single channel. Both methods calculate first and return the
 * calculator's code with the chart untouched unless it reports success. The old series data is
 * then cleared before new lines go in, and a set's key or channel number serves as the index of
 * its chart series.
 */
#include "analysis/CDataAnaDlg.h"

#include "external/cyclonix/CExperimentData.h"

int CDataAnaDlg::CalcStandardCurve(CExperimentData* document)
{
    ++m_runCounts.standardCurve;
    const int result = m_stdCurve.Calculate(document);
    if (result != CStandardCurve::CALC_OK) {
        return result;
    }
    m_chartStdCurve.ClearAllSeriesData(FALSE);
    for (const ReplicateSet& set : m_stdCurve.GetSets()) {
        m_chartStdCurve.SetSeriesFitLine(set.nKey, &set.line);
    }
    if (!m_stdCurve.GetSets().empty()) {
        m_chartStdCurve.AutoScaleFit();
    }
    if (m_chartStdCurve.m_hWnd != nullptr) {
        m_chartStdCurve.Invalidate(FALSE);
    }
    return CStandardCurve::CALC_OK;
}

int CDataAnaDlg::CalcChannelStandardCurve(CExperimentData* document, int channel)
{
    const int result = m_stdCurve.CalculateChannel(document, channel);
    if (result != CStandardCurve::CALC_CHANNEL_OK) {
        return result;
    }
    m_chartStdCurve.ClearSeries(channel);
    if (const ReplicateSet* set = m_stdCurve.FindSet(channel)) {
        m_chartStdCurve.SetSeriesFitLine(channel, &set->line);
    }
    if (channel < m_chartStdCurve.GetSeriesCount()) {
        const std::vector<int> buttons = document->GetDataAnaChannelBtSelectState();
        // A channel beyond the button list counts as off: with 4 buttons, channel 4 gets bVisible
        // 0.
        const bool on =
            channel < static_cast<int>(buttons.size()) && buttons[static_cast<size_t>(channel)] != 0;
        m_chartStdCurve.series[static_cast<size_t>(channel)].bVisible = on ? 1 : 0;
    }
    m_chartStdCurve.AutoScaleFit();
    return CStandardCurve::CALC_CHANNEL_OK;
}
