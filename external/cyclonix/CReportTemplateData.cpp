/*
 * Keeps an ordered list of templates, each an array of texts indexed by flag, together with the
 * index of the current one, and stores both in a small SQLite file. The field accessors resolve
 * index -1 to the current template and then pass through IsValid, so having no selection gives
 * empty text or a refused write. Loading gathers everything in locals before it replaces the list,
 * while saving hands a callback that fills the tables to CSqliteDb::WriteNewFile.
 */
#include "external/cyclonix/CReportTemplateData.h"

#include "external/cyclonix/CSqliteDb.h"

#include <string>

namespace {

constexpr std::int32_t kTemplateApplicationId = 0x416D5254; // "AmRT"
constexpr int kTemplateSchemaVersion = 1;

// The position column is the 0-based list index and restores the order on loading. The properties
// table receives one row, 'current', with the selection.
const char* const kTemplateSchema = R"sql(
CREATE TABLE templates(
    position INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    text1 TEXT NOT NULL, text2 TEXT NOT NULL, text3 TEXT NOT NULL, text4 TEXT NOT NULL,
    text5 TEXT NOT NULL, text6 TEXT NOT NULL, text7 TEXT NOT NULL);
CREATE TABLE properties(
    key TEXT PRIMARY KEY,
    value);
)sql";

} // namespace

bool CReportTemplateData::tagTemplate::operator==(const tagTemplate& other) const
{
    for (int i = 0; i < DATA_FIELD_COUNT; ++i) {
        if (texts[i] != other.texts[i]) {
            return false;
        }
    }
    return true;
}

void CReportTemplateData::CopyTo(CReportTemplateData* target) const
{
    if (target != nullptr) {
        target->CopyFrom(this);
    }
}

// Only the list and the selection are copied; the target keeps its own default file path and
// m_bModified.
void CReportTemplateData::CopyFrom(const CReportTemplateData* source)
{
    if (source == nullptr || source == this) {
        return;
    }
    m_templates = source->m_templates;
    m_nCurSel = source->m_nCurSel;
}

// Index -1 is not valid here, so callers replace it with the selection first.
bool CReportTemplateData::IsValid(int flag, int index) const
{
    return flag >= 0 && flag < DATA_FIELD_COUNT && index >= 0 && index < GetTemplateCount();
}

CString CReportTemplateData::GetStringBy(int flag, int index) const
{
    // Without a selection m_nCurSel is itself -1, which IsValid then rejects.
    if (index == -1) {
        index = m_nCurSel;
    }
    return IsValid(flag, index) ? m_templates[static_cast<std::size_t>(index)].texts[flag] : CString();
}

int CReportTemplateData::SetStringTo(int flag, const CString& text, int index)
{
    if (index == -1) {
        index = m_nCurSel;
    }
    if (!IsValid(flag, index)) {
        return 0;
    }
    m_templates[static_cast<std::size_t>(index)].texts[flag] = text;
    return 1;
}

// Neither overload looks for an equal name or moves the selection; FindSameName answers the first
// question beforehand.
int CReportTemplateData::AddTemplate(int flag, const CString& text)
{
    if (flag < 0 || flag >= DATA_FIELD_COUNT) {
        return -1;
    }
    tagTemplate added;
    added.texts[flag] = text;
    m_templates.push_back(added);
    return GetTemplateCount() - 1;
}

int CReportTemplateData::AddTemplate(const tagTemplate* source)
{
    if (source == nullptr) {
        return -1;
    }
    m_templates.push_back(*source);
    return GetTemplateCount() - 1;
}

// The pointer leads into the vector's storage, so adding or deleting templates, or replacing the
// list, can invalidate it.
CReportTemplateData::tagTemplate* CReportTemplateData::GetTemplate(int index)
{
    return index >= 0 && index < GetTemplateCount() ? &m_templates[static_cast<std::size_t>(index)] : nullptr;
}

int CReportTemplateData::DeleteTemplate(int index)
{
    if (index < 0 || index >= GetTemplateCount()) {
        return 0;
    }
    m_templates.erase(m_templates.begin() + index);
    // With template 3 current, deleting 1 makes the selection 2, deleting 3 clears it to -1, and
    // deleting 4 leaves it at 3.
    if (m_nCurSel == index) {
        m_nCurSel = -1;
    } else if (m_nCurSel > index) {
        --m_nCurSel;
    }
    return 1;
}

