/*
 * Answers yes/no questions about a segment by walking its steps until one decides, and swaps the
 * language-dependent start of its name.
 */
#include "external/cyclonix/CSegItemInfo.h"

int CSegItemInfo::GetBeMeltSeg() const
{
    for (auto* node = m_lnkStep.head; node != nullptr; node = node->next) {
        if (node->value.GetBeCollectAll() != 0) {
            return 1;
        }
    }
    return 0;
}

int CSegItemInfo::GetBeAllStepSelected() const
{
    // Without this check an empty segment would pass the loop below and count as fully selected.
    if (m_lnkStep.head == nullptr) {
        return 0;
    }
    for (auto* node = m_lnkStep.head; node != nullptr; node = node->next) {
        if (node->value.m_bSelected == 0) {
            return 0;
        }
    }
    return 1;
}

int CSegItemInfo::GetBeExistCollect() const
{
    for (auto* node = m_lnkStep.head; node != nullptr; node = node->next) {
        if (node->value.GetBeNoneCollect() == 0) {
            return 1;
        }
    }
    return 0;
}

void CSegItemInfo::CorrectNameLanguage(const CString& oldBase, const CString& newBase)
{
    // An empty base would match every name and put newBase in front of it.
    if (oldBase.IsEmpty() || oldBase == newBase) {
        return;
    }
    if (m_strSegName.Left(oldBase.GetLength()) == oldBase) {
        m_strSegName = newBase + m_strSegName.Mid(oldBase.GetLength());
    }
}
