#include "setup/CProcSetDlg.h"

#include "external/cyclonix/CExperimentData.h"

void CProcSetDlg::LoadExperiment(const CExperimentData* document)
{
    if (document == nullptr) {
        return;
    }
    m_tubes.clear();
    for (const CTubeInfo* well : document->GetAllTubeInfoPtr()) {
        m_tubes.push_back(*well);
    }
    if (document->GetSegmentCount() > 0) {
        SetProtocol(document->GetSegment());
    }
}

void CProcSetDlg::SetProtocol(const CLinkList<CSegItemInfo>& protocol)
{
    m_protocol.RemoveAll();
    for (CLinkNode<CSegItemInfo>* node = protocol.head; node != nullptr; node = node->next) {
        m_protocol.AddTail(node->value);
    }
}
