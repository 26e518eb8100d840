/*
 * Turns CReagentItem projects into rows of SQLite tables and back. WriteProjectTables inserts the
 * projects row and then runs one writer per group of tables; ReadProjectTables runs the matching
 * readers, which find their rows through the project's key. List order is kept as position numbers
 * on writing and restored with ORDER BY on reading. WriteProjectFile and ReadProjectFile wrap
 * these two for whole files, numbering projects from 0. Both ReadProjectTables and ReadProjectFile
 * collect into local objects, so the caller's item or list changes only on success.
 */
#include "external/cyclonix/ProjectFile.h"

#include "external/cyclonix/CReagentItem.h"
#include "external/cyclonix/CSqliteDb.h"
#include "external/cyclonix/ProtocolLimits.h"

#include <map>
#include <memory>

namespace {

// Rows belong together by plain numbers, since no foreign keys are declared: project ties a row to
// projects.key, channel ties targets to channels, and segment ties steps to segments. The
// composite primary keys make a second row for the same slot fail its insert. The columns are
// named again in the INSERT and SELECT texts below, and the readers fetch by column index, so a
// change here must be carried through to both.
const char* const kProjectSchema = R"sql(
CREATE TABLE projects(
    key INTEGER PRIMARY KEY,
    name TEXT NOT NULL, unit TEXT NOT NULL, type INTEGER NOT NULL, reaction_volume INTEGER NOT NULL,
    editable INTEGER NOT NULL, crosstalk_dim INTEGER NOT NULL);
CREATE TABLE project_crosstalk(
    project INTEGER NOT NULL, row INTEGER NOT NULL, col INTEGER NOT NULL, value REAL NOT NULL,
    PRIMARY KEY(project, row, col));
CREATE TABLE project_dye_names(
    project INTEGER NOT NULL, position INTEGER NOT NULL, name TEXT NOT NULL,
    PRIMARY KEY(project, position));
CREATE TABLE project_channels(
    project INTEGER NOT NULL, channel INTEGER NOT NULL, selected INTEGER NOT NULL,
    excitation INTEGER NOT NULL, emission INTEGER NOT NULL, dye TEXT NOT NULL,
    PRIMARY KEY(project, channel));
CREATE TABLE project_targets(
    project INTEGER NOT NULL, channel INTEGER NOT NULL, position INTEGER NOT NULL, name TEXT NOT NULL,
    PRIMARY KEY(project, channel, position));
CREATE TABLE project_segments(
    project INTEGER NOT NULL, position INTEGER NOT NULL, name TEXT NOT NULL, cycles INTEGER NOT NULL,
    selected INTEGER NOT NULL,
    PRIMARY KEY(project, position));
CREATE TABLE project_steps(
    project INTEGER NOT NULL, segment INTEGER NOT NULL, position INTEGER NOT NULL, name TEXT NOT NULL,
    selected INTEGER NOT NULL, gradient INTEGER NOT NULL, temperature REAL NOT NULL,
    gradient_upper REAL NOT NULL, hold_sec INTEGER NOT NULL, ramp_rate REAL NOT NULL,
    collect_mode INTEGER NOT NULL, temp_increment REAL NOT NULL,
    PRIMARY KEY(project, segment, position));
CREATE TABLE project_amplify(
    project INTEGER NOT NULL, position INTEGER NOT NULL, target TEXT NOT NULL, name2 TEXT NOT NULL,
    channel_no INTEGER NOT NULL, dye TEXT NOT NULL, para1 INTEGER NOT NULL, auto_baseline INTEGER NOT NULL,
    baseline_start INTEGER NOT NULL, baseline_end INTEGER NOT NULL, para2 INTEGER NOT NULL,
    para3 INTEGER NOT NULL, threshold_mode INTEGER NOT NULL, norm_threshold REAL NOT NULL,
    delta_rn_threshold REAL NOT NULL, manual1 REAL NOT NULL, manual2 REAL NOT NULL, para4 INTEGER NOT NULL,
    limit_para REAL NOT NULL, cut_off REAL NOT NULL,
    PRIMARY KEY(project, position));
CREATE TABLE project_melt(
    project INTEGER NOT NULL, position INTEGER NOT NULL, channel_name TEXT NOT NULL, name2 TEXT NOT NULL,
    channel_no INTEGER NOT NULL, dye TEXT NOT NULL, min_temp REAL NOT NULL, max_temp REAL NOT NULL,
    peak_threshold REAL NOT NULL,
    PRIMARY KEY(project, position));
)sql";

