/*
 * Holds one qPCR experiment document in memory: protocol, wells, dyes, analysis settings, raw
 * readings and the curves derived from them. Scans append raw values per channel and well under
 * DATA_RAW; CExperimentCurves then reads them and stores its results in the same two maps under
 * other codes, from which the getters copy. Channel and well counts size the dye tables, wells and
 * curve sets, so a change of either resizes the dependents together. The data lock guards the run
 * data between threads, and because locked methods call each other it must allow re-entry by the
 * same thread.
 */
#include "external/cyclonix/CExperimentData.h"

#include "external/cyclonix/CDBDyeInfo.h"
#include "external/cyclonix/CExperimentCurves.h"
#include "external/cyclonix/CExperimentFile.h"
#include "external/cyclonix/CRawDataWorkbook.h"
#include "external/cyclonix/CReagentItem.h"
#include "external/cyclonix/CSampleSetWorkbook.h"
#include "external/cyclonix/CyclonixFormat.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <set>

// Shared by all documents. While it is null, the sample set calls that take no path end with
// SAMPLE_SET_NO_PATH.
CExperimentData::PathChooser CExperimentData::s_pathChooser = nullptr;

// The order in the body matters little for the crosstalk tables, but ResizeWells needs the default
// row, column and channel counts to be set already. A channel without an entry in the dye or
// colour table gets an empty name and colour 0, because both lookups check their range.
CExperimentData::CExperimentData()
    : m_pAnalysisPara(new CDataAnalysisPara), m_pExpInfo(new CExperimentInfo),
      m_pReagentItem(new CReagentItem), m_arrFilter(DefaultFilterList())
{
    AllocCrosstalk();
    ResizeWells(m_nRows * m_nCols);
    m_temperature.SetChannelCount(m_nTempChannelCount);
}

// The document owns these four objects and the crosstalk rows outright. TakeContentFrom exchanges
// the pointers instead of copying them, so each document still frees exactly one set.
CExperimentData::~CExperimentData()
{
    FreeCrosstalk();
    delete m_pTurbidityCalib;
    delete m_pAnalysisPara;
    delete m_pExpInfo;
    delete m_pReagentItem;
}

// Takes the pointer by reference so that the caller's own variable becomes null and can't be used
// after the delete. A null pointer passes through without effect.
void CExperimentData::DeleteExperimentData(CExperimentData*& document)
{
    delete document;
    document = nullptr;
}

// Both tables get the full kMaxChannelCount size whatever the current channel count is, so
// SetChannelCount never has to reallocate them. The trailing parentheses zero every element.
void CExperimentData::AllocCrosstalk()
{
    m_ppAmpCrosstalk = new float*[kMaxChannelCount];
    m_ppMeltCrosstalk = new float*[kMaxChannelCount];
    for (int row = 0; row < kMaxChannelCount; ++row) {
        m_ppAmpCrosstalk[row] = new float[kMaxChannelCount]();
        m_ppMeltCrosstalk[row] = new float[kMaxChannelCount]();
    }
}

// Needs both tables to be allocated, since the loop indexes them before they are set to null. The
// row count must match the one in AllocCrosstalk.
void CExperimentData::FreeCrosstalk()
{
    for (int row = 0; row < kMaxChannelCount; ++row) {
        delete[] m_ppAmpCrosstalk[row];
        delete[] m_ppMeltCrosstalk[row];
    }
    delete[] m_ppAmpCrosstalk;
    delete[] m_ppMeltCrosstalk;
    m_ppAmpCrosstalk = nullptr;
    m_ppMeltCrosstalk = nullptr;
}

// ---- Files (paths; reading and writing live in CExperimentFile) ----

// Saves come from the run thread and the user-interface thread at once; the data lock
// keeps them (and the path they share) in turn.
int CExperimentData::SaveFile(int which)
{
    auto lock = LockData();
    // The backup branch calls SaveToPath directly and so leaves m_strFilePath and m_bNewFile
    // alone: a backup does not turn into the document's own file, and a new document still counts
    // as new afterwards.
    if (which == 1) {
        if (m_strBackupPath.IsEmpty()) {
            return FILE_BAD_ARGUMENT;
        }
        // The backup folder is the library's own; the first run of a program folder makes it.
        std::error_code error;
        // The error_code form does not throw when the folder can't be made. The code isn't looked
        // at here; the caller gets the result of the save that follows.
        std::filesystem::create_directories(std::filesystem::path(m_strBackupPath.ToUtf8()).parent_path(),
                                            error);
        return SaveToPath(m_strBackupPath, FILE_KIND_DATA);
    }
    if (m_strFilePath.IsEmpty()) {
        return FILE_BAD_ARGUMENT;
    }
    // The overload takes its path by reference and assigns it to m_strFilePath on success. The
    // copy keeps its argument from being that same member.
    const CString path = m_strFilePath;
    return SaveFile(path, m_bTemplateFile != 0 ? FILE_KIND_TEMPLATE : FILE_KIND_DATA);
}

int CExperimentData::SaveFile(const CString& path, int kind)
{
    // The range test relies on FILE_KIND_DATA being the lowest kind and FILE_KIND_PROTOCOL the
    // highest; a new kind has to lie between them or move the bound.
    if (path.IsEmpty() || kind < FILE_KIND_DATA || kind > FILE_KIND_PROTOCOL) {
        return FILE_BAD_ARGUMENT;
    }
    auto lock = LockData();
    const int result = SaveToPath(path, kind);
    if (result == FILE_OK) {
        m_bNewFile = 0;
        // Only a data save moves the document to the new path. After a template or protocol
        // export, the next plain save still goes to the earlier data file.
        if (kind == FILE_KIND_DATA) {
            m_strFilePath = path;
        }
    }
    return result;
}

int CExperimentData::OpenFile(const CString& path, int /*mode*/)
{
    if (path.IsEmpty()) {
        return FILE_NOT_FOUND;
    }
    // Path and new-file flag change only after a successful load, so after a failed one the
    // document still points at the file it had before.
    const int result = LoadFromPath(path);
    if (result == FILE_OK) {
        m_strFilePath = path;
        m_bNewFile = 0;
    }
    return result;
}

// Builds the path that SaveFile(1) writes to, from a local time stamp plus milliseconds. It only
// composes the text; the folder is created at the first backup save. Until this has been called,
// that save returns FILE_BAD_ARGUMENT.
void CExperimentData::CreateBackupFilePath(const CString& startupPath)
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::int64_t seconds = duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    const int millis = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    // The separators are stripped because a colon is not allowed in Windows file names and the
    // blank would sit awkwardly in a path. A text of the form yyyy-mm-dd hh:mm:ss with 42
    // milliseconds becomes yyyymmdd_hhmmss_042.
    CString stamp = FormatLocalDateTime(seconds);
    stamp.Remove(u'-');
    stamp.Remove(u':');
    stamp.Replace(u' ', u'_');
    CString suffix;
    suffix.Format(u"_%03d", millis);
    // Two starts within the same millisecond are not possible from the user interface,
    // but a stamp equal to the last one would overwrite that run's copy.
    if (stamp + suffix == m_strBackupStamp) {
        suffix += u"b";
    }
    m_strBackupStamp = stamp + suffix;
    // A slash is added only when the folder is not empty and lacks one. An empty start folder
    // therefore gives a path relative to the working directory instead of one at the file system
    // root.
    CString folder = startupPath;
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != u'/') {
        folder += u'/';
    }
    CString title = m_strFileName.IsEmpty() ? m_pExpInfo->GetExpName() : m_strFileName;
    m_strBackupPath = folder + u"Data2/Backup/" + title + u"_" + m_strBackupStamp + u".qstd";
}

CString CExperimentData::MakeIVDResultFilePath(const CString& folder, const CString& name)
{
    return JoinPath(folder, name + u".xlsx");
}

// A folder set for the document wins over the file path from the run information. Both result
// workbooks use this and IVDResultName, so they land side by side and differ only in the _Data
// ending.
CString CExperimentData::IVDResultFolder() const
{
    return m_strIvdFolder.IsEmpty() ? m_pExpInfo->GetFilePath() : m_strIvdFolder;
}

CString CExperimentData::IVDResultName() const
{
    return m_strIvdName.IsEmpty() ? m_pExpInfo->GetExpName() : m_strIvdName;
}

CString CExperimentData::GetIVDResultFileSavePath() const
{
    return MakeIVDResultFilePath(IVDResultFolder(), IVDResultName());
}