int CReportTemplateData::FindSameName(const CString& name) const
{
    for (const tagTemplate& entry : m_templates) {
        if (entry.texts[DATA_NAME] == name) {
            return 1;
        }
    }
    return 0;
}

int CReportTemplateData::SetCurSel(const CString& name)
{
    // Cleared first, so an unknown name drops the old selection instead of keeping it.
    m_nCurSel = -1;
    for (int i = 0; i < GetTemplateCount(); ++i) {
        if (m_templates[static_cast<std::size_t>(i)].texts[DATA_NAME] == name) {
            m_nCurSel = i;
            break;
        }
    }
    return m_nCurSel;
}

int CReportTemplateData::OpenFile(const CString& path)
{
    CSqliteDb db;
    const CSqliteDb::OpenResult opened =
        db.Open(path.ToUtf8(), kTemplateApplicationId, kTemplateSchemaVersion, CSqliteDb::OPEN_READ_ONLY);
    if (opened != CSqliteDb::OPEN_OK) {
        return 0;
    }

    // Filled apart from m_templates, so a read that breaks off halfway leaves the present list
    // intact.
    std::vector<tagTemplate> read;
    CSqliteStatement rows = db.Prepare(
        "SELECT name, text1, text2, text3, text4, text5, text6, text7 FROM templates ORDER BY position");
    CSqliteStatement::StepResult step;
    while ((step = rows.Step()) == CSqliteStatement::STEP_ROW) {
        tagTemplate entry;
        // The column order of the SELECT has to follow eDataFlag: column 0 is DATA_NAME, column 7
        // is DATA_TEXT7.
        for (int i = 0; i < DATA_FIELD_COUNT; ++i) {
            entry.texts[i] = rows.ColumnString(i);
        }
        read.push_back(entry);
    }
    // The loop also ends on an error; only STEP_DONE shows that all rows were read.
    if (step != CSqliteStatement::STEP_DONE) {
        return 0;
    }

    // A file without a 'current' row still loads, with nothing selected.
    int selection = -1;
    CSqliteStatement current = db.Prepare("SELECT value FROM properties WHERE key = 'current'");
    if (current.Step() == CSqliteStatement::STEP_ROW) {
        selection = current.ColumnInt(0);
    }
    m_templates = std::move(read);
    // Checked after the move, because GetTemplateCount must count the new list. A stored index
    // outside it becomes -1.
    m_nCurSel = selection >= 0 && selection < GetTemplateCount() ? selection : -1;
    return 1;
}

int CReportTemplateData::SaveFile(const CString& path) const
{
    if (path.IsEmpty()) {
        return 0;
    }
    const auto populate = [this](CSqliteDb& db) {
        CSqliteStatement insert =
            db.Prepare("INSERT INTO templates(position, name, text1, text2, text3, text4, "
                       "text5, text6, text7) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (int row = 0; row < GetTemplateCount(); ++row) {
            // SQLite refuses new bindings on a statement that has been stepped until it is reset.
            insert.Reset();
            insert.Bind(1, row);
            for (int i = 0; i < DATA_FIELD_COUNT; ++i) {
                // Parameters count from 1 and the first is the position, so the name (0) goes to
                // parameter 2 and the last text (7) to 9.
                insert.Bind(i + 2, m_templates[static_cast<std::size_t>(row)].texts[i]);
            }
            if (!insert.Execute()) {
                return false;
            }
        }
        CSqliteStatement current = db.Prepare("INSERT INTO properties(key, value) VALUES ('current', ?)");
        // Stored even when it is -1, which OpenFile reads back as no selection.
        current.Bind(1, m_nCurSel);
        return current.Execute();
    };
    return CSqliteDb::WriteNewFile(path.ToUtf8(), kTemplateApplicationId, kTemplateSchemaVersion,
                                   kTemplateSchema, populate)
               ? 1
               : 0;
}

// Gives 0 while no default path has been set. Saving does not clear m_bModified; that is left to
// the caller.
int CReportTemplateData::SaveFile() const
{
    return SaveFile(m_strDefaultFile);
}
