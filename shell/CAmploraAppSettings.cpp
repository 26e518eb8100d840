// The settings files of the program folder. Every file is written whole through a temporary
// file and a rename; every reader checks each field against what is left of the file.

#include "external/language/CLanguageInfo.h"
#include "platform/CBinaryReader.h"
#include "platform/CBinaryWriter.h"
#include "platform/FileSystem.h"
#include "platform/ProfileFunctions.h"
#include "shell/CAmploraApp.h"

#include <algorithm>

namespace {
const char16_t* const kTemporaryFile = u"temporary.set";
const char16_t* const kLanguageFile = u"language.set";
const char16_t* const kHarlenFile = u"Harlen.set";
const char16_t* const kIvdFile = u"ivd.set";
const char16_t* const kSystemFile = u"a.s";
const char16_t* const kTargetNamesFile = u"dg.n";
const char16_t* const kLisFile = u"System/LisSet.ini";
// Counts UTF-16 units including the terminator, so a longer value is cut to 1023 units.
constexpr int kProfileBufferUnits = 1024;
// Versions the writers put in; the readers skip them.
constexpr int kIvdVersion = 1;
constexpr int kSystemSettingsVersion = 1;

// Smallest encodings, used to bound counts by what is left of a file.
constexpr std::size_t kFilterRowBytes = 5 * 4;
// Even a text without units takes these 4 bytes, so 40 remaining bytes cannot hold more than 10
// names.
constexpr std::size_t kTextBytes = 4;

CString ReadLisValue(LPCTSTR key, LPCTSTR defaultValue)
{
    char16_t buffer[kProfileBufferUnits] = {};
    // Windows looks for a profile file given without a full path in its own folder, hence the
    // program folder in front.
    const CString path = GetProgramFolder() + kLisFile;
    GetPrivateProfileString(u"LIS", key, defaultValue, buffer, kProfileBufferUnits, path);
    return CString(buffer);
}

// A text read into a field only when it carries units.
bool ReadTextInto(CBinaryReader& reader, CString& field)
{
    CString text;
    bool present = false;
    if (!reader.ReadText(text, present)) {
        return false;
    }
    // A text without units still counts as a successful read. A new element therefore stays empty,
    // while a field that already holds a default keeps it.
    if (present) {
        field = text;
    }
    return true;
}

// Reads size x size values row by row into a separate vector, so a file that ends early has not
// touched the matrix in use. The caller checks size first, which also bounds this allocation.
bool ReadMatrix(CBinaryReader& reader, int size, std::vector<float>& values)
{
    values.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0.0f);
    for (float& value : values) {
        if (!reader.ReadFloat(value)) {
            return false;
        }
    }
    return true;
}

// Only the rows and columns the matrix was allocated with are filled.
void PutMatrix(float** matrix, int allocated, int size, const std::vector<float>& values)
{
    const int fill = std::min(allocated, size);
    for (int row = 0; row < fill; ++row) {
        for (int col = 0; col < fill; ++col) {
            // The step between rows is the size in the file, not the part being filled: with size
            // 8 and 6 allocated, row 1 starts at values[8] and the last two columns of each row
            // are passed over.
            matrix[row][col] = values[static_cast<std::size_t>(row * size + col)];
        }
    }
}

// The && chain reads the fields strictly in file order and stops at the first failure. The row may
// then be half filled, so callers pass rows of a copy and drop it on false.
bool ReadAmplifyRow(CBinaryReader& reader, tagAnaAmplifyPara& row)
{
    return ReadTextInto(reader, row.strTarget) && ReadTextInto(reader, row.strName2) &&
           reader.ReadInt32(row.nChannelNo) && ReadTextInto(reader, row.strDye) &&
           reader.ReadInt32(row.nPara1) && reader.ReadInt32(row.bAutoBaseline) &&
           reader.ReadInt32(row.nBaselineStart) && reader.ReadInt32(row.nBaselineEnd) &&
           reader.ReadInt32(row.nPara2) && reader.ReadInt32(row.nPara3) &&
           reader.ReadInt32(row.nThresholdMode) && reader.ReadDouble(row.dNormThreshold) &&
           reader.ReadDouble(row.dDeltaRnThreshold) && reader.ReadDouble(row.dManualPara1) &&
           reader.ReadDouble(row.dManualPara2) && reader.ReadInt32(row.nPara4);
}