CString CExperimentData::GetIVDResultFileSavePath2() const
{
    return JoinPath(IVDResultFolder(), IVDResultName() + u"_Data.xlsx");
}

// ---- Run information ----

void CExperimentData::SetHardwareInfo(const CHardwareInfo& info)
{
    auto lock = LockData();
    m_hardware = info;
}

CHardwareInfo CExperimentData::GetHardwareInfo() const
{
    auto lock = LockData();
    return m_hardware;
}

// The count is held within 0 to 16, and the temperature store receives the clamped value, not the
// argument, so the two agree: a request for 20 sets 16 in both.
void CExperimentData::SetTempChannelCount(int count)
{
    auto lock = LockData();
    m_nTempChannelCount = std::clamp(count, 0, 16);
    m_temperature.SetChannelCount(m_nTempChannelCount);
}

void CExperimentData::SetStartTime(std::int64_t seconds)
{
    m_pExpInfo->SetStartTime(seconds);
}

void CExperimentData::SetEndTime(std::int64_t seconds)
{
    m_pExpInfo->SetEndTime(seconds);
}

CString CExperimentData::GetStartTimeString() const
{
    return FormatLocalDateTime(m_pExpInfo->m_tStartTime);
}

CString CExperimentData::GetEndTimeString() const
{
    return FormatLocalDateTime(m_pExpInfo->m_tEndTime);
}

CString CExperimentData::GetEndTimeYMDString() const
{
    return FormatLocalDate(m_pExpInfo->m_tEndTime);
}

// Prefers the two recorded times: a start of 1000 and an end of 4600 format 3600 seconds. If the
// start is not set, or the end lies before it, as with the end time of 0 left by DeleteRunData,
// the total stored in the run information is used instead.
CString CExperimentData::GetTotalTimeString() const
{
    const std::int64_t start = m_pExpInfo->m_tStartTime;
    const std::int64_t end = m_pExpInfo->m_tEndTime;
    if (start > 0 && end >= start) {
        return FormatDuration(end - start);
    }
    return FormatDuration(m_pExpInfo->m_nTotalSec);
}

void CExperimentData::SetTempTarget(float t1, float t2, float t3)
{
    auto lock = LockData();
    m_arrTempTarget[0] = t1;
    m_arrTempTarget[1] = t2;
    m_arrTempTarget[2] = t3;
}

// Each output is optional and skipped when null. The lock makes the three values come from one
// SetTempTarget call, not a mix of two.
void CExperimentData::GetTempTarget(float* t1, float* t2, float* t3) const
{
    auto lock = LockData();
    if (t1 != nullptr) {
        *t1 = m_arrTempTarget[0];
    }
    if (t2 != nullptr) {
        *t2 = m_arrTempTarget[1];
    }
    if (t3 != nullptr) {
        *t3 = m_arrTempTarget[2];
    }
}

// An abnormal line goes into both lists, so the run log stays complete and the abnormal log is a
// subset of it in the same order.
void CExperimentData::AddLog(const CString& line, int abnormal)
{
    auto lock = LockData();
    m_arrLog.push_back(line);
    if (abnormal != 0) {
        m_arrAbnormalLog.push_back(line);
    }
}

namespace {

CString JoinLines(const std::vector<CString>& lines)
{
    CString text;
    for (const auto& line : lines) {
        // The newline is written before a line and only once there is text, so the result has no
        // trailing newline. Empty lines at the start vanish: "", "a", "b" gives "a" and "b" with
        // one newline between them.
        if (!text.IsEmpty()) {
            text += u"\n";
        }
        text += line;
    }
    return text;
}

} // namespace

CString CExperimentData::GetRunLog() const
{
    auto lock = LockData();
    return JoinLines(m_arrLog);
}

CString CExperimentData::GetAbnormalLog() const
{
    auto lock = LockData();
    return JoinLines(m_arrAbnormalLog);
}

// ---- Protocol ----

void CExperimentData::SetSegment(const CLinkList<CSegItemInfo>& segments)
{
    m_lnkSegment.Copy(segments);
}

void CExperimentData::SetSegment(const CLinkList<CSegItemInfo>* segments)
{
    m_lnkSegment.Copy(segments);
}

int CExperimentData::CheckSegmentExistDataCollect() const
{
    for (auto* node = m_lnkSegment.head; node != nullptr; node = node->next) {
        if (node->value.GetBeExistCollect() != 0) {
            return 1;
        }
    }
    return 0;
}

// Looks only at segments that are not melt segments and that collect data. A one-cycle hold
// without collection therefore never triggers it, and a segment with exactly the given number of
// cycles doesn't either.
int CExperimentData::IsExistAmpSegmentLessThanCycleNum(int cycles) const
{
    for (auto* node = m_lnkSegment.head; node != nullptr; node = node->next) {
        const CSegItemInfo& segment = node->value;
        if (segment.GetBeMeltSeg() == 0 && segment.GetBeExistCollect() != 0 && segment.m_nCycleNum < cycles) {
            return 1;
        }
    }
    return 0;
}

// Adds up the cycles of the non-melt segments up to and including the first one that collects. A
// 1-cycle hold followed by 40 collecting cycles gives 41, not 40. Without a collecting segment the
// sum is dropped and 0 returned.
int CExperimentData::GetFirstEndCollectCycleNum() const
{
    int cycles = 0;
    for (auto* node = m_lnkSegment.head; node != nullptr; node = node->next) {
        const CSegItemInfo& segment = node->value;
        if (segment.GetBeMeltSeg() != 0) {
            continue;
        }
        cycles += segment.m_nCycleNum;
        if (segment.GetBeExistCollect() != 0) {
            return cycles;
        }
    }
    return 0;
}

namespace {

// The first all-points step and the step run before it, in run order.
bool FindFirstMeltStep(const CLinkList<CSegItemInfo>& segments, const CStepItemInfo** melt,
                       const CStepItemInfo** before)
{
    // Declared outside both loops so that it carries over from the last step of one segment to the
    // first step of the next. It stays null only when the melt step is the very first of the
    // protocol.
    const CStepItemInfo* previous = nullptr;
    for (auto* seg = segments.head; seg != nullptr; seg = seg->next) {
        for (auto* step = seg->value.m_lnkStep.head; step != nullptr; step = step->next) {
            if (step->value.GetBeCollectAll() != 0) {
                *melt = &step->value;
                *before = previous;
                return true;
            }
            previous = &step->value;
        }
    }
    return false;
}

} // namespace

// Returns 0 and leaves both outputs untouched when no step collects all points. With steps at 95,
// 60 and then an all-points step at 95, the range is 60 to 95; if the all-points step comes first,
// start and end are equal.
int CExperimentData::GetFirstMeltCollectStartAndEndTemperature(double& start, double& end) const
{
    const CStepItemInfo* melt = nullptr;
    const CStepItemInfo* before = nullptr;
    if (!FindFirstMeltStep(m_lnkSegment, &melt, &before)) {
        return 0;
    }
    // A melt ramp starts where the step before it holds and climbs to the melt step's temperature.
    start = before != nullptr ? before->m_fTemperature : melt->m_fTemperature;
    end = melt->m_fTemperature;
    return 1;
}

// A result of 0.0 stands for "no melt step" as well as for a real 0 degrees. Callers that must
// tell them apart need the return value of GetFirstMeltCollectStartAndEndTemperature.
float CExperimentData::GetFirstMeltStepStartTem() const
{
    double start = 0.0;
    double end = 0.0;
    return GetFirstMeltCollectStartAndEndTemperature(start, end) != 0 ? static_cast<float>(start) : 0.0f;
}

float CExperimentData::GetFirstMeltStepEndTem() const
{
    double start = 0.0;
    double end = 0.0;
    return GetFirstMeltCollectStartAndEndTemperature(start, end) != 0 ? static_cast<float>(end) : 0.0f;
}

void CExperimentData::CorrectSegmentNameByLanguage(const CString& oldBase, const CString& newBase)
{
    for (auto* node = m_lnkSegment.head; node != nullptr; node = node->next) {
        node->value.CorrectNameLanguage(oldBase, newBase);
    }
}

