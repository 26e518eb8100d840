/*
 * Checks how INI text becomes a tagDevoraSettings and how a simulated instrument built from it
 * then answers. ParseDevoraSettings takes the text itself, ReadDevoraSettings a path, and
 * CreateSimulatedInstance turns settings into a CInstanceSim whose getters are read back.
 * Malformed input is compared with a default-constructed tagDevoraSettings where a default is a
 * number, while the speed of 1 and the default plate's contents are written out here and must
 * follow any change to them. The tests share no objects, so their order does not matter.
 */
#include "external/devora/DevoraSettings.h"

#include "external/devora/CInstanceSim.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(DevoraSettingsTest, ReadsSimulatorAndPlateSections)
{
    // One text mixes a comment line, a CRLF ending, an upper-case key and spaces around key and
    // value; " ENABLED = 1 " must count as Enabled set to 1.
    const tagDevoraSettings settings = ParseDevoraSettings("; instruments\n"
                                                           "[Simulator]\r\n"
                                                           " ENABLED = 1 \n"
                                                           "Name=Lab Sim\n"
                                                           "SerialNumber=SIM777\n"
                                                           "Seed=99\n"
                                                           "ScanSeconds=0\n"
                                                           "HasBox=1\n"
                                                           "[Plate]\n"
                                                           "DefaultPlate=0\n"
                                                           "Well5=1e6,0,2.5e3\n"
                                                           "MeltTemperatures=80,81\n");
    EXPECT_TRUE(settings.bSimulator);
    EXPECT_EQ(settings.strName, u"Lab Sim");
    EXPECT_EQ(settings.strSN, u"SIM777");
    EXPECT_EQ(settings.nSeed, 99u);
    // Zero is a legal scan time and must not be taken for a missing value; the negative one in the
    // next test is dropped.
    EXPECT_EQ(settings.nScanSeconds, 0);
    EXPECT_TRUE(settings.bHasBox);
    EXPECT_FALSE(settings.bDefaultPlate);
    ASSERT_EQ(settings.wells.size(), 1u);
    // The well keeps its number from the key, while its values are indexed from 0, so copies[2] is
    // the third number, 2.5e3.
    EXPECT_EQ(settings.wells[0].nWell, 5);
    EXPECT_DOUBLE_EQ(settings.wells[0].copies[2], 2.5e3);
    EXPECT_EQ(settings.meltTemperatures, (std::vector<double>{80.0, 81.0}));

    // With DefaultPlate=0 only the listed wells hold copies: well 1 reads 0, though the default
    // plate puts 1e7 there.
    const std::unique_ptr<CInstanceSim> sim = CreateSimulatedInstance(settings);
    EXPECT_DOUBLE_EQ(sim->GetWellCopies(5, 0), 1e6);
    EXPECT_DOUBLE_EQ(sim->GetWellCopies(1, 0), 0.0);
    EXPECT_TRUE(sim->HasBox());
    EXPECT_EQ(sim->GetScanOnceTime(1), 0);
}

// Values that do not parse, or lie out of range, leave the defaults.
TEST(DevoraSettingsTest, MalformedValuesAreIgnored)
{
    // Each line breaks one rule. "12abc" must not pass as 12, and wells 0 and 97 lie just outside
    // the plate's 1 to 96.
    const tagDevoraSettings settings = ParseDevoraSettings("[Simulator]\n"
                                                           "Enabled=yes\n"
                                                           "ScanSeconds=-4\n"
                                                           "LidPreheatSec=12abc\n"
                                                           "Seed=nan\n"
                                                           "garbage line\n"
                                                           "[Plate]\n"
                                                           "Well0=1\n"
                                                           "Well97=1\n"
                                                           "WellX=1\n");
    const tagDevoraSettings defaults;
    EXPECT_FALSE(settings.bSimulator);
    EXPECT_EQ(settings.nScanSeconds, defaults.nScanSeconds);
    EXPECT_EQ(settings.nLidPreheatSec, defaults.nLidPreheatSec);
    EXPECT_EQ(settings.nSeed, defaults.nSeed);
    EXPECT_TRUE(settings.wells.empty());
    // A file that cannot be opened leaves the simulator off instead of failing the caller.
    EXPECT_FALSE(ReadDevoraSettings("/nonexistent/Devora.ini").bSimulator);
}

// The simulated instrument's speed: a factor from 1 (real time, also when absent) to 600;
// anything else leaves real time.
TEST(DevoraSettingsTest, SpeedIsAFactorFromOneTo600)
{
    // Out-of-range factors are dropped, not clamped: 601 gives 1, not 600. The empty line stands
    // for an absent key.
    const struct
    {
        const char* line;
        double speed;
    } cases[] = {
        {"", 1.0},           {"Speed=60", 60.0}, {"speed = 2.5", 2.5}, {"Speed=600", 600.0},
        {"Speed=601", 1.0},  {"Speed=0.5", 1.0}, {"Speed=0", 1.0},     {"Speed=-60", 1.0},
        {"Speed=fast", 1.0}, {"Speed=inf", 1.0},
    };
    for (const auto& one : cases) {
        const tagDevoraSettings settings =
            ParseDevoraSettings(std::string("[Simulator]\nEnabled=1\n") + one.line + "\n");
        EXPECT_EQ(settings.dSpeed, one.speed) << one.line;
    }
    EXPECT_EQ(ParseDevoraSettings("[Plate]\nSpeed=60\n").dSpeed, 1.0) << "a simulator setting";
}

TEST(DevoraSettingsTest, DefaultPlateHoldsStandardsUnknownsAndNegatives)
{
    const std::unique_ptr<CInstanceSim> sim = CreateSimulatedInstance(tagDevoraSettings());
    // Wells count row by row from 1, twelve to a row, so a well is row * 12 + column. Row 2,
    // column 1 is well 25 and holds 10^(7 - 2) = 1e5 copies; column 2 repeats it.
    for (int row = 0; row < 7; ++row) {
        EXPECT_DOUBLE_EQ(sim->GetWellCopies(row * 12 + 1, 0), std::pow(10.0, 7 - row)) << "row " << row;
        EXPECT_DOUBLE_EQ(sim->GetWellCopies(row * 12 + 2, 0), std::pow(10.0, 7 - row)) << "row " << row;
    }
    for (int row = 0; row < 8; ++row) {
        EXPECT_DOUBLE_EQ(sim->GetWellCopies(row * 12 + 12, 0), 0.0);
        EXPECT_DOUBLE_EQ(sim->GetWellCopies(row * 12 + 12, 2), 0.0);
        // Unknowns are checked only against a range, so their exact amounts may change within 1e2
        // to 1e6.
        const double unknown = sim->GetWellCopies(row * 12 + 5, 0);
        EXPECT_GE(unknown, 1e2);
        EXPECT_LE(unknown, 1e6);
    }
    // The dilution series fills seven rows; the eighth row's first well, 85, holds no copies.
    EXPECT_DOUBLE_EQ(sim->GetWellCopies(7 * 12 + 1, 0), 0.0);
    EXPECT_DOUBLE_EQ(sim->GetWellCopies(5, 2), 1e4);
}
