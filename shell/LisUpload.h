#pragma once

// Results sent to the laboratory information system: one HL7 2.3.1 ORU^R01 message per selected
// result row, framed with a start block (0x0B) and an end block (0x1C 0x0D), all over one TCP
// connection to the address and port of the LIS settings, each answered with "MSA|AA".
// The whole upload runs on the calling (user-interface) thread and blocks it: the first failure
// ends it, so the wait is bounded by one connect and one reply time-out.

#include "platform/CString.h"
#include "shell/tagLisSetting.h"

#include <string>
#include <vector>

// Results of SendLisMessages.
enum eLisResult
{
    LIS_OK = 0,
    // -1 (no address buffer), -2 (socket library start) and -3 (no socket) cannot happen here:
    // there is no buffer or library to start, and a socket that cannot be made fails the connect.
    LIS_CONNECT_FAILED = -4, // also an address or port that is not valid: nothing is sent
    LIS_SEND_FAILED = -5,
    LIS_RECEIVE_FAILED = -6, // an error, or no reply within the receive time-out
    LIS_NOT_ACKNOWLEDGED = -8, // a reply without "MSA|AA", or the peer closed without a reply
};

// Results of UploadLisResults.
enum eLisUploadResult
{
    LIS_UPLOAD_DONE = 0,
    LIS_UPLOAD_NOTHING_SELECTED = 1,
    LIS_UPLOAD_FAILED = -1,
};

constexpr unsigned kLisReceiveTimeoutMs = 3600;
constexpr unsigned kLisConnectTimeoutMs = 20000;
constexpr unsigned kLisSendTimeoutMs = 3600;
constexpr std::size_t kLisReplyLimit = 1024;

// The message of the k-th selected row (k from 1): ctText is the result list's Ct column,
// "%.2lf" or "N/A" (an empty value); timeStamp the 14 digits of the message's local time.
std::string BuildLisMessage(int k, const CString& ctText, const std::string& timeStamp);
// One message per row in the order given, each with the time it was built.
std::vector<std::string> BuildLisMessages(const std::vector<CString>& ctTexts);

// Sends the messages in order (empty ones are skipped), each waiting for its acknowledgement.
int SendLisMessages(const std::vector<std::string>& messages, const tagLisSetting& setting);
// The same with the application's LIS settings.
int SendLisMessages(const std::vector<std::string>& messages);

// The upload command: the Ct texts of the selected result rows in ascending row order. Tells the
// user the outcome through the program's message box; the failure code itself is not shown.
int UploadLisResults(const std::vector<CString>& selectedCtTexts);

// A dotted IPv4 address, four decimal parts of 0 to 255 (no name look-up is ever made).
bool IsDottedIpv4(const CString& address);
// The port by its leading digits, or 0 when that is not 1 to 65535.
int LisPortNumber(const CString& portText);
