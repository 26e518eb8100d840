/*
 * Saves an experiment document as a single SQLite file and loads it back. Saving writes the
 * sections of the document into a temporary database inside one transaction and then renames that
 * file over the target. Loading checks the file from the outside in (header bytes, database open,
 * quick check, table list), reads it into a separate staged document and hands the content over
 * only when every section was accepted. CWriter and CReader each carry a sticky ok flag, so after
 * the first failure the remaining inserts or queries do nothing and the callers test the flag at a
 * few points. The info section must be read first, because it sets the plate size and channel
 * count that the later sections use as bounds.
 */
#include "external/cyclonix/CExperimentFile.h"

#include "external/cyclonix/CExperimentData.h"
#include "external/cyclonix/CReagentItem.h"
#include "external/cyclonix/CSqliteDb.h"
#include "external/cyclonix/CSqliteStatement.h"
#include "external/cyclonix/CSqliteTransaction.h"
#include "external/cyclonix/ProjectFile.h"
#include "external/cyclonix/ProtocolLimits.h"

#include <atomic>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <system_error>

namespace {

// Save passes this id to Open when it creates a file, Load passes it when it opens one, and LookAt
// compares it with the id in the file header. All three have to use the same value, or saved files
// would be turned away as foreign.
constexpr std::int32_t kExperimentApplicationId = CExperimentFile::kApplicationId;
// Limits a hostile file cannot push us past.
constexpr int kMaxRows = 100000;
// Counted in doubles, not bytes: 1 << 22 is 4194304 values, which is 32 MiB for one blob. Exactly
// that many still pass in FromBlob.
constexpr std::size_t kMaxBlobValues = 1u << 22;
// The document's project record is stored with the project tables under this key.
constexpr std::int64_t kProjectKey = 0;

using Result = CExperimentData::eFileResult;

// The column names are repeated in the INSERT statements of the writers and the SELECT statements
// of the readers, and the table names in HasEveryTable, so a change here has to be carried to all
// of them. The value column of info has no declared type, which lets SQLite keep integers, reals
// and texts as they were bound. The primary keys make a second row for the same position fail to
// insert, which fails the save.
const char* const kExperimentSchema = R"SQL(
CREATE TABLE info (key TEXT PRIMARY KEY, value);
CREATE TABLE channels (channel INTEGER PRIMARY KEY, dye TEXT, color INTEGER);
CREATE TABLE channel_states (list TEXT, channel INTEGER, state INTEGER, PRIMARY KEY (list, channel));
CREATE TABLE wells (well INTEGER PRIMARY KEY, sample_type INTEGER, label TEXT, flag TEXT, sample_name TEXT,
  sample_id TEXT, comments TEXT, field4 INTEGER, repeat_no INTEGER, processed INTEGER, patient_name TEXT,
  patient_id TEXT, sex INTEGER, age INTEGER, collect_date TEXT, proposer TEXT, department TEXT, case_id TEXT,
  bed_no TEXT, hospital TEXT, clinic_id TEXT, area_no TEXT, room_no TEXT, apply_date TEXT, age_unit INTEGER);
CREATE TABLE targets (well INTEGER, channel INTEGER, channel_no INTEGER, selected INTEGER, dye TEXT, target TEXT,
  color INTEGER, quantity REAL, quantity_decimals INTEGER, ct REAL, negative INTEGER, tm1 REAL, tm2 REAL,
  calc_quantity REAL, has_calc_quantity INTEGER, PRIMARY KEY (well, channel));
CREATE TABLE segments (segment INTEGER PRIMARY KEY, name TEXT, cycles INTEGER, selected INTEGER, seg_index INTEGER);
CREATE TABLE steps (segment INTEGER, step INTEGER, name TEXT, selected INTEGER, gradient INTEGER,
  temperature REAL, gradient_upper REAL, hold_sec INTEGER, ramp_rate REAL, collect_mode INTEGER,
  temp_increment REAL, PRIMARY KEY (segment, step));
CREATE TABLE amplify_rows (row INTEGER PRIMARY KEY, target TEXT, name2 TEXT, channel_no INTEGER, dye TEXT,
  para1 INTEGER, auto_baseline INTEGER, baseline_start INTEGER, baseline_end INTEGER, para2 INTEGER,
  para3 INTEGER, threshold_mode INTEGER, norm_threshold REAL, delta_rn_threshold REAL, manual1 REAL,
  manual2 REAL, para4 INTEGER, limit_para REAL, cut_off REAL);
CREATE TABLE melt_rows (row INTEGER PRIMARY KEY, channel_name TEXT, name2 TEXT, channel_no INTEGER, dye TEXT,
  min_temp REAL, max_temp REAL, peak_threshold REAL);
CREATE TABLE filters (item INTEGER PRIMARY KEY, enable INTEGER, type INTEGER, times INTEGER, param1 INTEGER,
  param2 INTEGER);
CREATE TABLE crosstalk (matrix TEXT, row INTEGER, col INTEGER, value REAL, PRIMARY KEY (matrix, row, col));
CREATE TABLE turbidity (item INTEGER PRIMARY KEY, dye TEXT, channel INTEGER, use INTEGER, ahead_cycle INTEGER,
  adjust_ratio REAL);
CREATE TABLE axes (axis INTEGER PRIMARY KEY, x_min REAL, x_max REAL, y_min REAL, y_max REAL);
CREATE TABLE hardware_channels (item INTEGER PRIMARY KEY, channel_no INTEGER, value1 INTEGER, value2 INTEGER);
CREATE TABLE curves (kind TEXT, channel INTEGER, well INTEGER, data BLOB, PRIMARY KEY (kind, channel, well));
CREATE TABLE well_x (kind TEXT, well INTEGER, data BLOB, PRIMARY KEY (kind, well));
CREATE TABLE temperatures (channel INTEGER PRIMARY KEY, data BLOB);
CREATE TABLE run_log (line INTEGER PRIMARY KEY, abnormal INTEGER, text TEXT);
)SQL";

// ToBlob and FromBlob copy the memory of the doubles without swapping bytes, so the byte order in
// the file is that of the machine. On a big-endian target the build stops here rather than
// producing files that other machines would read as wrong numbers.
static_assert(std::endian::native == std::endian::little, "curve blobs are little-endian doubles");

// Copies the values as raw 8-byte doubles, so a curve of 40 cycles becomes a blob of 320 bytes. No
// count is stored, because FromBlob derives it from the length.
std::vector<std::uint8_t> ToBlob(const std::vector<double>& values)
{
    std::vector<std::uint8_t> blob(values.size() * sizeof(double));
    // The data pointer of an empty vector may be null, and memcpy must not be given a null pointer
    // even for zero bytes.
    if (!values.empty()) {
        std::memcpy(blob.data(), values.data(), blob.size());
    }
    return blob;
}

// Rebuilds the values written by ToBlob. A blob of 320 bytes gives 40 values, 321 bytes is refused
// because it ends inside a double, and an empty blob gives an empty vector. The size is checked
// before the resize, so a refused blob causes no allocation here and leaves values as it was.
bool FromBlob(const std::vector<std::uint8_t>& blob, std::vector<double>& values)
{
    if (blob.size() % sizeof(double) != 0 || blob.size() / sizeof(double) > kMaxBlobValues) {
        return false;
    }
    values.resize(blob.size() / sizeof(double));
    if (!values.empty()) {
        std::memcpy(values.data(), blob.data(), blob.size());
    }
    return true;
}

// ---- Binding values of the document's types ----

