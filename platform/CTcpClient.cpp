/*
 * Runs a non-blocking socket behind calls that look blocking: each operation is tried first, and
 * poll waits only when the kernel reports that it would block. One deadline is fixed at the start
 * of a call and its waits all draw on it, so retries do not extend the time-out. Connect stores
 * the descriptor only on success, and Send and Receive need it. An error from them leaves the
 * descriptor in place until Close or the next Connect.
 */
#include "platform/CTcpClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using SteadyClock = std::chrono::steady_clock;

// An expired deadline gives 0, so poll checks once and returns; a negative value would make it
// wait without limit.
int remainingMs(SteadyClock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for the socket to become ready; Ok, TimedOut or Failed.
int waitFor(int fd, short events, SteadyClock::time_point deadline)
{
    // Repeats only when a signal interrupted the wait, and works out the remaining time afresh
    // each round.
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, remainingMs(deadline));
        // Errors and hang-ups count as ready too; the caller learns of them by retrying its call
        // or reading SO_ERROR.
        if (ready > 0) {
            return CTcpClient::Ok;
        }
        if (ready == 0) {
            return CTcpClient::TimedOut;
        }
        if (errno != EINTR) {
            return CTcpClient::Failed;
        }
    }
}

} // namespace

CTcpClient::~CTcpClient()
{
    Close();
}

int CTcpClient::Connect(const CString& address, int port, DWORD timeoutMs)
{
    // The old connection is dropped even if the new address turns out to be bad.
    Close();
    if (port <= 0 || port > 65535) {
        return BadAddress;
    }
    sockaddr_storage storage{};
    socklen_t length = 0;
    const std::string text = address.ToUtf8();
    // Two views of one zeroed storage that is large enough for either family; length records which
    // of them was filled.
    auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
    if (::inet_pton(AF_INET, text.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<uint16_t>(port));
        length = sizeof(sockaddr_in);
    } else if (::inet_pton(AF_INET6, text.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<uint16_t>(port));
        length = sizeof(sockaddr_in6);
    } else {
        return BadAddress;
    }
    // Non-blocking lets the deadline govern every wait, and close-on-exec keeps the descriptor out
    // of programs started later.
    const int fd = ::socket(storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return Failed;
    }
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    int result = Ok;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&storage), length) != 0) {
        if (errno == ECONNREFUSED) {
            result = Refused;
        } else if (errno != EINPROGRESS) {
            result = Failed;
        } else if ((result = waitFor(fd, POLLOUT, deadline)) == Ok) {
            // Writable only means that the attempt has ended; SO_ERROR tells how, with 0 for
            // connected.
            int error = 0;
            socklen_t size = sizeof error;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
            result = error == 0              ? Ok
                     : error == ECONNREFUSED ? Refused
                     : error == ETIMEDOUT    ? TimedOut
                                             : Failed;
        }
    }
    // The descriptor is not in m_fd yet, so Close would not reach it and it would leak.
    if (result != Ok) {
        ::close(fd);
        return result;
    }
    m_fd = fd;
    return Ok;
}

int CTcpClient::Send(const void* data, std::size_t size, DWORD timeoutMs)
{
    if (m_fd < 0) {
        return NotConnected;
    }
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        // The kernel may take only a part: if 600 of 1000 bytes go, the next round offers the
        // remaining 400.
        const ssize_t sent = ::send(m_fd, bytes + done, size - done, MSG_NOSIGNAL);
        if (sent > 0) {
            done += static_cast<std::size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // After a time-out a part of the data may already be on its way, and the result does
            // not say how much.
            const int waited = waitFor(m_fd, POLLOUT, deadline);
            if (waited != Ok) {
                return waited;
            }
            continue;
        }
        return (errno == EPIPE || errno == ECONNRESET) ? Closed : Failed;
    }
    return static_cast<int>(done);
}

int CTcpClient::Receive(void* buffer, std::size_t size, DWORD timeoutMs)
{
    if (m_fd < 0) {
        return NotConnected;
    }
    // recv returns 0 for an empty request, which would be taken below for the peer's end of the
    // connection.
    if (size == 0) {
        return 0;
    }
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Tried before any wait, so data already queued is returned even with a time-out of 0. It
        // may be less than size.
        const ssize_t got = ::recv(m_fd, buffer, size, 0);
        if (got > 0) {
            return static_cast<int>(got);
        }
        if (got == 0) {
            return Closed;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            return errno == ECONNRESET ? Closed : Failed;
        }
        const int waited = waitFor(m_fd, POLLIN, deadline);
        if (waited != Ok) {
            return waited;
        }
    }
}

void CTcpClient::Close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    // Without the reset a second Close, such as the destructor's, could close a number the system
    // has since given to another file.
    m_fd = -1;
}
