#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Readers for the instrument CSV fixtures in data/.
namespace instrument {

struct Reaction
{
    std::string strRun; // one run per dye channel in the multi-channel files
    std::string strPosition;
    std::string strSampleType;
    double dQuantity = 0.0;
    double dInstrumentCq = 0.0;
    std::vector<double> values;       // fluorescence per cycle or melt point
    std::vector<double> temperatures; // melt only
};

inline std::vector<std::string> SplitFields(const std::string& line, char separator)
{
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, separator)) {
        fields.push_back(field);
    }
    return fields;
}

inline double Number(const std::string& text)
{
    return text.empty() ? 0.0 : std::stod(text);
}

// run, position, sample, sample_type, quantity, target, dye, instrument_cq, c1, c2, ...
inline std::vector<Reaction> ReadAmplification(const std::string& path)
{
    std::ifstream file(path);
    std::vector<Reaction> reactions;
    std::string line;
    std::getline(file, line);
    while (std::getline(file, line)) {
        const std::vector<std::string> fields = SplitFields(line, ',');
        if (fields.size() < 9) {
            continue;
        }
        Reaction r{fields[0], fields[1], fields[3], Number(fields[4]), Number(fields[7]), {}, {}};
        for (std::size_t i = 8; i < fields.size(); ++i) {
            r.values.push_back(Number(fields[i]));
        }
        reactions.push_back(r);
    }
    return reactions;
}

// run, position, sample, sample_type, target, dye, then temperature;fluorescence pairs
inline std::vector<Reaction> ReadMelt(const std::string& path)
{
    std::ifstream file(path);
    std::vector<Reaction> reactions;
    std::string line;
    std::getline(file, line);
    while (std::getline(file, line)) {
        const std::vector<std::string> fields = SplitFields(line, ',');
        if (fields.size() < 7) {
            continue;
        }
        Reaction r{fields[0], fields[1], fields[3], 0.0, 0.0, {}, {}};
        for (std::size_t i = 6; i < fields.size(); ++i) {
            const std::vector<std::string> pair = SplitFields(fields[i], ';');
            if (pair.size() != 2) {
                continue;
            }
            r.temperatures.push_back(Number(pair[0]));
            r.values.push_back(Number(pair[1]));
        }
        reactions.push_back(r);
    }
    return reactions;
}

} // namespace instrument