bool BindValue(CSqliteStatement& statement, int index, int value)
{
    return statement.Bind(index, value);
}
// Widening to 64 bits keeps large values positive: 0xFFFFFFFF is stored as 4294967295 and not as
// -1. The color columns are read back with ColumnInt64 and cast to COLORREF for the same reason.
bool BindValue(CSqliteStatement& statement, int index, unsigned int value)
{
    return statement.Bind(index, static_cast<std::int64_t>(value));
}
bool BindValue(CSqliteStatement& statement, int index, std::int64_t value)
{
    return statement.Bind(index, value);
}
bool BindValue(CSqliteStatement& statement, int index, double value)
{
    return statement.Bind(index, value);
}
// Every float converts to double exactly, so the cast back in Float() returns the same value that
// was saved.
bool BindValue(CSqliteStatement& statement, int index, float value)
{
    return statement.Bind(index, static_cast<double>(value));
}
// Text is stored as UTF-8, and Text() and CInfo::Text turn it back with FromUtf8.
bool BindValue(CSqliteStatement& statement, int index, const CString& value)
{
    return statement.Bind(index, value.ToUtf8());
}
// Takes the literals that name a list, matrix or curve kind, such as "monitor" or "melt". They
// reach Run as character arrays and decay to this pointer type.
bool BindValue(CSqliteStatement& statement, int index, const char* value)
{
    return statement.Bind(index, value);
}
// The blob is a temporary that lives until the end of this return statement, so BindBlob cannot
// rely on the memory staying around after the call.
bool BindValue(CSqliteStatement& statement, int index, const std::vector<double>& values)
{
    return statement.BindBlob(index, ToBlob(values));
}

// Executes a prepared statement once with the given values. The overloads of BindValue pick the
// SQL type from the C++ type, so the type of an argument decides how it is stored. Nothing here
// compares the number of values with the number of placeholders; the two must be kept equal by
// hand at each call.
template <typename... Values> bool Run(CSqliteStatement& statement, const Values&... values)
{
    // The statement is reused for row after row, and SQLite refuses to bind to a statement that
    // has been stepped and not reset.
    statement.Reset();
    int index = 0;
    // The fold over && runs from left to right and stops at the first failure. The first value
    // therefore gets index 1, the second index 2 and so on, which matches the way SQLite numbers
    // its placeholders from 1.
    const bool bound = (BindValue(statement, ++index, values) && ...);
    return bound && statement.Execute();
}

// ---- Writing ----

class CWriter
{
public:
    explicit CWriter(CSqliteDb& db) : m_db(db) {}
    bool ok = true;

    // Once one row has failed, later calls return without touching the database. The file is going
    // to be thrown away at that point, so further rows would be wasted work.
    template <typename... Values> void Insert(CSqliteStatement& statement, const Values&... values)
    {
        if (ok && !Run(statement, values...)) {
            ok = false;
        }
    }
    CSqliteStatement Prepare(const char* sql) { return m_db.Prepare(sql); }

private:
    CSqliteDb& m_db;
};

// Gives each save in this process its own number, also when two threads save at the same time.
// Together with g_saveToken it forms the name of the temporary file.
std::atomic<int> g_saveSerial{0};
// Keeps temporary names of two processes saving into one folder apart.
const std::string g_saveToken = std::to_string(std::random_device{}());
// Null means no hook. Save calls it between the last insert and the commit.
void (*g_interruptHook)() = nullptr;

std::filesystem::path PathOf(const CString& path)
{
    return std::filesystem::path(path.ToUtf8());
}

// ---- Reading ----

// Reads one table row by row; a failed step marks the file damaged.
class CReader
{
public:
    explicit CReader(CSqliteDb& db) : m_db(db) {}
    bool ok = true;

    // Runs a query and passes each row to fn, which returns false to reject the row and with it
    // the whole file. A statement that cannot be prepared, for example because a column does not
    // exist, also clears ok. A table without rows is accepted and simply never calls fn.
    template <typename Fn> void ForEach(const char* sql, Fn&& fn)
    {
        if (!ok) {
            return;
        }
        CSqliteStatement statement = m_db.Prepare(sql);
        if (!statement.IsValid()) {
            ok = false;
            return;
        }
        int rows = 0;
        for (;;) {
            const auto step = statement.Step();
            if (step == CSqliteStatement::STEP_DONE) {
                return;
            }
            // The order of the tests matters: fn sees a row only after the step has delivered one
            // and the row limit has been checked. 100000 rows pass, and the next one is refused
            // before fn can store it.
            if (step != CSqliteStatement::STEP_ROW || ++rows > kMaxRows || !fn(statement)) {
                ok = false;
                return;
            }
        }
    }

private:
    CSqliteDb& m_db;
};

CString Text(const CSqliteStatement& row, int column)
{
    return CString::FromUtf8(row.ColumnText(column));
}

float Float(const CSqliteStatement& row, int column)
{
    return static_cast<float>(row.ColumnDouble(column));
}

// The lower bound is included and the upper one is not, so a count can be passed directly as high.
// InRange(7, 0, 8) holds and InRange(8, 0, 8) does not.
bool InRange(int value, int low, int high)
{
    return value >= low && value < high;
}

// Holds the whole info table in memory, so that ReadInfo can ask for keys in any order without a
// query for each. A key that is not in the table is no error: the caller gets its fallback, zero
// or an empty text.
class CInfo
{
public:
    void Read(CReader& in)
    {
        in.ForEach("SELECT key, value FROM info", [&](CSqliteStatement& row) {
            // The type wanted for a key is known only to the code that asks for it later, so each
            // value is fetched as text, real and integer at once. SQLite converts on reading: an
            // integer 105 arrives as "105", 105.0 and 105.
            Value& v = m_values[row.ColumnText(0)];
            v.text = row.ColumnText(1);
            v.number = row.ColumnDouble(1);
            v.integer = row.ColumnInt64(1);
            return true;
        });
    }
    int Int(const char* key, int fallback = 0) const
    {
        auto found = m_values.find(key);
        return found != m_values.end() ? static_cast<int>(found->second.integer) : fallback;
    }
    std::int64_t Int64(const char* key) const
    {
        auto found = m_values.find(key);
        return found != m_values.end() ? found->second.integer : 0;
    }
    double Double(const char* key, double fallback = 0.0) const
    {
        auto found = m_values.find(key);
        return found != m_values.end() ? found->second.number : fallback;
    }
    CString Text(const std::string& key) const
    {
        auto found = m_values.find(key);
        return found != m_values.end() ? CString::FromUtf8(found->second.text) : CString();
    }
    bool Has(const char* key) const { return m_values.count(key) != 0; }

private:
    struct Value
    {
        std::string text;
        double number = 0.0;
        std::int64_t integer = 0;
    };
    std::map<std::string, Value> m_values;
};

// What the first bytes of a file say about it, before SQLite reads it.
enum class FileLook
{
    Missing,
    Unreadable,
    NotSqlite,
    ForeignSqlite,
    OurSqlite,
};

// Decides by plain file access whether SQLite should be given the file at all. This lets Load tell
// a file of another program from a damaged file of its own, and reads no more than the 100 bytes
// of the SQLite header.
FileLook LookAt(const std::filesystem::path& path)
{
    std::error_code error;
    // A folder or other special file exists without being a regular file and is reported as
    // unreadable, not as missing. The error_code overloads keep file system errors from being
    // thrown as exceptions.
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::filesystem::exists(path, error) ? FileLook::Unreadable : FileLook::Missing;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return FileLook::Unreadable;
    }
    unsigned char header[100] = {};
    file.read(reinterpret_cast<char*>(header), sizeof(header));
    // A file shorter than the header, including an empty one, cannot be a complete database. The
    // comparison covers 16 bytes because the magic text is 15 characters long and its terminating
    // zero is part of the format.
    if (file.gcount() < static_cast<std::streamsize>(sizeof(header)) ||
        std::memcmp(header, "SQLite format 3", 16) != 0) {
        return FileLook::NotSqlite;
    }
    // Bytes 68..71: the application id, big-endian.
    const std::uint32_t id = (std::uint32_t{header[68]} << 24) | (std::uint32_t{header[69]} << 16) |
                             (std::uint32_t{header[70]} << 8) | std::uint32_t{header[71]};
    // The id is assembled as an unsigned number, so the signed constant is cast before comparing.
    // A constant with its top bit set would otherwise be compared through an implicit conversion.
    return id == static_cast<std::uint32_t>(kExperimentApplicationId) ? FileLook::OurSqlite
                                                                      : FileLook::ForeignSqlite;
}