// Follows the order in which the protocol is written, not the order of repeated cycles: for the
// first step of a cycling segment it gives the last step of the segment before, not that of the
// previous cycle. It returns -1 for the first step of all and for indexes that don't exist.
float CExperimentData::GetPreStepTemperature(int segment, int step) const
{
    float previous = -1.0f;
    int segIndex = 0;
    for (auto* seg = m_lnkSegment.head; seg != nullptr; seg = seg->next, ++segIndex) {
        int stepIndex = 0;
        for (auto* node = seg->value.m_lnkStep.head; node != nullptr; node = node->next, ++stepIndex) {
            if (segIndex == segment && stepIndex == step) {
                return previous;
            }
            previous = node->value.m_fTemperature;
        }
    }
    return -1.0f;
}

int CExperimentData::GetPreStepDelay(int segment, int step) const
{
    const CSegItemInfo* seg = m_lnkSegment.GetAt(segment);
    const CStepItemInfo* current = seg != nullptr ? seg->GetStepAt(step) : nullptr;
    const float previous = GetPreStepTemperature(segment, step);
    if (current == nullptr || previous < 0.0f || current->m_fRampRate <= 0.0f) {
        return 0;
    }
    return static_cast<int>(std::ceil(std::fabs(current->m_fTemperature - previous) / current->m_fRampRate));
}

// Adding 9 before the integer division rounds up, so each started block of 10 µl counts: 20 gives
// 0, 21 and 30 give 1, 31 gives 2. The temperature has no influence.
int CExperimentData::GetStepVolumeDelaySec(float /*temperature*/) const
{
    // Larger reactions take longer to follow the block: one extra second per 10 µl above 20 µl.
    return m_nReactionVolume > 20 ? (m_nReactionVolume - 20 + 9) / 10 : 0;
}

// Sums the delay over the steps, either once per segment or multiplied by its cycles. At 40 µl a
// step costs 2 seconds, so three steps and 40 cycles add 240 seconds with cycles and 6 without. A
// cycle count below 1 is taken as 1, so the segment still counts.
int CExperimentData::GetTotalVolumeDelaySec(int withCycles) const
{
    int total = 0;
    for (auto* seg = m_lnkSegment.head; seg != nullptr; seg = seg->next) {
        int perCycle = 0;
        for (auto* step = seg->value.m_lnkStep.head; step != nullptr; step = step->next) {
            perCycle += GetStepVolumeDelaySec(step->value.m_fTemperature);
        }
        total += perCycle * (withCycles != 0 ? std::max(seg->value.m_nCycleNum, 1) : 1);
    }
    return total;
}

// Extends a segment, possibly while it runs. Nothing changes unless 0 is returned; -1 means no
// such segment, -2 a melt segment and -3 a negative number or a total above 999. With 40 cycles in
// place, adding 959 is accepted and 960 refused.
int CExperimentData::AddCycle(int segment, int cycles)
{
    // The run thread reads the cycle count of the running segment under the same lock.
    auto lock = LockData();
    CSegItemInfo* seg = m_lnkSegment.GetAt(segment);
    if (seg == nullptr) {
        return -1;
    }
    if (seg->GetBeMeltSeg() != 0) {
        return -2;
    }
    if (cycles < 0 || seg->m_nCycleNum + cycles > 999) {
        return -3;
    }
    seg->m_nCycleNum += cycles;
    return 0;
}

// ---- Plate and wells ----

void CExperimentData::SetPlateInfo(int first, int second, int third, int columns, int rows)
{
    m_arrPlateInfo[0] = first;
    m_arrPlateInfo[1] = second;
    m_arrPlateInfo[2] = third;
    // An unchanged size returns before ResizeWells. The limit is 384 wells, as on a 16 by 24
    // plate.
    if (columns <= 0 || rows <= 0 || columns * rows > 384 || (columns == m_nCols && rows == m_nRows)) {
        return;
    }
    auto lock = LockData();
    m_nCols = columns;
    m_nRows = rows;
    ResizeWells(columns * rows);
}

// Grows or shrinks the plate while wells below both counts keep their content and linear index;
// after a change of the column count the same index may mean another position. Going from 32 to 96
// creates wells 32 to 95. Shrinking destroys the wells beyond the count, so pointers obtained
// earlier from GetTubeInfoAt or GetAllTubeInfoPtr must not be kept across this call.
void CExperimentData::ResizeWells(int count)
{
    const int old = GetTubeCount();
    m_arrTube.resize(static_cast<size_t>(count));
    for (int index = old; index < count; ++index) {
        m_arrTube[index] = std::make_unique<CTubeInfo>(index);
        m_arrTube[index]->InitDyeChannel(m_nChannelCount);
        for (int channel = 0; channel < m_nChannelCount; ++channel) {
            CDyeTargetInfo* target = m_arrTube[index]->GetTargetInfo(channel);
            target->m_strDyeName = GetOneChannelDyeName(channel);
            target->m_clrTarget = GetChannelColor(channel);
        }
    }
    // The curve sets take their well count from m_arrTube, so this has to follow the resize above.
    // Afterwards well indexes are valid alike in wells, x values and stored curves.
    m_arrAmpX.resize(static_cast<size_t>(count));
    m_arrMeltX.resize(static_cast<size_t>(count));
    for (auto& entry : m_mapAmplify) {
        ResizeCurveSet(entry.second);
    }
    for (auto& entry : m_mapMelt) {
        ResizeCurveSet(entry.second);
    }
}

CTubeInfo* CExperimentData::GetTubeInfoAt(int index) const
{
    return index >= 0 && index < GetTubeCount() ? m_arrTube[index].get() : nullptr;
}

// The pointers remain owned by the document. The vector is only a view in well order and goes
// stale when the plate size changes.
std::vector<CTubeInfo*> CExperimentData::GetAllTubeInfoPtr() const
{
    std::vector<CTubeInfo*> wells;
    wells.reserve(m_arrTube.size());
    for (const auto& well : m_arrTube) {
        wells.push_back(well.get());
    }
    return wells;
}

void CExperimentData::SetTubeInfo(const CTubeInfo* wells, int count)
{
    if (wells == nullptr || count <= 0) {
        return;
    }
    const int n = std::min(count, GetTubeCount());
    for (int index = 0; index < n; ++index) {
        *m_arrTube[index] = wells[index];
        // Copying a well brings its source index along, so the position is set again.
        // SetTubeInfoToBeAllProcessed looks up curves by m_nTubeIndex and would read another
        // well's data otherwise.
        m_arrTube[index]->m_nTubeIndex = index;
    }
}

void CExperimentData::SetTubeInfo(const std::vector<CTubeInfo*>& wells)
{
    const int n = std::min(static_cast<int>(wells.size()), GetTubeCount());
    for (int index = 0; index < n; ++index) {
        // Null entries leave the well as it is. The pointer comparison skips copying a well onto
        // itself, which happens when the list came from GetAllTubeInfoPtr of this document.
        if (wells[index] != nullptr && wells[index] != m_arrTube[index].get()) {
            *m_arrTube[index] = *wells[index];
            m_arrTube[index]->m_nTubeIndex = index;
        }
    }
}

void CExperimentData::DeleteAllTubeInfo()
{
    for (auto& well : m_arrTube) {
        well->Reset(CTubeInfo::RESET_ALL);
    }
}

int CExperimentData::IsAllNoneSampleType() const
{
    for (const auto& well : m_arrTube) {
        if (well->GetBeNoneSampleType() == 0) {
            return 0;
        }
    }
    return 1;
}

// Wells without a sample type are exempt, so a plate that has none in use also yields 1.
// IsAllNoneSampleType tells that case apart.
int CExperimentData::IsSampleIdSetAtExceptNoneSampleType() const
{
    for (const auto& well : m_arrTube) {
        if (well->GetBeNoneSampleType() == 0 && well->m_strSampleID.IsEmpty()) {
            return 0;
        }
    }
    return 1;
}

void CExperimentData::SetTubeChannelSelectState(int channel, int state)
{
    for (auto& well : m_arrTube) {
        well->SetChannelSelectState(channel, state);
    }
}

// Brings the well setup in line with the raw data that was actually collected. In a well with
// data, each channel that has points becomes selected, and a missing sample type turns into
// unknown so the well takes part in the analysis. Channels without data are not deselected, and
// wells without data stay as they are.
void CExperimentData::SetTubeInfoToBeAllProcessed()
{
    auto lock = LockData();
    const CurveSet* raw = FindAmplifyCurves(DATA_RAW);
    for (auto& well : m_arrTube) {
        bool hasData = false;
        for (int channel = 0; raw != nullptr && channel < static_cast<int>(raw->size()); ++channel) {
            if (!(*raw)[channel][well->m_nTubeIndex].empty()) {
                hasData = true;
                well->SetChannelSelectState(channel, 1);
            }
        }
        if (!hasData) {
            continue;
        }
        well->m_bProcessed = 1;
        if (well->GetBeNoneSampleType() != 0) {
            well->m_eSampleType = SAMPLE_TYPE_UNKNOWN;
        }
    }
}

