/*
 * Holds one project: its channels, dye labels, run segments, crosstalk matrix and analysis
 * parameters. The item owns the matrix and the parameter object through raw pointers, so copying
 * goes through CopyFrom, which duplicates both. InitReagentItem builds the channels, labels and
 * parameter rows in parallel, and DyeNameChanged relies on that shared order to rename a dye
 * everywhere. OpenFile and SaveFile pass the item through the project file functions.
 */
#include "external/cyclonix/CReagentItem.h"

#include "external/cyclonix/CDBDyeInfo.h"
#include "external/cyclonix/ProjectFile.h"
#include "external/devora/DevoraTypes.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kNewProjectVolume = 20;

} // namespace

CReagentItem::CReagentItem() : m_pAnalysisPara(new CDataAnalysisPara), m_strUnit(u"μL") {}

CReagentItem::CReagentItem(const CReagentItem& other) : m_pAnalysisPara(new CDataAnalysisPara)
{
    CopyFrom(&other);
}

// Self-assignment is harmless because CopyFrom returns at once for its own address.
CReagentItem& CReagentItem::operator=(const CReagentItem& other)
{
    CopyFrom(&other);
    return *this;
}

CReagentItem::~CReagentItem()
{
    delete[] m_pCrossTalk;
    delete m_pAnalysisPara;
}

// Temperatures, ramp rates and matrix values are compared exactly, without a tolerance, so the
// smallest difference makes two items unequal.
bool CReagentItem::operator==(const CReagentItem& other) const
{
    if (m_nType != other.m_nType || m_nReactionVolume != other.m_nReactionVolume ||
        m_nCrossTalkDim != other.m_nCrossTalkDim || m_strName != other.m_strName ||
        m_strUnit != other.m_strUnit || m_channels != other.m_channels || m_bEditable != other.m_bEditable) {
        return false;
    }
    // The dimensions were found equal above, so one index bound fits both matrices; a dimension of
    // 0 skips the loop.
    for (int i = 0; i < m_nCrossTalkDim * m_nCrossTalkDim; ++i) {
        if (m_pCrossTalk[i] != other.m_pCrossTalk[i]) {
            return false;
        }
    }
    if ((m_pAnalysisPara == nullptr) != (other.m_pAnalysisPara == nullptr) ||
        (m_pAnalysisPara != nullptr && !(*m_pAnalysisPara == *other.m_pAnalysisPara))) {
        return false;
    }
    // The loops below test only the first list for its end, so the counts must match before the
    // two are walked in step.
    if (m_lnkDyeName.GetCount() != other.m_lnkDyeName.GetCount() ||
        m_lnkSegment.GetCount() != other.m_lnkSegment.GetCount()) {
        return false;
    }
    for (auto *a = m_lnkDyeName.head, *b = other.m_lnkDyeName.head; a != nullptr; a = a->next, b = b->next) {
        if (a->value != b->value) {
            return false;
        }
    }
    for (auto *a = m_lnkSegment.head, *b = other.m_lnkSegment.head; a != nullptr; a = a->next, b = b->next) {
        const CSegItemInfo& x = a->value;
        const CSegItemInfo& y = b->value;
        // Equal step numbers are likewise what lets the inner loop advance t without testing it.
        if (x.m_strSegName != y.m_strSegName || x.m_nCycleNum != y.m_nCycleNum ||
            x.GetStepNum() != y.GetStepNum()) {
            return false;
        }
        for (auto *s = x.m_lnkStep.head, *t = y.m_lnkStep.head; s != nullptr; s = s->next, t = t->next) {
            const CStepItemInfo& p = s->value;
            const CStepItemInfo& q = t->value;
            if (p.m_strStepName != q.m_strStepName || p.m_bGradient != q.m_bGradient ||
                p.m_fTemperature != q.m_fTemperature || p.m_fGradientUpper != q.m_fGradientUpper ||
                p.m_nHoldSec != q.m_nHoldSec || p.m_fRampRate != q.m_fRampRate ||
                p.m_nCollectMode != q.m_nCollectMode || p.m_fTempIncrement != q.m_fTempIncrement) {
                return false;
            }
        }
    }
    return true;
}

