// The experiment template lists: the templates of the Template folder, the templates users
// added (template.tl) and the catalogue that joins both in the order the user arranged
// (TemplateOrder.tl).

#include "external/devora/CPublicFun.h"
#include "platform/CBinaryReader.h"
#include "platform/CBinaryWriter.h"
#include "platform/CFile.h"
#include "platform/CFileFind.h"
#include "platform/FileSystem.h"
#include "shell/CAmploraApp.h"

namespace {
const char16_t* const kTemplateFolder = u"Template/";
const char16_t* const kUserTemplatesFile = u"Template/template.tl";
const char16_t* const kScannedTemplatesFile = u"Template/templateDefault.tl";
const char16_t* const kOrderFile = u"Template/TemplateOrder.tl";
const char16_t* const kOrderTemporaryFile = u"Template/TemplateOrder.tl.tmp";
// Three text counts.
constexpr std::size_t kMinEntryBytes = 3 * 4;

// Gives the position of the first exact, case-sensitive match, or -1. The title is the key that
// links the user list, the scanned list and the catalogue.
int IndexOfTitle(const CLinkList<tagTemplateFile>& list, const CString& title)
{
    int index = 0;
    for (const CLinkNode<tagTemplateFile>* node = list.head; node != nullptr; node = node->next, ++index) {
        if (node->value.strTitle.Compare(title) == 0) {
            return index;
        }
    }
    return -1;
}

// The layout is the magic number, the entry count, then file name, path and title for each entry.
// LoadUserTemplates reads the texts in this same order, so both must change together.
int SaveTemplateList(const CLinkList<tagTemplateFile>& list, int magic, LPCTSTR path)
{
    // A fresh program folder has no template folder until the first template is kept in it.
    CreateFolderTree(kTemplateFolder);
    CBinaryWriter writer;
    writer.WriteInt32(magic);
    writer.WriteInt32(list.GetCount());
    for (const CLinkNode<tagTemplateFile>* node = list.head; node != nullptr; node = node->next) {
        writer.WriteText(node->value.strFileName);
        writer.WriteText(node->value.strPath);
        writer.WriteText(node->value.strTitle);
    }
    return writer.Commit(path) ? CAmploraApp::SETTINGS_OK : CAmploraApp::SETTINGS_CANNOT_OPEN;
}

// The present flag is dropped here, so only a failed read counts as damage.
bool ReadEntryText(CBinaryReader& reader, CString& text)
{
    bool present = false;
    return reader.ReadText(text, present);
}

// A title longer than kMaxTextUnits counts as a failed read, which ends the list in
// LoadTemplateOrder.
bool ReadOrderTitle(CFile& file, CString& title)
{
    return CPublicFun::ReadStringFromFile(&file, &title) && title.GetLength() <= CBinaryReader::kMaxTextUnits;
}
} // namespace

// Joins both lists in three steps: read the sources, place the titles named in the order file,
// then append whatever that file did not name. With order B, A and templates A, B, C the catalogue
// becomes B, A, C.
int CAmploraApp::LoadTemplateCatalogue()
{
    const int scanned = ScanTemplateFolder();
    const int user = LoadUserTemplates();
    m_templateCatalogue.RemoveAll();
    // One usable source is enough. Only when the folder scan and the user file both fail does the
    // load stop, with the catalogue already emptied.
    if (scanned != 0 && user != SETTINGS_OK) {
        return SETTINGS_CANNOT_OPEN;
    }
    CStringArray titles;
    LoadTemplateOrder(titles);
    for (const CString& title : titles) {
        // A user template wins over a scanned one of the same title. A title found in neither list
        // gives index -1, for which this code relies on GetAt returning null, and is skipped.
        if (const tagTemplateFile* entry = m_userTemplates.GetAt(FindUserTemplateIndex(title))) {
            m_templateCatalogue.AddTail(*entry);
        } else if (const tagTemplateFile* entry = m_scannedTemplates.GetAt(FindScannedTemplateIndex(title))) {
            m_templateCatalogue.AddTail(*entry);
        }
    }
    for (const CLinkList<tagTemplateFile>* list : {&m_userTemplates, &m_scannedTemplates}) {
        for (const CLinkNode<tagTemplateFile>* node = list->head; node != nullptr; node = node->next) {
            // Checks against the catalogue as it grows, so a title already placed from the order
            // file, or from the user list just before, is not added again.
            if (!IsTemplateTitleUsed(node->value.strTitle)) {
                m_templateCatalogue.AddTail(node->value);
            }
        }
    }
    return SETTINGS_OK;
}