// The result points at a member that is rebuilt on each call, so it belongs to the document and
// shows the latest request only. It does not follow later edits of the wells.
CSamIdSiteRelation* CExperimentData::GetSampleIdSiteIndexRelation(int horizontal)
{
    std::vector<const CTubeInfo*> wells;
    for (const auto& well : m_arrTube) {
        wells.push_back(well.get());
    }
    m_relation.Build(wells, m_nRows, m_nCols, horizontal != 0);
    return &m_relation;
}

std::vector<int> CExperimentData::GetChannelIsSelectedByAtLeastOneTube() const
{
    std::vector<int> selected(static_cast<size_t>(m_nChannelCount), 0);
    for (const auto& well : m_arrTube) {
        if (well->GetBeNoneSampleType() != 0) {
            continue;
        }
        for (int channel = 0; channel < m_nChannelCount; ++channel) {
            if (well->GetSampleChannelSelectState(channel) != 0) {
                selected[channel] = 1;
            }
        }
    }
    return selected;
}

// Gives one title per channel, in channel order. The target comes from the first used well that
// has the channel selected and named; if there is none, the brackets stay empty, so dye FAM gives
// "FAM()".
std::vector<CString> CExperimentData::GetResultFileDyeTargetTitle() const
{
    std::vector<CString> titles;
    for (int channel = 0; channel < m_nChannelCount; ++channel) {
        CString target;
        for (const auto& well : m_arrTube) {
            if (well->GetBeNoneSampleType() == 0 && well->GetSampleChannelSelectState(channel) != 0 &&
                !well->GetTargetName(channel).IsEmpty()) {
                target = well->GetTargetName(channel);
                break;
            }
        }
        titles.push_back(GetOneChannelDyeName(channel) + u"(" + target + u")");
    }
    return titles;
}

void CExperimentData::SetSampleSetPathChooser(PathChooser chooser)
{
    s_pathChooser = chooser;
}

// The chooser is called with 0 to pick a file to read and with 1, plus a suggested name, to pick
// one to write. An empty answer means that nothing was chosen and is reported as
// SAMPLE_SET_NO_PATH.
int CExperimentData::InputSampleSetInfo(const std::vector<int>& sampleTypes)
{
    const CString path = s_pathChooser != nullptr ? s_pathChooser(0, CString()) : CString();
    if (path.IsEmpty()) {
        return SAMPLE_SET_NO_PATH;
    }
    return InputSampleSetInfo(sampleTypes, path);
}

int CExperimentData::ExportSampleSetInfo(int vertical, int withSamples)
{
    const CString name = m_strFileName.IsEmpty() ? m_pExpInfo->GetExpName() : m_strFileName;
    const CString path = s_pathChooser != nullptr ? s_pathChooser(1, name + u"_SampleSet.xlsx") : CString();
    if (path.IsEmpty()) {
        return SAMPLE_SET_NO_PATH;
    }
    return ExportSampleSetInfo(vertical, withSamples, path);
}

// ---- Channels and dyes ----

void CExperimentData::SetChannelCount(int count)
{
    count = std::clamp(count, 0, kMaxChannelCount);
    auto lock = LockData();
    // Has to be set before the curve sets are resized, since ResizeCurveSet reads it, and the name
    // and colour tables must grow before the wells, whose new targets copy from them.
    m_nChannelCount = count;
    m_arrDyeName.resize(static_cast<size_t>(count));
    m_arrChannelColor.resize(static_cast<size_t>(count), 0);
    for (auto& well : m_arrTube) {
        const int old = well->GetTargetCount();
        well->m_arrTarget.resize(static_cast<size_t>(count));
        for (int channel = old; channel < count; ++channel) {
            CDyeTargetInfo& target = well->m_arrTarget[channel];
            target.m_nChannelNo = channel + 1;
            target.m_strDyeName = m_arrDyeName[channel];
            target.m_clrTarget = m_arrChannelColor[channel];
        }
    }
    for (auto& entry : m_mapAmplify) {
        ResizeCurveSet(entry.second);
    }
    for (auto& entry : m_mapMelt) {
        ResizeCurveSet(entry.second);
    }
}

void CExperimentData::SetChannelDyeName(const std::vector<CString>& names)
{
    const int n = std::min(static_cast<int>(names.size()), m_nChannelCount);
    for (int channel = 0; channel < n; ++channel) {
        SetOneChannelDyeName(channel, names[channel]);
    }
}

// Keeps the channel table and the copy in each well's target equal; both are read elsewhere. A
// channel out of range is ignored.
void CExperimentData::SetOneChannelDyeName(int channel, const CString& name)
{
    if (channel < 0 || channel >= m_nChannelCount) {
        return;
    }
    m_arrDyeName[channel] = name;
    for (auto& well : m_arrTube) {
        if (CDyeTargetInfo* target = well->GetTargetInfo(channel)) {
            target->m_strDyeName = name;
        }
    }
}

CString CExperimentData::GetOneChannelDyeName(int channel) const
{
    return channel >= 0 && channel < static_cast<int>(m_arrDyeName.size()) ? m_arrDyeName[channel]
                                                                           : CString();
}

int CExperimentData::GetBeValidChannelDyeName() const
{
    if (m_nChannelCount <= 0) {
        return 0;
    }
    // The names must be unique as well as present: insert reports false for a name already in the
    // set, so A, B, A fails at the third channel. Without channels the answer is 0 too.
    std::set<CString> seen;
    for (int channel = 0; channel < m_nChannelCount; ++channel) {
        const CString name = GetOneChannelDyeName(channel);
        if (name.IsEmpty() || !seen.insert(name).second) {
            return 0;
        }
    }
    return 1;
}

// Rebuilds the channel table from the wells, the reverse of SetOneChannelDyeName. The first well
// with a name for the channel decides; a channel unnamed in all wells keeps its present name.
// Wells that carry a different name are not changed.
int CExperimentData::GetChannelDyeNameFromTubeInfo()
{
    for (int channel = 0; channel < m_nChannelCount; ++channel) {
        for (const auto& well : m_arrTube) {
            const CString dye = well->GetDyeName(channel);
            if (!dye.IsEmpty()) {
                m_arrDyeName[channel] = dye;
                break;
            }
        }
    }
    return GetBeValidChannelDyeName();
}

void CExperimentData::SetChannelDyeNameIfEmpty(const std::vector<CString>& names)
{
    const int n = std::min(static_cast<int>(names.size()), m_nChannelCount);
    for (int channel = 0; channel < n; ++channel) {
        if (m_arrDyeName[channel].IsEmpty()) {
            SetOneChannelDyeName(channel, names[channel]);
        }
    }
}

void CExperimentData::SetChannelColor(int channel, COLORREF color)
{
    if (channel < 0 || channel >= m_nChannelCount) {
        return;
    }
    m_arrChannelColor[channel] = color;
}

COLORREF CExperimentData::GetChannelColor(int channel) const
{
    return channel >= 0 && channel < static_cast<int>(m_arrChannelColor.size()) ? m_arrChannelColor[channel]
                                                                                : 0;
}

// Fills and returns an entry of a cache owned by the document. Only the requested entry is
// refreshed, and the resize can move the storage once the channel count has changed, so callers
// should use the pointer at once and not keep it.
tagDyeChannelInfo* CExperimentData::GetDyeChannelInfo(int index)
{
    if (index < 0 || index >= m_nChannelCount) {
        return nullptr;
    }
    m_arrDyeChannelInfo.resize(static_cast<size_t>(m_nChannelCount));
    tagDyeChannelInfo& info = m_arrDyeChannelInfo[index];
    info.nChannelNo = index + 1;
    info.strDyeName = GetOneChannelDyeName(index);
    info.strTargetName.Empty();
    for (const auto& well : m_arrTube) {
        if (!well->GetTargetName(index).IsEmpty()) {
            info.strTargetName = well->GetTargetName(index);
            break;
        }
    }
    return &info;
}

