#pragma once

#include "external/cyclonix/CDataAnalysisPara.h"
#include "external/cyclonix/CItemChannelInfo.h"
#include "external/cyclonix/CLinkList.h"
#include "external/cyclonix/CSegItemInfo.h"
#include "platform/CString.h"

#include <vector>

class CDBDyeInfo;
struct tagScanChannelInfo;

// One project (assay): its channels with dyes and targets, protocol, analysis
// parameters and crosstalk matrix. Copies are deep. Project types: 0, 1, 2 as the
// base-information pane offers them; 3 relative quantification, 4 allele.
class CReagentItem
{
public:
    // Read and written directly by the editors, in this order.
    int m_nType = 0;
    int m_nReactionVolume = 0;      // µL
    int m_nCrossTalkDim = 0;        // n
    double* m_pCrossTalk = nullptr; // n × n, row by row, owned
    CLinkList<CSegItemInfo> m_lnkSegment;
    CDataAnalysisPara* m_pAnalysisPara = nullptr; // owned, present from construction

    CReagentItem();
    CReagentItem(const CReagentItem& other);
    CReagentItem& operator=(const CReagentItem& other);
    ~CReagentItem();
    bool operator==(const CReagentItem& other) const;

    const CString& GetName() const { return m_strName; }
    void SetName(const CString& name) { m_strName = name; }
    const CString& GetUnit() const { return m_strUnit; }
    void SetUnit(const CString& unit) { m_strUnit = unit; }

    int GetChannelTargetCount() const { return static_cast<int>(m_channels.size()); }
    // Channel i from 0; null outside the channels.
    CItemChannelInfo* GetChannelTargetBy(int index);
    const CItemChannelInfo* GetChannelTargetBy(int index) const;
    // Replaces the channels (for readers of stored projects).
    void SetChannels(const std::vector<CItemChannelInfo>& channels) { m_channels = channels; }

    // Dye names heading the rows and columns of the crosstalk matrix.
    CLinkList<CString>& GetLnkDyeName() { return m_lnkDyeName; }
    const CLinkList<CString>& GetLnkDyeName() const { return m_lnkDyeName; }

    // Replaces the protocol with a copy of the given segments.
    void SetSegment(const CLinkList<CSegItemInfo>& segments) { m_lnkSegment = segments; }
    // Replaces the crosstalk matrix with a copy of n × n values (null or n < 1 clears it).
    void SetCrossTalk(const double* matrix, int n);
    double GetCrossTalk(int row, int column) const;

    // 0 for the projects that come with the program: their base information and
    // tables are locked, their protocol may still change.
    int GetBeEditable() const { return m_bEditable; }
    void SetBeEditable(int editable) { m_bEditable = editable != 0 ? 1 : 0; }

    void CopyFrom(const CReagentItem* other);
    // Takes the other project's channels (dyes, selection, wavelengths, targets).
    int CopyChanTargetInfo(const CReagentItem* other);

    // A new project: one channel per scan channel of the instrument, each with the
    // user's dye of that channel number (the instrument's own dye when the user has
    // none), a default amplification and melt row per channel, a zero crosstalk
    // matrix over the dyes, volume 20 µL, no protocol yet.
    void InitReagentItem(const std::vector<CDBDyeInfo*>& userDyes,
                         const std::vector<tagScanChannelInfo>& channels);

    // Renames channel's dye in the channel, its amplification and melt rows, the extra
    // amplification rows of the old dye and the crosstalk labels. 0, or -1 for a bad channel.
    int DyeNameChanged(int channel, const CString& dye);

    // Reads the first project of a project file; nonzero on success, unchanged on failure.
    int OpenFile(const CString& path);
    // Writes this project alone as a project file; nonzero on success.
    int SaveFile(const CString& path) const;

private:
    friend class CReagentItemManager;

    CString m_strName;
    CString m_strUnit;
    std::vector<CItemChannelInfo> m_channels;
    CLinkList<CString> m_lnkDyeName;
    int m_bEditable = 1;
    // Set by the library for a project it handed out and has not written yet; not copied.
    int m_bNewItem = 0;
};