// The platform lists the folder in name order, so the catalogue is the same on every machine.
int CAmploraApp::ScanTemplateFolder()
{
    // A missing folder gives -1 and a search that finds nothing gives -2. The caller only tells
    // zero from non-zero.
    if (!PathIsDirectory(kTemplateFolder)) {
        return -1;
    }
    CFileFind finder;
    BOOL more = finder.FindFile(CString(kTemplateFolder) + u"*.*");
    if (!more) {
        return -2;
    }
    while (more) {
        // FindNextFile must run before the finder's getters are valid. It returns zero on the last
        // match, which still has to be handled, so the result is tested only at the top of the
        // next round.
        more = finder.FindNextFile();
        if (finder.IsDots() || finder.IsDirectory() || !HasTemplateExtension(finder.GetFilePath())) {
            continue;
        }
        tagTemplateFile entry;
        entry.strPath = finder.GetFilePath();
        entry.strFileName = finder.GetFileName();
        entry.strTitle = finder.GetFileTitle();
        m_scannedTemplates.AddTail(entry);
    }
    finder.Close();
    return 0;
}

int CAmploraApp::LoadUserTemplates()
{
    CBinaryReader reader;
    if (const int opened =
            reader.OpenWithMagic(kUserTemplatesFile, kUserTemplatesMagic, kUserTemplatesDamaged);
        opened != SETTINGS_OK) {
        return opened;
    }
    // Cleared only once the file has opened with the right magic, so a failed open keeps the list
    // in memory. Damage found later leaves the entries read before it.
    m_userTemplates.RemoveAll();
    int count = 0;
    if (!reader.ReadCount(count, kMinEntryBytes)) {
        return kUserTemplatesDamaged;
    }
    for (int i = 0; i < count; ++i) {
        tagTemplateFile entry;
        if (!ReadEntryText(reader, entry.strFileName) || !ReadEntryText(reader, entry.strPath) ||
            !ReadEntryText(reader, entry.strTitle)) {
            return kUserTemplatesDamaged;
        }
        m_userTemplates.AddTail(entry);
    }
    return SETTINGS_OK;
}

int CAmploraApp::SaveUserTemplates()
{
    return SaveTemplateList(m_userTemplates, kUserTemplatesMagic, kUserTemplatesFile);
}

int CAmploraApp::SaveScannedTemplates()
{
    return SaveTemplateList(m_scannedTemplates, kScannedTemplatesMagic, kScannedTemplatesFile);
}

void CAmploraApp::LoadTemplateOrder(CStringArray& titles)
{
    titles.RemoveAll();
    CFile file;
    // Without an order file the titles stay empty, and the catalogue falls back to user templates
    // followed by scanned ones.
    if (!file.Open(kOrderFile, CFile::modeRead | CFile::typeBinary | CFile::shareDenyNone)) {
        return;
    }
    unsigned char bytes[4] = {};
    if (file.Read(bytes, 4) != 4) {
        return;
    }
    // The count is stored low byte first: bytes 02 01 00 00 give 2 + 256 = 258. With the top bit
    // set the value turns negative and the loop below reads nothing.
    const auto count =
        static_cast<int>(static_cast<unsigned>(bytes[0]) | static_cast<unsigned>(bytes[1]) << 8 |
                         static_cast<unsigned>(bytes[2]) << 16 | static_cast<unsigned>(bytes[3]) << 24);
    // A damaged file yields the titles before the damage.
    CString title;
    for (int i = 0; i < count && ReadOrderTitle(file, title); ++i) {
        titles.Add(title);
    }
}

