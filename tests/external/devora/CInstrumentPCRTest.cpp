/*
 * Exercises the one shared registry of instruments: which instruments it lists after reading a
 * settings file, which it offers for new experiments, and how long the objects it hands out stay
 * usable. A test writes Devora.ini into its own temporary folder, calls Initialize with that
 * folder, then queries the registry or changes the file and calls Reinitialize. Reinitialize takes
 * no folder, so Initialize has to come first. The registry outlives a single test, so the fixture
 * empties it after each one.
 */
#include "external/devora/CInstrumentPCR.h"

#include "external/devora/CInstanceDemo.h"
#include "external/devora/CInstanceSim.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

class CInstrumentPCRTest : public testing::Test
{
protected:
    // Without this, instruments listed by one test would still be counted by the next.
    void TearDown() override { CInstrumentPCR::CleanUp(); }

    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // following Initialize reads it. Opening it also truncates, so each call replaces the earlier
    // settings.
    void WriteSettings(const std::string& text) { std::ofstream(folder.Path() / "Devora.ini") << text; }
    CString Folder() const { return CString::FromUtf8(folder.Path().string()); }

    TempFolder folder;
    CInstrumentPCR* registry = CInstrumentPCR::GetInstance();
};

const char* kSimulatorOn = "[Simulator]\nEnabled=1\nName=Bench-Sim\nSerialNumber=SIM123456\n";

} // namespace

TEST_F(CInstrumentPCRTest, WithoutSettingsNothingIsConnected)
{
    // An empty folder name is refused, while a folder without a settings file is accepted and
    // simply lists nothing.
    EXPECT_FALSE(registry->Initialize(CString(), 1));
    ASSERT_TRUE(registry->Initialize(Folder(), 1));
    EXPECT_EQ(registry->GetInstanceCount(), 0);
    EXPECT_EQ(registry->GetAvailableInstance(), nullptr);
    EXPECT_EQ(registry->GetInstancePCR(0), nullptr);
    EXPECT_FALSE(registry->IsExistIdleInstrument());
    // With nothing listed Reinitialize returns false, although Initialize succeeded on the same
    // empty folder.
    EXPECT_FALSE(registry->Reinitialize(1));
}

TEST_F(CInstrumentPCRTest, InitialisingFailsWhenNoListedInstrumentAnswers)
{
    // Only the demo: nothing to reach, so the registry is ready with nothing found.
    registry->CreateInstanceDemo(CString(u"admin"));
    EXPECT_TRUE(registry->Initialize(Folder(), 1));

    WriteSettings(kSimulatorOn);
    ASSERT_TRUE(registry->Initialize(Folder(), 1));
    auto* sim =
        dynamic_cast<CInstanceSim*>(registry->GetInstancePCR(CString(u"Bench-Sim"), CString(u"SIM123456")));
    ASSERT_NE(sim, nullptr);
    // From here the simulator does not answer until RestoreLink. The demo created above does not
    // count as an answer, so the next Initialize fails.
    sim->LoseLink(-1);
    EXPECT_FALSE(registry->Initialize(Folder(), 1));
    // A second instrument that answers is enough.
    registry->AddInstance(std::make_unique<CInstanceSim>(
        tagInstanceConstants::Defaults(CString(u"Other"), CString(u"SIM000002"))));
    EXPECT_TRUE(registry->Initialize(Folder(), 1));
    sim->RestoreLink();
    EXPECT_TRUE(registry->Initialize(Folder(), 1));
}

TEST_F(CInstrumentPCRTest, SettingsFileRegistersTheSimulatedInstrument)
{
    WriteSettings(kSimulatorOn);
    ASSERT_TRUE(registry->Initialize(Folder(), 1));
    ASSERT_EQ(registry->GetInstanceCount(), 1);
    CInstancePCR* sim = registry->GetAvailableInstance();
    ASSERT_NE(sim, nullptr);
    EXPECT_NE(dynamic_cast<CInstanceSim*>(sim), nullptr);
    EXPECT_FALSE(sim->IsDemo());
    EXPECT_TRUE(sim->CanRunExp());
    EXPECT_EQ(sim->GetSN(), CString(u"SIM123456"));
    EXPECT_EQ(registry->GetInstancePCR(CString(u"Bench-Sim"), CString(u"SIM123456")), sim);
    // Name and serial number must both match; the right name with another serial finds nothing.
    EXPECT_EQ(registry->GetInstancePCR(CString(u"Bench-Sim"), CString(u"SIM000000")), nullptr);
    EXPECT_EQ(registry->GetInstancePCR(0), sim);
    EXPECT_TRUE(registry->IsExistIdleInstrument());

    sim->SetInstanceStatus(eInstanceRunning);
    // The only instrument is now running, so none is idle, yet it stays listed.
    EXPECT_FALSE(registry->IsExistIdleInstrument());
    EXPECT_EQ(registry->GetAvailableInstance(), sim); // still the one to bind new experiments to
}

