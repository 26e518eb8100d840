// Fuzz targets for the program's own settings files, one build per file (AMPLORA_SETTINGS_FILE
// names it). The input is written as that file in a private program folder and read by its
// loader. Whatever loads whole is saved and must load whole again: a value the reader lets through
// but the writer cannot put back would lose the user's settings at the next shut-down.

#include "external/language/CLanguageInfo.h"
#include "platform/FileSystem.h"
#include "shell/CAmploraApp.h"
#include "workspace/PowerOffRecordStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "settings round trip failed: %s\n", what);
        std::abort();
    }
}

// Created at the first input and removed when the process ends.
struct PrivateFolder
{
    PrivateFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "amplora-fuzz-settings-XXXXXX").string();
        Require(::mkdtemp(pattern.data()) != nullptr, "no temporary folder");
        path = pattern;
        fs::create_directories(path / "Template");
        fs::create_directories(path / "System");
        SetProgramFolderForTesting(CString::FromUtf8(pattern + "/"));
    }
    ~PrivateFolder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

const fs::path& ProgramFolder()
{
    static const PrivateFolder folder;
    return folder.path;
}

void WriteFile(const char* name, const uint8_t* data, size_t size)
{
    std::ofstream out(ProgramFolder() / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void ClearFolder()
{
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(ProgramFolder())) {
        if (entry.is_regular_file()) {
            std::error_code ignored;
            fs::remove(entry.path(), ignored);
        }
    }
}

// An application object as start-up has it before the settings files are read.
struct App
{
    App()
    {
        app.m_pLanguage = &language;
        app.InitChannelTables();
        app.InitChannelDyeNames();
        app.InitFilterDefaults();
        app.InitCrosstalkDefaults();
    }
    CLanguageInfo language;
    CAmploraApp app;
};

void FuzzTemporary(const uint8_t* data, size_t size)
{
    WriteFile("temporary.set", data, size);
    App first;
    if (first.app.LoadTemporarySettings() == 0) {
        Require(first.app.SaveTemporarySettings() == 0, "temporary.set save");
        App second;
        Require(second.app.LoadTemporarySettings() == 0, "temporary.set reload");
        Require(second.app.m_nExportOrientation == first.app.m_nExportOrientation, "orientation");
    }
}

// The LIS values are read only beside a temporary.set.
void FuzzLis(const uint8_t* data, size_t size)
{
    const uint8_t orientation[4] = {1, 0, 0, 0};
    WriteFile("temporary.set", orientation, sizeof(orientation));
    WriteFile("System/LisSet.ini", data, size);
    App app;
    Require(app.app.LoadTemporarySettings() == 0, "temporary.set beside LisSet.ini");
    Require(app.app.m_lisSetting.strServerIp.GetLength() < 1024, "LIS address length");
    Require(app.app.m_lisSetting.strServerPort.GetLength() < 1024, "LIS port length");
}

void FuzzLanguage(const uint8_t* data, size_t size)
{
    WriteFile("language.set", data, size);
    App first;
    Require(first.app.LoadLanguage() == 0, "language.set present");
    Require(first.app.SaveLanguage() == 0, "language.set save");
    App second;
    Require(second.app.LoadLanguage() == 0, "language.set reload");
    Require(second.language.GetLanguage() == first.language.GetLanguage(), "language");
}

void FuzzHarlen(const uint8_t* data, size_t size)
{
    WriteFile("Harlen.set", data, size);
    App first;
    if (first.app.LoadHarlenSettings() == 0) {
        Require(first.app.SaveHarlenSettings() == 0, "Harlen.set save");
        App second;
        Require(second.app.LoadHarlenSettings() == 0, "Harlen.set reload");
    }
}

void FuzzIvd(const uint8_t* data, size_t size)
{
    WriteFile("ivd.set", data, size);
    App first;
    if (first.app.LoadIvdSettings() == 0) {
        Require(first.app.SaveIvdSettings() == 0, "ivd.set save");
        App second;
        Require(second.app.LoadIvdSettings() == 0, "ivd.set reload");
        Require(second.app.m_nSampleIdOrder == first.app.m_nSampleIdOrder, "sample id order");
    }
}

void FuzzSystem(const uint8_t* data, size_t size)
{
    WriteFile("a.s", data, size);
    App first;
    if (first.app.LoadSystemSettings() == 2) {
        Require(first.app.SaveSystemSettings() == 0, "a.s save");
        App second;
        Require(second.app.LoadSystemSettings() == 2, "a.s reload");
        Require(second.app.m_filters.size() == first.app.m_filters.size(), "filter count");
    }
}

void FuzzTargetNames(const uint8_t* data, size_t size)
{
    WriteFile("dg.n", data, size);
    App first;
    if (first.app.LoadTargetNames() == 0) {
        Require(first.app.SaveTargetNames() == 0, "dg.n save");
        App second;
        Require(second.app.LoadTargetNames() == 0, "dg.n reload");
        Require(second.app.m_targetNames.GetCount() == first.app.m_targetNames.GetCount(), "name count");
    }
}

void FuzzUserTemplates(const uint8_t* data, size_t size)
{
    WriteFile("Template/template.tl", data, size);
    App first;
    if (first.app.LoadUserTemplates() == 0) {
        Require(first.app.SaveUserTemplates() == 0, "template.tl save");
        App second;
        Require(second.app.LoadUserTemplates() == 0, "template.tl reload");
        Require(second.app.m_userTemplates.GetCount() == first.app.m_userTemplates.GetCount(), "entry count");
    }
}

// The order file is read into the catalogue beside two user templates, both named in the seeds,
// and written back from it. A title listed twice is listed twice in the catalogue too.
void FuzzTemplateOrder(const uint8_t* data, size_t size)
{
    WriteFile("Template/TemplateOrder.tl", data, size);
    {
        App writer;
        for (const char16_t* title : {u"qPCR-SYBR", u"Melt"}) {
            tagTemplateFile entry;
            entry.strTitle = title;
            entry.strFileName = CString(title) + u".qsts";
            entry.strPath = CString(u"Template/") + entry.strFileName;
            writer.app.m_userTemplates.AddTail(entry);
        }
        Require(writer.app.SaveUserTemplates() == 0, "template.tl beside the order");
    }
    App app;
    Require(app.app.LoadTemplateCatalogue() == 0, "catalogue");
    const CLinkList<tagTemplateFile>& catalogue = app.app.m_templateCatalogue;
    Require(catalogue.GetCount() >= 2, "every template in the catalogue");
    app.app.SaveTemplateOrder();
    CStringArray titles;
    app.app.LoadTemplateOrder(titles);
    Require(titles.GetSize() == catalogue.GetCount(), "order written from the catalogue");
    int i = 0;
    for (const CLinkNode<tagTemplateFile>* node = catalogue.head; node != nullptr; node = node->next, ++i) {
        Require(titles.GetAt(i) == node->value.strTitle, "order title");
    }
}

void FuzzPowerOff(const uint8_t* data, size_t size)
{
    WriteFile("POPROTECT.po", data, size);
    const CString folder = CString::FromUtf8(ProgramFolder().string() + "/");
    PowerOffRecordStore first;
    const int opened = first.SetFolder(folder);
    const int count = first.GetCount();
    for (int i = 0; i < count; ++i) {
        tagPowerOffRecord record;
        Require(first.GetAt(i, &record) == 0, "record in range");
    }
    if (opened == 0 && first.Load() == 0) {
        Require(first.Save() == 0, "POPROTECT.po save");
        PowerOffRecordStore second;
        Require(second.SetFolder(folder) == 0, "POPROTECT.po reload");
        Require(second.GetCount() == count, "record count");
    }
}

using Fuzz = void (*)(const uint8_t*, size_t);

Fuzz FuzzFor(std::string_view file)
{
    const struct
    {
        std::string_view file;
        Fuzz fuzz;
    } targets[] = {
        {"temporary", FuzzTemporary},
        {"lis", FuzzLis},
        {"language", FuzzLanguage},
        {"harlen", FuzzHarlen},
        {"ivd", FuzzIvd},
        {"system", FuzzSystem},
        {"target_names", FuzzTargetNames},
        {"user_templates", FuzzUserTemplates},
        {"template_order", FuzzTemplateOrder},
        {"power_off", FuzzPowerOff},
    };
    for (const auto& target : targets) {
        if (target.file == file) {
            return target.fuzz;
        }
    }
    Require(false, "unknown AMPLORA_SETTINGS_FILE");
    return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Fuzz fuzz = FuzzFor(AMPLORA_SETTINGS_FILE);
    ClearFolder();
    fuzz(data, size);
    return 0;
}