// The fields carry no tags, so their order and widths must match ReadAmplifyRow exactly: seven
// integers follow the dye text, then four doubles and a last integer. A change on one side alone
// shifts every field after it.
void WriteAmplifyRow(CBinaryWriter& writer, const tagAnaAmplifyPara& row)
{
    writer.WriteText(row.strTarget);
    writer.WriteText(row.strName2);
    writer.WriteInt32(row.nChannelNo);
    writer.WriteText(row.strDye);
    for (int value : {row.nPara1, row.bAutoBaseline, row.nBaselineStart, row.nBaselineEnd, row.nPara2,
                      row.nPara3, row.nThresholdMode}) {
        writer.WriteInt32(value);
    }
    for (double value : {row.dNormThreshold, row.dDeltaRnThreshold, row.dManualPara1, row.dManualPara2}) {
        writer.WriteDouble(value);
    }
    writer.WriteInt32(row.nPara4);
}

// Like ReadAmplifyRow, this may leave a row half read on failure. A row takes at least 40 bytes:
// three texts of 4, one integer of 4 and three doubles of 8.
bool ReadMeltRow(CBinaryReader& reader, tagAnaMeltCurvePara& row)
{
    return ReadTextInto(reader, row.strChannelName) && ReadTextInto(reader, row.strName2) &&
           reader.ReadInt32(row.nChannelNo) && ReadTextInto(reader, row.strDye) &&
           reader.ReadDouble(row.dMinTemp) && reader.ReadDouble(row.dMaxTemp) &&
           reader.ReadDouble(row.dPeakThreshold);
}

// Must write the sequence ReadMeltRow expects; the two change together.
void WriteMeltRow(CBinaryWriter& writer, const tagAnaMeltCurvePara& row)
{
    writer.WriteText(row.strChannelName);
    writer.WriteText(row.strName2);
    writer.WriteInt32(row.nChannelNo);
    writer.WriteText(row.strDye);
    writer.WriteDouble(row.dMinTemp);
    writer.WriteDouble(row.dMaxTemp);
    writer.WriteDouble(row.dPeakThreshold);
}

// Turns the outcome of Commit into the writers' shared result. Until Commit the values are only
// collected in the writer.
int Committed(const CBinaryWriter& writer, LPCTSTR path)
{
    return writer.Commit(path) ? CAmploraApp::SETTINGS_OK : CAmploraApp::SETTINGS_CANNOT_OPEN;
}

// The file is one bare integer without magic number or version, so its reader cannot tell a
// foreign file from its own.
int SaveSingleValue(LPCTSTR path, int value)
{
    CBinaryWriter writer;
    writer.WriteInt32(value);
    return Committed(writer, path);
}
} // namespace

int CAmploraApp::LoadTemporarySettings()
{
    // The LIS address is read whether or not an export orientation was ever chosen: a fresh
    // install has no temporary.set, and its uploads must still go where the LIS page says.
    m_lisSetting.strServerIp = ReadLisValue(u"IpAddr", u"127.0.0.1");
    m_lisSetting.strServerPort = ReadLisValue(u"Port", u"21110");
    CBinaryReader reader;
    if (!reader.Open(kTemporaryFile)) {
        return SETTINGS_CANNOT_OPEN;
    }
    int orientation = 0;
    // A file too short for the value leaves the orientation as it was and still counts as loaded.
    // The value is stored unchecked; GetExportOrientation deals with one out of range.
    if (reader.ReadInt32(orientation)) {
        m_nExportOrientation = orientation;
    }
    return SETTINGS_OK;
}

// Writes the orientation only. The LIS address and port come from LisSet.ini and are not stored
// here.
int CAmploraApp::SaveTemporarySettings()
{
    return SaveSingleValue(kTemporaryFile, m_nExportOrientation);
}