void CExperimentData::InitDyeChannelInfo(const std::vector<CString>& dyes,
                                         const std::vector<COLORREF>& colors)
{
    SetChannelCount(static_cast<int>(dyes.size()));
    // Runs to m_nChannelCount, which SetChannelCount may have clamped below the length of the
    // list, so surplus dyes are ignored. A missing colour becomes 0.
    for (int channel = 0; channel < m_nChannelCount; ++channel) {
        SetOneChannelDyeName(channel, dyes[channel]);
        const COLORREF color = channel < static_cast<int>(colors.size()) ? colors[channel] : 0;
        SetChannelColor(channel, color);
        // SetChannelColor changes only the channel table, unlike the setter for names, so the
        // colour of each well's target is written here.
        for (auto& well : m_arrTube) {
            well->GetTargetInfo(channel)->m_clrTarget = color;
        }
    }
}

// m_nCalibrateChannel counts from 1, so 0 means that none is chosen. A channel above the current
// count switches the calibration off instead of pointing at missing data.
int CExperimentData::GetBeUseTurbidityCalibration() const
{
    return m_nCalibrateMethod != 0 && m_nCalibrateChannel >= 1 && m_nCalibrateChannel <= m_nChannelCount ? 1
                                                                                                         : 0;
}

namespace {

void SetState(std::vector<int>& states, int channelCount, int channel, int state)
{
    if (channel < 0 || channel >= channelCount) {
        return;
    }
    // A list whose length doesn't match the channel count, such as an empty one or one from before
    // a channel change, is first reset to all selected. With 4 channels and an empty list,
    // switching channel 2 off yields 1, 1, 0, 1.
    if (static_cast<int>(states.size()) != channelCount) {
        states.assign(static_cast<size_t>(channelCount), 1);
    }
    states[channel] = state != 0 ? 1 : 0;
}

} // namespace

void CExperimentData::SetMonitorChannelBtSelectState(int channel, int state)
{
    SetState(m_arrMonitorSel, m_nChannelCount, channel, state);
}

void CExperimentData::SetMonitorChannelBtAllSelected()
{
    m_arrMonitorSel.assign(static_cast<size_t>(m_nChannelCount), 1);
}

void CExperimentData::SetDataAnaChannelBtSelectState(int channel, int state)
{
    SetState(m_arrAnalysisSel, m_nChannelCount, channel, state);
}

void CExperimentData::SetDataAnaChannelBtAllSelected()
{
    m_arrAnalysisSel.assign(static_cast<size_t>(m_nChannelCount), 1);
}

// ---- Analysis parameters ----

void CExperimentData::SetAnalysisPara(const CDataAnalysisPara& para)
{
    if (m_pAnalysisPara == nullptr) {
        m_pAnalysisPara = new CDataAnalysisPara;
    }
    m_pAnalysisPara->CopyFrom(&para);
}

tagAnaAmplifyPara* CExperimentData::GetAmplifyParaBy(int index) const
{
    return m_pAnalysisPara != nullptr ? m_pAnalysisPara->GetAmplifyParaBy(index) : nullptr;
}

// Searches by channel number, which counts from 1 in the rows, so the rows may be in any order. If
// no row carries the number, the row at the same position serves as fallback.
tagAnaMeltCurvePara* CExperimentData::GetMeltAnaParamAt(int channel) const
{
    if (m_pAnalysisPara == nullptr) {
        return nullptr;
    }
    for (int index = 0; index < m_pAnalysisPara->GetMeltCurveParaCount(); ++index) {
        tagAnaMeltCurvePara* row = m_pAnalysisPara->GetMeltCurveParaBy(index);
        if (row->nChannelNo == channel + 1) {
            return row;
        }
    }
    return m_pAnalysisPara->GetMeltCurveParaBy(channel);
}

namespace {

// The source is a flat n by n matrix stored row by row: with n = 4, row 1 column 2 is element 6.
// Cells outside it become 0, so values of a larger earlier matrix do not linger, and a null matrix
// clears the table.
void CopyMatrix(float** target, const double* matrix, int n)
{
    for (int row = 0; row < kMaxChannelCount; ++row) {
        for (int column = 0; column < kMaxChannelCount; ++column) {
            const bool inside = matrix != nullptr && row < n && column < n;
            target[row][column] = inside ? static_cast<float>(matrix[row * n + column]) : 0.0f;
        }
    }
}

} // namespace

void CExperimentData::SetChannelCrossTalkParam(const double* matrix, int n)
{
    CopyMatrix(m_ppAmpCrosstalk, matrix, std::clamp(n, 0, kMaxChannelCount));
}

void CExperimentData::SetMeltCrossTalkParam(const double* matrix, int n)
{
    CopyMatrix(m_ppMeltCrosstalk, matrix, std::clamp(n, 0, kMaxChannelCount));
}

tagFilterItem* CExperimentData::GetFilterBy(int index)
{
    return index >= 0 && index < GetFilterCount() ? &m_arrFilter[index] : nullptr;
}

std::vector<tagFilterItem> CExperimentData::DefaultFilterList()
{
    std::vector<tagFilterItem> filters(6, tagFilterItem{0, 2, 3, 1, 3});
    filters[0] = tagFilterItem{1, 1, 1, 5, 0};
    filters[1] = tagFilterItem{1, 2, 3, 1, 3};
    return filters;
}

void CExperimentData::SetTurbidityCalib(const CCalibrateParaTurbidity* calib)
{
    delete m_pTurbidityCalib;
    m_pTurbidityCalib = calib != nullptr ? new CCalibrateParaTurbidity(*calib) : nullptr;
}

int CExperimentData::SaveCalibratePara()
{
    return -1;
}

int CExperimentData::GetThresholdLogUnits(int kind) const
{
    return kind == 0 || kind == 1 ? m_arrThresholdLogUnits[kind] : 0;
}

// The flag records the units in which the thresholds are currently held, for kind 0 normalized and
// 1 delta Rn. Any nonzero value is stored as 1, and other kinds are ignored, while the getter
// answers 0 for them.
void CExperimentData::SetThresholdLogUnits(int kind, int logUnits)
{
    if (kind == 0 || kind == 1) {
        m_arrThresholdLogUnits[kind] = logUnits != 0 ? 1 : 0;
    }
}

void CExperimentData::SetDefaultAxisCount(int count)
{
    m_arrDefaultAxis.resize(static_cast<size_t>(std::clamp(count, 0, 64)));
}

// An index out of range gives a default axis instead of failing, and the setter ignores such an
// index. SetDefaultAxisCount must therefore come first, or the values are lost.
CAxisInfo CExperimentData::GetDefaultAxisInfoAt(int index) const
{
    return index >= 0 && index < GetDefaultAxisCount() ? m_arrDefaultAxis[index] : CAxisInfo();
}

void CExperimentData::SetDefaultAxisInfoAt(int index, double xMin, double xMax, double yMin, double yMax)
{
    SetDefaultAxisInfoAt(index, CAxisInfo(xMin, xMax, yMin, yMax));
}

void CExperimentData::SetDefaultAxisInfoAt(int index, const CAxisInfo& axis)
{
    if (index >= 0 && index < GetDefaultAxisCount()) {
        m_arrDefaultAxis[index] = axis;
    }
}

// ---- Run data ----

void CExperimentData::ResizeCurveSet(CurveSet& set) const
{
    set.resize(static_cast<size_t>(m_nChannelCount));
    for (auto& channel : set) {
        channel.resize(m_arrTube.size());
    }
}

// Creates the set at its first use and fits it to the current shape. The reference ends when
// ClearProcessedCurves or ClearRunDataLocked erases the entry. Readers use FindAmplifyCurves
// instead, which returns null and adds nothing for a code that has not been computed.
CExperimentData::CurveSet& CExperimentData::AmplifyCurves(int code)
{
    CurveSet& set = m_mapAmplify[code];
    ResizeCurveSet(set);
    return set;
}

CExperimentData::CurveSet& CExperimentData::MeltCurves(int code)
{
    CurveSet& set = m_mapMelt[code];
    ResizeCurveSet(set);
    return set;
}

const CExperimentData::CurveSet* CExperimentData::FindAmplifyCurves(int code) const
{
    auto found = m_mapAmplify.find(code);
    return found != m_mapAmplify.end() ? &found->second : nullptr;
}

const CExperimentData::CurveSet* CExperimentData::FindMeltCurves(int code) const
{
    auto found = m_mapMelt.find(code);
    return found != m_mapMelt.end() ? &found->second : nullptr;
}