// quick_check returns a single row with the text "ok" when it finds nothing wrong, and otherwise
// rows that describe problems. The argument 1 stops it after the first problem, since one is
// enough to refuse the file.
bool PassesQuickCheck(CSqliteDb& db)
{
    CSqliteStatement check = db.Prepare("PRAGMA quick_check(1)");
    return check.Step() == CSqliteStatement::STEP_ROW && check.ColumnText(0) == "ok";
}

// This list has to name the tables of kExperimentSchema. The project tables that Save adds through
// ProjectTablesSchema are not in it; Load leaves them to ReadProjectTables.
bool HasEveryTable(CSqliteDb& db)
{
    const char* tables[] = {
        "info",  "channels",          "channel_states", "wells",   "targets",      "segments",
        "steps", "amplify_rows",      "melt_rows",      "filters", "crosstalk",    "turbidity",
        "axes",  "hardware_channels", "curves",         "well_x",  "temperatures", "run_log"};
    for (const char* table : tables) {
        if (!db.HasTable(table)) {
            return false;
        }
    }
    return true;
}

} // namespace

// The section writers and readers, which work in pairs such as WriteProtocol and ReadProtocol. A
// pair shares the meaning of its columns, its numbering and its special rows, so one should not be
// changed without the other.
struct CExperimentFile::Io
{
    // Writes the single values of the document as key and value rows, which ReadInfo looks up by
    // the same keys. For any kind other than FILE_KIND_DATA, the data status and the run times are
    // written as zero, so a file without run data does not carry the state of a run. The document
    // itself is not changed.
    static void WriteInfo(CWriter& out, const CExperimentData& doc, const CExperimentInfo& info, int kind)
    {
        CSqliteStatement put = out.Prepare("INSERT INTO info (key, value) VALUES (?, ?)");
        auto text = [&](const char* key, const CString& value) { out.Insert(put, key, value); };
        // The generic parameter keeps the type of the argument, so that the overloads of BindValue
        // can still choose between integer and real storage.
        auto number = [&](const char* key, auto value) { out.Insert(put, key, value); };
        number("kind", kind);
        number("channel_count", doc.m_nChannelCount);
        number("rows", doc.GetRowCount());
        number("cols", doc.GetColCount());
        text("file_name", doc.GetFileName());
        number("template_file", doc.GetBeTemplateFile());
        number("vexa_file", doc.GetBeVEXAExperFile());
        number("data_status", kind == CExperimentData::FILE_KIND_DATA ? doc.m_nDataStatus : 0);
        text("user_name", doc.GetUserName());
        text("tester", doc.GetTester());
        text("reviewer", doc.GetReviewer());
        text("template_name", doc.GetTempateName());
        number("reaction_volume", doc.GetReactionVolume());
        text("ivd_folder", doc.m_strIvdFolder);
        text("ivd_name", doc.m_strIvdName);
        text("hr_sample_category", doc.GetHRSampleCategory());
        text("hr_product_batch_number", doc.GetHRProductBatchNumber());
        text("hr_sample_count", doc.GetHRSampleCount());
        text("hr_sample_state", doc.GetHRSampleState());
        text("hr_comment", doc.GetHRComment());
        text("hr_test_item", doc.GetHRTestItem());
        text("hr_collect_date", doc.GetHRCollectDate());
        number("temp_channel_count", doc.GetTempChannelCount());
        number("scan_start_pos", doc.GetScanStartPos());
        number("calibrate_method", doc.GetCalibrateMethod());
        number("calibrate_channel", doc.GetCalibrateChannel());
        number("filter_log", doc.GetFilterSelectLogState());
        number("normalize_log", doc.GetNormalizeSelectLogState());
        number("delta_rn_log", doc.GetDeltaRnSelectLogState());
        number("threshold_units_normalized", doc.GetThresholdLogUnits(0));
        number("threshold_units_delta_rn", doc.GetThresholdLogUnits(1));
        number("spline_threshold_type", doc.GetSplineThresholdType());
        number("temp_interval_ms", doc.GetTempCollectInterval());
        // The two presence flags record whether the optional objects exist. Without them an object
        // with no rows in its table could not be told from one that was absent.
        number("analysis_para_present", doc.m_pAnalysisPara != nullptr ? 1 : 0);
        number("turbidity_present", doc.m_pTurbidityCalib != nullptr ? 1 : 0);
        if (doc.m_pTurbidityCalib != nullptr) {
            number("turbidity_judge", static_cast<double>(doc.m_pTurbidityCalib->m_fCurveJudgeValue));
        }
        text("exp_name", info.m_strExpName);
        text("exp_folder", info.m_strFilePath);
        text("exp_comments", info.m_strComments);
        text("exp_operator", info.m_strOperator);
        text("exp_instrument", info.m_strInstrument);
        text("exp_instrument_sn", info.m_strInstrumentSN);
        number("exp_lid_heater", info.m_nLidHeater);
        number("exp_lid_temp", static_cast<double>(info.m_fLidTemp));
        number("exp_thermal_ctrl", info.m_nThermalCtrl);
        const bool data = kind == CExperimentData::FILE_KIND_DATA;
        number("exp_total_sec", data ? info.m_nTotalSec : 0);
        number("exp_has_run_sec", data ? info.m_nHasRunSec : 0);
        number("exp_remain_sec", data ? info.m_nRemainSec : 0);
        // Both branches must have the same type, so the zero is written as std::int64_t and the
        // start time is not narrowed.
        number("exp_start_time", data ? info.m_tStartTime : std::int64_t{0});
        number("exp_end_time", data ? info.m_tEndTime : std::int64_t{0});
        const CHardwareInfo& hardware = doc.m_hardware;
        // The texts go by number, and ReadInfo puts numbers 0 to 4 back as name, SN, code, version
        // and software version. The order used by GetTextAt is therefore part of the file format.
        for (int index = 0; index < 5; ++index) {
            const std::string key = "hardware_" + std::to_string(index);
            text(key.c_str(), hardware.GetTextAt(index));
        }
    }

    // Channels are stored by their position, one row for each up to the channel count. The two
    // button state lists keep their own lengths, which may differ from that count, and share one
    // table in which the list column tells them apart.
    static void WriteChannels(CWriter& out, const CExperimentData& doc)
    {
        CSqliteStatement channel = out.Prepare("INSERT INTO channels (channel, dye, color) "
                                               "VALUES (?, ?, ?)");
        for (int c = 0; c < doc.m_nChannelCount; ++c) {
            out.Insert(channel, c, doc.GetOneChannelDyeName(c), doc.GetChannelColor(c));
        }
        CSqliteStatement state = out.Prepare("INSERT INTO channel_states (list, channel, state) "
                                             "VALUES (?, ?, ?)");
        const auto monitor = doc.GetMonitorChannelBtSelectState();
        for (int c = 0; c < static_cast<int>(monitor.size()); ++c) {
            out.Insert(state, "monitor", c, monitor[c]);
        }
        const auto analysis = doc.GetDataAnaChannelBtSelectState();
        for (int c = 0; c < static_cast<int>(analysis.size()); ++c) {
            out.Insert(state, "analysis", c, analysis[c]);
        }
    }

