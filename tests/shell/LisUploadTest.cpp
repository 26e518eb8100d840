/*
 * Checks the upload of results at three levels: the exact bytes of each message, the exchange over
 * a loopback socket with an MllpPeer, and the message box shown to the user. The sender waits for
 * one acknowledgement before it sends the next message, so the number of messages the peer
 * received shows where an upload stopped. That number is read only after the upload has returned,
 * because Received() shuts the peer's listener and joins its thread. The last test goes through
 * the settings in theApp, which its fixture saves and restores.
 */
#include "shell/LisUpload.h"
#include "tests/shell/MllpPeer.h"

#include "controls/CMyGeneTipDlg.h"
#include "external/language/CLanguageInfo.h"
#include "platform/NumberParsing.h"
#include "platform/UiTestKit.h"
#include "shell/CAmploraApp.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdio>
#include <fstream>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A fixed time stamp makes the whole header predictable, so messages can be compared byte for
// byte.
const std::string kStamp = "20261217093000";

// Numbers start at 1, as the row number k does in BuildLisMessage; a count of 0 gives an empty
// list.
std::vector<std::string> Messages(int count)
{
    std::vector<std::string> messages;
    for (int k = 1; k <= count; ++k) {
        messages.push_back(BuildLisMessage(k, u"23.5", kStamp));
    }
    return messages;
}

} // namespace