// Binds the values from the first parameter on, in order.
template <typename... Values> bool RunStatement(CSqliteStatement& statement, const Values&... values)
{
    // SQLite takes no new values for a statement that has been stepped until it is reset; doing
    // that here lets the writers prepare once and insert many rows.
    statement.Reset();
    return statement.BindAll(values...) && statement.Execute();
}

// Hands every row the query gives for one project to readRow; false when reading fails mid-way.
template <typename ReadRow>
bool ForEachProjectRow(const CSqliteDb& db, const char* sql, std::int64_t key, ReadRow&& readRow)
{
    CSqliteStatement rows = db.Prepare(sql);
    // The key goes into parameter 1, so a query passed in needs exactly one placeholder, for the
    // project.
    return rows.Bind(1, key) && rows.ForEachRow(readRow);
}

// Channel and target rows share the channel's index i, which is how ReadChannels later puts each
// target back under its channel. The second target of the third channel, for example, is stored
// with channel 2 and position 1. Dye names form a separate list of the project and carry no
// channel number.
bool WriteChannels(CSqliteDb& db, std::int64_t key, const CReagentItem& item)
{
    CSqliteStatement channel =
        db.Prepare("INSERT INTO project_channels (project, channel, selected, excitation, emission, dye) "
                   "VALUES (?, ?, ?, ?, ?, ?)");
    CSqliteStatement target = db.Prepare("INSERT INTO project_targets (project, channel, position, name) "
                                         "VALUES (?, ?, ?, ?)");
    for (int i = 0; i < item.GetChannelTargetCount(); ++i) {
        const CItemChannelInfo* info = item.GetChannelTargetBy(i);
        if (!RunStatement(channel, key, i, info->m_bSelected, info->m_nExcitation, info->m_nEmission,
                          info->GetDyeName())) {
            return false;
        }
        for (int t = 0; t < info->GetTargetCount(); ++t) {
            if (!RunStatement(target, key, i, t, info->GetTargetName(t))) {
                return false;
            }
        }
    }
    CSqliteStatement dye = db.Prepare("INSERT INTO project_dye_names (project, position, name) "
                                      "VALUES (?, ?, ?)");
    int position = 0;
    for (auto* node = item.GetLnkDyeName().head; node != nullptr; node = node->next) {
        if (!RunStatement(dye, key, position++, node->value)) {
            return false;
        }
    }
    return true;
}

// Stores every cell, zeros included: a dimension of 3 gives 9 rows and 0 gives none. The dimension
// itself is kept in the projects row, where ReadProjectTables picks it up before the cells are
// read.
bool WriteCrossTalk(CSqliteDb& db, std::int64_t key, const CReagentItem& item)
{
    CSqliteStatement value = db.Prepare("INSERT INTO project_crosstalk (project, row, col, value) "
                                        "VALUES (?, ?, ?, ?)");
    for (int row = 0; row < item.m_nCrossTalkDim; ++row) {
        for (int col = 0; col < item.m_nCrossTalkDim; ++col) {
            if (!RunStatement(value, key, row, col, item.GetCrossTalk(row, col))) {
                return false;
            }
        }
    }
    return true;
}