int CAmploraApp::LoadLanguage()
{
    if (m_pLanguage == nullptr) {
        m_pLanguage = CLanguageInfo::GetInstance();
    }
    CBinaryReader reader;
    if (!reader.Open(kLanguageFile)) {
        if (m_pLanguage != nullptr) {
            m_pLanguage->SetLanguage(CLanguageInfo::kEnglish);
            // Written at once so that the next start finds a file. The result is ignored because
            // the language is already set for this run.
            SaveLanguage();
        }
        return LANGUAGE_MISSING;
    }
    int language = 0;
    // A file too short for one integer is still treated as read: 0 is handed on as the language
    // and the file is not rewritten.
    if (!reader.ReadInt32(language)) {
        language = 0;
    }
    if (m_pLanguage != nullptr) {
        m_pLanguage->SetLanguage(language);
    }
    return LANGUAGE_READ;
}

// Without a language object there is no value to store, so the file is left untouched and the
// failure code is returned.
int CAmploraApp::SaveLanguage()
{
    if (m_pLanguage == nullptr) {
        m_pLanguage = CLanguageInfo::GetInstance();
    }
    if (m_pLanguage == nullptr) {
        return SETTINGS_CANNOT_OPEN;
    }
    return SaveSingleValue(kLanguageFile, m_pLanguage->GetLanguage());
}

int CAmploraApp::LoadHarlenSettings()
{
    CBinaryReader reader;
    // The result is kept in the object because SaveHarlenSettings decides by it whether the file
    // on disk has to be preserved.
    m_nHarlenLoadResult = reader.OpenWithMagic(kHarlenFile, kHarlenMagic, kHarlenDamaged);
    if (m_nHarlenLoadResult == SETTINGS_OK &&
        (!ReadTextInto(reader, m_strHarlenText1) || !ReadTextInto(reader, m_strHarlenText2))) {
        m_nHarlenLoadResult = kHarlenDamaged;
    }
    return m_nHarlenLoadResult;
}

int CAmploraApp::SaveHarlenSettings()
{
    // A missing file needs no such step, and one that loaded well may be replaced, since its texts
    // are in the fields.
    if (m_nHarlenLoadResult == SETTINGS_WRONG_MAGIC || m_nHarlenLoadResult == kHarlenDamaged) {
        MoveAsideAsUnreadable(kHarlenFile);
    }
    // Reset so that a second save in the same run does not move the newly written file aside.
    m_nHarlenLoadResult = SETTINGS_OK;
    CBinaryWriter writer;
    writer.WriteInt32(kHarlenMagic);
    writer.WriteText(m_strHarlenText1);
    writer.WriteText(m_strHarlenText2);
    return Committed(writer, kHarlenFile);
}

int CAmploraApp::LoadIvdSettings()
{
    CBinaryReader reader;
    if (!reader.Open(kIvdFile)) {
        return SETTINGS_CANNOT_OPEN;
    }
    int version = 0;
    int order = 0;
    // The version is read only to step over it to the order that follows.
    if (!reader.ReadInt32(version) || !reader.ReadInt32(order)) {
        return kIvdDamaged;
    }
    // Applied before the text is read, so damage in the text still leaves the stored order in
    // force. The raw value is kept and GetSampleIdOrder interprets it.
    m_nSampleIdOrder = order;
    if (!ReadTextInto(reader, m_strIvdText)) {
        return kIvdDamaged;
    }
    return SETTINGS_OK;
}

int CAmploraApp::SaveIvdSettings()
{
    CBinaryWriter writer;
    writer.WriteInt32(kIvdVersion);
    writer.WriteInt32(m_nSampleIdOrder);
    writer.WriteText(m_strIvdText);
    return Committed(writer, kIvdFile);
}

// The sections of a.s in file order. Each reads its section whole before it replaces the
// fields, so a damaged section leaves them as they were.
int CAmploraApp::LoadSystemSettings()
{
    // InitChannelTables must have run first: the crosstalk sections write into matrices that
    // already exist.
    if (m_ampCrosstalk == nullptr) {
        return SYSTEM_NO_AMPLIFY_MATRIX;
    }
    if (m_meltCrosstalk == nullptr) {
        return SYSTEM_NO_MELT_MATRIX;
    }
    CBinaryReader reader;
    if (const int opened = reader.OpenWithMagic(kSystemFile, kSystemSettingsMagic, kSystemSettingsDamaged);
        opened != SETTINGS_OK) {
        return opened;
    }
    int version = 0;
    if (!reader.ReadInt32(version)) {
        return kSystemSettingsDamaged;
    }
    using Section = int (CAmploraApp::*)(CBinaryReader&);
    // The sections carry no lengths, so one that fails cannot be skipped and reading stops there.
    // With 6 channels and a melt matrix of size 4, the result is -6: the amplification matrix
    // comes from the file, while the filters and both row tables keep their earlier values.
    for (Section section :
         {&CAmploraApp::ReadAmplifyCrosstalk, &CAmploraApp::ReadMeltCrosstalk, &CAmploraApp::ReadFilterRows,
          &CAmploraApp::ReadAmplifyRows, &CAmploraApp::ReadMeltRows}) {
        if (const int read = (this->*section)(reader); read != SETTINGS_OK) {
            return read;
        }
    }
    return SYSTEM_SETTINGS_READ;
}