// The index counts from 0, while the channel numbers in the parameter rows count from 1.
CItemChannelInfo* CReagentItem::GetChannelTargetBy(int index)
{
    return index >= 0 && index < GetChannelTargetCount() ? &m_channels[static_cast<std::size_t>(index)]
                                                         : nullptr;
}

const CItemChannelInfo* CReagentItem::GetChannelTargetBy(int index) const
{
    return index >= 0 && index < GetChannelTargetCount() ? &m_channels[static_cast<std::size_t>(index)]
                                                         : nullptr;
}

// Stores a copy of an n x n matrix; the caller keeps its own. Null or a size of 0 or less removes
// the matrix and sets the dimension to 0, so pointer and dimension stay in step.
void CReagentItem::SetCrossTalk(const double* matrix, int n)
{
    if (matrix == m_pCrossTalk && n == m_nCrossTalkDim) {
        return;
    }
    // The copy is complete before the old matrix is freed, so a source inside the current matrix
    // is still readable and a failed allocation leaves the item as it was.
    double* copy = nullptr;
    if (matrix != nullptr && n > 0) {
        copy = new double[static_cast<std::size_t>(n) * static_cast<std::size_t>(n)];
        std::copy(matrix, matrix + static_cast<std::ptrdiff_t>(n) * n, copy);
    } else {
        n = 0;
    }
    delete[] m_pCrossTalk;
    m_pCrossTalk = copy;
    m_nCrossTalkDim = n;
}

double CReagentItem::GetCrossTalk(int row, int column) const
{
    if (m_pCrossTalk == nullptr || row < 0 || column < 0 || row >= m_nCrossTalkDim ||
        column >= m_nCrossTalkDim) {
        return 0.0;
    }
    // Stored row by row: with dimension 4, row 1 and column 2 are element 1 * 4 + 2 = 6.
    return m_pCrossTalk[row * m_nCrossTalkDim + column];
}

// A null source or the item itself changes nothing.
void CReagentItem::CopyFrom(const CReagentItem* other)
{
    if (other == nullptr || other == this) {
        return;
    }
    m_nType = other->m_nType;
    m_nReactionVolume = other->m_nReactionVolume;
    SetCrossTalk(other->m_pCrossTalk, other->m_nCrossTalkDim);
    m_lnkSegment = other->m_lnkSegment;
    if (other->m_pAnalysisPara == nullptr) {
        delete m_pAnalysisPara;
        m_pAnalysisPara = nullptr;
    } else {
        // An existing parameter object is refilled rather than replaced, so pointers to it stay
        // valid unless the source has none.
        if (m_pAnalysisPara == nullptr) {
            m_pAnalysisPara = new CDataAnalysisPara;
        }
        m_pAnalysisPara->CopyFrom(other->m_pAnalysisPara);
    }
    m_strName = other->m_strName;
    m_strUnit = other->m_strUnit;
    m_channels = other->m_channels;
    m_lnkDyeName = other->m_lnkDyeName;
    m_bEditable = other->m_bEditable;
}

// Copies the channels alone; dye labels, parameter rows and the crosstalk matrix keep their
// values, even if the channel count changes.
int CReagentItem::CopyChanTargetInfo(const CReagentItem* other)
{
    if (other == nullptr) {
        return -1;
    }
    if (other != this) {
        m_channels = other->m_channels;
    }
    return 0;
}

