/*
 * Keeps the four threshold lines of a channel and picks one of them by the chart's kind and scale;
 * the copy constructor and both assignments share CopyFrom, and both getters share LineAt.
 */
#include "analysis/CChanThreInfo.h"

CChanThreInfo::CChanThreInfo() = default;

CChanThreInfo::CChanThreInfo(const CChanThreInfo& source)
{
    CopyFrom(source);
}

CChanThreInfo::~CChanThreInfo() = default;

void CChanThreInfo::operator=(const CChanThreInfo& source)
{
    CopyFrom(source);
}

void CChanThreInfo::operator=(CChanThreInfo& source)
{
    CopyFrom(source);
}

void CChanThreInfo::CopyFrom(const CChanThreInfo& source)
{
    if (&source == this) {
        return;
    }
    for (int i = 0; i < kLineCount; ++i) {
        m_lines[i] = source.m_lines[i];
    }
    m_nKind = source.m_nKind;
    m_nLog = source.m_nLog;
    m_nChannel = source.m_nChannel;
    m_strDye = source.m_strDye;
    m_strTarget = source.m_strTarget;
}

CThreLineInfo* CChanThreInfo::LineAt(int logScale)
{
    if (m_nKind != kKindNormalized && m_nKind != kKindDeltaRn) {
        return nullptr;
    }
    // Kind 1 on scale 1 gives 1 * 2 + 1 = 3, the last line. A scale other than 0 or 1 falls
    // outside the array and yields null, so callers must test the pointer.
    const int index = logScale * 2 + m_nKind;
    return index >= 0 && index < kLineCount ? &m_lines[index] : nullptr;
}

CThreLineInfo* CChanThreInfo::GetCurSelThreInfo()
{
    return LineAt(m_nLog);
}

CThreLineInfo* CChanThreInfo::GetCurSelAssociatedThreInfo()
{
    return LineAt(1 - m_nLog);
}

void CChanThreInfo::SetBeAutoThre(int flag)
{
    for (CThreLineInfo& line : m_lines) {
        line.m_bAuto = flag;
        line.m_bRecompute = 1;
    }
}
