// Fuzz targets for the readers of the program's SQLite files, one build per file and input form
// (AMPLORA_SQLITE_FILE: configure, project, report_templates; AMPLORA_SQLITE_INPUT: sql, bytes).
// "bytes": the input is the whole file. "sql": the input is run as SQL against a sound file our
// own writer made, which reaches damage that random bytes hardly ever do (hostile hashes, rows
// with impossible values, missing tables) behind a header that still checks out. The file is
// then read the way the program reads it; whatever reads whole is written and read again.
// With AMPLORA_WRITE_SOUND_FILE set, the sound file is also copied there (the "bytes" seed).

#include "external/cyclonix/CConfigureDB.h"
#include "external/cyclonix/CDBDyeInfo.h"
#include "external/cyclonix/CReagentItem.h"
#include "external/cyclonix/CReagentItemManager.h"
#include "external/cyclonix/CReportTemplateData.h"
#include "external/cyclonix/CSqliteDb.h"
#include "external/cyclonix/ProjectFile.h"
#include "external/devora/DevoraTypes.h"
#include "tests/support/TempFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Both names are fixed when the target is built. kFile must match an entry in Kind(), or the first
// input aborts; kInput is compared only with "sql", so any other value takes the whole-file route.
constexpr std::string_view kFile = AMPLORA_SQLITE_FILE;
constexpr std::string_view kInput = AMPLORA_SQLITE_INPUT;
constexpr const char* kPassword = "fuzz-Pw1";

// Aborting is what makes the fuzzer keep the input as a failure. Setup steps use it as well, so
// the message tells a broken fixture from a broken round trip.
void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "SQLite reader broke its promise: %s\n", what);
        std::abort();
    }
}

// Also the working folder, so SQL that names a relative file (ATTACH, VACUUM INTO) stays inside.
const TempFolder& Folder()
{
    // The folder has to exist before the initialiser below enters it. Both statics are set once,
    // on the first call, and later calls only test the stored result again.
    static const TempFolder folder;
    static const bool entered = [] {
        std::error_code error;
        fs::current_path(folder.Path(), error);
        return !error;
    }();
    Require(entered, "working folder");
    return folder;
}

CString Path(const std::string& name)
{
    return CString::FromUtf8(Folder().File(name));
}