// Rebuilds the parts that depend on the instrument's channels and resets the reaction volume.
// Name, type, unit, segments and the editable flag are left alone.
void CReagentItem::InitReagentItem(const std::vector<CDBDyeInfo*>& userDyes,
                                   const std::vector<tagScanChannelInfo>& channels)
{
    m_channels.clear();
    m_lnkDyeName.RemoveAll();
    if (m_pAnalysisPara == nullptr) {
        m_pAnalysisPara = new CDataAnalysisPara;
    }
    m_pAnalysisPara->RemoveAllAmplifyPara();
    m_pAnalysisPara->RemoveAllMeltCurvePara();

    for (std::size_t i = 0; i < channels.size(); ++i) {
        const tagScanChannelInfo& scan = channels[i];
        // Dyes and parameter rows number channels from 1, so the first scan channel matches a user
        // dye whose GetChannel is 1.
        const int number = static_cast<int>(i) + 1;
        CString dye = scan.strDye;
        // The first matching user dye wins; without one the scan channel's own dye stays.
        for (const CDBDyeInfo* userDye : userDyes) {
            if (userDye != nullptr && userDye->GetChannel() == number) {
                dye = userDye->GetDyeName();
                break;
            }
        }
        CItemChannelInfo info;
        info.m_bSelected = 1;
        info.m_nExcitation = scan.nExcitation;
        info.m_nEmission = scan.nEmission;
        info.SetDyeName(dye);
        m_channels.push_back(info);
        m_lnkDyeName.AddTail(dye);

        // The unique_ptr holds the row while its fields are filled, then release gives it up to
        // the parameter object.
        auto amplify = std::make_unique<tagAnaAmplifyPara>();
        amplify->nChannelNo = number;
        amplify->strDye = dye;
        m_pAnalysisPara->AddAmplifyPara(amplify.release());
        auto melt = std::make_unique<tagAnaMeltCurvePara>();
        melt->nChannelNo = number;
        melt->strDye = dye;
        m_pAnalysisPara->AddMeltCurvePara(melt.release());
    }
    const int n = static_cast<int>(channels.size());
    // Four channels give 16 zeros. With no channels n is 0, and SetCrossTalk drops the old matrix.
    const std::vector<double> zeros(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0);
    SetCrossTalk(zeros.data(), n);
    m_nReactionVolume = kNewProjectVolume;
}

// Renames the dye of one channel, given by its index from 0, in the channel, its parameter rows
// and its label. Returns -1 and changes nothing for an index out of range.
int CReagentItem::DyeNameChanged(int channel, const CString& dye)
{
    CItemChannelInfo* info = GetChannelTargetBy(channel);
    if (info == nullptr) {
        return -1;
    }
    // Taken before the channel is renamed, since the extra rows are found by the old name.
    const CString old = info->GetDyeName();
    info->SetDyeName(dye);
    if (m_pAnalysisPara != nullptr) {
        if (tagAnaAmplifyPara* row = m_pAnalysisPara->GetAmplifyParaBy(channel)) {
            row->strDye = dye;
        }
        // Extra target rows of that dye follow it.
        for (int i = GetChannelTargetCount(); i < m_pAnalysisPara->GetAmplifyParaCount(); ++i) {
            // With 4 channels and 6 amplify rows, only rows 4 and 5 are searched, so another
            // channel's own row keeps its dye even if the name is the same.
            tagAnaAmplifyPara* row = m_pAnalysisPara->GetAmplifyParaBy(i);
            if (row != nullptr && row->strDye == old) {
                row->strDye = dye;
            }
        }
        if (tagAnaMeltCurvePara* row = m_pAnalysisPara->GetMeltCurveParaBy(channel)) {
            row->strDye = dye;
        }
    }
    if (CString* label = m_lnkDyeName.GetAt(channel)) {
        *label = dye;
    }
    return 0;
}

// Takes the first project of the file and ignores the rest. Returns 1 when loaded, or 0 with this
// item unchanged.
int CReagentItem::OpenFile(const CString& path)
{
    std::vector<CReagentItem*> read;
    if (ReadProjectFile(path, read) != PROJECT_FILE_OK || read.empty()) {
        // The items read belong to this function, so any already in the list are freed on failure
        // too.
        for (CReagentItem* item : read) {
            delete item;
        }
        return 0;
    }
    // CopyFrom duplicates the matrix and parameters, so the source can be deleted afterwards.
    CopyFrom(read.front());
    // An imported project is the user's own, whatever it was where it came from.
    m_bEditable = 1;
    for (CReagentItem* item : read) {
        delete item;
    }
    return 1;
}

// Writes a list holding this item alone, the place from which OpenFile takes it.
int CReagentItem::SaveFile(const CString& path) const
{
    return WriteProjectFile(path, {this}) ? 1 : 0;
}