TEST(LisUpload, MessagesHoldTheExactBytesOfEachRow)
{
    struct Case
    {
        int k;
        CString ct;
        std::string obx;
    };
    // The fourth OBX field is 38 + k padded to ten digits, so k = 12 gives 0000000050. The value
    // is rounded to two decimals (23.456 becomes 23.46); N/A leaves its field empty, while other
    // text that is no number is sent as 0.00.
    const Case cases[] = {
        {1, u"23.456", "OBX|1|ST|0000000039|10|23.46|||A|||F"},
        {3, u"N/A", "OBX|3|ST|0000000041|10||||A|||F"},
        {2, u"abc", "OBX|2|ST|0000000040|10|0.00|||A|||F"},
        {12, u"35", "OBX|12|ST|0000000050|10|35.00|||A|||F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.obx);
        // The hex escape \x0B ends before the M because M is no hex digit; text starting with A to
        // F there would be swallowed into the escape.
        EXPECT_EQ(BuildLisMessage(c.k, c.ct, kStamp),
                  "\x0BMSH|^~&|C1||host||" + kStamp + "||ORU^R01|1|P|2.3.1||||NE||\r" + c.obx + "\x1C\r");
    }
    // BuildLisMessages takes no time stamp, so only the OBX parts are compared here. Index 1 holds
    // row 2: an N/A row keeps its place and its number.
    const std::vector<std::string> built = BuildLisMessages({u"20.00", u"N/A", u"31.25"});
    ASSERT_EQ(built.size(), 3u);
    EXPECT_NE(built[1].find("OBX|2|ST|0000000040|10||||A|||F"), std::string::npos);
    EXPECT_NE(built[2].find("OBX|3|ST|0000000041|10|31.25|"), std::string::npos);
}

TEST(LisUpload, AnIndependentParserReadsWhatWeSendAndTheAcknowledgementWeAccept)
{
    MllpPeer peer([](int) { return std::vector<std::string>{Ack("AA")}; });
    ASSERT_EQ(SendLisMessages(BuildLisMessages({u"18.20", u"N/A"}), peer.Setting()), LIS_OK);
    const std::vector<std::string>& received = peer.Received();
    ASSERT_EQ(received.size(), 2u);

    const std::string path = ::testing::TempDir() + "lis_messages.bin";
    {
        // Binary mode keeps the carriage returns between segments as they are; the line feed added
        // after each message is then the only separator the script splits on.
        std::ofstream out(path, std::ios::binary);
        for (const std::string& message : received) {
            out << message.substr(1, message.size() - 3) << '\n'; // without the frame bytes
        }
        out << Ack("AA").substr(1, Ack("AA").size() - 3) << '\n';
    }
    const std::string script = R"(
import sys, hl7
lines = open(sys.argv[1], 'rb').read().decode('ascii').split('\n')[:-1]
out = []
for text in lines[:2]:
    m = hl7.parse(text)
    obx = m.segment('OBX')
    out.append('%s %s %s %s %s' % (m.segment('MSH')[9], m.segment('MSH')[12], obx[1], obx[3], obx[5]))
ack = hl7.parse(lines[2])
out.append(str(ack.segment('MSA')[1]))
print(';'.join(out))
)";
    const std::string scriptPath = ::testing::TempDir() + "lis_parse.py";
    // The temporary stream closes at the end of this statement, so the script is completely on
    // disk before python starts.
    std::ofstream(scriptPath) << script;
    FILE* pipe = popen(("/usr/bin/python3 " + scriptPath + " " + path).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char output[512] = {};
    const std::size_t got = fread(output, 1, sizeof output - 1, pipe);
    // A script that fails to parse a message ends with a non-zero status, which is caught here
    // apart from the text comparison.
    EXPECT_EQ(pclose(pipe), 0);
    // The space before the second semicolon is the empty value field of the N/A row.
    EXPECT_EQ(std::string(output, got), "ORU^R01 2.3.1 1 0000000039 18.20;ORU^R01 2.3.1 2 0000000040 ;AA\n");
}

TEST(LisUpload, EachPeerFaultEndsTheUploadWithItsCode)
{
    struct Case
    {
        const char* name;
        // Runs on the peer's thread with the message's number from 0, so n == 1 is the second
        // message.
        MllpPeer::Reply reply;
        int expected;
        std::size_t delivered; // messages the peer read before the upload ended
    };
    const Case cases[] = {
        {"all acknowledged", [](int) { return std::vector<std::string>{Ack("AA")}; }, LIS_OK, 3},
        {"application error", [](int) { return std::vector<std::string>{Ack("AE")}; }, LIS_NOT_ACKNOWLEDGED,
         1},
        {"rejected second", [](int n) { return std::vector<std::string>{Ack(n == 1 ? "AR" : "AA")}; },
         LIS_NOT_ACKNOWLEDGED, 2},
        {"reply split inside MSA|AA",
         [](int) {
             const std::string ack = Ack("AA");
             // The first part ends with "MSA|" and the second starts with "AA", sent after a short
             // pause; the sender has to go on reading until the end block to find the code.
             const std::size_t cut = ack.find("MSA|") + 4;
             return std::vector<std::string>{ack.substr(0, cut), ack.substr(cut)};
         },
         LIS_OK, 3},
        {"closed instead of answering", [](int) { return std::vector<std::string>{}; }, LIS_NOT_ACKNOWLEDGED,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MllpPeer peer(c.reply);
        EXPECT_EQ(SendLisMessages(Messages(3), peer.Setting()), c.expected);
        EXPECT_EQ(peer.Received().size(), c.delivered);
    }
}

TEST(LisUpload, ASilentPeerTimesOutAfterTheReceiveWait)
{
    // A single empty part is not an empty list: nothing is sent, yet the connection stays open, so
    // only the sender's own wait can end the upload.
    MllpPeer peer([](int) { return std::vector<std::string>{""}; }); // answers nothing, stays open
    EXPECT_EQ(SendLisMessages(Messages(2), peer.Setting()), LIS_RECEIVE_FAILED);
    EXPECT_EQ(peer.Received().size(), 1u);
}

TEST(LisUpload, AFullReplyWithoutEndBlockIsReadOnlyToItsLimit)
{
    // 4096 bytes with the acknowledgement beyond the first 1024: not accepted, nothing overrun.
    MllpPeer peer([](int) { return std::vector<std::string>{std::string(4096 - 6, 'x') + "MSA|AA"}; });
    // The peer leaves the connection open after its reply, so this code shows the reply was read
    // and turned down, not that the wait ran out.
    EXPECT_EQ(SendLisMessages(Messages(1), peer.Setting()), LIS_NOT_ACKNOWLEDGED);
}

TEST(LisUpload, BadAddressesAndRefusedConnectionsFailBeforeSending)
{
    MllpPeer peer([](int) { return std::vector<std::string>{Ack("AA")}; });
    struct Case
    {
        CString ip;
        CString port;
    };
    const CString goodPort = peer.Setting().strServerPort;
    const Case cases[] = {{u"lis.example", goodPort}, {u"127.0.0", goodPort},   {u"127.0.0.256", goodPort},
                          {u"127.0.0.1.1", goodPort}, {u"", goodPort},          {u"127.0.0.1", u"abc"},
                          {u"127.0.0.1", u"0"},       {u"127.0.0.1", u"70000"}, {u"127..0.1", goodPort}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ip.ToUtf8() + ":" + c.port.ToUtf8());
        tagLisSetting setting;
        setting.strServerIp = c.ip;
        setting.strServerPort = c.port;
        EXPECT_EQ(SendLisMessages(Messages(1), setting), LIS_CONNECT_FAILED);
    }
    // Called after the loop because it shuts the listener down; this also ends the peer's wait for
    // a connection early.
    EXPECT_EQ(peer.Connections(), 0);

    int closedPort = 0;
    {
        // Borrows a free port from the system; the peer's destructor closes the listener, so
        // nothing listens on that port afterwards.
        MllpPeer gone([](int) { return std::vector<std::string>{}; });
        closedPort = _wtoi(gone.Setting().strServerPort.GetString());
    }
    // Only the port is set, as in MllpPeer::Setting(), so the default address is the one that
    // reaches the loopback peers.
    tagLisSetting refused;
    refused.strServerPort.Format(u"%d", closedPort);
    EXPECT_EQ(SendLisMessages(Messages(1), refused), LIS_CONNECT_FAILED);
}

// Runs the upload command with the language texts loaded and message boxes answered by the test
// kit. The setting in theApp is shared by the whole process, so it is put back after each test.
class LisUploadCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UiTestKit::Start();
        UiTestKit::Reset();
        CLanguageInfo::GetInstance()->InitLanguageText(
            CString::FromUtf8(AMPLORA_PROGRAM_DIR "/language/language.xlsx"));
        m_saved = theApp.m_lisSetting;
    }
    void TearDown() override
    {
        theApp.m_lisSetting = m_saved;
        EXPECT_TRUE(UiTestKit::TakeProblems().empty());
    }
    // The next message box: its kind and text are kept, its button pressed.
    void ExpectBox()
    {
        UiTestKit::AnswerDialog([this](CDialog& dialog) {
            auto& box = static_cast<CMyGeneTipDlg&>(dialog);
            kinds.push_back(box.kind);
            texts.push_back(box.text);
            box.EndDialog(IDOK);
        });
    }

    std::vector<int> kinds;
    std::vector<CString> texts;
    tagLisSetting m_saved;
};

