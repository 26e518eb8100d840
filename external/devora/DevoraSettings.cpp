/*
 * Turns the text of a settings file into a settings record and builds a simulated instrument from
 * that record. ReadDevoraSettings loads the file and hands its text to ParseDevoraSettings, which
 * keeps track of the current section and passes keys and values to ApplySimulator or ApplyPlate.
 * Those overwrite single fields of a record that starts out with its defaults, so an unknown key
 * or an out-of-range number leaves the earlier value standing. CreateSimulatedInstance works from
 * the finished record and does not touch the file.
 */
#include "external/devora/DevoraSettings.h"

#include "external/devora/CInstanceSim.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Upper limit of one read, 1048576 bytes. Text beyond it is dropped, which can cut the last line
// short.
constexpr size_t kMaxSettingsBytes = 1 << 20;
// A ten-minute hold in a second.
constexpr double kMaxSpeed = 600.0;

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return std::string();
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string Lower(std::string text)
{
    // The lambda takes unsigned char because tolower is undefined for the negative values that
    // bytes above 127 have where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Accepts the text only as a whole and leaves the target alone on failure, so callers can preset a
// fallback.
bool ParseNumber(const std::string& text, double* value)
{
    const std::string trimmed = Trim(text);
    if (trimmed.empty()) {
        return false;
    }
    char* end = nullptr;
    const double parsed = std::strtod(trimmed.c_str(), &end);
    // Stopping before the end means trailing characters, so "3s" is refused. The finite check is
    // needed because strtod also accepts "inf" and "nan".
    if (end != trimmed.c_str() + trimmed.size() || !std::isfinite(parsed)) {
        return false;
    }
    *value = parsed;
    return true;
}

// The range is checked on the double before the cast, which keeps the cast within int. A fraction
// is cut off: "2.7" becomes 2.
void SetInt(const std::string& text, int low, int high, int* target)
{
    double value = 0.0;
    if (ParseNumber(text, &value) && value >= low && value <= high) {
        *target = static_cast<int>(value);
    }
}

std::vector<double> ParseList(const std::string& text)
{
    std::vector<double> values;
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ',')) {
        double value = 0.0;
        // An unreadable or empty item becomes 0 instead of being skipped, because the position in
        // the list is the channel. "5,,7" gives 5, 0, 7, so 7 stays in the third channel.
        values.push_back(ParseNumber(item, &value) ? value : 0.0);
    }
    return values;
}

std::u16string Utf16(const std::string& utf8)
{
    return CString::FromUtf8(utf8).Str();
}

void ApplySimulator(const std::string& key, const std::string& value, tagDevoraSettings& settings)
{
    if (key == "enabled") {
        // Just "1" switches this on; "true" or "yes" switches it off.
        settings.bSimulator = Trim(value) == "1";
    } else if (key == "name" && !value.empty()) {
        settings.strName = Utf16(value);
    } else if (key == "serialnumber" && !value.empty()) {
        settings.strSN = Utf16(value);
    } else if (key == "seed") {
        double seed = 0.0;
        // Below 1e15 a double holds whole numbers exactly, so the cast loses no digits of a whole
        // seed.
        if (ParseNumber(value, &seed) && seed >= 0.0 && seed < 1e15) {
            settings.nSeed = static_cast<uint64_t>(seed);
        }
    } else if (key == "scanseconds") {
        SetInt(value, 0, 600, &settings.nScanSeconds);
    } else if (key == "lidheattimeoutsec") {
        SetInt(value, 0, 86400, &settings.nLidHeatTimeoutSec);
    } else if (key == "lidpreheatsec") {
        SetInt(value, 0, 86400, &settings.nLidPreheatSec);
    } else if (key == "hasbox") {
        settings.bHasBox = Trim(value) == "1";
    } else if (key == "speed") {
        double speed = 0.0;
        if (ParseNumber(value, &speed) && speed >= 1.0 && speed <= kMaxSpeed) {
            settings.dSpeed = speed;
        }
    }
}

