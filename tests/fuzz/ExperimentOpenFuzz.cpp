// Fuzz target for the experiment-file reader: the input is written as a .qstd file and opened.
// Whatever opens is read through the document's getters and saved again, so a value that got
// past the reader's checks shows up here rather than in a page.

#include "external/cyclonix/CExperimentData.h"
#include "tests/support/TempFolder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Inputs are written into one private folder, removed when the process ends.
std::string UniquePath(const char* suffix)
{
    static const TempFolder folder;
    return folder.File(std::string("input") + suffix);
}

void Touch(CExperimentData& doc)
{
    for (int well = 0; well < doc.GetTubeCount(); ++well) {
        const CTubeInfo* tube = doc.GetTubeInfoAt(well);
        tube->GetTubeLabel(doc.GetColCount());
        for (int channel = 0; channel < doc.m_nChannelCount; ++channel) {
            tube->GetCalculatedDensityString(channel, 8);
            doc.GetAmplifyRawData(well, channel);
        }
        doc.GetMeltCycleX(well + 1, 0);
    }
    doc.GetAmplifyDataNum();
    doc.GetMeltDataNum();
    doc.GetFirstEndCollectCycleNum();
    double start = 0;
    double end = 0;
    doc.GetFirstMeltCollectStartAndEndTemperature(start, end);
    doc.GetCurTemp(0, 0);
    doc.GetTotalTimeString();
    doc.GetRunLog();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = UniquePath(".qstd");
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    CExperimentData doc;
    if (doc.OpenFile(CString::FromUtf8(path), 0) == 0) {
        Touch(doc);
        doc.SaveFile(CString::FromUtf8(UniquePath("-saved.qstd")), CExperimentData::FILE_KIND_DATA);
    }
    std::error_code ec;
    std::filesystem::remove(path, ec);
    std::filesystem::remove(UniquePath("-saved.qstd"), ec);
    return 0;
}