// Steps refer to their segment by its position, counted from 0, and their own position restarts at
// 0 in each segment. The first step of the second segment is therefore stored as segment 1,
// position 0.
bool WriteProtocol(CSqliteDb& db, std::int64_t key, const CReagentItem& item)
{
    CSqliteStatement segment =
        db.Prepare("INSERT INTO project_segments (project, position, name, cycles, selected) "
                   "VALUES (?, ?, ?, ?, ?)");
    CSqliteStatement step =
        db.Prepare("INSERT INTO project_steps (project, segment, position, name, selected, gradient, "
                   "temperature, gradient_upper, hold_sec, ramp_rate, collect_mode, temp_increment) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    int segmentPosition = 0;
    for (auto* node = item.m_lnkSegment.head; node != nullptr; node = node->next, ++segmentPosition) {
        const CSegItemInfo& seg = node->value;
        if (!RunStatement(segment, key, segmentPosition, seg.m_strSegName, seg.m_nCycleNum,
                          seg.m_bSelected)) {
            return false;
        }
        int stepPosition = 0;
        for (auto* s = seg.m_lnkStep.head; s != nullptr; s = s->next, ++stepPosition) {
            const CStepItemInfo& st = s->value;
            // Widening float to double is exact, so the cast back in ReadProtocol restores the
            // same temperatures, rates and increments.
            if (!RunStatement(step, key, segmentPosition, stepPosition, st.m_strStepName, st.m_bSelected,
                              st.m_bGradient, static_cast<double>(st.m_fTemperature),
                              static_cast<double>(st.m_fGradientUpper), st.m_nHoldSec,
                              static_cast<double>(st.m_fRampRate), st.m_nCollectMode,
                              static_cast<double>(st.m_fTempIncrement))) {
                return false;
            }
        }
    }
    return true;
}

bool WriteAnalysis(CSqliteDb& db, std::int64_t key, const CReagentItem& item)
{
    // Having no analysis settings is valid and adds no rows for this project. ReadAnalysis does
    // not keep the difference: after a round trip the item has a CDataAnalysisPara object instead
    // of a null pointer.
    if (item.m_pAnalysisPara == nullptr) {
        return true;
    }
    const CDataAnalysisPara& para = *item.m_pAnalysisPara;
    CSqliteStatement amplify =
        db.Prepare("INSERT INTO project_amplify (project, position, target, name2, channel_no, dye, para1, "
                   "auto_baseline, baseline_start, baseline_end, para2, para3, threshold_mode, "
                   "norm_threshold, delta_rn_threshold, manual1, manual2, para4, limit_para, cut_off) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < para.GetAmplifyParaCount(); ++i) {
        const tagAnaAmplifyPara* r = para.GetAmplifyParaBy(i);
        // A skipped entry still uses up its position. Entries 0 and 2 around a null are stored
        // with positions 0 and 2, and since the reader only sorts by position, the gap vanishes on
        // loading.
        if (r == nullptr) {
            continue;
        }
        if (!RunStatement(amplify, key, i, r->strTarget, r->strName2, r->nChannelNo, r->strDye, r->nPara1,
                          r->bAutoBaseline, r->nBaselineStart, r->nBaselineEnd, r->nPara2, r->nPara3,
                          r->nThresholdMode, r->dNormThreshold, r->dDeltaRnThreshold, r->dManualPara1,
                          r->dManualPara2, r->nPara4, r->dLimitPara, r->dCutOff)) {
            return false;
        }
    }
    CSqliteStatement melt = db.Prepare("INSERT INTO project_melt (project, position, channel_name, name2, "
                                       "channel_no, dye, min_temp, max_temp, peak_threshold) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < para.GetMeltCurveParaCount(); ++i) {
        const tagAnaMeltCurvePara* r = para.GetMeltCurveParaBy(i);
        if (r == nullptr) {
            continue;
        }
        if (!RunStatement(melt, key, i, r->strChannelName, r->strName2, r->nChannelNo, r->strDye, r->dMinTemp,
                          r->dMaxTemp, r->dPeakThreshold)) {
            return false;
        }
    }
    return true;
}

// Collects the channels first, then adds the targets to them, and hands the vector to the item
// only when both queries have succeeded. Stored channel numbers may have gaps, so they serve as
// lookup keys and not as indexes.
bool ReadChannels(const CSqliteDb& db, std::int64_t key, CReagentItem& item)
{
    std::vector<CItemChannelInfo> channels;
    std::map<int, std::size_t> indexOfChannel;
    const bool channelsRead =
        ForEachProjectRow(db,
                          "SELECT channel, selected, excitation, emission, dye FROM project_channels "
                          "WHERE project = ? ORDER BY channel",
                          key, [&](const CSqliteStatement& row) {
                              CItemChannelInfo info;
                              info.m_bSelected = row.ColumnInt(1);
                              info.m_nExcitation = row.ColumnInt(2);
                              info.m_nEmission = row.ColumnInt(3);
                              info.SetDyeName(row.ColumnString(4));
                              // Taken before push_back, the size is the index the new entry will
                              // get. With stored channels 0 and 3, channel 0 maps to index 0 and
                              // channel 3 to index 1.
                              indexOfChannel[row.ColumnInt(0)] = channels.size();
                              channels.push_back(info);
                          });
    if (!channelsRead) {
        return false;
    }

    const bool targetsRead = ForEachProjectRow(
        db, "SELECT channel, name FROM project_targets WHERE project = ? ORDER BY channel, position", key,
        [&](const CSqliteStatement& row) {
            const auto found = indexOfChannel.find(row.ColumnInt(0));
            // A target whose channel has no row is dropped; the read still succeeds.
            if (found != indexOfChannel.end()) {
                channels[found->second].AddTarget(row.ColumnString(1));
            }
        });
    if (!targetsRead) {
        return false;
    }
    item.SetChannels(channels);

    CLinkList<CString>& dyes = item.GetLnkDyeName();
    dyes.RemoveAll();
    return ForEachProjectRow(db, "SELECT name FROM project_dye_names WHERE project = ? ORDER BY position",
                             key, [&](const CSqliteStatement& row) { dyes.AddTail(row.ColumnString(0)); });
}

bool ReadCrossTalk(const CSqliteDb& db, std::int64_t key, int dim, CReagentItem& item)
{
    // Must come before the allocation: a negative dimension would turn into a huge size_t, and the
    // upper bound keeps the matrix at 16 by 16, or 256 values, at most.
    if (dim < 0 || dim > kMaxCrossTalkDim) {
        return false;
    }
    std::vector<double> matrix(static_cast<std::size_t>(dim) * static_cast<std::size_t>(dim), 0.0);
    const bool read = ForEachProjectRow(db, "SELECT row, col, value FROM project_crosstalk WHERE project = ?",
                                        key, [&](const CSqliteStatement& values) {
                                            const int row = values.ColumnInt(0);
                                            const int col = values.ColumnInt(1);
                                            // Indexes come from the file, so a cell outside the
                                            // matrix is ignored instead of written past the
                                            // vector. For dim 4, row 2 and column 1 land at 2 * 4
                                            // + 1 = 9. Cells with no row keep the 0.0 from the
                                            // fill.
                                            if (row >= 0 && row < dim && col >= 0 && col < dim) {
                                                matrix[static_cast<std::size_t>(row * dim + col)] =
                                                    values.ColumnDouble(2);
                                            }
                                        });
    item.SetCrossTalk(matrix.data(), dim);
    return read;
}

// Loads segments, hangs the steps under them and finally checks the whole protocol against the
// editors' limits. A protocol beyond those limits counts as a failed read, which ReadProjectFile
// reports as PROJECT_FILE_DAMAGED.
bool ReadProtocol(const CSqliteDb& db, std::int64_t key, CReagentItem& item)
{
    CLinkList<CSegItemInfo> segments;
    // Maps a stored segment position to the segment inside the list. The pointers lead into the
    // list's own nodes, so segments must not be emptied or reassigned until the steps are
    // attached.
    std::map<int, CSegItemInfo*> segmentAt;
    const bool segmentsRead = ForEachProjectRow(
        db,
        "SELECT position, name, cycles, selected FROM project_segments WHERE project = ? ORDER BY position",
        key, [&](const CSqliteStatement& row) {
            CSegItemInfo seg;
            seg.m_strSegName = row.ColumnString(1);
            seg.m_nCycleNum = row.ColumnInt(2);
            seg.m_bSelected = row.ColumnInt(3);
            // Numbered from 1 by the order of the rows, since the count is taken before the
            // segment is added. Stored positions 0 and 2 thus become 1 and 2.
            seg.CorrectIndex(segments.GetCount() + 1);
            segments.AddTail(seg);
            // Points at the entry in the list; seg itself ends with this callback, and steps added
            // to it would be lost.
            segmentAt[row.ColumnInt(0)] = &segments.tail->value;
        });
    if (!segmentsRead) {
        return false;
    }

    const bool stepsRead = ForEachProjectRow(
        db,
        "SELECT segment, name, selected, gradient, temperature, gradient_upper, hold_sec, ramp_rate, "
        "collect_mode, temp_increment FROM project_steps WHERE project = ? ORDER BY segment, position",
        key, [&](const CSqliteStatement& row) {
            const auto found = segmentAt.find(row.ColumnInt(0));
            // Steps of a segment that has no row are skipped without failing the read.
            if (found == segmentAt.end()) {
                return;
            }
            CStepItemInfo st;
            st.m_strStepName = row.ColumnString(1);
            st.m_bSelected = row.ColumnInt(2);
            st.m_bGradient = row.ColumnInt(3);
            st.m_fTemperature = static_cast<float>(row.ColumnDouble(4));
            st.m_fGradientUpper = static_cast<float>(row.ColumnDouble(5));
            st.m_nHoldSec = row.ColumnInt(6);
            st.m_fRampRate = static_cast<float>(row.ColumnDouble(7));
            st.m_nCollectMode = row.ColumnInt(8);
            st.m_fTempIncrement = static_cast<float>(row.ColumnDouble(9));
            found->second->m_lnkStep.AddTail(st);
        });
    // Comes after the steps are attached but before the verdict; on false, ReadProjectTables drops
    // the item it passed in.
    item.SetSegment(segments);
    return stepsRead && IsProtocolWithinLimits(segments);
}

// Fills a local para from both tables and copies it to the item at the end, so a failure in either
// query leaves the item's analysis settings as they were.
bool ReadAnalysis(const CSqliteDb& db, std::int64_t key, CReagentItem& item)
{
    CDataAnalysisPara para;
    const bool amplifyRead = ForEachProjectRow(
        db,
        "SELECT target, name2, channel_no, dye, para1, auto_baseline, baseline_start, baseline_end, para2, "
        "para3, threshold_mode, norm_threshold, delta_rn_threshold, manual1, manual2, para4, limit_para, "
        "cut_off FROM project_amplify WHERE project = ? ORDER BY position",
        key, [&](const CSqliteStatement& amplify) {
            // The unique_ptr frees the row if a column read throws. Column numbers follow the
            // SELECT list, counted from 0.
            auto row = std::make_unique<tagAnaAmplifyPara>();
            row->strTarget = amplify.ColumnString(0);
            row->strName2 = amplify.ColumnString(1);
            row->nChannelNo = amplify.ColumnInt(2);
            row->strDye = amplify.ColumnString(3);
            row->nPara1 = amplify.ColumnInt(4);
            row->bAutoBaseline = amplify.ColumnInt(5);
            row->nBaselineStart = amplify.ColumnInt(6);
            row->nBaselineEnd = amplify.ColumnInt(7);
            row->nPara2 = amplify.ColumnInt(8);
            row->nPara3 = amplify.ColumnInt(9);
            row->nThresholdMode = amplify.ColumnInt(10);
            row->dNormThreshold = amplify.ColumnDouble(11);
            row->dDeltaRnThreshold = amplify.ColumnDouble(12);
            row->dManualPara1 = amplify.ColumnDouble(13);
            row->dManualPara2 = amplify.ColumnDouble(14);
            row->nPara4 = amplify.ColumnInt(15);
            row->dLimitPara = amplify.ColumnDouble(16);
            row->dCutOff = amplify.ColumnDouble(17);
            para.AddAmplifyPara(row.release());
        });
    if (!amplifyRead) {
        return false;
    }

    const bool meltRead = ForEachProjectRow(
        db,
        "SELECT channel_name, name2, channel_no, dye, min_temp, max_temp, peak_threshold FROM project_melt "
        "WHERE project = ? ORDER BY position",
        key, [&](const CSqliteStatement& melt) {
            auto row = std::make_unique<tagAnaMeltCurvePara>();
            row->strChannelName = melt.ColumnString(0);
            row->strName2 = melt.ColumnString(1);
            row->nChannelNo = melt.ColumnInt(2);
            row->strDye = melt.ColumnString(3);
            row->dMinTemp = melt.ColumnDouble(4);
            row->dMaxTemp = melt.ColumnDouble(5);
            row->dPeakThreshold = melt.ColumnDouble(6);
            para.AddMeltCurvePara(row.release());
        });
    if (!meltRead) {
        return false;
    }
    if (item.m_pAnalysisPara == nullptr) {
        item.m_pAnalysisPara = new CDataAnalysisPara;
    }
    item.m_pAnalysisPara->CopyFrom(&para);
    return true;
}

} // namespace