// Drops everything that can be computed again and keeps the raw readings. The erase call returns
// the next entry, so the loop never advances an iterator that was just removed.
void CExperimentData::ClearProcessedCurves()
{
    auto lock = LockData();
    for (auto entry = m_mapAmplify.begin(); entry != m_mapAmplify.end();) {
        entry = entry->first == DATA_RAW ? std::next(entry) : m_mapAmplify.erase(entry);
    }
    for (auto entry = m_mapMelt.begin(); entry != m_mapMelt.end();) {
        entry = entry->first == DATA_RAW ? std::next(entry) : m_mapMelt.erase(entry);
    }
    m_arrAmpBaseline.clear();
}

// Adds one point to each well of a channel. The caller holds the lock and has checked the channel,
// which counts from 0 here. Values beyond the plate are ignored, and wells beyond the given count
// get no point.
int CExperimentData::AppendRawValues(CurveSet& set, const unsigned int* values, int count, int channel)
{
    const int wells = std::min(count, GetTubeCount());
    for (int well = 0; well < wells; ++well) {
        set[channel][well].push_back(static_cast<double>(values[well]));
    }
    return 0;
}

// Returns -2 for missing values and -1 for a channel number outside 1 to the channel count. The
// number is checked under the lock because SetChannelCount may change the count on another thread.
int CExperimentData::AddAmplifyFluOriginalData(const unsigned int* values, int count, int channelNo)
{
    if (values == nullptr || count <= 0) {
        return -2;
    }
    auto lock = LockData();
    if (channelNo < 1 || channelNo > m_nChannelCount) {
        return -1;
    }
    return AppendRawValues(AmplifyCurves(DATA_RAW), values, count, channelNo - 1);
}

int CExperimentData::AddMeltFluOriginalData(const unsigned int* values, int count, int channelNo,
                                            double temperature)
{
    if (values == nullptr || count <= 0) {
        return -2;
    }
    auto lock = LockData();
    if (channelNo < 1 || channelNo > m_nChannelCount) {
        return -1;
    }
    CurveSet& set = MeltCurves(DATA_RAW);
    AppendRawValues(set, values, count, channelNo - 1);
    // The first channel scanned at a new point sets the temperature of that point for every well.
    const size_t points = set[channelNo - 1].empty() ? 0 : set[channelNo - 1][0].size();
    for (auto& x : m_arrMeltX) {
        if (x.size() < points) {
            x.push_back(temperature);
        }
    }
    return 0;
}

int CExperimentData::AddAmplifyFluOriginalData(const CUIntArray* values, int channelNo)
{
    return values == nullptr
               ? -2
               : AddAmplifyFluOriginalData(values->GetData(), static_cast<int>(values->GetSize()), channelNo);
}

int CExperimentData::AddMeltFluOriginalData(const CUIntArray* values, int channelNo, double temperature)
{
    return values == nullptr ? -2
                             : AddMeltFluOriginalData(values->GetData(), static_cast<int>(values->GetSize()),
                                                      channelNo, temperature);
}

// Called once per cycle, it adds one x value to each well, independent of the channels. Wells
// missing from the argument get NAN, so the position in the list still equals the cycle index.
int CExperimentData::AddAmplifyCycleX(const std::vector<double>& xPerWell)
{
    auto lock = LockData();
    for (size_t well = 0; well < m_arrAmpX.size(); ++well) {
        m_arrAmpX[well].push_back(well < xPerWell.size() ? xPerWell[well] : NAN);
    }
    return 0;
}

// Shortens the raw curves and their x values to the given number of points; a negative number
// empties them. Curves already computed are not touched and keep their old length until they are
// processed again or cleared.
void CExperimentData::TruncateAmplifyData(int points)
{
    auto lock = LockData();
    const size_t keep = static_cast<size_t>(std::max(points, 0));
    if (auto raw = m_mapAmplify.find(DATA_RAW); raw != m_mapAmplify.end()) {
        for (auto& channel : raw->second) {
            for (auto& well : channel) {
                // Taking the smaller size keeps resize from lengthening a short curve with zeros:
                // with 40 to keep, 45 points become 40 and 38 stay 38.
                well.resize(std::min(well.size(), keep));
            }
        }
    }
    for (auto& x : m_arrAmpX) {
        x.resize(std::min(x.size(), keep));
    }
}

namespace {

// Points collected on every channel that has any: a cycle counts once all channels have it.
int CompletePoints(const CExperimentData::CurveSet* set)
{
    if (set == nullptr) {
        return 0;
    }
    // Starts at -1 to tell "no channel seen yet" from a real count. Channels without points are
    // skipped, so counts of 12, 11 and 0 give 11, the last cycle that both working channels have.
    // Well 0 speaks for its channel, and a set without data ends as 0.
    int points = -1;
    for (const auto& channel : *set) {
        if (channel.empty() || channel[0].empty()) {
            continue;
        }
        const int n = static_cast<int>(channel[0].size());
        points = points < 0 ? n : std::min(points, n);
    }
    return std::max(points, 0);
}

} // namespace

int CExperimentData::GetAmplifyDataNum() const
{
    auto lock = LockData();
    return CompletePoints(FindAmplifyCurves(DATA_RAW));
}

int CExperimentData::GetMeltDataNum() const
{
    auto lock = LockData();
    return CompletePoints(FindMeltCurves(DATA_RAW));
}

double CExperimentData::GetAmplifyCycleX(int well1, int k) const
{
    auto lock = LockData();
    if (well1 < 1 || well1 > GetTubeCount() || k < 0) {
        return NAN;
    }
    const auto& x = m_arrAmpX[well1 - 1];
    // Without a stored x value the cycle number stands in, so index 4 gives 5.0. A stored NAN is
    // returned as it is. Wells count from 1 here and points from 0.
    return k < static_cast<int>(x.size()) ? x[k] : static_cast<double>(k + 1);
}

// Fills all n outputs, with NAN past the last stored temperature. There is no fallback to the
// point number as for amplification, since an index says nothing about a melt temperature.
int CExperimentData::GetMeltCycleX(int well1, int n, double* out) const
{
    if (out == nullptr || n < 0) {
        return -1;
    }
    auto lock = LockData();
    if (well1 < 1 || well1 > GetTubeCount()) {
        return -1;
    }
    const auto& x = m_arrMeltX[well1 - 1];
    for (int k = 0; k < n; ++k) {
        out[k] = k < static_cast<int>(x.size()) ? x[k] : NAN;
    }
    return 0;
}

double CExperimentData::GetMeltCycleX(int well1, int k) const
{
    auto lock = LockData();
    if (well1 < 1 || well1 > GetTubeCount() || k < 0) {
        return NAN;
    }
    const auto& x = m_arrMeltX[well1 - 1];
    return k < static_cast<int>(x.size()) ? x[k] : NAN;
}

namespace {

std::vector<double> CurveOf(const CExperimentData::CurveSet* set, int well, int channel)
{
    if (set == nullptr || channel < 0 || channel >= static_cast<int>(set->size()) || well < 0 ||
        well >= static_cast<int>((*set)[channel].size())) {
        return {};
    }
    return (*set)[channel][well];
}

} // namespace

// Returns a copy, so the caller can go on using the curve after the lock is released, while the
// run thread appends new points. Here the well counts from 0, unlike in the methods that take
// well1.
std::vector<double> CExperimentData::GetAmplifyRawData(int well, int channel) const
{
    auto lock = LockData();
    return CurveOf(FindAmplifyCurves(DATA_RAW), well, channel);
}

std::vector<double> CExperimentData::GetMeltRawData(int well, int channel) const
{
    auto lock = LockData();
    return CurveOf(FindMeltCurves(DATA_RAW), well, channel);
}

void CExperimentData::SetAmplifyRawData(int well, int channel, const std::vector<double>& values)
{
    auto lock = LockData();
    if (well < 0 || well >= GetTubeCount() || channel < 0 || channel >= m_nChannelCount) {
        return;
    }
    AmplifyCurves(DATA_RAW)[channel][well] = values;
}

void CExperimentData::SetMeltRawData(int well, int channel, const std::vector<double>& values,
                                     const std::vector<double>& temperatures)
{
    auto lock = LockData();
    if (well < 0 || well >= GetTubeCount() || channel < 0 || channel >= m_nChannelCount) {
        return;
    }
    MeltCurves(DATA_RAW)[channel][well] = values;
    // The temperatures are kept per well and shared by its channels, so setting a second channel
    // replaces the list given with the first. Callers should pass the same list for each channel
    // of a well.
    m_arrMeltX[well] = temperatures;
}

