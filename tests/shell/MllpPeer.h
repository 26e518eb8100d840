#pragma once

// A laboratory system on loopback for the LIS upload's tests.

#include "shell/tagLisSetting.h"

#include <arpa/inet.h>
#include <chrono>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

// A laboratory system on a free loopback port: it reads each framed message and answers it
// with whatever reply() gives for the message's number (0 from the first), sent in the parts
// the reply holds; an empty part list closes the connection instead, and so does every reply
// when closeAfterReply is set (no reader then waits for a time-out).
class MllpPeer
{
public:
    using Reply = std::function<std::vector<std::string>(int)>;

    // acceptWaitMs: how long (real time) the peer waits for the connection.
    explicit MllpPeer(Reply reply, int acceptWaitMs = 5000, bool closeAfterReply = false)
        : m_reply(std::move(reply)), m_acceptWaitMs(acceptWaitMs), m_bCloseAfterReply(closeAfterReply)
    {
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_listener, 4);
        socklen_t length = sizeof address;
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~MllpPeer()
    {
        Received();
        close(m_listener);
    }

    tagLisSetting Setting() const
    {
        tagLisSetting setting;
        setting.strServerPort.Format(u"%d", m_port);
        return setting;
    }
    // Joins the serving thread; what it received is then complete.
    const std::vector<std::string>& Received()
    {
        shutdown(m_listener, SHUT_RDWR);
        if (m_thread.joinable()) {
            m_thread.join();
        }
        return m_received;
    }
    int Connections()
    {
        Received();
        return m_connections;
    }

private:
    void Serve()
    {
        pollfd waiting{m_listener, POLLIN, 0};
        if (poll(&waiting, 1, m_acceptWaitMs) <= 0 || !(waiting.revents & POLLIN)) {
            return;
        }
        const int connection = accept(m_listener, nullptr, nullptr);
        if (connection < 0) {
            return;
        }
        ++m_connections;
        for (int n = 0;; ++n) {
            std::string message;
            if (!ReadFrame(connection, message)) {
                break;
            }
            m_received.push_back(message);
            const std::vector<std::string> parts = m_reply(n);
            if (parts.empty()) {
                break;
            }
            for (const std::string& part : parts) {
                if (&part != &parts.front()) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                send(connection, part.data(), part.size(), MSG_NOSIGNAL);
            }
            if (m_bCloseAfterReply) {
                break;
            }
        }
        close(connection);
    }
    static bool ReadFrame(int connection, std::string& message)
    {
        char c = 0;
        while (recv(connection, &c, 1, 0) == 1) {
            message += c;
            if (message.size() >= 2 && message[message.size() - 2] == 0x1C && c == 0x0D) {
                return true;
            }
        }
        return false;
    }

    Reply m_reply;
    int m_acceptWaitMs;
    bool m_bCloseAfterReply;
    int m_listener = -1;
    int m_port = 0;
    int m_connections = 0;
    std::vector<std::string> m_received;
    std::thread m_thread;
};

// The acknowledgement a peer sends, with its code ("AA" accepts).
inline std::string Ack(const char* code)
{
    return std::string("\x0BMSH|^~\\&|host||C1||20261217093001||ACK^R01|1|P|2.3.1\rMSA|") + code +
           "|1\r\x1C\r";
}