TEST_F(LisUploadCommandTest, TellsTheUserTheOutcomeWithoutTheCode)
{
    ExpectBox();
    EXPECT_EQ(UploadLisResults({}), LIS_UPLOAD_NOTHING_SELECTED);
    {
        MllpPeer peer([](int) { return std::vector<std::string>{Ack("AA")}; });
        theApp.m_lisSetting = peer.Setting();
        ExpectBox();
        EXPECT_EQ(UploadLisResults({u"21.00", u"N/A"}), LIS_UPLOAD_DONE);
        EXPECT_EQ(peer.Received().size(), 2u);
    }
    {
        MllpPeer peer([](int) { return std::vector<std::string>{Ack("AE")}; });
        theApp.m_lisSetting = peer.Setting();
        ExpectBox();
        // The first message is refused, so the second result never reaches the peer.
        EXPECT_EQ(UploadLisResults({u"21.00", u"22.00"}), LIS_UPLOAD_FAILED);
        EXPECT_EQ(peer.Received().size(), 1u);
    }
    CLanguageInfo* language = CLanguageInfo::GetInstance();
    // Kind 1 is used for both the empty selection and the success, kind 3 for the failure; the
    // order is that of the three uploads.
    EXPECT_EQ(kinds, (std::vector<int>{1, 1, 3}));
    // Comparing whole texts also proves that no error code was added to the failure message.
    EXPECT_EQ(texts,
              (std::vector<CString>{language->GetText(368), language->GetText(370), language->GetText(371)}));
}