// Expects the caller to hold the data lock. It removes raw and computed curves, temperatures, logs
// and well results. The lists of x values are emptied one by one, so their outer size still
// matches the plate and later appends can index them.
void CExperimentData::ClearRunDataLocked()
{
    m_mapAmplify.clear();
    m_mapMelt.clear();
    m_arrAmpBaseline.clear();
    for (auto& x : m_arrAmpX) {
        x.clear();
    }
    for (auto& x : m_arrMeltX) {
        x.clear();
    }
    m_temperature.RemoveAll();
    m_arrLog.clear();
    m_arrAbnormalLog.clear();
    for (auto& well : m_arrTube) {
        well->ResetResults();
    }
}

// Puts the document back to its state before a run: beyond the data, the times and the status are
// reset. Protocol, dyes and analysis settings are not touched.
void CExperimentData::DeleteRunData(int /*flag*/)
{
    auto lock = LockData();
    ClearRunDataLocked();
    m_pExpInfo->m_tStartTime = 0;
    m_pExpInfo->m_tEndTime = 0;
    m_pExpInfo->m_nHasRunSec = 0;
    m_nDataStatus = DATA_STATUS_NEW;
}

// Removes the melt curves and the Tm values computed from them, so no well shows a Tm without its
// curve. Amplification data and Ct values are kept.
void CExperimentData::DeleteMeltData(int /*flag*/)
{
    auto lock = LockData();
    m_mapMelt.clear();
    for (auto& x : m_arrMeltX) {
        x.clear();
    }
    for (auto& well : m_arrTube) {
        for (auto& target : well->m_arrTarget) {
            target.m_dTm1 = 0.0;
            target.m_dTm2 = 0.0;
        }
    }
}

void CExperimentData::AddTemperatureData(double timeMs, const std::vector<double>& temps)
{
    auto lock = LockData();
    m_temperature.AddData(timeMs, temps);
}

// Gives the latest reading in hundredths of a degree, so 95.0 becomes 9500. The result is 0
// without data, for an unknown channel and for a reading that is not finite or not above zero. The
// cap holds the product at 4.0e9, below the 32-bit unsigned limit of 4294967295.
unsigned int CExperimentData::GetCurTemp(int channel, int /*flag*/) const
{
    auto lock = LockData();
    const int count = m_temperature.GetDataCount();
    if (count == 0 || channel < 0 || channel >= m_temperature.GetChannelCount()) {
        return 0;
    }
    const double value = m_temperature.GetOneTempData(channel, count - 1);
    if (!std::isfinite(value) || value <= 0.0) {
        return 0;
    }
    return static_cast<unsigned int>(std::lround(std::min(value, 4.0e7) * 100.0));
}

double CExperimentData::GetCurTempCollectTime() const
{
    auto lock = LockData();
    return m_temperature.GetLastTime();
}

// Replaces the run data with curves from outside, one list per well for columns * rows wells, all
// on channel 0. For 12 by 8 the array must hold 96 lists. It returns -2, with the old data intact,
// when the plate has fewer wells.
int CExperimentData::SetTubeData(const std::vector<double>* lists, int columns, int rows)
{
    if (lists == nullptr || columns <= 0 || rows <= 0) {
        return -1;
    }
    const int count = columns * rows;
    if (count > GetTubeCount()) {
        return -2;
    }
    auto lock = LockData();
    // The curves go to raw[0], which exists only if there is at least one channel.
    if (m_nChannelCount < 1) {
        SetChannelCount(1);
    }
    // Must come before the reference to the raw set is taken, because clearing erases the map
    // entries that it would refer to.
    ClearRunDataLocked();
    CurveSet& raw = AmplifyCurves(DATA_RAW);
    for (int well = 0; well < count; ++well) {
        raw[0][well] = lists[well];
        m_arrAmpX[well].clear();
        for (size_t k = 0; k < lists[well].size(); ++k) {
            m_arrAmpX[well].push_back(static_cast<double>(k + 1));
        }
    }
    m_nDataStatus = DATA_STATUS_IDLE;
    return 0;
}

// Holds the lock for the whole write, so the file shows one consistent state. Scans that arrive
// meanwhile wait until it is finished.
int CExperimentData::SaveToPath(const CString& path, int kind) const
{
    auto lock = LockData();
    return CExperimentFile::Save(*this, path, kind);
}

int CExperimentData::LoadFromPath(const CString& path)
{
    auto lock = LockData();
    return CExperimentFile::Load(*this, path);
}

int CExperimentData::InputSampleSetInfo(const std::vector<int>& sampleTypes, const CString& path)
{
    return CSampleSetWorkbook::Read(*this, sampleTypes, path);
}

int CExperimentData::ExportSampleSetInfo(int vertical, int withSamples, const CString& path)
{
    return CSampleSetWorkbook::Write(*this, vertical, withSamples, path);
}

int CExperimentData::ReadOriginalDataFromExcel(const CString& path, std::vector<double>* lists, int listCount)
{
    return CRawDataWorkbook::Read(path, lists, listCount);
}

// Exchanges the content of two documents, which lets a caller fill a separate document and take it
// over in one step. The file path, backup path and new-file flag are not exchanged and stay with
// each document; OpenFile sets its path and flag itself. A new data member has to be added here,
// or it keeps its old value after the takeover.
void CExperimentData::TakeContentFrom(CExperimentData& other)
{
    using std::swap;
    auto lock = LockData();
    auto otherLock = other.LockData();
    swap(m_nChannelCount, other.m_nChannelCount);
    swap(m_ppAmpCrosstalk, other.m_ppAmpCrosstalk);
    swap(m_ppMeltCrosstalk, other.m_ppMeltCrosstalk);
    swap(m_pTurbidityCalib, other.m_pTurbidityCalib);
    swap(m_pAnalysisPara, other.m_pAnalysisPara);
    swap(m_pExpInfo, other.m_pExpInfo);
    swap(m_nDataStatus, other.m_nDataStatus);
    swap(m_strFileName, other.m_strFileName);
    swap(m_bTemplateFile, other.m_bTemplateFile);
    swap(m_bVexaFile, other.m_bVexaFile);
    swap(m_strIvdFolder, other.m_strIvdFolder);
    swap(m_strIvdName, other.m_strIvdName);
    swap(m_strUserName, other.m_strUserName);
    swap(m_strTester, other.m_strTester);
    swap(m_strReviewer, other.m_strReviewer);
    swap(m_pReagentItem, other.m_pReagentItem);
    swap(m_strTemplateName, other.m_strTemplateName);
    swap(m_nReactionVolume, other.m_nReactionVolume);
    swap(m_arrHR, other.m_arrHR);
    swap(m_hardware, other.m_hardware);
    swap(m_nTempChannelCount, other.m_nTempChannelCount);
    swap(m_nScanStartPos, other.m_nScanStartPos);
    swap(m_arrLog, other.m_arrLog);
    swap(m_arrAbnormalLog, other.m_arrAbnormalLog);
    // The protocol is copied, not swapped, so the other document keeps its own segments while most
    // of its remaining content changes hands.
    m_lnkSegment.Copy(other.m_lnkSegment);
    // Rows, columns, wells, channel tables and curve maps must move together, as the curves are
    // indexed by the channel and well counts of the document they came from.
    swap(m_nRows, other.m_nRows);
    swap(m_nCols, other.m_nCols);
    swap(m_arrPlateInfo, other.m_arrPlateInfo);
    swap(m_arrTube, other.m_arrTube);
    swap(m_arrDyeName, other.m_arrDyeName);
    swap(m_arrChannelColor, other.m_arrChannelColor);
    swap(m_nCalibrateMethod, other.m_nCalibrateMethod);
    swap(m_nCalibrateChannel, other.m_nCalibrateChannel);
    swap(m_arrMonitorSel, other.m_arrMonitorSel);
    swap(m_arrAnalysisSel, other.m_arrAnalysisSel);
    swap(m_arrFilter, other.m_arrFilter);
    swap(m_nFilterLog, other.m_nFilterLog);
    swap(m_nNormalizeLog, other.m_nNormalizeLog);
    swap(m_nDeltaRnLog, other.m_nDeltaRnLog);
    swap(m_arrThresholdLogUnits, other.m_arrThresholdLogUnits);
    swap(m_nSplineThresholdType, other.m_nSplineThresholdType);
    swap(m_arrDefaultAxis, other.m_arrDefaultAxis);
    swap(m_mapAmplify, other.m_mapAmplify);
    swap(m_mapMelt, other.m_mapMelt);
    swap(m_arrAmpBaseline, other.m_arrAmpBaseline);
    swap(m_arrAmpX, other.m_arrAmpX);
    swap(m_arrMeltX, other.m_arrMeltX);
    swap(m_temperature, other.m_temperature);
    swap(m_nTempIntervalMs, other.m_nTempIntervalMs);
    m_arrTempTarget[0] = m_arrTempTarget[1] = m_arrTempTarget[2] = 0.0f;
}