    // Writes one row for each well and one for each of its targets. Without results, the processed
    // flag becomes 0 and the targets are reset before they are written, so the file holds the
    // plate setup and no outcome of a run.
    static void WriteWells(CWriter& out, const CExperimentData& doc, bool withResults)
    {
        CSqliteStatement well = out.Prepare(
            "INSERT INTO wells (well, sample_type, label, flag, sample_name, sample_id, comments, field4, "
            "repeat_no, processed, patient_name, patient_id, sex, age, collect_date, proposer, department, "
            "case_id, bed_no, hospital, clinic_id, area_no, room_no, apply_date, age_unit) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        CSqliteStatement target = out.Prepare(
            "INSERT INTO targets (well, channel, channel_no, selected, dye, target, color, quantity, "
            "quantity_decimals, ct, negative, tm1, tm2, calc_quantity, has_calc_quantity) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const CTubeInfo* t : doc.GetAllTubeInfoPtr()) {
            out.Insert(well, t->m_nTubeIndex, t->m_eSampleType, t->m_strTubeLabel, t->m_strTubeFlag,
                       t->m_strSampleName, t->m_strSampleID, t->m_strComments, t->m_nTubeField,
                       t->m_nRepeatNo, withResults ? t->m_bProcessed : 0, t->m_strPatientName,
                       t->m_strPatientID, t->m_nSex, t->m_nAge, t->m_strCollectDate, t->m_strProposer,
                       t->m_strDepartment, t->m_strCaseID, t->m_strBedNo, t->m_strHospital, t->m_strClinicID,
                       t->m_strAreaNo, t->m_strRoomNo, t->m_strApplyDate, t->m_nAgeUnit);
            for (int c = 0; c < t->GetTargetCount(); ++c) {
                // This is a copy on purpose. ResetResults below would otherwise wipe the results
                // in the document that is being saved, which the caller still uses.
                CDyeTargetInfo d = *t->GetTargetInfo(c);
                if (!withResults) {
                    d.ResetResults();
                }
                out.Insert(target, t->m_nTubeIndex, c, d.m_nChannelNo, d.m_bSelected, d.m_strDyeName,
                           d.m_strTargetName, d.m_clrTarget, d.m_dQuantity, d.m_nQuantityDecimals, d.m_dCt,
                           d.m_bNegative, d.m_dTm1, d.m_dTm2, d.m_dCalcQuantity, d.m_bHasCalcQuantity);
            }
        }
    }

