// Fuzz target for the laboratory system's replies to the LIS upload: a peer on loopback takes the
// first message and answers it with the input, then closes; the upload reads and judges that
// reply. Closing after the reply keeps every input from waiting for the receive time-out.

#include "shell/LisUpload.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

// A listener on a free loopback port that answers one framed message with the reply and closes.
class OneReplyPeer
{
public:
    explicit OneReplyPeer(std::string reply) : m_reply(std::move(reply))
    {
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_listener, 1);
        socklen_t length = sizeof address;
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~OneReplyPeer()
    {
        shutdown(m_listener, SHUT_RDWR);
        m_thread.join();
        close(m_listener);
    }
    OneReplyPeer(const OneReplyPeer&) = delete;
    OneReplyPeer& operator=(const OneReplyPeer&) = delete;

    tagLisSetting Setting() const
    {
        tagLisSetting setting;
        setting.strServerIp = u"127.0.0.1";
        setting.strServerPort.Format(u"%d", m_port);
        return setting;
    }

private:
    void Serve()
    {
        const int connection = accept(m_listener, nullptr, nullptr);
        if (connection < 0) {
            return;
        }
        std::string message;
        char c = 0;
        while (recv(connection, &c, 1, 0) == 1) {
            message += c;
            if (message.size() >= 2 && message[message.size() - 2] == 0x1C && c == 0x0D) {
                send(connection, m_reply.data(), m_reply.size(), MSG_NOSIGNAL);
                break;
            }
        }
        close(connection);
    }

    std::string m_reply;
    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    OneReplyPeer peer(std::string(reinterpret_cast<const char*>(data), size));
    const std::vector<std::string> messages = BuildLisMessages({CString(u"23.45")});
    SendLisMessages(messages, peer.Setting());
    return 0;
}