std::string ReadAll(const std::string& path)
{
    // A file that cannot be opened gives an empty string, not an error. The stream-buffer
    // iterators copy raw bytes, whitespace and NUL included.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, std::string_view bytes)
{
    // Truncation matters because the same path is reused: a short input would otherwise keep the
    // tail of a longer one before it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// --- configuration database ---

void WriteSoundConfigure(const std::string& folder)
{
    // Open is given the folder alone, so the file name in Kind() has to be the one CConfigureDB
    // uses there. The instance is shared by the whole process and is destroyed at the end, before
    // SoundBytes reads the file and before ReadConfigure opens another folder.
    CConfigureDB* db = CConfigureDB::GetInstance();
    Require(db->Open(CString::FromUtf8(folder)) == CConfigureDB::CDB_OK, "new configuration database");
    CDBUserInfo alice;
    alice.SetName(u"alice");
    alice.SetPassword(CString::FromUtf8(kPassword));
    alice.SetMnemonic(u"实验室");
    alice.m_nLevel = 1;
    Require(db->InsertUserRecord(alice) == CConfigureDB::CDB_OK, "user stored");
    CConfigureDB::DestroyInstance();
}

// Every stored hash of the file, in one text; empty when it cannot be read.
std::string StoredHashes(const std::string& path)
{
    CSqliteDb db;
    if (db.Open(path, 0x416D4346, 1, CSqliteDb::OPEN_READ_ONLY) != CSqliteDb::OPEN_OK) {
        return {};
    }
    // UNION ALL keeps equal values as separate rows, and the newline after each keeps "ab", "c"
    // distinct from "a", "bc". The text serves only for comparison with that of the sound file.
    std::string all;
    CSqliteStatement query =
        db.Prepare("SELECT password_hash FROM users UNION ALL SELECT value FROM settings");
    query.ForEachRow([&all](const CSqliteStatement& row) { all += row.ColumnText(0) + "\n"; });
    return all;
}

// hashesChanged turns on the password checks; the lookups run either way. The user and dye records
// found are deleted here, and the shared instance is destroyed even when Open fails, so the next
// input starts with a new one.
void ReadConfigure(const std::string& folder, bool hashesChanged)
{
    CConfigureDB* db = CConfigureDB::GetInstance();
    if (db->Open(CString::FromUtf8(folder)) == CConfigureDB::CDB_OK) {
        std::vector<CDBUserInfo*> users;
        db->SearchUser(users);
        for (size_t i = 0; i < users.size(); ++i) {
            CDBUserInfo found;
            db->SearchUser(users[i]->GetName(), found);
            std::vector<CDBDyeInfo*> dyes;
            db->SearchDye(dyes, users[i]->GetName(), CString());
            db->SearchDye(dyes, users[i]->GetName(), u"FAM");
            for (CDBDyeInfo* dye : dyes) {
                delete dye;
            }
            // A check costs what the hash asks for; a sound hash was checked once already, so
            // only inputs that changed one pay for it again.
            if (i == 0 && hashesChanged) {
                // Only the first user is checked, so an input that adds many rows still pays for
                // at most one user hash.
                found.CheckPassword(CString::FromUtf8(kPassword));
            }
        }
        for (CDBUserInfo* user : users) {
            delete user;
        }
        // The settings values are part of the text StoredHashes builds, so a change to one of them
        // turns this check on too.
        if (hashesChanged) {
            db->CheckBuiltInPassword(u"580739");
        }
    }
    CConfigureDB::DestroyInstance();
}

// --- project files ---

CReagentItem SoundProject()
{
    std::vector<tagScanChannelInfo> channels(2);
    channels[0] = {1, u"FAM", 470, 520, 0};
    channels[1] = {2, u"VIC", 530, 570, 0};
    CDBDyeInfo userDye(u"alice", 2, u"HEX", 0x00FF00);
    CReagentItem item;
    // This runs first, with two channels, because the lines below use channel target 0 and pass a
    // crosstalk table of size 2, that is 2 x 2 = 4 values with zeros on the diagonal.
    item.InitReagentItem({&userDye}, channels);
    item.SetName(u"新冠 'assay'");
    item.SetUnit(u"copies/μL");
    item.m_nReactionVolume = 25;
    item.GetChannelTargetBy(0)->AddTarget(u"ORF1ab");
    const double crosstalk[4] = {0, 0.14, 0.05, 0};
    item.SetCrossTalk(crosstalk, 2);
    // The protocol is built from the inside out: the step is filled and added to the segment
    // before the segment is added to the list.
    CSegItemInfo cycling;
    cycling.m_strSegName = u"Segment 1";
    cycling.m_nCycleNum = 40;
    CStepItemInfo step;
    step.m_fTemperature = 60.0f;
    step.m_nHoldSec = 30;
    cycling.m_lnkStep.AddTail(step);
    CLinkList<CSegItemInfo> protocol;
    protocol.AddTail(cycling);
    item.SetSegment(protocol);
    return item;
}

void WriteSoundProject(const std::string& path)
{
    // Two projects that differ only in name, so the sound file holds more than one item for the
    // count check in ReadProject.
    const CReagentItem first = SoundProject();
    CReagentItem second = SoundProject();
    second.SetName(u"second");
    Require(WriteProjectFile(CString::FromUtf8(path), {&first, &second}), "new project file");
}

void ReadProject(const std::string& path)
{
    std::vector<CReagentItem*> items;
    if (ReadProjectFile(CString::FromUtf8(path), items) == PROJECT_FILE_OK) {
        const CString saved = Path("saved.qprj");
        Require(WriteProjectFile(saved, std::vector<const CReagentItem*>(items.begin(), items.end())),
                "projects that read are written");
        std::vector<CReagentItem*> again;
        // Only the number of projects is compared, not their contents.
        Require(ReadProjectFile(saved, again) == PROJECT_FILE_OK && again.size() == items.size(),
                "projects written are read back");
        for (CReagentItem* item : again) {
            delete item;
        }
    }
    // This stands outside the success branch so that items a failed read left in the vector are
    // deleted as well.
    for (CReagentItem* item : items) {
        delete item;
    }
    // The same file as a user's library: read, or moved aside and the library restarted.
    const std::string user = Folder().File("user");
    fs::create_directories(user);
    fs::copy_file(path, user + "/Projects.qprj", fs::copy_options::overwrite_existing);
    CReagentItemManager* library = CReagentItemManager::GetInstance();
    library->Initialize(CString::FromUtf8(user), CString());
    for (int i = 0; i < library->GetSize(); ++i) {
        library->CanDelete(i);
    }
    // The library is destroyed before its folder goes. The folder lies outside "input/", which the
    // entry point clears, so it is removed here, together with a library file that was moved
    // aside.
    CReagentItemManager::DestroyInstance();
    std::error_code error;
    fs::remove_all(user, error);
}

// --- report templates ---

void WriteSoundTemplates(const std::string& path)
{
    CReportTemplateData data;
    data.AddTemplate(CReportTemplateData::DATA_NAME, u"Default");
    data.SetStringTo(CReportTemplateData::DATA_TEXT1, u"第一医院", 0);
    data.AddTemplate(CReportTemplateData::DATA_NAME, u"Night shift");
    data.SetStringTo(CReportTemplateData::DATA_TEXT7, u"signed", 1);
    data.SetCurSel(u"Night shift");
    // SaveFile and OpenFile of this class report success as nonzero, unlike the project functions,
    // which are compared with PROJECT_FILE_OK.
    Require(data.SaveFile(CString::FromUtf8(path)) != 0, "new report template file");
}

void ReadTemplates(const std::string& path)
{
    CReportTemplateData data;
    if (data.OpenFile(CString::FromUtf8(path)) == 0) {
        return;
    }
    // -1 is accepted as a selection, even with no templates; otherwise it must be a valid index.
    Require(data.m_nCurSel >= -1 && data.m_nCurSel < data.GetTemplateCount(), "selection in range");
    // Starts at -1, the lowest selection accepted above, so with two templates each field is read
    // for -1, 0 and 1.
    for (int i = -1; i < data.GetTemplateCount(); ++i) {
        for (int flag = 0; flag < CReportTemplateData::DATA_FIELD_COUNT; ++flag) {
            data.GetStringBy(flag, i);
        }
    }
    const CString saved = Path("saved.qstr");
    Require(data.SaveFile(saved) != 0, "templates that read are written");
    CReportTemplateData again;
    Require(again.OpenFile(saved) != 0 && again.GetTemplateCount() == data.GetTemplateCount(),
            "templates written are read back");
}

// The sound file's bytes, made once by our own writer (below).
const std::string& SoundBytes();

// One row per supported file: writeSound creates a good file at the path, and read takes an input
// file through the program's reader and the round-trip checks.
struct FileKind
{
    std::string_view name;
    const char* fileName;
    std::int32_t applicationId;
    std::function<void(const std::string& path)> writeSound;
    std::function<void(const std::string& path)> read;
};

// Kind() and SoundBytes() call each other, but building this table only stores the functions, so
// neither static is re-entered while it is being initialised. A writeSound function must not call
// SoundBytes(), whose initialiser is what runs it.
const FileKind& Kind()
{
    static const FileKind kinds[] = {
        {"configure", "Configure.db", 0x416D4346,
         [](const std::string& path) { WriteSoundConfigure(fs::path(path).parent_path().string()); },
         [](const std::string& path) {
             // Computed once, from a separate copy of the sound file, because StoredHashes needs a
             // path to open.
             static const std::string sound = [] {
                 const std::string copy = Folder().File("sound-hashes.db");
                 WriteAll(copy, SoundBytes());
                 return StoredHashes(copy);
             }();
             // The hashes are read before ReadConfigure opens the database. SQL that rewrites a
             // password_hash gives a different text and turns the checks on; SQL that leaves users
             // and settings alone gives the same text and skips them. Unreadable hashes count as
             // changed.
             const std::string stored = StoredHashes(path);
             ReadConfigure(fs::path(path).parent_path().string(), stored.empty() || stored != sound);
         }},
        {"project", "input.qprj", kProjectFileApplicationId, WriteSoundProject, ReadProject},
        {"report_templates", "input.qstr", 0x416D5254, WriteSoundTemplates, ReadTemplates},
    };
    for (const FileKind& kind : kinds) {
        if (kind.name == kFile) {
            return kind;
        }
    }
    // Require aborts here, so the return below only satisfies the function's return type.
    Require(false, "unknown AMPLORA_SQLITE_FILE");
    return kinds[0];
}

const std::string& SoundBytes()
{
    // "sound/" is kept apart from "input/", which is emptied after each input. The environment
    // copy is made when this first runs; for project and report_templates that happens only in
    // "sql" builds.
    static const std::string bytes = [] {
        const std::string path = Folder().File(std::string("sound/") + Kind().fileName);
        fs::create_directories(fs::path(path).parent_path());
        Kind().writeSound(path);
        if (const char* out = std::getenv("AMPLORA_WRITE_SOUND_FILE")) {
            fs::copy_file(path, out, fs::copy_options::overwrite_existing);
        }
        return ReadAll(path);
    }();
    return bytes;
}

void RunSql(const std::string& path, std::string_view sql)
{
    // Each input starts from a fresh copy, so changes made by earlier SQL do not carry over.
    WriteAll(path, SoundBytes());
    CSqliteDb db;
    // Every kind's layout is at version 1.
    if (db.Open(path, Kind().applicationId, 1, CSqliteDb::OPEN_EXISTING) == CSqliteDb::OPEN_OK) {
        // The result is not checked: SQL that fails is an ordinary input, and the file is read in
        // whatever state it was left. The connection closes on return, before Kind().read opens
        // the same path.
        db.Exec(std::string(sql));
    }
}

} // namespace

// Each input passes through the same steps: put a file in "input/", read it through Kind().read,
// then empty the folder. Rejection by the reader is a normal outcome; only a failed Require
// aborts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string path = Folder().File(std::string("input/") + Kind().fileName);
    // Created once, since the clean-up below removes the folder's contents but not the folder.
    static const bool made = fs::create_directories(fs::path(path).parent_path());
    (void)made;
    if (kInput == "sql") {
        RunSql(path, input);
    } else {
        WriteAll(path, input);
    }
    Kind().read(path);
    std::error_code error;
    // Every entry goes, not just the database: SQLite can leave a journal or WAL file beside it,
    // and a stale one could be applied to the next input's file of the same name.
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path(), error)) {
        fs::remove_all(entry.path(), error);
    }
    return 0;
}