void ApplyPlate(const std::string& key, const std::string& value, tagDevoraSettings& settings)
{
    if (key == "defaultplate") {
        // The opposite rule to the simulator's switches: anything but "0" keeps the default plate.
        settings.bDefaultPlate = Trim(value) != "0";
    } else if (key == "melttemperatures") {
        settings.meltTemperatures = ParseList(value);
    } else if (key.rfind("well", 0) == 0) {
        double number = 0.0;
        // The rest of the key after "well" must be a number from 1 to 96, so "well12" gives 12,
        // while "well" alone or "wells" is ignored.
        if (!ParseNumber(key.substr(4), &number) || number < 1 || number > 96) {
            return;
        }
        tagSimWellSetting well;
        well.nWell = static_cast<int>(number);
        const std::vector<double> copies = ParseList(value);
        // Values past the fifth are dropped, and channels without a value stay at 0.
        for (size_t i = 0; i < copies.size() && i < well.copies.size(); ++i) {
            well.copies[i] = copies[i];
        }
        // Repeated wells are kept in file order and applied in that order later on.
        settings.wells.push_back(well);
    }
}

} // namespace

tagDevoraSettings ParseDevoraSettings(const std::string& text)
{
    tagDevoraSettings settings;
    std::stringstream stream(text);
    std::string line;
    std::string section;
    while (std::getline(stream, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') {
            continue;
        }
        if (line.front() == '[' && line.back() == ']') {
            section = Lower(Trim(line.substr(1, line.size() - 2)));
            continue;
        }
        const auto equals = line.find('=');
        // The first equals sign splits the line, so a value may contain further ones. Keys ahead
        // of the first section header match neither section and have no effect.
        if (equals == std::string::npos) {
            continue;
        }
        const std::string key = Lower(Trim(line.substr(0, equals)));
        const std::string value = Trim(line.substr(equals + 1));
        if (section == "simulator") {
            ApplySimulator(key, value, settings);
        } else if (section == "plate") {
            ApplyPlate(key, value, settings);
        }
    }
    return settings;
}

tagDevoraSettings ReadDevoraSettings(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return tagDevoraSettings();
    }
    std::string text(kMaxSettingsBytes, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Shrinks the buffer to the bytes really read; otherwise the zero padding would be parsed as
    // part of the last line.
    text.resize(static_cast<size_t>(file.gcount()));
    return ParseDevoraSettings(text);
}

std::unique_ptr<CInstanceSim> CreateSimulatedInstance(const tagDevoraSettings& settings)
{
    tagInstanceConstants constants =
        tagInstanceConstants::Defaults(CString(settings.strName), CString(settings.strSN));
    constants.nScanOnceTimeSec = settings.nScanSeconds;
    constants.nLidHeatTimeoutSec = settings.nLidHeatTimeoutSec;
    constants.nLidPreheatSec = settings.nLidPreheatSec;
    constants.bHasBox = settings.bHasBox ? TRUE : FALSE;
    auto instance = std::make_unique<CInstanceSim>(constants, settings.nSeed);
    // The default plate has to be loaded before the loops below, which lay the wells and melt
    // temperatures from the file over it.
    if (settings.bDefaultPlate) {
        instance->LoadDefaultPlate();
    }
    for (const tagSimWellSetting& well : settings.wells) {
        // All five channels are written, including the zeros of a short list: "Well1=1e6" sets the
        // first channel to 1e6 and the other four to 0. Channels are passed counting from 0, wells
        // from 1.
        for (size_t channel = 0; channel < well.copies.size(); ++channel) {
            instance->SetWellCopies(well.nWell, static_cast<int>(channel), well.copies[channel]);
        }
    }
    for (size_t channel = 0; channel < settings.meltTemperatures.size(); ++channel) {
        instance->SetMeltTemperature(static_cast<int>(channel), settings.meltTemperatures[channel]);
    }
    return instance;
}
