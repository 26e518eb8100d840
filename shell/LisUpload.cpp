/*
 * Turns Ct texts into framed messages and sends them one at a time over a single connection.
 * UploadLisResults builds the whole batch first, then SendLisMessages checks the settings,
 * connects and lets ExchangeMessage send each message and judge its reply before the next goes
 * out. The first result other than LIS_OK stops the loop and travels back up, where it becomes a
 * message to the user.
 */
#include "shell/LisUpload.h"

#include "controls/CMyGeneTipDlg.h"
#include "controls/HelperFunctions.h"
#include "external/language/LanguageText.h"
#include "platform/CTcpClient.h"
#include "platform/NumberParsing.h"
#include "platform/TimeFunctions.h"
#include "shell/CAmploraApp.h"

namespace {

constexpr char kStartBlock = 0x0B;
constexpr char kEndBlock = 0x1C;
constexpr char kSegmentEnd = 0x0D;
constexpr int kFirstObservationId = 38; // the first row carries 39
constexpr int kTextNothingSelected = 368;
constexpr int kTextUploaded = 370;
constexpr int kTextUploadFailed = 371;

std::string HeaderSegment(const std::string& timeStamp)
{
    return "MSH|^~&|C1||host||" + timeStamp + "||ORU^R01|1|P|2.3.1||||NE||";
}

std::string ResultSegment(int k, const CString& ctText)
{
    CString segment;
    // "N/A" must be caught before the conversion, because _wtof would turn it into 0.00; its value
    // field stays empty instead. With k = 2 and "23.45" the segment reads
    // OBX|2|ST|0000000040|10|23.45|||A|||F.
    if (ctText == u"N/A") {
        segment.Format(u"OBX|%d|ST|%010d|10||||A|||F", k, k + kFirstObservationId);
    } else {
        segment.Format(u"OBX|%d|ST|%010d|10|%.2lf|||A|||F", k, k + kFirstObservationId,
                       _wtof(ctText.GetString()));
    }
    return segment.ToUtf8();
}

bool HoldsAcknowledgement(const std::string& reply)
{
    // The reply counts as text up to its first zero byte.
    const std::string text = reply.substr(0, reply.find('\0'));
    return text.find("MSA|AA") != std::string::npos;
}

// Reads one reply: up to the end block, the size limit, the peer's close or the time-out.
int ReceiveReply(CTcpClient& client, std::string& reply)
{
    // One deadline covers the whole reply, so a peer that sends in small pieces cannot stretch the
    // wait: each pass gets only the time that is left.
    const ULONGLONG deadline = GetTickCount64() + kLisReceiveTimeoutMs;
    char buffer[kLisReplyLimit];
    while (reply.size() < kLisReplyLimit && reply.find(kEndBlock) == std::string::npos) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) {
            // A partial reply at the time-out still counts as received, and the search for the
            // acknowledgement then decides. Only silence is a receive failure.
            return reply.empty() ? LIS_RECEIVE_FAILED : LIS_OK;
        }
        const int got =
            client.Receive(buffer, kLisReplyLimit - reply.size(), static_cast<DWORD>(deadline - now));
        if (got == CTcpClient::Closed) {
            // The reply may be empty here; ExchangeMessage then finds no acknowledgement and
            // returns LIS_NOT_ACKNOWLEDGED.
            return LIS_OK;
        }
        if (got == CTcpClient::TimedOut) {
            return reply.empty() ? LIS_RECEIVE_FAILED : LIS_OK;
        }
        if (got < 0) {
            return LIS_RECEIVE_FAILED;
        }
        reply.append(buffer, static_cast<std::size_t>(got));
    }
    return LIS_OK;
}

int ExchangeMessage(CTcpClient& client, const std::string& message)
{
    if (client.Send(message.data(), message.size(), kLisSendTimeoutMs) < 1) {
        return LIS_SEND_FAILED;
    }
    std::string reply;
    const int received = ReceiveReply(client, reply);
    if (received != LIS_OK) {
        return received;
    }
    return HoldsAcknowledgement(reply) ? LIS_OK : LIS_NOT_ACKNOWLEDGED;
}

} // namespace

bool IsDottedIpv4(const CString& address)
{
    int parts = 0;
    int digits = 0;
    int value = 0;
    for (int i = 0; i <= address.GetLength(); ++i) {
        // A dot is supplied after the last character so that the fourth part is closed like the
        // others. "1.2.3" ends with three parts and fails; an empty text or a trailing dot meets a
        // dot without digits and fails too.
        const char16_t c = i < address.GetLength() ? address[i] : u'.';
        if (c >= u'0' && c <= u'9') {
            value = value * 10 + (c - u'0');
            if (++digits > 3 || value > 255) {
                return false;
            }
            continue;
        }
        if (c != u'.' || digits == 0) {
            return false;
        }
        ++parts;
        digits = 0;
        value = 0;
    }
    return parts == 4;
}

int LisPortNumber(const CString& portText)
{
    // "80abc" gives 80, while text without leading digits gives 0 and is refused like any port out
    // of range.
    const int port = _wtoi(portText.GetString());
    return port >= 1 && port <= 65535 ? port : 0;
}

std::string BuildLisMessage(int k, const CString& ctText, const std::string& timeStamp)
{
    std::string message(1, kStartBlock);
    message += HeaderSegment(timeStamp);
    message += kSegmentEnd;
    message += ResultSegment(k, ctText);
    message += kEndBlock;
    message += kSegmentEnd;
    return message;
}

std::vector<std::string> BuildLisMessages(const std::vector<CString>& ctTexts)
{
    std::vector<std::string> messages;
    messages.reserve(ctTexts.size());
    for (std::size_t i = 0; i < ctTexts.size(); ++i) {
        messages.push_back(BuildLisMessage(static_cast<int>(i) + 1, ctTexts[i], FormatTimeStampCompact()));
    }
    return messages;
}

int SendLisMessages(const std::vector<std::string>& messages, const tagLisSetting& setting)
{
    // Both settings are checked before a socket is used, so a bad one fails at once and not after
    // the connect time-out.
    const int port = LisPortNumber(setting.strServerPort);
    if (port == 0 || !IsDottedIpv4(setting.strServerIp)) {
        return LIS_CONNECT_FAILED;
    }
    CTcpClient client;
    if (client.Connect(setting.strServerIp, port, kLisConnectTimeoutMs) != CTcpClient::Ok) {
        return LIS_CONNECT_FAILED;
    }
    int result = LIS_OK;
    for (const std::string& message : messages) {
        if (message.empty()) {
            continue;
        }
        result = ExchangeMessage(client, message);
        if (result != LIS_OK) {
            // Messages acknowledged before the failure are not taken back, so a failed upload may
            // have delivered its first rows.
            break;
        }
    }
    client.Close();
    return result;
}

int SendLisMessages(const std::vector<std::string>& messages)
{
    return SendLisMessages(messages, theApp.m_lisSetting);
}

int UploadLisResults(const std::vector<CString>& selectedCtTexts)
{
    if (selectedCtTexts.empty()) {
        ShowTip(Text(kTextNothingSelected));
        return LIS_UPLOAD_NOTHING_SELECTED;
    }
    if (SendLisMessages(BuildLisMessages(selectedCtTexts)) != LIS_OK) {
        ShowWarning(Text(kTextUploadFailed));
        return LIS_UPLOAD_FAILED;
    }
    ShowTip(Text(kTextUploaded));
    return LIS_UPLOAD_DONE;
}