const char* ProjectTablesSchema()
{
    return kProjectSchema;
}

// Stops at the first failing part, because && runs the writers from left to right. No transaction
// is opened here, so rows inserted before a failure are the caller's to undo. The key must not be
// in use yet: projects.key is a primary key, and a second insert with it fails.
bool WriteProjectTables(CSqliteDb& db, std::int64_t key, const CReagentItem& item)
{
    CSqliteStatement project =
        db.Prepare("INSERT INTO projects (key, name, unit, type, reaction_volume, editable, crosstalk_dim) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?)");
    return RunStatement(project, key, item.GetName(), item.GetUnit(), item.m_nType, item.m_nReactionVolume,
                        item.GetBeEditable(), item.m_nCrossTalkDim) &&
           WriteChannels(db, key, item) && WriteCrossTalk(db, key, item) && WriteProtocol(db, key, item) &&
           WriteAnalysis(db, key, item);
}

bool ReadProjectTables(const CSqliteDb& db, std::int64_t key, CReagentItem& item)
{
    CSqliteStatement project = db.Prepare(
        "SELECT name, unit, type, reaction_volume, editable, crosstalk_dim FROM projects WHERE key = ?");
    project.Bind(1, key);
    if (project.Step() != CSqliteStatement::STEP_ROW) {
        return false;
    }
    CReagentItem read;
    read.SetName(project.ColumnString(0));
    read.SetUnit(project.ColumnString(1));
    read.m_nType = project.ColumnInt(2);
    read.m_nReactionVolume = project.ColumnInt(3);
    read.SetBeEditable(project.ColumnInt(4));
    // The helpers run statements of their own while project still stands on its row. The dimension
    // goes into ReadCrossTalk first, so an impossible one is refused before the other tables are
    // read.
    if (!ReadCrossTalk(db, key, project.ColumnInt(5), read) || !ReadChannels(db, key, read) ||
        !ReadProtocol(db, key, read) || !ReadAnalysis(db, key, read)) {
        return false;
    }
    item = read;
    return true;
}

