/*
 * Keeps the state that run threads share, using a generation counter to tie each target-reached
 * reading to the block target it was taken for.
 */
#include "external/cyclonix/CExpRunPara.h"

void CExpRunPara::ExpRun()
{
    m_nCommState = 1;
    m_nTargetReached = 0;
    m_nLidWait = 0;
}

void CExpRunPara::NewBlockTarget()
{
    const std::lock_guard<std::mutex> guard(m_targetMutex);
    ++m_nTargetGeneration;
    m_nTargetReached = 0;
}

void CExpRunPara::SetTargetReached(int reached, int generation)
{
    const std::lock_guard<std::mutex> guard(m_targetMutex);
    // If a reading starts at generation 4 and NewBlockTarget moves on to 5, the late result is
    // discarded.
    if (generation == m_nTargetGeneration) {
        m_nTargetReached = reached != 0 ? 1 : 0;
    }
}

tagRunPosition CExpRunPara::GetCurPosition() const
{
    tagRunPosition position;
    position.nSegment = m_nCurSegment;
    position.nStep = m_nCurStep;
    position.nCycle = m_nCurCycle;
    return position;
}

int CExpRunPara::GetScanDataSecond() const
{
    const int milliseconds = m_nScanMs;
    // Rounds up: 1000 ms gives 1, 1001 ms gives 2.
    return milliseconds <= 0 ? 0 : (milliseconds + 999) / 1000;
}
