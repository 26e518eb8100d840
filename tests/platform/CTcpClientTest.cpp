/*
 * Drives the TCP client against real sockets on the loopback interface and compares the code each
 * call returns. A small server class supplies the port; where the peer has to act, a thread
 * accepts and answers while the test thread runs the client, and it is joined before the test
 * ends.
 */
#include "platform/CTcpClient.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A listening socket on a free loopback port.
class LoopbackServer
{
public:
    // Port 0 in the zeroed address lets the system pick a free port, which getsockname can report
    // only after bind. Once listen has run, the kernel completes connections by itself, so a
    // client can connect before Accept is called.
    explicit LoopbackServer(int backlog = 4)
    {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_fd, backlog);
        socklen_t length = sizeof address;
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~LoopbackServer() { Stop(); }
    int Accept() { return accept(m_fd, nullptr, nullptr); }
    void Stop()
    {
        if (m_fd >= 0) {
            close(m_fd);
        }
        m_fd = -1;
    }
    int Port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

} // namespace

TEST(TcpClient, ExchangesDataWithAPeer)
{
    LoopbackServer server;
    std::thread peer([&] {
        const int connection = server.Accept();
        char buffer[16] = {};
        // MSG_WAITALL holds the read until all 16 bytes are in, so the echo goes back whole even
        // if the request arrives in pieces.
        const ssize_t got = recv(connection, buffer, sizeof buffer, MSG_WAITALL);
        send(connection, buffer, static_cast<std::size_t>(got), 0);
        close(connection);
    });
    CTcpClient client;
    ASSERT_EQ(client.Connect(u"127.0.0.1", server.Port(), 2000), CTcpClient::Ok);
    EXPECT_EQ(client.Send("MSH|^~\\&|AMPLORA", 16, 2000), 16);
    char reply[16] = {};
    int total = 0;
    // TCP keeps no message boundaries, so one Receive may return only part of the reply.
    while (total < 16) {
        const int got = client.Receive(reply + total, sizeof reply - static_cast<std::size_t>(total), 2000);
        ASSERT_GT(got, 0);
        total += got;
    }
    EXPECT_EQ(std::string(reply, 16), "MSH|^~\\&|AMPLORA");
    EXPECT_EQ(client.Receive(reply, sizeof reply, 2000), CTcpClient::Closed);
    peer.join();
}

TEST(TcpClient, ReportsRefusedBadAddressAndTimeOut)
{
    int closedPort = 0;
    {
        LoopbackServer gone;
        closedPort = gone.Port();
    }
    CTcpClient client;
    EXPECT_EQ(client.Connect(u"127.0.0.1", closedPort, 2000), CTcpClient::Refused);
    EXPECT_EQ(client.Connect(u"lis.example", 21110, 2000), CTcpClient::BadAddress);
    // 70000 does not fit a 16-bit port; cut down it would become 4464.
    EXPECT_EQ(client.Connect(u"127.0.0.1", 70000, 2000), CTcpClient::BadAddress);
    EXPECT_EQ(client.Send("x", 1, 10), CTcpClient::NotConnected);

    // Nobody accepts or sends here: the backlog lets the connect succeed, and Receive runs out its
    // 50 ms.
    LoopbackServer silent;
    ASSERT_EQ(client.Connect(u"::ffff:127.0.0.1", silent.Port(), 2000), CTcpClient::Ok);
    char buffer[8];
    EXPECT_EQ(client.Receive(buffer, sizeof buffer, 50), CTcpClient::TimedOut);
}

TEST(TcpClient, PeerClosingMidSendIsAnErrorNotASignal)
{
    LoopbackServer server;
    std::thread peer([&] {
        const int connection = server.Accept();
        char buffer[1024];
        recv(connection, buffer, sizeof buffer, 0);
        close(connection); // unread data makes the peer reset the connection
    });
    CTcpClient client;
    ASSERT_EQ(client.Connect(u"127.0.0.1", server.Port(), 2000), CTcpClient::Ok);
    // Up to 200 chunks, about 13 MB, against a peer that reads at most 1024 bytes, so a send fails
    // before the loop runs out.
    const std::string chunk(64 * 1024, 'r');
    int result = 0;
    for (int i = 0; i < 200 && result >= 0; ++i) {
        result = client.Send(chunk.data(), chunk.size(), 2000);
    }
    peer.join();
    EXPECT_TRUE(result == CTcpClient::Closed || result == CTcpClient::Failed) << result;
}