CString CExperimentData::GetProjectName() const
{
    return m_pReagentItem != nullptr ? m_pReagentItem->GetName() : CString();
}

void CExperimentData::SetProjectName(const CString& name)
{
    if (m_pReagentItem == nullptr) {
        m_pReagentItem = new CReagentItem;
    }
    m_pReagentItem->SetName(name);
}

void CExperimentData::PasteReagentItemInfo(const CReagentItem* item)
{
    // Pasting an item onto itself is skipped, which covers a call with this same document as the
    // source.
    if (item == nullptr || item == m_pReagentItem) {
        return;
    }
    if (m_pReagentItem == nullptr) {
        m_pReagentItem = new CReagentItem;
    }
    m_pReagentItem->CopyFrom(item);
}

void CExperimentData::PasteReagentItemInfo(const CExperimentData* other)
{
    if (other != nullptr) {
        PasteReagentItemInfo(other->m_pReagentItem);
    }
}

// Turns a list of dyes in any order into tables indexed by channel. The highest valid channel sets
// the count: dyes for channels 1 and 4 give four channels, with 2 and 3 unnamed and of colour 0.
// If two dyes share a channel, the later one wins; channels outside 1 to kMaxChannelCount are left
// out.
void CExperimentData::InitDyeChannelInfo(const std::vector<CDBDyeInfo*>& dyes)
{
    int count = 0;
    for (const CDBDyeInfo* dye : dyes) {
        if (dye != nullptr && dye->GetChannel() >= 1 && dye->GetChannel() <= kMaxChannelCount) {
            count = std::max(count, dye->GetChannel());
        }
    }
    std::vector<CString> names(static_cast<size_t>(count));
    std::vector<COLORREF> colors(static_cast<size_t>(count), 0);
    for (const CDBDyeInfo* dye : dyes) {
        if (dye != nullptr && dye->GetChannel() >= 1 && dye->GetChannel() <= count) {
            names[dye->GetChannel() - 1] = dye->GetDyeName();
            colors[dye->GetChannel() - 1] = dye->GetColor();
        }
    }
    InitDyeChannelInfo(names, colors);
}

// Builds default parameter rows from the target names in the wells, but only while there are none,
// so existing settings are not overwritten. It returns the number of rows in both cases.
int CExperimentData::CreateAmplifyParaFromTubeTargets()
{
    if (m_pAnalysisPara == nullptr) {
        m_pAnalysisPara = new CDataAnalysisPara;
    }
    if (m_pAnalysisPara->GetAmplifyParaCount() > 0) {
        return m_pAnalysisPara->GetAmplifyParaCount();
    }
    std::vector<std::vector<CString>> targets(static_cast<size_t>(m_nChannelCount));
    for (const auto& well : m_arrTube) {
        for (int channel = 0; channel < m_nChannelCount; ++channel) {
            const CString name = well->GetTargetName(channel);
            auto& list = targets[channel];
            // Each target is listed once per channel, in the order in which the wells first name
            // it. The same name on two channels still gives a row for each.
            if (!name.IsEmpty() && std::find(list.begin(), list.end(), name) == list.end()) {
                list.push_back(name);
            }
        }
    }
    auto addRow = [&](int channel, const CString& target) {
        auto* row = new tagAnaAmplifyPara;
        row->nChannelNo = channel + 1;
        row->strDye = GetOneChannelDyeName(channel);
        row->strTarget = target;
        m_pAnalysisPara->AddAmplifyPara(row);
    };
    // Rows 0..n-1 stay the channel rows in channel order; the page indexes them by channel.
    for (int channel = 0; channel < m_nChannelCount; ++channel) {
        addRow(channel, targets[channel].empty() ? CString() : targets[channel][0]);
    }
    // Further targets follow after all the channel rows. With targets A and B on the first channel
    // and C on the second, the rows are A, C, B. The loop starts at 1 because target 0 already has
    // its row.
    for (int channel = 0; channel < m_nChannelCount; ++channel) {
        for (size_t i = 1; i < targets[channel].size(); ++i) {
            addRow(channel, targets[channel][i]);
        }
    }
    return m_pAnalysisPara->GetAmplifyParaCount();
}

// ---- Curve processing: forwarded to CExperimentCurves ----

namespace {

// Returns a pointer into the stored set, so callers must hold the data lock for as long as they
// use it. The well counts from 1 and the channel from 0, and an index outside the set gives null.
const std::vector<double>* StoredCurve(const CExperimentData::CurveSet* set, int well1, int channel)
{
    if (set == nullptr || channel < 0 || channel >= static_cast<int>(set->size()) || well1 < 1 ||
        well1 > static_cast<int>((*set)[channel].size())) {
        return nullptr;
    }
    return &(*set)[channel][well1 - 1];
}

// Fills all n outputs, with NaN where the curve is shorter or absent. A curve that hasn't been
// computed therefore still returns 0, and callers have to check the values; -1 means only a null
// buffer or a negative n.
int CopyCurve(const CExperimentData::CurveSet* set, int well1, int channel, int n, double* out)
{
    if (out == nullptr || n < 0) {
        return -1;
    }
    const std::vector<double>* curve = StoredCurve(set, well1, channel);
    for (int k = 0; k < n; ++k) {
        out[k] = curve != nullptr && k < static_cast<int>(curve->size()) ? (*curve)[k] : std::nan("");
    }
    return 0;
}

} // namespace

int CExperimentData::ProcessAmplifyFluData(int /*stage*/)
{
    return CExperimentCurves::ProcessAmplify(*this);
}

int CExperimentData::ProcessMeltFluData()
{
    return CExperimentCurves::ProcessMelt(*this, -1);
}

// Processes just the first n points, for use while a melt is still being collected. A negative n
// means all points, as in ProcessMeltFluData.
int CExperimentData::MonitorProcessMeltFluData(int n)
{
    return CExperimentCurves::ProcessMelt(*this, n);
}

int CExperimentData::GenerateCt(int /*method*/, int /*flag*/, int code)
{
    return CExperimentCurves::GenerateCt(*this, code, -1);
}

// The channel number counts from 1 and is turned into an index from 0. The range check matters
// beyond safety of the index: a number of 0 would become -1, which GenerateCt takes as a request
// for all channels.
int CExperimentData::GenerateOneChannelCt(int /*method*/, int code, int channelNo)
{
    if (channelNo < 1 || channelNo > m_nChannelCount) {
        return 0;
    }
    return CExperimentCurves::GenerateCt(*this, code, channelNo - 1);
}

int CExperimentData::AutoTransformThresholdValue(int kind)
{
    return CExperimentCurves::TransformThresholds(*this, kind);
}

// Gives NaN for a missing curve as well as for a point outside it, so a drawing loop can ask for a
// point without checking first. The well counts from 1, channel and point from 0.
double CExperimentData::GetAmplifyChannelCycleFluY(int well1, int code, int channel, int k) const
{
    auto lock = LockData();
    const std::vector<double>* curve = StoredCurve(FindAmplifyCurves(code), well1, channel);
    return curve != nullptr && k >= 0 && k < static_cast<int>(curve->size()) ? (*curve)[k] : std::nan("");
}

// Bad indexes return -1 and leave the buffer unwritten, whereas a valid well and channel without a
// curve return 0 and a buffer full of NaN.
int CExperimentData::GetAmplifyChannelFluY(int well1, int code, int channel, int n, double* out) const
{
    if (well1 < 1 || well1 > GetTubeCount() || channel < 0 || channel >= m_nChannelCount) {
        return -1;
    }
    auto lock = LockData();
    return CopyCurve(FindAmplifyCurves(code), well1, channel, n, out);
}

int CExperimentData::GetMeltChannelFluY(int well1, int code, int channel, int n, double* out) const
{
    if (well1 < 1 || well1 > GetTubeCount() || channel < 0 || channel >= m_nChannelCount) {
        return -1;
    }
    auto lock = LockData();
    return CopyCurve(FindMeltCurves(code), well1, channel, n, out);
}
