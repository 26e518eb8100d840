// A full data sheet of a run: 96 wells x 6 channels x 45 cycles, laid out as the fluorescence
// sheets are (one block of rows per channel, one column per well), written, saved, loaded and read.

#include "external/libxl/libxl.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

namespace {

// The three counts size the synthetic data in each benchmark here, so changing one alters the
// amount of work measured and makes earlier timings incomparable.
constexpr int kWells = 96;
constexpr int kChannels = 6;
constexpr int kCycles = 45;

// Builds a name and creates no file. The random number keeps two benchmarks, or two runs at once,
// from writing the same workbook. The path is widened one char at a time, which holds for ASCII
// paths. The caller removes the file.
std::u16string BenchPath()
{
    std::random_device device;
    const auto path =
        std::filesystem::temp_directory_path() / ("amplora-bench-" + std::to_string(device()) + ".xlsx");
    const std::string text = path.string();
    return std::u16string(text.begin(), text.end());
}

// Each char becomes one UTF-16 unit with no decoding, so the text must be ASCII, as the generated
// labels are.
std::u16string Ascii(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

void FillDataSheet(libxl::Book& book)
{
    libxl::Sheet* sheet = book.addSheet(u"Origin");
    sheet->writeStr(0, 0, u"QPCR Fluoresence");
    sheet->setCol(0, 0, 16);
    for (int channel = 0; channel < kChannels; ++channel) {
        // A block takes 48 rows: a title, a header, 45 cycles and one blank row. Channel 0 starts
        // at row 1, has its cycles in rows 3 to 47, and channel 1 starts at row 49.
        const int top = 1 + channel * (kCycles + 3);
        sheet->writeStr(top, 0, Ascii("Channel " + std::to_string(channel + 1)).c_str());
        sheet->writeStr(top + 1, 1, u"Cycle");
        for (int cycle = 0; cycle < kCycles; ++cycle) {
            sheet->writeNum(top + 2 + cycle, 1, cycle + 1);
        }
        for (int well = 0; well < kWells; ++well) {
            // Twelve wells share a letter: well 0 is A1, well 13 is B2 and well 95 is H12.
            const std::string label = std::string(1, char('A' + well / 12)) + std::to_string(well % 12 + 1);
            sheet->writeStr(top + 1, 3 + well, Ascii("Tube_" + label).c_str());
            for (int cycle = 0; cycle < kCycles; ++cycle) {
                // The formula gives varied, repeatable numbers: well 1, cycle index 2, channel 0
                // gives 1000 + 3.25 + 30 = 1033.25.
                sheet->writeNum(top + 2 + cycle, 3 + well,
                                1000.0 + well * 3.25 + cycle * cycle * 7.5 + channel);
            }
        }
    }
}

void BM_WriteAndSaveDataSheet(benchmark::State& state)
{
    const std::u16string path = BenchPath();
    for (auto _ : state) {
        // The book is made anew inside the loop, so the timing covers creating, filling, saving
        // and releasing it.
        libxl::Book* book = xlCreateXMLBookW();
        FillDataSheet(*book);
        if (!book->save(path.c_str())) {
            // SkipWithError does not leave the loop, so control still reaches the release below.
            // The message is read while the book exists.
            state.SkipWithError(book->errorMessage());
        }
        book->release();
    }
    std::filesystem::remove(std::string(path.begin(), path.end()));
}
BENCHMARK(BM_WriteAndSaveDataSheet)->Unit(benchmark::kMillisecond);

void BM_LoadAndReadDataSheet(benchmark::State& state)
{
    const std::u16string path = BenchPath();
    // The workbook is written once before the loop, so the timing covers loading and reading but
    // not making the file.
    libxl::Book* source = xlCreateXMLBookW();
    FillDataSheet(*source);
    source->save(path.c_str());
    source->release();
    for (auto _ : state) {
        libxl::Book* book = xlCreateXMLBookW();
        if (!book->load(path.c_str())) {
            state.SkipWithError(book->errorMessage());
        }
        double sum = 0.0;
        libxl::Sheet* sheet = book->getSheet(0);
        // The null check on the sheet lets a failed load fall through to the release. The bounds
        // are exclusive, and the walk includes label and blank cells.
        for (int row = 0; sheet && row < sheet->lastRow(); ++row) {
            for (int col = 0; col < sheet->lastCol(); ++col) {
                sum += sheet->readNum(row, col);
            }
        }
        // Without this the compiler could drop the sum, and the reads with it.
        benchmark::DoNotOptimize(sum);
        book->release();
    }
    std::filesystem::remove(std::string(path.begin(), path.end()));
}
BENCHMARK(BM_LoadAndReadDataSheet)->Unit(benchmark::kMillisecond);

// The run backup: one more data point per channel sheet, then the whole workbook saved again.
void BM_BackupSaveAfterDataPoint(benchmark::State& state)
{
    const std::u16string path = BenchPath();
    libxl::Book* book = xlCreateXMLBookW();
    libxl::Sheet* sheets[kChannels];
    for (int channel = 0; channel < kChannels; ++channel) {
        sheets[channel] = book->addSheet(Ascii(std::to_string(channel + 1)).c_str());
    }
    // The end of a run is the worst case: every point already in the sheets.
    for (int point = 1; point <= kCycles; ++point) {
        for (libxl::Sheet* sheet : sheets) {
            for (int well = 1; well <= kWells; ++well) {
                sheet->writeNum(point + 2, well, 1000.0 + well + point);
            }
        }
    }
    int point = 0;
    for (auto _ : state) {
        // The point runs from 1 to 45 and starts over: 0 gives 1, and 45 gives 1 again. The writes
        // land on cells that are already filled, so the workbook keeps its size from one iteration
        // to the next.
        point = point % kCycles + 1;
        for (libxl::Sheet* sheet : sheets) {
            for (int well = 1; well <= kWells; ++well) {
                sheet->writeNum(point + 2, well, 1000.0 + well + point);
            }
        }
        if (!book->save(path.c_str())) {
            state.SkipWithError(book->errorMessage());
        }
    }
    book->release();
    std::filesystem::remove(std::string(path.begin(), path.end()));
}
BENCHMARK(BM_BackupSaveAfterDataPoint)->Unit(benchmark::kMillisecond);

} // namespace