    // Turns the linked lists of segments and steps into numbered rows. Both numbers start at 0 and
    // follow the list order, and the step number starts again in each segment. ReadProtocol
    // depends on this numbering having no gaps. The m_nIndex of a segment is saved as plain data
    // and plays no part in the order.
    static void WriteProtocol(CWriter& out, const CExperimentData& doc)
    {
        CSqliteStatement segment =
            out.Prepare("INSERT INTO segments (segment, name, cycles, selected, seg_index) "
                        "VALUES (?, ?, ?, ?, ?)");
        CSqliteStatement step =
            out.Prepare("INSERT INTO steps (segment, step, name, selected, gradient, temperature, "
                        "gradient_upper, hold_sec, ramp_rate, collect_mode, temp_increment) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        int s = 0;
        for (auto* seg = doc.GetSegment().head; seg != nullptr; seg = seg->next, ++s) {
            const CSegItemInfo& g = seg->value;
            out.Insert(segment, s, g.m_strSegName, g.m_nCycleNum, g.m_bSelected, g.m_nIndex);
            int k = 0;
            for (auto* node = g.m_lnkStep.head; node != nullptr; node = node->next, ++k) {
                const CStepItemInfo& p = node->value;
                out.Insert(step, s, k, p.m_strStepName, p.m_bSelected, p.m_bGradient, p.m_fTemperature,
                           p.m_fGradientUpper, p.m_nHoldSec, p.m_fRampRate, p.m_nCollectMode,
                           p.m_fTempIncrement);
            }
        }
    }

    // Writes the analysis settings. The amplification and melt rows exist only if the document has
    // analysis parameters, and the turbidity rows only if it has a calibration; the remaining
    // tables are written in either case.
    static void WriteAnalysis(CWriter& out, const CExperimentData& doc)
    {
        if (const CDataAnalysisPara* para = doc.m_pAnalysisPara) {
            CSqliteStatement amplify = out.Prepare(
                "INSERT INTO amplify_rows (row, target, name2, channel_no, dye, para1, auto_baseline, "
                "baseline_start, baseline_end, para2, para3, threshold_mode, norm_threshold, "
                "delta_rn_threshold, manual1, manual2, para4, limit_para, cut_off) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            for (int i = 0; i < para->GetAmplifyParaCount(); ++i) {
                const tagAnaAmplifyPara& r = *para->GetAmplifyParaBy(i);
                out.Insert(amplify, i, r.strTarget, r.strName2, r.nChannelNo, r.strDye, r.nPara1,
                           r.bAutoBaseline, r.nBaselineStart, r.nBaselineEnd, r.nPara2, r.nPara3,
                           r.nThresholdMode, r.dNormThreshold, r.dDeltaRnThreshold, r.dManualPara1,
                           r.dManualPara2, r.nPara4, r.dLimitPara, r.dCutOff);
            }
            CSqliteStatement melt = out.Prepare("INSERT INTO melt_rows (row, channel_name, name2, "
                                                "channel_no, dye, min_temp, max_temp, peak_threshold) "
                                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
            for (int i = 0; i < para->GetMeltCurveParaCount(); ++i) {
                const tagAnaMeltCurvePara& r = *para->GetMeltCurveParaBy(i);
                out.Insert(melt, i, r.strChannelName, r.strName2, r.nChannelNo, r.strDye, r.dMinTemp,
                           r.dMaxTemp, r.dPeakThreshold);
            }
        }
        CSqliteStatement filter =
            out.Prepare("INSERT INTO filters (item, enable, type, times, param1, param2) "
                        "VALUES (?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < doc.GetFilterCount(); ++i) {
            const tagFilterItem& f = doc.m_arrFilter[i];
            out.Insert(filter, i, f.bEnable, f.nType, f.nTimes, f.nParam1, f.nParam2);
        }
        CSqliteStatement cross = out.Prepare("INSERT INTO crosstalk (matrix, row, col, value) "
                                             "VALUES (?, ?, ?, ?)");
        // Both matrices are written in full up to kMaxChannelCount, whatever the number of
        // channels in use, so that loading does not depend on the channel count. This gives 2 x
        // kMaxChannelCount x kMaxChannelCount rows.
        for (int row = 0; row < kMaxChannelCount; ++row) {
            for (int col = 0; col < kMaxChannelCount; ++col) {
                out.Insert(cross, "amplify", row, col, doc.m_ppAmpCrosstalk[row][col]);
                out.Insert(cross, "melt", row, col, doc.m_ppMeltCrosstalk[row][col]);
            }
        }
        if (const CCalibrateParaTurbidity* calib = doc.m_pTurbidityCalib) {
            CSqliteStatement item =
                out.Prepare("INSERT INTO turbidity (item, dye, channel, use, ahead_cycle, adjust_ratio) "
                            "VALUES (?, ?, ?, ?, ?, ?)");
            for (int i = 0; i < calib->GetParaCount(); ++i) {
                const auto& e = calib->m_arrItem[i];
                out.Insert(item, i, e.strDye, e.nChannel, e.bUse, e.nAheadCycle, e.fAdjustRatio);
            }
        }
        CSqliteStatement axis = out.Prepare("INSERT INTO axes (axis, x_min, x_max, y_min, y_max) "
                                            "VALUES (?, ?, ?, ?, ?)");
        for (int i = 0; i < doc.GetDefaultAxisCount(); ++i) {
            const CAxisInfo a = doc.GetDefaultAxisInfoAt(i);
            out.Insert(axis, i, a.m_dXMin, a.m_dXMax, a.m_dYMin, a.m_dYMax);
        }
        CSqliteStatement hardware =
            out.Prepare("INSERT INTO hardware_channels (item, channel_no, value1, value2) "
                        "VALUES (?, ?, ?, ?)");
        for (int i = 0; i < static_cast<int>(doc.m_hardware.m_arrChannel.size()); ++i) {
            const auto& e = doc.m_hardware.m_arrChannel[i];
            out.Insert(hardware, i, e.nChannelNo, e.nValue1, e.nValue2);
        }
    }

    // Writes the measured data: raw curves, x values, temperatures and the log. Of the curves only
    // the DATA_RAW sets are stored. Save calls this for data files only, so in other files these
    // tables exist but stay empty.
    static void WriteRunData(CWriter& out, const CExperimentData& doc)
    {
        CSqliteStatement curve = out.Prepare("INSERT INTO curves (kind, channel, well, data) "
                                             "VALUES (?, ?, ?, ?)");
        // A curve set may be null, which the loop condition treats like a set without channels.
        auto writeSet = [&](const char* kind, const CExperimentData::CurveSet* set) {
            for (int c = 0; set != nullptr && c < static_cast<int>(set->size()); ++c) {
                for (int w = 0; w < static_cast<int>((*set)[c].size()); ++w) {
                    // Empty curves get no row, and the reader leaves a curve without a row as it
                    // is in the new document. The channel and well numbers are stored with the
                    // data, so skipping one does not shift the others.
                    if (!(*set)[c][w].empty()) {
                        out.Insert(curve, kind, c, w, (*set)[c][w]);
                    }
                }
            }
        };
        writeSet("amplify", doc.FindAmplifyCurves(DATA_RAW));
        writeSet("melt", doc.FindMeltCurves(DATA_RAW));
        CSqliteStatement x = out.Prepare("INSERT INTO well_x (kind, well, data) "
                                         "VALUES (?, ?, ?)");
        // The size of m_arrAmpX bounds the loop for both arrays, so m_arrMeltX must be at least as
        // long.
        for (int w = 0; w < static_cast<int>(doc.m_arrAmpX.size()); ++w) {
            if (!doc.m_arrAmpX[w].empty()) {
                out.Insert(x, "amplify", w, doc.m_arrAmpX[w]);
            }
            if (!doc.m_arrMeltX[w].empty()) {
                out.Insert(x, "melt", w, doc.m_arrMeltX[w]);
            }
        }
        const CTemperatureData& temps = doc.m_temperature;
        CSqliteStatement temp = out.Prepare("INSERT INTO temperatures (channel, data) "
                                            "VALUES (?, ?)");
        // The shared time axis is stored in the same table as the channels, under the number -1,
        // which cannot collide with a channel because those count from 0.
        out.Insert(temp, -1, temps.Times());
        for (int c = 0; c < temps.GetChannelCount(); ++c) {
            out.Insert(temp, c, temps.Channel(c));
        }
        CSqliteStatement log = out.Prepare("INSERT INTO run_log (line, abnormal, text) "
                                           "VALUES (?, ?, ?)");
        // Abnormal lines were also added to the whole log; keep each once with its flag.
        size_t abnormal = 0;
        // The abnormal log is followed in step with the whole log, so its lines must come in the
        // same order. With the log A, B, C and the abnormal list B, the flags become 0, 1, 0. The
        // position in the abnormal list moves on only after a match, and since the comparison is
        // by text, the earlier of two equal lines takes the flag.
        for (int i = 0; i < static_cast<int>(doc.m_arrLog.size()); ++i) {
            const bool isAbnormal =
                abnormal < doc.m_arrAbnormalLog.size() && doc.m_arrAbnormalLog[abnormal] == doc.m_arrLog[i];
            abnormal += isAbnormal ? 1 : 0;
            out.Insert(log, i, isAbnormal ? 1 : 0, doc.m_arrLog[i]);
        }
    }

    // Copies the single values into the document and returns false if the plate or channel numbers
    // are out of bounds. It has to run before the other readers: the channel count, the number of
    // wells and the presence of the optional objects set here decide what those accept. Keys that
    // are absent fall back to the defaults given in the calls, such as 105.0 for the lid
    // temperature.
    static bool ReadInfo(const CInfo& info, CExperimentData& doc)
    {
        const int rows = info.Int("rows", kPlateRowCount);
        const int cols = info.Int("cols", kPlateColCount);
        const int channels = info.Int("channel_count");
        // Checked before anything is sized from these numbers. Rows and columns may each be 1 to
        // 64 and together at most 384 wells: 16 x 24 gives exactly 384 and passes, while 32 x 16
        // gives 512 and fails. The separate limits come first, which also keeps the product far
        // from overflowing. A channel count of 0 is allowed.
        if (!InRange(rows, 1, 65) || !InRange(cols, 1, 65) || rows * cols > 384 ||
            !InRange(channels, 0, kMaxChannelCount + 1)) {
            return false;
        }
        // The columns are passed before the rows here, the reverse of the order in which they are
        // read above.
        doc.SetPlateInfo(0, 1, 0, cols, rows);
        doc.SetChannelCount(channels);
        doc.SetFileName(info.Text("file_name"));
        doc.SetBeTemplateFile(info.Int("template_file"));
        doc.SetBeVEXAExperFile(info.Int("vexa_file"));
        doc.m_nDataStatus = info.Int("data_status");
        doc.SetUserName(info.Text("user_name"));
        doc.SetTester(info.Text("tester"));
        doc.SetReviewer(info.Text("reviewer"));
        doc.SetTemplateNane(info.Text("template_name"));
        doc.SetReactionVolume(info.Int("reaction_volume"));
        doc.SetIVDFileRstSaveFolder(info.Text("ivd_folder"));
        doc.SetIVDFileRstSaveName(info.Text("ivd_name"));
        doc.SetHRSampleCategory(info.Text("hr_sample_category"));
        doc.SetHRProductBatchNumber(info.Text("hr_product_batch_number"));
        doc.SetHRSampleCount(info.Text("hr_sample_count"));
        doc.SetHRSampleState(info.Text("hr_sample_state"));
        doc.SetHRComment(info.Text("hr_comment"));
        doc.SetHRTestItem(info.Text("hr_test_item"));
        doc.SetHRCollectDate(info.Text("hr_collect_date"));
        doc.SetTempChannelCount(info.Int("temp_channel_count", 2));
        doc.SetScanStartPos(info.Int("scan_start_pos"));
        doc.SetCalibrateMethod(info.Int("calibrate_method"));
        doc.SetCalibrateChannel(info.Int("calibrate_channel"));
        doc.SetFilterSelectLogState(info.Int("filter_log"));
        doc.SetNormalizeSelectLogState(info.Int("normalize_log"));
        doc.SetDeltaRnSelectLogState(info.Int("delta_rn_log"));
        doc.SetThresholdLogUnits(0, info.Int("threshold_units_normalized"));
        doc.SetThresholdLogUnits(1, info.Int("threshold_units_delta_rn"));
        doc.SetSplineThresholdType(info.Int("spline_threshold_type", 2));
        doc.SetTempCollectInterval(info.Int("temp_interval_ms", 1000));
        // The pointer is cleared after the delete, because ReadAnalysis tests it to decide whether
        // to read the amplification and melt rows. If the key is absent, the parameters count as
        // present.
        if (info.Int("analysis_para_present", 1) == 0) {
            delete doc.m_pAnalysisPara;
            doc.m_pAnalysisPara = nullptr;
        }
        // The calibration must exist before ReadTurbidity runs, since that rejects any row when
        // there is no object to hold it.
        if (info.Int("turbidity_present") != 0) {
            doc.m_pTurbidityCalib = new CCalibrateParaTurbidity;
            doc.m_pTurbidityCalib->m_fCurveJudgeValue = static_cast<float>(info.Double("turbidity_judge"));
        }
        CExperimentInfo& e = *doc.m_pExpInfo;
        e.m_strExpName = info.Text("exp_name");
        e.m_strFilePath = info.Text("exp_folder");
        e.m_strComments = info.Text("exp_comments");
        e.m_strOperator = info.Text("exp_operator");
        e.m_strInstrument = info.Text("exp_instrument");
        e.m_strInstrumentSN = info.Text("exp_instrument_sn");
        e.m_nLidHeater = info.Int("exp_lid_heater", 1);
        e.m_fLidTemp = static_cast<float>(info.Double("exp_lid_temp", 105.0));
        e.m_nThermalCtrl = info.Int("exp_thermal_ctrl");
        e.m_nTotalSec = info.Int("exp_total_sec");
        e.m_nHasRunSec = info.Int("exp_has_run_sec");
        e.m_nRemainSec = info.Int("exp_remain_sec");
        e.m_tStartTime = info.Int64("exp_start_time");
        e.m_tEndTime = info.Int64("exp_end_time");
        CHardwareInfo& h = doc.m_hardware;
        h.m_strName = info.Text("hardware_0");
        h.m_strSN = info.Text("hardware_1");
        h.m_strCode = info.Text("hardware_2");
        h.m_strVersion = info.Text("hardware_3");
        h.m_strSoftwareVersion = info.Text("hardware_4");
        return true;
    }

    // Fills dye names and colors by channel number, then rebuilds the two button state lists. A
    // channel row at or above the channel count set by ReadInfo marks the file damaged. The state
    // lists are checked against kMaxChannelCount instead, because they may be longer than the
    // channels in use.
    static void ReadChannels(CReader& in, CExperimentData& doc)
    {
        in.ForEach("SELECT channel, dye, color FROM channels", [&](CSqliteStatement& row) {
            const int c = row.ColumnInt(0);
            if (!InRange(c, 0, doc.m_nChannelCount)) {
                return false;
            }
            doc.m_arrDyeName[c] = Text(row, 1);
            doc.m_arrChannelColor[c] = static_cast<COLORREF>(row.ColumnInt64(2));
            return true;
        });
        std::vector<int> monitor;
        std::vector<int> analysis;
        in.ForEach("SELECT list, channel, state FROM channel_states ORDER BY list, channel",
                   [&](CSqliteStatement& row) {
                       const int c = row.ColumnInt(1);
                       if (!InRange(c, 0, kMaxChannelCount)) {
                           return false;
                       }
                       std::vector<int>& list = row.ColumnText(0) == "monitor" ? monitor : analysis;
                       // The list grows to the highest channel seen and fills gaps with 0. Rows
                       // for channels 0 and 3 give four entries, of which 1 and 2 are 0. The max
                       // keeps a row with a lower number from shortening the list.
                       list.resize(std::max<size_t>(list.size(), static_cast<size_t>(c) + 1), 0);
                       list[c] = row.ColumnInt(2);
                       return true;
                   });
        // The lists are replaced as a whole, so a list without rows ends up empty and does not
        // keep what the document started with.
        doc.m_arrMonitorSel = monitor;
        doc.m_arrAnalysisSel = analysis;
    }

    // Fills the wells and targets that the plate already has; no well or target is created here. A
    // row for a well or target that does not exist marks the file damaged, and one without a row
    // keeps the values of a new document.
    static void ReadWells(CReader& in, CExperimentData& doc)
    {
        in.ForEach(
            "SELECT well, sample_type, label, flag, sample_name, sample_id, comments, field4, repeat_no, "
            "processed, patient_name, patient_id, sex, age, collect_date, proposer, department, case_id, "
            "bed_no, hospital, clinic_id, area_no, room_no, apply_date, age_unit FROM wells",
            [&](CSqliteStatement& row) {
                CTubeInfo* t = doc.GetTubeInfoAt(row.ColumnInt(0));
                if (t == nullptr) {
                    return false;
                }
                // From here on the fields are read strictly in the order of the SELECT list, with
                // i moving on by one each time. Adding a column means inserting it at the same
                // place in both, or the fields after it receive the values of their neighbours.
                int i = 1;
                t->m_eSampleType = row.ColumnInt(i++);
                t->m_strTubeLabel = Text(row, i++);
                t->m_strTubeFlag = Text(row, i++);
                t->m_strSampleName = Text(row, i++);
                t->m_strSampleID = Text(row, i++);
                t->m_strComments = Text(row, i++);
                t->m_nTubeField = row.ColumnInt(i++);
                t->m_nRepeatNo = row.ColumnInt(i++);
                t->m_bProcessed = row.ColumnInt(i++);
                t->m_strPatientName = Text(row, i++);
                t->m_strPatientID = Text(row, i++);
                t->m_nSex = row.ColumnInt(i++);
                t->m_nAge = row.ColumnInt(i++);
                t->m_strCollectDate = Text(row, i++);
                t->m_strProposer = Text(row, i++);
                t->m_strDepartment = Text(row, i++);
                t->m_strCaseID = Text(row, i++);
                t->m_strBedNo = Text(row, i++);
                t->m_strHospital = Text(row, i++);
                t->m_strClinicID = Text(row, i++);
                t->m_strAreaNo = Text(row, i++);
                t->m_strRoomNo = Text(row, i++);
                t->m_strApplyDate = Text(row, i++);
                t->m_nAgeUnit = row.ColumnInt(i++);
                return true;
            });
        in.ForEach("SELECT well, channel, channel_no, selected, dye, target, color, quantity, "
                   "quantity_decimals, ct, negative, tm1, tm2, calc_quantity, has_calc_quantity FROM targets",
                   [&](CSqliteStatement& row) {
                       CTubeInfo* t = doc.GetTubeInfoAt(row.ColumnInt(0));
                       // The null test guards the call on t, so an unknown well and an unknown
                       // target of a known well both end in the same rejection below.
                       CDyeTargetInfo* d = t != nullptr ? t->GetTargetInfo(row.ColumnInt(1)) : nullptr;
                       if (d == nullptr) {
                           return false;
                       }
                       int i = 2;
                       d->m_nChannelNo = row.ColumnInt(i++);
                       d->m_bSelected = row.ColumnInt(i++);
                       d->m_strDyeName = Text(row, i++);
                       d->m_strTargetName = Text(row, i++);
                       d->m_clrTarget = static_cast<COLORREF>(row.ColumnInt64(i++));
                       d->m_dQuantity = row.ColumnDouble(i++);
                       d->m_nQuantityDecimals = row.ColumnInt(i++);
                       d->m_dCt = row.ColumnDouble(i++);
                       d->m_bNegative = row.ColumnInt(i++);
                       d->m_dTm1 = row.ColumnDouble(i++);
                       d->m_dTm2 = row.ColumnDouble(i++);
                       d->m_dCalcQuantity = row.ColumnDouble(i++);
                       d->m_bHasCalcQuantity = row.ColumnInt(i++);
                       return true;
                   });
    }

    // Rebuilds the protocol in two passes, first all segments and then their steps, because a step
    // can only be added to a segment that is already in the list. The sizes and values of the
    // protocol are judged later by IsProtocolWithinLimits in Load.
    static void ReadProtocol(CReader& in, CExperimentData& doc)
    {
        CLinkList<CSegItemInfo>& segments = doc.GetSegment();
        // The list has to start empty, because the check in the next query compares the stored
        // number with the current count.
        segments.RemoveAll();
        in.ForEach("SELECT segment, name, cycles, selected, seg_index FROM segments ORDER BY segment",
                   [&](CSqliteStatement& row) {
                       // Each segment must carry the number of segments read so far. The numbers
                       // 0, 1, 2 pass; with 0, 1, 3 the third row finds a count of 2 and is
                       // refused. Closing such a gap silently would attach the steps, which refer
                       // to segments by number, to the wrong segment.
                       if (row.ColumnInt(0) != segments.GetCount()) {
                           return false;
                       }
                       CSegItemInfo segment;
                       segment.m_strSegName = Text(row, 1);
                       segment.m_nCycleNum = row.ColumnInt(2);
                       segment.m_bSelected = row.ColumnInt(3);
                       segment.m_nIndex = row.ColumnInt(4);
                       segments.AddTail(segment);
                       return true;
                   });
        in.ForEach("SELECT segment, step, name, selected, gradient, temperature, gradient_upper, hold_sec, "
                   "ramp_rate, collect_mode, temp_increment FROM steps ORDER BY segment, step",
                   [&](CSqliteStatement& row) {
                       CSegItemInfo* segment = segments.GetAt(row.ColumnInt(0));
                       // The same rule holds within a segment: its steps must be numbered 0, 1, 2
                       // without a gap. The query sorts by segment and step, so the count of the
                       // segment is the number expected next. A step whose segment does not exist
                       // is refused as well.
                       if (segment == nullptr || row.ColumnInt(1) != segment->GetStepNum()) {
                           return false;
                       }
                       CStepItemInfo step;
                       int i = 2;
                       step.m_strStepName = Text(row, i++);
                       step.m_bSelected = row.ColumnInt(i++);
                       step.m_bGradient = row.ColumnInt(i++);
                       step.m_fTemperature = Float(row, i++);
                       step.m_fGradientUpper = Float(row, i++);
                       step.m_nHoldSec = row.ColumnInt(i++);
                       step.m_fRampRate = Float(row, i++);
                       step.m_nCollectMode = row.ColumnInt(i++);
                       step.m_fTempIncrement = Float(row, i++);
                       segment->m_lnkStep.AddTail(step);
                       return true;
                   });
    }

    // The analysis section, table by table. The parameter rows only exist with the analysis
    // parameters; the other tables belong to the document itself.
    static void ReadAnalysis(CReader& in, CExperimentData& doc)
    {
        if (CDataAnalysisPara* para = doc.m_pAnalysisPara) {
            ReadAmplifyRows(in, *para);
            ReadMeltRows(in, *para);
        }
        ReadFilters(in, doc);
        ReadCrosstalk(in, doc);
        ReadTurbidity(in, doc);
        ReadAxes(in, doc);
        ReadHardwareChannels(in, doc);
    }

    // The row number serves only for sorting here. Unlike in the protocol, a gap in the numbers is
    // accepted, since no other table refers to these rows.
    static void ReadAmplifyRows(CReader& in, CDataAnalysisPara& para)
    {
        in.ForEach(
            "SELECT target, name2, channel_no, dye, para1, auto_baseline, baseline_start, baseline_end, "
            "para2, para3, threshold_mode, norm_threshold, delta_rn_threshold, manual1, manual2, para4, "
            "limit_para, cut_off FROM amplify_rows ORDER BY row",
            [&](CSqliteStatement& row) {
                auto* r = new tagAnaAmplifyPara;
                int i = 0;
                r->strTarget = Text(row, i++);
                r->strName2 = Text(row, i++);
                r->nChannelNo = row.ColumnInt(i++);
                r->strDye = Text(row, i++);
                r->nPara1 = row.ColumnInt(i++);
                r->bAutoBaseline = row.ColumnInt(i++);
                r->nBaselineStart = row.ColumnInt(i++);
                r->nBaselineEnd = row.ColumnInt(i++);
                r->nPara2 = row.ColumnInt(i++);
                r->nPara3 = row.ColumnInt(i++);
                r->nThresholdMode = row.ColumnInt(i++);
                r->dNormThreshold = row.ColumnDouble(i++);
                r->dDeltaRnThreshold = row.ColumnDouble(i++);
                r->dManualPara1 = row.ColumnDouble(i++);
                r->dManualPara2 = row.ColumnDouble(i++);
                r->nPara4 = row.ColumnInt(i++);
                r->dLimitPara = row.ColumnDouble(i++);
                r->dCutOff = row.ColumnDouble(i++);
                // The row is handed over to the parameters as a raw pointer. It is not deleted
                // here afterwards, and no return lies between the new and this call.
                para.AddAmplifyPara(r);
                return true;
            });
    }

    static void ReadMeltRows(CReader& in, CDataAnalysisPara& para)
    {
        in.ForEach("SELECT channel_name, name2, channel_no, dye, min_temp, max_temp, peak_threshold "
                   "FROM melt_rows ORDER BY row",
                   [&](CSqliteStatement& row) {
                       auto* r = new tagAnaMeltCurvePara;
                       r->strChannelName = Text(row, 0);
                       r->strName2 = Text(row, 1);
                       r->nChannelNo = row.ColumnInt(2);
                       r->strDye = Text(row, 3);
                       r->dMinTemp = row.ColumnDouble(4);
                       r->dMaxTemp = row.ColumnDouble(5);
                       r->dPeakThreshold = row.ColumnDouble(6);
                       para.AddMeltCurvePara(r);
                       return true;
                   });
    }

    static void ReadFilters(CReader& in, CExperimentData& doc)
    {
        std::vector<tagFilterItem> filters;
        in.ForEach("SELECT enable, type, times, param1, param2 FROM filters ORDER BY item",
                   [&](CSqliteStatement& row) {
                       // The braces fill the fields by position, so the SELECT list has to follow
                       // the order in which tagFilterItem declares them.
                       filters.push_back(tagFilterItem{row.ColumnInt(0), row.ColumnInt(1), row.ColumnInt(2),
                                                       row.ColumnInt(3), row.ColumnInt(4)});
                       return true;
                   });
        // Runs even after a failed query, perhaps with part of the rows. That does no harm to the
        // caller's document, because Load discards the staged one whenever in.ok is false.
        doc.SetFilterList(filters);
    }

    // A cell outside the largest matrix marks the file damaged.
    static void ReadCrosstalk(CReader& in, CExperimentData& doc)
    {
        in.ForEach("SELECT matrix, row, col, value FROM crosstalk", [&](CSqliteStatement& row) {
            const int r = row.ColumnInt(1);
            const int c = row.ColumnInt(2);
            if (!InRange(r, 0, kMaxChannelCount) || !InRange(c, 0, kMaxChannelCount)) {
                return false;
            }
            // Any matrix name other than "melt" is taken as the amplification matrix, so a third
            // matrix would need its own branch here. Cells without a row keep the value of the new
            // document.
            float** matrix = row.ColumnText(0) == "melt" ? doc.m_ppMeltCrosstalk : doc.m_ppAmpCrosstalk;
            matrix[r][c] = Float(row, 3);
            return true;
        });
    }

    // Rows without a turbidity calibration to hold them mark the file damaged.
    static void ReadTurbidity(CReader& in, CExperimentData& doc)
    {
        in.ForEach("SELECT dye, channel, use, ahead_cycle, adjust_ratio FROM turbidity ORDER BY item",
                   [&](CSqliteStatement& row) {
                       if (doc.m_pTurbidityCalib == nullptr) {
                           return false;
                       }
                       CCalibrateParaTurbidity::tagItem item;
                       item.strDye = Text(row, 0);
                       item.nChannel = row.ColumnInt(1);
                       item.bUse = row.ColumnInt(2);
                       item.nAheadCycle = row.ColumnInt(3);
                       item.fAdjustRatio = Float(row, 4);
                       doc.m_pTurbidityCalib->m_arrItem.push_back(item);
                       return true;
                   });
    }

    static void ReadAxes(CReader& in, CExperimentData& doc)
    {
        std::vector<CAxisInfo> axes;
        in.ForEach("SELECT x_min, x_max, y_min, y_max FROM axes ORDER BY axis", [&](CSqliteStatement& row) {
            axes.emplace_back(row.ColumnDouble(0), row.ColumnDouble(1), row.ColumnDouble(2),
                              row.ColumnDouble(3));
            return true;
        });
        // The axes of the file replace the whole list, so defaults of a new document do not
        // survive beside them.
        doc.m_arrDefaultAxis = axes;
    }

    static void ReadHardwareChannels(CReader& in, CExperimentData& doc)
    {
        in.ForEach(
            "SELECT channel_no, value1, value2 FROM hardware_channels ORDER BY item",
            [&](CSqliteStatement& row) {
                // Rows are added to the end, so the result matches the table only if the list was
                // empty before.
                doc.m_hardware.m_arrChannel.push_back({row.ColumnInt(0), row.ColumnInt(1), row.ColumnInt(2)});
                return true;
            });
    }

    // Restores what WriteRunData stored. It is also called for files without run data, where the
    // tables have no rows. A curve or x row outside the channels and wells set up by ReadInfo
    // marks the file damaged, as does a blob that FromBlob refuses.
    static void ReadRunData(CReader& in, CExperimentData& doc)
    {
        in.ForEach("SELECT kind, channel, well, data FROM curves", [&](CSqliteStatement& row) {
            const int c = row.ColumnInt(1);
            const int w = row.ColumnInt(2);
            if (!InRange(c, 0, doc.m_nChannelCount) || !InRange(w, 0, doc.GetTubeCount())) {
                return false;
            }
            // The set is chosen and indexed only after both numbers have passed the check above.
            // FromBlob writes straight into the curve of the document.
            auto& set = row.ColumnText(0) == "melt" ? doc.MeltCurves(DATA_RAW) : doc.AmplifyCurves(DATA_RAW);
            return FromBlob(row.ColumnBlob(3), set[c][w]);
        });
        in.ForEach("SELECT kind, well, data FROM well_x", [&](CSqliteStatement& row) {
            const int w = row.ColumnInt(1);
            if (!InRange(w, 0, doc.GetTubeCount())) {
                return false;
            }
            auto& x = row.ColumnText(0) == "melt" ? doc.m_arrMeltX[w] : doc.m_arrAmpX[w];
            return FromBlob(row.ColumnBlob(2), x);
        });
        CTemperatureData& temps = doc.m_temperature;
        // The channels are gathered here first, because the rows come in no fixed order and their
        // length can be settled only when the time axis is known.
        std::vector<std::vector<double>> channels(static_cast<size_t>(temps.GetChannelCount()));
        std::vector<double> times;
        in.ForEach("SELECT channel, data FROM temperatures", [&](CSqliteStatement& row) {
            const int c = row.ColumnInt(0);
            if (c == -1) {
                return FromBlob(row.ColumnBlob(1), times);
            }
            return InRange(c, 0, temps.GetChannelCount()) && FromBlob(row.ColumnBlob(1), channels[c]);
        });
        // Brings every channel to the length of the time axis, so that one index is valid for
        // both. With 10 times, a channel of 8 values gets two zeros at the end and one of 12 loses
        // its last two. Without a time row the channels become empty.
        for (auto& channel : channels) {
            channel.resize(times.size(), 0.0);
        }
        temps.SetTimes(times);
        for (int c = 0; c < temps.GetChannelCount(); ++c) {
            temps.SetChannelData(c, channels[c]);
        }
        // The lines are added in their saved order together with their flag, so one table carries
        // both the whole log and the selection of abnormal lines.
        in.ForEach("SELECT abnormal, text FROM run_log ORDER BY line", [&](CSqliteStatement& row) {
            doc.AddLog(Text(row, 1), row.ColumnInt(0));
            return true;
        });
    }
};

// The pointer is a plain global without a lock, so it must not be set while another thread is
// saving. Null turns the hook off.
void CExperimentFile::SetSaveInterruptHook(void (*hook)())
{
    g_interruptHook = hook;
}

// Returns FILE_OK only after the finished file has taken the place of the target. On the failures
// handled here it tries to remove its temporary file and leaves the target as it was. The document
// must have an experiment info object, since that is used without a null test; a reagent item is
// optional.
int CExperimentFile::Save(const CExperimentData& document, const CString& path, int kind)
{
    const std::filesystem::path target = PathOf(path);
    std::filesystem::path temp = target;
    // The temporary file gets a name in the same folder, such as "run1.saving-123456-0" for a
    // target named "run1". A rename within one folder stays on one file system, where it can
    // replace the target without copying.
    temp += ".saving-" + g_saveToken + "-" + std::to_string(g_saveSerial++);
    const std::string tempUtf8 = temp.string();
    std::error_code error;
    {
        // The rename stands outside this block, so the transaction and the database object have
        // been destroyed before the file gets its final name.
        CSqliteDb db;
        const std::string schema = std::string(kExperimentSchema) + ProjectTablesSchema();
        if (db.Open(tempUtf8, kExperimentApplicationId, kSchemaVersion, CSqliteDb::CREATE_REPLACE, schema) !=
            CSqliteDb::OPEN_CREATED) {
            std::filesystem::remove(temp, error);
            return CExperimentData::FILE_CANNOT_WRITE;
        }
        // Makes SQLite wait until its writes have reached the disk, which matters because the file
        // is about to replace the last good one. It has to come before the transaction, since
        // SQLite does not change this setting inside one.
        db.Exec("PRAGMA synchronous = FULL");
        CSqliteTransaction transaction(db);
        CWriter out(db);
        // If no transaction could be started, the flag is false from the beginning, the writers
        // below do nothing and the save ends in the failure branch.
        out.ok = transaction.IsActive();
        const bool withRunData = kind == CExperimentData::FILE_KIND_DATA;
        Io::WriteInfo(out, document, *document.m_pExpInfo, kind);
        Io::WriteChannels(out, document);
        Io::WriteWells(out, document, withRunData);
        Io::WriteProtocol(out, document);
        Io::WriteAnalysis(out, document);
        if (withRunData) {
            Io::WriteRunData(out, document);
        }
        // The project record goes through the same database and transaction, so it is committed
        // together with the rest or not at all. It is skipped after an earlier failure so that a
        // good result cannot overwrite the false flag.
        if (out.ok && document.m_pReagentItem != nullptr) {
            out.ok = WriteProjectTables(db, kProjectKey, *document.m_pReagentItem);
        }
        // At this point all rows are written but not committed, and the target still holds the
        // last saved file. The hook is called even when an insert has failed.
        if (g_interruptHook != nullptr) {
            g_interruptHook();
        }
        // After a failed insert the commit is not even tried. The database is closed before the
        // file is removed, because some platforms refuse to delete a file that is still open.
        if (!out.ok || !transaction.Commit()) {
            db.Close();
            std::filesystem::remove(temp, error);
            return CExperimentData::FILE_CANNOT_WRITE;
        }
    }
    // The finished file replaces the old one in one step: a crash before this line
    // leaves the last saved file, after it the new one.
    std::filesystem::rename(temp, target, error);
    // A failed rename, for example because the target is a folder, leaves the target untouched.
    // Only the temporary file has to go.
    if (error) {
        std::filesystem::remove(temp, error);
        return CExperimentData::FILE_CANNOT_WRITE;
    }
    return CExperimentData::FILE_OK;
}

// The caller's document is not touched until the last step, so after any result other than FILE_OK
// it still has its former content. The checks go from cheap to thorough, and each later one relies
// on the earlier ones having passed.
int CExperimentFile::Load(CExperimentData& document, const CString& path)
{
    const std::filesystem::path source = PathOf(path);
    switch (LookAt(source)) {
    case FileLook::Missing:
        return CExperimentData::FILE_NOT_FOUND;
    case FileLook::Unreadable:
        return CExperimentData::FILE_CANNOT_READ;
    case FileLook::NotSqlite:
    // A file without the SQLite header and a database with another application id get the same
    // answer, since neither was written by Save.
    case FileLook::ForeignSqlite:
        return CExperimentData::FILE_NOT_OURS;
    case FileLook::OurSqlite:
        break;
    }
    CSqliteDb db;
    // The file is opened for reading only, so loading does not alter it. The path is looked at
    // again here, which is why a file that has vanished since LookAt still leads to
    // FILE_NOT_FOUND.
    switch (db.Open(source.string(), kExperimentApplicationId, kSchemaVersion, CSqliteDb::OPEN_READ_ONLY)) {
    case CSqliteDb::OPEN_OK:
        break;
    case CSqliteDb::OPEN_NEWER:
        return CExperimentData::FILE_NEWER;
    case CSqliteDb::OPEN_NOT_FOUND:
        return CExperimentData::FILE_NOT_FOUND;
    case CSqliteDb::OPEN_FAILED:
        return CExperimentData::FILE_CANNOT_READ;
    // The header already carried the right application id, so any other result of Open is reported
    // as damage and not as a foreign file.
    default:
        return CExperimentData::FILE_DAMAGED;
    }
    // The order counts: the structure of the database is checked before its tables are looked up
    // and read.
    if (!PassesQuickCheck(db) || !HasEveryTable(db)) {
        return CExperimentData::FILE_DAMAGED;
    }
    CReader in(db);
    CInfo info;
    info.Read(in);
    // All sections are read into this document. If one of them fails, it is dropped with whatever
    // had been filled in so far.
    CExperimentData staged;
    // The flag is tested first, so ReadInfo does not work on a partly read table, where absent
    // keys would quietly turn into defaults.
    if (!in.ok || !Io::ReadInfo(info, staged)) {
        return CExperimentData::FILE_DAMAGED;
    }
    Io::ReadChannels(in, staged);
    Io::ReadWells(in, staged);
    Io::ReadProtocol(in, staged);
    Io::ReadAnalysis(in, staged);
    Io::ReadRunData(in, staged);
    // One test of the flag covers all five readers above. The protocol is judged only when it was
    // read completely, and the project record, stored under the same fixed key that Save uses, is
    // read last.
    if (!in.ok || !IsProtocolWithinLimits(staged.GetSegment()) ||
        !ReadProjectTables(db, kProjectKey, *staged.m_pReagentItem)) {
        return CExperimentData::FILE_DAMAGED;
    }
    document.TakeContentFrom(staged);
    return CExperimentData::FILE_OK;
}
