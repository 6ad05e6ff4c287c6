// Holds connections open against a server on this machine, as clients that
// trickle a header line byte by byte and clients that connect and send nothing.
// A connection the server closes is opened again, so the load stays for the
// whole run. Sources are spread over 127.0.0.2 to 127.0.0.11.
// usage: vorbel-bench-hold PORT SLOW IDLE SECONDS
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int Open(int port, int index) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    const std::string from = "127.0.0." + std::to_string(2 + index % 10);
    ::inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s PORT SLOW IDLE SECONDS\n", argv[0]);
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const int slow = std::atoi(argv[2]), idle = std::atoi(argv[3]);
    const int seconds = std::atoi(argv[4]);
    if (port <= 0 || slow < 0 || idle < 0 || seconds <= 0 || seconds > 600) {
        std::fprintf(stderr, "bad arguments\n");
        return 2;
    }
    struct Held {
        int fd = -1;
        bool slow = false;
        size_t sent = 0;
    };
    std::vector<Held> held(static_cast<size_t>(slow + idle));
    long reopened = 0, failed = 0;
    const auto open = [&](size_t i) {
        held[i].fd = Open(port, static_cast<int>(i));
        held[i].sent = 0;
        if (held[i].fd < 0) ++failed;
    };
    for (size_t i = 0; i < held.size(); ++i) {
        held[i].slow = i < static_cast<size_t>(slow);
        open(i);
    }
    static const std::string kTrickle = "POST /level/list HTTP/1.1\r\nHost: bench\r\nX-Slow: ";
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        for (size_t i = 0; i < held.size(); ++i) {
            Held& h = held[i];
            if (h.fd < 0) {
                open(i);
                continue;
            }
            pollfd p{h.fd, POLLIN, 0};
            char buffer[512];
            if (::poll(&p, 1, 0) > 0 && ::recv(h.fd, buffer, sizeof buffer, MSG_DONTWAIT) <= 0) {
                ::close(h.fd);  // closed by the server: come back
                ++reopened;
                open(i);
                continue;
            }
            if (h.slow) {
                const char byte = h.sent < kTrickle.size() ? kTrickle[h.sent] : 'a';
                if (::send(h.fd, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1) ++h.sent;
            }
        }
        ::poll(nullptr, 0, 1000);  // one byte a second per slow client
    }
    for (Held& h : held) {
        if (h.fd >= 0) ::close(h.fd);
    }
    std::printf("held slow=%d idle=%d reopened=%ld failed=%ld\n", slow, idle, reopened, failed);
    return 0;
}
