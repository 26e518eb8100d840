/*
 * Gets reference fits from a Python script and loads measured curves for the tests. The cases go
 * into a temporary text file, the script reads it and prints one line per case, and each line is
 * parsed into a map entry under the case name.
 */
#include "ReferenceFits.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <unistd.h>

namespace {

const char* const kPython = "/usr/bin/python3";

void WriteNumbers(std::ostream& out, const std::vector<double>& values)
{
    for (double value : values) {
        out << value << ' ';
    }
    out << '\n';
}

std::filesystem::path WriteCases(const std::vector<tagReferenceCase>& cases)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "regrava-cases-XXXXXX").string();
    // mkstemp creates the file and writes its real name over the X's in pattern. Only the name is
    // needed afterwards, so the descriptor is closed and the stream opens the file again.
    const int fd = mkstemp(pattern.data());
    if (fd >= 0) {
        close(fd);
    }
    std::ofstream out(pattern);
    // With 17 significant digits a double survives the trip through text unchanged, so both sides
    // fit the same points.
    out << std::setprecision(17);
    for (const tagReferenceCase& c : cases) {
        out << c.name << ' ' << c.kind << ' ' << c.parameter << '\n';
        WriteNumbers(out, c.x);
        WriteNumbers(out, c.y);
    }
    return pattern;
}

std::vector<double> ReadCounted(std::istringstream& in)
{
    int count = 0;
    in >> count;
    // A count that cannot be read becomes 0 and a negative one is raised to 0, so both give an
    // empty vector.
    std::vector<double> values(static_cast<std::size_t>(std::max(count, 0)));
    for (double& value : values) {
        in >> value;
    }
    return values;
}

} // namespace

std::map<std::string, tagReference> ComputeReferences(const std::vector<tagReferenceCase>& cases)
{
    const std::filesystem::path input = WriteCases(cases);
    const std::string script = std::string(AMPLORA_SOURCE_DIR) + "/tests/regrava/reference_fits.py";
    const std::string command = std::string(kPython) + " " + script + " " + input.string();
    std::map<std::string, tagReference> references;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return references;
    }
    std::string output;
    char buffer[4096];
    // A line longer than the buffer arrives in pieces, which are joined here before the output is
    // split into lines.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    const int status = pclose(pipe);
    // The script reads this file, so it may go only after pclose has waited for the script to end.
    std::filesystem::remove(input);
    EXPECT_EQ(status, 0) << command << " failed";
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string name;
        tagReference reference;
        in >> name >> reference.index;
        reference.coef = ReadCounted(in);
        reference.extras = ReadCounted(in);
        references[name] = reference;
    }
    EXPECT_EQ(references.size(), cases.size()) << output;
    return references;
}

double NormalEquationTolerance(double conditionNumber)
{
    // A condition number of 1000 gives 100 * 1000 * 2.2e-16, about 2.2e-11.
    return 100.0 * conditionNumber * DBL_EPSILON;
}

std::vector<tagDilutionCurve> LoadDilutionSeries()
{
    std::ifstream in(std::string(AMPLORA_TEST_DATA_DIR) + "/dilution_series.csv");
    std::vector<tagDilutionCurve> curves;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line.rfind("quantity", 0) == 0) {
            continue;
        }
        std::istringstream fields(line);
        std::string field;
        tagDilutionCurve curve;
        std::getline(fields, field, ',');
        curve.quantity = std::stod(field);
        while (std::getline(fields, field, ',')) {
            // The size is taken before the push, so the first reading gets cycle 1 and the
            // fortieth gets cycle 40.
            curve.cycles.push_back(static_cast<double>(curve.cycles.size() + 1));
            curve.fluorescence.push_back(std::stod(field));
        }
        curves.push_back(curve);
    }
    EXPECT_EQ(curves.size(), 5u);
    return curves;
}