int CAmploraApp::ReadCrosstalkInto(CBinaryReader& reader, float** matrix, int sizeDiffers)
{
    int size = 0;
    std::vector<float> values;
    if (!reader.ReadInt32(size)) {
        return kSystemSettingsDamaged;
    }
    // Checked before any value is read, so a wild size from the file never reaches the allocation
    // in ReadMatrix. The caller supplies the code, which tells the two matrices apart.
    if (size != m_nChannelCount) {
        return sizeDiffers;
    }
    if (!ReadMatrix(reader, size, values)) {
        return kSystemSettingsDamaged;
    }
    PutMatrix(matrix, m_nMatrixSize, size, values);
    return SETTINGS_OK;
}

int CAmploraApp::ReadAmplifyCrosstalk(CBinaryReader& reader)
{
    return ReadCrosstalkInto(reader, m_ampCrosstalk, SYSTEM_AMPLIFY_SIZE_DIFFERS);
}

int CAmploraApp::ReadMeltCrosstalk(CBinaryReader& reader)
{
    return ReadCrosstalkInto(reader, m_meltCrosstalk, SYSTEM_MELT_SIZE_DIFFERS);
}

// The number of filters is free, unlike that of the row tables, so it is checked against the bytes
// left instead of the channel count. The list read replaces the default rows and is not appended
// to them.
int CAmploraApp::ReadFilterRows(CBinaryReader& reader)
{
    int count = 0;
    if (!reader.ReadCount(count, kFilterRowBytes)) {
        return kSystemSettingsDamaged;
    }
    std::vector<tagFilterItem> filters(static_cast<std::size_t>(count));
    for (tagFilterItem& filter : filters) {
        if (!reader.ReadInt32(filter.bEnable) || !reader.ReadInt32(filter.nType) ||
            !reader.ReadInt32(filter.nTimes) || !reader.ReadInt32(filter.nParam1) ||
            !reader.ReadInt32(filter.nParam2)) {
            return kSystemSettingsDamaged;
        }
    }
    m_filters = std::move(filters);
    return SETTINGS_OK;
}

// Row i of the file updates row i in place: a text without units leaves the field as it was.
int CAmploraApp::ReadAmplifyRows(CBinaryReader& reader)
{
    int count = 0;
    if (!reader.ReadInt32(count)) {
        return kSystemSettingsDamaged;
    }
    if (count != m_nChannelCount) {
        return SYSTEM_AMPLIFY_ROWS_DIFFER;
    }
    // Starts from the current rows, not from empty ones, because a text without units must leave
    // the present name standing. The resize brings the copy to one row per channel.
    std::vector<tagAnaAmplifyPara> rows = m_ampParams;
    rows.resize(static_cast<std::size_t>(count));
    for (tagAnaAmplifyPara& row : rows) {
        if (!ReadAmplifyRow(reader, row)) {
            return kSystemSettingsDamaged;
        }
    }
    m_ampParams = std::move(rows);
    return SETTINGS_OK;
}

// Works like ReadAmplifyRows on the melt table. It is the last section, so a failure here leaves
// all the others applied.
int CAmploraApp::ReadMeltRows(CBinaryReader& reader)
{
    int count = 0;
    if (!reader.ReadInt32(count)) {
        return kSystemSettingsDamaged;
    }
    if (count != m_nChannelCount) {
        return SYSTEM_MELT_ROWS_DIFFER;
    }
    std::vector<tagAnaMeltCurvePara> rows = m_meltParams;
    rows.resize(static_cast<std::size_t>(count));
    for (tagAnaMeltCurvePara& row : rows) {
        if (!ReadMeltRow(reader, row)) {
            return kSystemSettingsDamaged;
        }
    }
    m_meltParams = std::move(rows);
    return SETTINGS_OK;
}