// Written beside the target and renamed over it, so a cut leaves the previous order.
void CAmploraApp::SaveTemplateOrder()
{
    // An empty catalogue leaves the order file on disk as it is.
    if (m_templateCatalogue.GetCount() == 0) {
        return;
    }
    CFile file;
    if (!file.Open(kOrderTemporaryFile,
                   CFile::modeCreate | CFile::modeWrite | CFile::typeBinary | CFile::shareDenyNone)) {
        return;
    }
    const auto count = static_cast<std::uint32_t>(m_templateCatalogue.GetCount());
    // Low byte first, matching how LoadTemplateOrder puts the count together.
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(count & 0xFF), static_cast<unsigned char>(count >> 8),
        static_cast<unsigned char>(count >> 16), static_cast<unsigned char>(count >> 24)};
    BOOL written = file.Write(bytes, 4);
    for (const CLinkNode<tagTemplateFile>* node = m_templateCatalogue.head; node != nullptr && written;
         node = node->next) {
        written = CPublicFun::WriteStringToFile(&file, node->value.strTitle);
    }
    // The flush is attempted only if all writes succeeded, and its result decides whether the
    // rename below happens at all.
    written = written && file.Flush();
    // The file has to be closed before it can be renamed or deleted.
    file.Close();
    if (!written || !MoveFile(kOrderTemporaryFile, kOrderFile)) {
        DeleteFile(kOrderTemporaryFile);
    }
}

int CAmploraApp::IsTemplateTitleUsed(CString title)
{
    return IndexOfTitle(m_templateCatalogue, title) >= 0 ? 1 : 0;
}

// When the title is missing, index is set to the catalogue's count, the position the next appended
// entry would take.
int CAmploraApp::FindTemplateByTitle(CString title, int& index)
{
    const int found = IndexOfTitle(m_templateCatalogue, title);
    index = found >= 0 ? found : m_templateCatalogue.GetCount();
    return found >= 0 ? 1 : 0;
}

int CAmploraApp::FindUserTemplateIndex(CString title)
{
    return IndexOfTitle(m_userTemplates, title);
}

int CAmploraApp::FindScannedTemplateIndex(CString title)
{
    return IndexOfTitle(m_scannedTemplates, title);
}

// Looks at the text after the last dot, so "a.b.qsts" passes. The comparison is case-sensitive, so
// "a.QSTS" does not.
int CAmploraApp::HasTemplateExtension(CString path)
{
    const int dot = path.ReverseFind(u'.');
    if (dot < 0) {
        return 0;
    }
    return path.Mid(dot + 1).Compare(u"qsts") == 0 ? 1 : 0;
}

// Returns 1 when the title is taken, -1 when saving fails and 0 on success. index is written only
// on success.
int CAmploraApp::AddUserTemplate(const tagTemplateFile& entry, int& index)
{
    if (IsTemplateTitleUsed(entry.strTitle)) {
        return 1;
    }
    m_userTemplates.AddTail(entry);
    // The list is saved before the catalogue changes, so a failed save needs only the tail entry
    // taken back and leaves list and catalogue in step.
    if (SaveUserTemplates() != SETTINGS_OK) {
        m_userTemplates.RemoveTail();
        return -1;
    }
    m_templateCatalogue.AddTail(entry);
    index = m_templateCatalogue.GetCount() - 1;
    return 0;
}

// Returns -1 for a negative position and -2 for one past the end; otherwise removes the entry from
// the catalogue and from the list it came from.
int CAmploraApp::DeleteTemplateAt(int position)
{
    if (position < 0) {
        return -1;
    }
    if (position >= m_templateCatalogue.GetCount()) {
        return -2;
    }
    // The title is copied because the next line removes the entry it belongs to.
    const CString title = m_templateCatalogue.GetAt(position)->strTitle;
    m_templateCatalogue.RemoveAt(position);
    // The user list is searched first, the same precedence LoadTemplateCatalogue uses, so the
    // entry removed is the one the catalogue showed.
    const int user = FindUserTemplateIndex(title);
    if (user >= 0) {
        m_userTemplates.RemoveAt(user);
    } else {
        m_scannedTemplates.RemoveAt(FindScannedTemplateIndex(title));
    }
    // The order file is not rewritten here. A title left in it that matches neither list is
    // skipped at the next load.
    SaveScannedTemplates();
    SaveUserTemplates();
    return 0;
}
