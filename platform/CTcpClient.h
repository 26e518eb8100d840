#pragma once

// Blocking TCP client with a time-out on every step, for sending results to a laboratory system.
// Addresses are numeric (IPv4 or IPv6, no name look-up). Writing to a connection the peer has
// closed returns an error; it never raises SIGPIPE. Time-outs are real time (network peers do not
// follow a test clock).

#include "platform/CString.h"

#include <cstddef>

class CTcpClient
{
public:
    enum Result
    {
        Ok = 0,
        Failed = -1,
        TimedOut = -2,
        Refused = -3,
        Closed = -4,
        BadAddress = -5,
        NotConnected = -6,
    };

    CTcpClient() = default;
    ~CTcpClient();
    CTcpClient(const CTcpClient&) = delete;
    CTcpClient& operator=(const CTcpClient&) = delete;

    int Connect(const CString& address, int port, DWORD timeoutMs);
    // Sends everything: the byte count, or a negative Result.
    int Send(const void* data, std::size_t size, DWORD timeoutMs);
    // Waits up to timeoutMs for data: bytes received (> 0), Closed when the peer has ended the
    // connection, or another negative Result.
    int Receive(void* buffer, std::size_t size, DWORD timeoutMs);
    void Close();
    BOOL IsConnected() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