int CAmploraApp::SaveSystemSettings()
{
    CBinaryWriter writer;
    writer.WriteInt32(kSystemSettingsMagic);
    writer.WriteInt32(kSystemSettingsVersion);
    // The smaller of the two keeps the loops inside the allocated matrix: 6 channels with 4
    // allocated would write size 4 and 16 values.
    const int channels = std::min(m_nChannelCount, m_nMatrixSize);
    for (float** matrix : {m_ampCrosstalk, m_meltCrosstalk}) {
        // A matrix that does not exist is written as size 0 without values, so the sections after
        // it keep their place in the file.
        const int size = matrix != nullptr ? channels : 0;
        writer.WriteInt32(size);
        for (int row = 0; row < size; ++row) {
            for (int col = 0; col < size; ++col) {
                writer.WriteFloat(matrix[row][col]);
            }
        }
    }
    writer.WriteInt32(static_cast<int>(m_filters.size()));
    for (const tagFilterItem& filter : m_filters) {
        for (int value : {filter.bEnable, filter.nType, filter.nTimes, filter.nParam1, filter.nParam2}) {
            writer.WriteInt32(value);
        }
    }
    // LoadSystemSettings accepts these rows only when their number equals the channel count, so
    // both row tables must be kept in step with it.
    writer.WriteInt32(static_cast<int>(m_ampParams.size()));
    for (const tagAnaAmplifyPara& row : m_ampParams) {
        WriteAmplifyRow(writer, row);
    }
    writer.WriteInt32(static_cast<int>(m_meltParams.size()));
    for (const tagAnaMeltCurvePara& row : m_meltParams) {
        WriteMeltRow(writer, row);
    }
    return Committed(writer, kSystemFile);
}

int CAmploraApp::GetExportOrientation() const
{
    constexpr int kDefaultOrientation = 1;
    // A stored 5 is answered as 1, while m_nExportOrientation stays 5 and SaveTemporarySettings
    // writes 5 back.
    return m_nExportOrientation == 0 || m_nExportOrientation == 1 ? m_nExportOrientation
                                                                  : kDefaultOrientation;
}

int CAmploraApp::GetSampleIdOrder() const
{
    constexpr int kDefaultOrder = 2;
    // The valid values are 1 and 2, so a stored 0 is answered as 2.
    return m_nSampleIdOrder == 1 || m_nSampleIdOrder == 2 ? m_nSampleIdOrder : kDefaultOrder;
}

int CAmploraApp::LoadTargetNames()
{
    // Emptied before the file is opened: a repeated load does not double the names, and a missing
    // or foreign file leaves an empty list.
    m_targetNames.RemoveAll();
    CBinaryReader reader;
    if (const int opened = reader.OpenWithMagic(kTargetNamesFile, kTargetNamesMagic, kTargetNamesDamaged);
        opened != SETTINGS_OK) {
        return opened;
    }
    int count = 0;
    if (!reader.ReadCount(count, kTextBytes)) {
        return kTargetNamesDamaged;
    }
    for (int i = 0; i < count; ++i) {
        CString name;
        if (!ReadTextInto(reader, name)) {
            // The names read so far stay in the list: if the third of three is damaged, two remain
            // and the caller gets the damage code.
            return kTargetNamesDamaged;
        }
        // Names are appended in file order without sorting, so the ascending order of the list
        // rests on the file having been written in that order.
        m_targetNames.AddTail(name);
    }
    return SETTINGS_OK;
}

int CAmploraApp::SaveTargetNames()
{
    CBinaryWriter writer;
    writer.WriteInt32(kTargetNamesMagic);
    // The reader takes exactly this many texts, so the count must agree with the nodes walked
    // below.
    writer.WriteInt32(m_targetNames.GetCount());
    for (CLinkNode<CString>* node = m_targetNames.head; node != nullptr; node = node->next) {
        writer.WriteText(node->value);
    }
    return Committed(writer, kTargetNamesFile);
}
