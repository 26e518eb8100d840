// Fuzz targets for the program's own settings files, one build per file (AMPLORA_SETTINGS_FILE
// names it). The input is written as that file in a private program folder and read by its
// loader. Whatever loads whole is saved and must load whole again: a value the reader lets through
// but the writer cannot put back would lose the user's settings at the next shut-down.

#include "external/language/CLanguageInfo.h"
#include "platform/FileSystem.h"
#include "shell/CAmploraApp.h"
#include "tests/support/ProgramFolderScope.h"
#include "workspace/PowerOffRecordStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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
const fs::path& ProgramFolder()
{
    static const ProgramFolderScope folder;
    static const bool made = fs::create_directories(folder.Path() / "Template") &&
                             fs::create_directories(folder.Path() / "System");
    Require(made, "no program folder");
    return folder.Path();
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

// A file with one loader and one saver. What loads whole is saved and must load whole again,
// with the same key value.
struct SimpleFile
{
    std::string_view name;
    const char* path;
    int (CAmploraApp::*load)();
    int whole;
    int (CAmploraApp::*save)();
    long long (*key)(App&);
};

const SimpleFile kSimpleFiles[] = {
    {"temporary", "temporary.set", &CAmploraApp::LoadTemporarySettings, 0,
     &CAmploraApp::SaveTemporarySettings, [](App& a) -> long long { return a.app.m_nExportOrientation; }},
    {"language", "language.set", &CAmploraApp::LoadLanguage, 0, &CAmploraApp::SaveLanguage,
     [](App& a) -> long long { return a.language.GetLanguage(); }},
    {"harlen", "Harlen.set", &CAmploraApp::LoadHarlenSettings, 0, &CAmploraApp::SaveHarlenSettings,
     [](App&) -> long long { return 0; }},
    {"ivd", "ivd.set", &CAmploraApp::LoadIvdSettings, 0, &CAmploraApp::SaveIvdSettings,
     [](App& a) -> long long { return a.app.m_nSampleIdOrder; }},
    {"system", "a.s", &CAmploraApp::LoadSystemSettings, 2, &CAmploraApp::SaveSystemSettings,
     [](App& a) -> long long { return static_cast<long long>(a.app.m_filters.size()); }},
    {"target_names", "dg.n", &CAmploraApp::LoadTargetNames, 0, &CAmploraApp::SaveTargetNames,
     [](App& a) -> long long { return a.app.m_targetNames.GetCount(); }},
    {"user_templates", "Template/template.tl", &CAmploraApp::LoadUserTemplates, 0,
     &CAmploraApp::SaveUserTemplates, [](App& a) -> long long { return a.app.m_userTemplates.GetCount(); }},
};

void RoundTrip(const SimpleFile& file, const uint8_t* data, size_t size)
{
    WriteFile(file.path, data, size);
    App first;
    if ((first.app.*file.load)() != file.whole) {
        return;
    }
    Require((first.app.*file.save)() == 0, file.path);
    App second;
    Require((second.app.*file.load)() == file.whole, file.path);
    Require(file.key(second) == file.key(first), file.path);
}

// The LIS values are read only beside a temporary.set.
void FuzzLis(const uint8_t* data, size_t size)
{
    const uint8_t orientation[4] = {1, 0, 0, 0};
    WriteFile("temporary.set", orientation, sizeof(orientation));
    WriteFile("System/LisSet.ini", data, size);
    App app;
    Require(app.app.LoadTemporarySettings() == CAmploraApp::SETTINGS_OK, "temporary.set beside LisSet.ini");
    Require(app.app.m_lisSetting.strServerIp.GetLength() < 1024, "LIS address length");
    Require(app.app.m_lisSetting.strServerPort.GetLength() < 1024, "LIS port length");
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
    Require(app.app.LoadTemplateCatalogue() == CAmploraApp::SETTINGS_OK, "catalogue");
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

using Fuzz = std::function<void(const uint8_t*, size_t)>;

Fuzz FuzzFor(std::string_view name)
{
    for (const SimpleFile& file : kSimpleFiles) {
        if (file.name == name) {
            return [&file](const uint8_t* data, size_t size) { RoundTrip(file, data, size); };
        }
    }
    const struct
    {
        std::string_view name;
        void (*fuzz)(const uint8_t*, size_t);
    } others[] = {{"lis", FuzzLis}, {"template_order", FuzzTemplateOrder}, {"power_off", FuzzPowerOff}};
    for (const auto& other : others) {
        if (other.name == name) {
            return other.fuzz;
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