// The demo stands in when nothing is connected: found with ("", ""), never runnable,
// and a real instrument is preferred once one is listed.
TEST_F(CInstrumentPCRTest, DemoIsFoundByEmptyNameAndNeverRuns)
{
    ASSERT_TRUE(registry->Initialize(Folder(), 1));
    EXPECT_EQ(registry->CreateInstanceDemo(CString(u"admin")), 1);
    // A second call returns 1 again but adds no second demo, as the count below shows.
    EXPECT_EQ(registry->CreateInstanceDemo(CString(u"admin")), 1);
    ASSERT_EQ(registry->GetInstanceCount(), 1);
    CInstancePCR* demo = registry->GetInstancePCR(CString(), CString());
    ASSERT_NE(demo, nullptr);
    EXPECT_TRUE(demo->IsDemo());
    EXPECT_FALSE(demo->CanRunExp());
    // The cast is not checked at run time; it relies on the IsDemo result above. A count of 96 is
    // accepted and 0 is refused.
    EXPECT_TRUE(static_cast<CInstanceDemo*>(demo)->InitDemoData(96));
    EXPECT_FALSE(static_cast<CInstanceDemo*>(demo)->InitDemoData(0));
    // The demo is offered here although it cannot run, so a caller must still ask CanRunExp before
    // starting an experiment.
    EXPECT_EQ(registry->GetAvailableInstance(), demo);
    EXPECT_FALSE(registry->IsExistIdleInstrument());

    WriteSettings(kSimulatorOn);
    EXPECT_TRUE(registry->Reinitialize(1));
    // The demo stays listed beside the simulator; only the preference changes.
    EXPECT_EQ(registry->GetInstanceCount(), 2);
    EXPECT_FALSE(registry->GetAvailableInstance()->IsDemo());

    // The file is replaced whole, never rewritten in place: a second name of the old file (a
    // reader, or a cut) still sees the old content, and nothing else is left beside it.
    const fs::path saved = folder.Path() / "demo.ini";
    std::ofstream(saved) << "[Demo]\nLidTemperature=99\n";
    // Both names now refer to the same file data. Writing in place would change old.ini as well,
    // while swapping in a new file leaves it alone.
    fs::create_hard_link(saved, folder.Path() / "old.ini");
    demo->SetLidTempParam(103.5f);
    EXPECT_TRUE(registry->SaveInstanceParaForDemo(CString::FromUtf8(saved.string())));
    const auto read = [](const fs::path& file) {
        std::ifstream in(file);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    EXPECT_NE(read(saved).find("LidTemperature=103.5"), std::string::npos) << read(saved);
    EXPECT_EQ(read(folder.Path() / "old.ini"), "[Demo]\nLidTemperature=99\n");
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
    // The folder "none" does not exist, and saving reports failure instead of creating it.
    EXPECT_FALSE(
        registry->SaveInstanceParaForDemo(CString::FromUtf8((folder.Path() / "none/x.ini").string())));
}

// Pages and runs keep plain pointers: re-initialising never deletes an instance, and an
// instrument that comes back is the same object.
TEST_F(CInstrumentPCRTest, ReinitialiseKeepsHeldInstancesValid)
{
    WriteSettings(kSimulatorOn);
    ASSERT_TRUE(registry->Initialize(Folder(), 1));
    CInstancePCR* held = registry->GetAvailableInstance();
    ASSERT_NE(held, nullptr);

    EXPECT_TRUE(registry->Reinitialize(1));
    EXPECT_EQ(registry->GetInstanceCount(), 1);
    EXPECT_EQ(registry->GetAvailableInstance(), held);

    held->SetInstanceStatus(eInstanceRunning);
    WriteSettings("[Simulator]\nEnabled=0\n");
    // The result is ignored because only the listing matters here: the settings no longer enable
    // the simulator, but its running status keeps it listed.
    registry->Reinitialize(1);
    EXPECT_EQ(registry->GetInstanceCount(), 1) << "a running instrument stays listed";

    held->SetInstanceStatus(eInstanceIdle);
    // Once idle, the same settings drop it. The list is then empty, which makes the result false.
    EXPECT_FALSE(registry->Reinitialize(1));
    EXPECT_EQ(registry->GetInstanceCount(), 0);
    float lid = 0.0f;
    EXPECT_TRUE(held->GetLidTempParam(&lid)); // still a live object
    EXPECT_TRUE(held->IsLinked());

    WriteSettings(kSimulatorOn);
    EXPECT_TRUE(registry->Reinitialize(1));
    // Comparing addresses proves that the dropped object was kept and listed again, not built
    // anew.
    EXPECT_EQ(registry->GetAvailableInstance(), held);
}

// Initialised on a worker thread while the user-interface thread polls.
TEST_F(CInstrumentPCRTest, PollingWhileReinitialisingIsSafe)
{
    WriteSettings(kSimulatorOn);
    ASSERT_TRUE(registry->Initialize(Folder(), 1));
    std::atomic<bool> done{false};
    // This thread checks no values. It only keeps calling the registry while the test thread
    // changes it, so a fault would show as a crash, a hang or a thread checker's report.
    std::thread poller([&] {
        while (!done) {
            const int count = registry->GetInstanceCount();
            for (int i = 0; i < count; ++i) {
                // The list may change between reading the count and using the index, so a null
                // result is expected and skipped.
                if (CInstancePCR* instance = registry->GetInstancePCR(i)) {
                    instance->GetInstanceStatus();
                    instance->IsLinked();
                }
            }
            registry->GetAvailableInstance();
            registry->IsExistIdleInstrument();
        }
    });
    for (int i = 0; i < 200; ++i) {
        registry->Reinitialize(1);
        registry->CreateInstanceDemo(CString(u"user"));
    }
    // Must be set before join, or the poller would loop forever and join would never return.
    done = true;
    poller.join();
    // The simulator and one demo: 200 rounds have added no duplicates.
    EXPECT_EQ(registry->GetInstanceCount(), 2);
}