// Appends to keys without clearing it, and after a failure some of the keys may already be in it.
// Sorting by key gives the order in which WriteProjectFile numbered the projects.
bool ListProjectKeys(const CSqliteDb& db, std::vector<std::int64_t>& keys)
{
    CSqliteStatement rows = db.Prepare("SELECT key FROM projects ORDER BY key");
    return rows.ForEachRow([&keys](const CSqliteStatement& row) { keys.push_back(row.ColumnInt64(0)); });
}

bool WriteProjectFile(const CString& path, const std::vector<const CReagentItem*>& items)
{
    if (path.IsEmpty()) {
        return false;
    }
    const auto populate = [&items](CSqliteDb& db) {
        std::int64_t key = 0;
        for (const CReagentItem* item : items) {
            // key++ runs only for entries that are not null, as && stops before it otherwise. The
            // list A, null, B gets keys 0 and 1, without a gap.
            if (item != nullptr && !WriteProjectTables(db, key++, *item)) {
                return false;
            }
        }
        return true;
    };
    return CSqliteDb::WriteNewFile(path.ToUtf8(), kProjectFileApplicationId, kProjectFileSchemaVersion,
                                   kProjectSchema, populate);
}

int ReadProjectFile(const CString& path, std::vector<CReagentItem*>& items)
{
    CSqliteDb db;
    switch (db.Open(path.ToUtf8(), kProjectFileApplicationId, kProjectFileSchemaVersion,
                    CSqliteDb::OPEN_READ_ONLY)) {
    case CSqliteDb::OPEN_OK:
        break;
    case CSqliteDb::OPEN_NOT_FOUND:
        return PROJECT_FILE_MISSING;
    case CSqliteDb::OPEN_NEWER:
        return PROJECT_FILE_NEWER;
    default:
        return PROJECT_FILE_NOT_OURS;
    }
    std::vector<std::int64_t> keys;
    if (!ListProjectKeys(db, keys)) {
        return PROJECT_FILE_DAMAGED;
    }
    // Owns the projects until all of them are read: one damaged project fails the whole file, and
    // the return frees the earlier ones.
    std::vector<std::unique_ptr<CReagentItem>> read;
    for (std::int64_t key : keys) {
        auto item = std::make_unique<CReagentItem>();
        if (!ReadProjectTables(db, key, *item)) {
            return PROJECT_FILE_DAMAGED;
        }
        read.push_back(std::move(item));
    }
    // All projects have been read by now, so ownership can pass to the caller. Entries already in
    // items stay, with the new ones after them.
    for (auto& item : read) {
        items.push_back(item.release());
    }
    return PROJECT_FILE_OK;
}
