/*
 * An epoll reactor thread accepts connections, buffers bytes until a whole request lies at the
 * front of a connection's buffer, and queues that connection for a pool of workers. A worker lets
 * the HTTP routes answer it, then hands the connection back through a second list and an eventfd
 * wake-up. One-shot events leave a connection to either the reactor or one worker at a time, so
 * its fields need no lock; the mutex guards the two hand-over lists. Bind must come before Serve,
 * which runs the reactor on the calling thread until Stop.
 */
#include "server/HttpFront.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

namespace vorbel::server {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How often deadlines are looked at, and how long a refused connection is read
// from (and its bytes dropped) so that the client sees the answer, not a reset.
constexpr milliseconds kSweepInterval{50};
constexpr milliseconds kLinger{2'000};
constexpr int kFilesKeptFree = 64;  // for the database, logs and the listening socket

// One client socket and its progress. The reactor owns it in Idle, Reading and Draining; in Busy
// it belongs to the queue or a worker until it returns through `answered`.
struct Connection {
    enum class State { Idle, Reading, Busy, Draining };
    int fd = -1;
    std::string address;
    int port = 0;
    std::string in;           // bytes read and not yet answered
    // Set by Examine. Bytes past this length belong to the next pipelined request and survive the
    // answer.
    size_t requestBytes = 0;  // length of the complete request at the front of `in`
    State state = State::Idle;
    // Its meaning depends on the state: end of the idle time, of the time to receive a request, or
    // of lingering. Not looked at while Busy.
    Clock::time_point deadline{};
    size_t served = 0;
    // Examine runs again after each read, so this keeps the interim 100 answer to one per request.
    bool continueSent = false;
    bool peerDone = false;  // the client closed its side after sending
    bool keep = true;       // set by the worker: false closes the connection
};

// Header names compare without regard to case. The casts matter because tolower is undefined for
// negative char values.
bool IEquals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Outside text goes into the log only printable and short.
std::string Printable(std::string_view text) {
    // Cut to 120 bytes first, then replaced byte by byte, so a two-byte UTF-8 letter shows as two
    // question marks.
    std::string out(text.substr(0, 120));
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
    }
    return out;
}

// Sends all of `data` on a non-blocking socket, waiting for room up to `timeout`.
bool SendAll(int fd, const char* data, size_t size, milliseconds timeout) {
    // One deadline covers the whole buffer, not each send, so a slow reader does not get a fresh
    // timeout with every few bytes it takes.
    const Clock::time_point end = Clock::now() + timeout;
    while (size > 0) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; otherwise SIGPIPE
        // would by default end the process.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n > 0) {
            data += n;
            size -= static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        // With the socket buffer full, poll sleeps no longer than what is left of the timeout.
        const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) return false;
    }
    return true;
}

// The buffered request for the HTTP library to read; answers go to the socket.
class BufferedStream final : public httplib::Stream {
public:
    BufferedStream(Connection& c, milliseconds writeTimeout) : c_(c), writeTimeout_(writeTimeout) {}
    // Reading ends at requestBytes, not at the end of `in`, so the library cannot run into a
    // pipelined request behind this one.
    bool is_readable() const override { return at_ < c_.requestBytes; }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override {
        const size_t n = std::min(size, c_.requestBytes - at_);
        std::memcpy(ptr, c_.in.data() + at_, n);
        at_ += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        // Either the whole block went out or the write counts as failed; a partial count is never
        // reported.
        return SendAll(c_.fd, ptr, size, writeTimeout_) ? static_cast<ssize_t>(size) : -1;
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = c_.address;
        port = c_.port;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        ip.clear();
        port = 0;
        if (::getsockname(c_.fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return;
        char host[INET6_ADDRSTRLEN] = {};
        char serv[8] = {};
        if (::getnameinfo(reinterpret_cast<sockaddr*>(&addr), len, host, sizeof host, serv, sizeof serv,
                          NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
            ip = host;
            port = std::atoi(serv);
        }
    }
    socket_t socket() const override { return c_.fd; }

private:
    Connection& c_;
    milliseconds writeTimeout_;
    size_t at_ = 0;
};

// What Examine finds at the front of the buffer. TryDispatch turns the last four into 431, 413,
// 411 and 400, in that order.
enum class Verdict { Incomplete, Complete, HeaderTooLarge, BodyTooLarge, Chunked, Malformed };

}  // namespace

// The server state behind HttpFront. Work runs on the worker threads; Run and the steps it calls
// directly belong to the reactor thread.
struct HttpFront::Loop {
    Loop(HttpRoutes& r, FrontLimits l, FrontClock c) : routes(r), limits(l), clock(std::move(c)) {
        epoll = ::epoll_create1(EPOLL_CLOEXEC);
        wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        // Each worker keeps about one answer's memory; beyond eight they added no
        // throughput on loopback, only memory.
        if (limits.workers <= 0) {
            // hardware_concurrency may return 0 when the count is unknown, and the clamp then
            // gives 4. Six cores give 6 workers, 32 cores give 8.
            limits.workers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 4, 8);
        }
    }
    ~Loop() {
        if (listener >= 0) ::close(listener);
        if (wake >= 0) ::close(wake);
        if (epoll >= 0) ::close(epoll);
    }

    // Borrowed, so the routes have to outlive the front.
    HttpRoutes& routes;
    FrontLimits limits;
    // Measures connection deadlines. The pace of sweeps, the epoll wait and write timeouts follow
    // the real steady clock instead.
    FrontClock clock;
    int epoll = -1;
    int wake = -1;
    int listener = -1;
    // Atomic because Stop sets it from any thread, without taking the mutex.
    std::atomic<bool> stopping{false};

    // Reactor thread only.
    std::unordered_map<int, std::unique_ptr<Connection>> connections;
    // Open connections by numeric address. An entry goes when its count falls to zero, so the map
    // does not grow with every address ever seen.
    std::unordered_map<std::string, size_t> perAddress;
    size_t refusedSinceLog = 0;
    Clock::time_point lastRefusalLog{};

    // Shared with the workers.
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<Connection*> requests;   // complete requests waiting for a worker
    std::vector<Connection*> answered;  // back to the reactor
    std::vector<std::thread> workers;

    // Raises the eventfd counter, which ends the reactor's epoll_wait. Several wakes may merge
    // into one; that is enough, because TakeAnswered empties the whole list.
    void Wake() {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake, &one, sizeof one);
    }

    // Arms the socket for a single event. After it fires, EPOLLONESHOT keeps the socket silent
    // until the next call, so no read starts while a worker holds the connection. Re-arming also
    // reports data that arrived in between.
    void Watch(Connection& c, int op) {
        epoll_event e{};
        e.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
        e.data.fd = c.fd;
        ::epoll_ctl(epoll, op, c.fd, &e);
    }

    // For the reactor only, and only once no queue or worker points to the connection. The
    // caller's reference is dead afterwards, which is why the descriptor is copied first.
    void Close(Connection& c) {
        const int fd = c.fd;
        auto count = perAddress.find(c.address);
        if (count != perAddress.end() && --count->second == 0) perAddress.erase(count);
        ::epoll_ctl(epoll, EPOLL_CTL_DEL, fd, nullptr);
        ::close(fd);
        connections.erase(fd);  // destroys c
    }

    void LimitToOpenFiles() {
        rlimit files{};
        if (::getrlimit(RLIMIT_NOFILE, &files) != 0) return;
        // The default cap of 4096 asks for 4096 + 64 + 16 = 4176 files. If the hard limit is 1024,
        // the soft limit stops there and the cap drops to 1024 - 64 = 960.
        const rlim_t wanted = limits.maxConnections + kFilesKeptFree + 16;
        if (files.rlim_cur < wanted) {
            files.rlim_cur = std::min(wanted, files.rlim_max);
            ::setrlimit(RLIMIT_NOFILE, &files);
            ::getrlimit(RLIMIT_NOFILE, &files);
        }
        // Compared before subtracting because the values are unsigned: a limit below 64 would wrap
        // to a huge number.
        const rlim_t usable = files.rlim_cur > kFilesKeptFree ? files.rlim_cur - kFilesKeptFree : 1;
        if (limits.maxConnections > usable) {
            engine::Log::Warning("http: connections capped at " + std::to_string(usable) +
                                 " by the open-file limit");
            limits.maxConnections = usable;
        }
    }

    // One log line per refused request, in the form of the served ones.
    static void LogRefusal(const Connection& c, int status) {
        // The buffer may hold no proper request line at all; without a space in it, both method
        // and path are logged as "-".
        std::string_view head(c.in);
        head = head.substr(0, head.find("\r\n"));
        const size_t space = head.find(' ');
        std::string_view method = space == std::string_view::npos ? "-" : head.substr(0, space);
        std::string_view path = space == std::string_view::npos ? "-" : head.substr(space + 1);
        // Cuts at the first space or question mark, so the query string stays out of the log. npos
        // is the largest size_t, so min picks whichever was found.
        path = path.substr(0, std::min(path.find(' '), path.find('?')));
        if (method.empty()) method = "-";
        if (path.empty()) path = "-";
        engine::Log::Info(Printable(method) + " " + Printable(path) + " " + std::to_string(status) +
                          " errno=- 0.00 ms");
    }

    static const char* Reason(int status) {
        switch (status) {
            case 400:
                return "Bad Request";
            case 408:
                return "Request Timeout";
            case 411:
                return "Length Required";
            case 413:
                return "Payload Too Large";
            case 431:
                return "Request Header Fields Too Large";
            default:
                return "Service Unavailable";
        }
    }

    // A single non-blocking send, so a client that does not read cannot hold up the reactor here.
    // With no room in the socket the answer is lost.
    static void SendRefusal(int fd, int status) {
        char text[160];
        // The longest text, for 431, is 86 bytes, so nothing is cut and n is the true length.
        const int n = std::snprintf(text, sizeof text,
                                    "HTTP/1.1 %d %s\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
                                    status, Reason(status));
        [[maybe_unused]] const ssize_t sent =
            ::send(fd, text, static_cast<size_t>(n), MSG_NOSIGNAL | MSG_DONTWAIT);
    }

    // Answers, stops reading requests and drops what the client still sends
    // until it closes or the linger time ends.
    void Refuse(Connection& c, int status) {
        // The log line takes method and path from `in`, so it has to come before the buffer is
        // emptied.
        LogRefusal(c, status);
        SendRefusal(c.fd, status);
        ::shutdown(c.fd, SHUT_WR);
        c.in.clear();
        // clear() alone would keep the memory for as long as the connection lingers.
        c.in.shrink_to_fit();
        c.state = Connection::State::Draining;
        c.deadline = clock() + kLinger;
        Watch(c, EPOLL_CTL_MOD);
    }

    void RefuseConnection(int fd) {
        SendRefusal(fd, 503);
        ::close(fd);
        ++refusedSinceLog;
        const Clock::time_point now = Clock::now();
        // At most one warning in ten seconds, carrying the number refused since the last one, so a
        // flood of connections does not flood the log.
        if (now - lastRefusalLog >= std::chrono::seconds(10)) {
            engine::Log::Warning("http: " + std::to_string(refusedSinceLog) +
                                 " connections refused (503) at the connection limits");
            refusedSinceLog = 0;
            lastRefusalLog = now;
        }
    }

    void AcceptAll() {
        // Empties the accept queue until the non-blocking listener reports EAGAIN. Other failures
        // are logged and end the round; the listener is level-triggered, so epoll reports it again
        // while connections wait.
        for (;;) {
            sockaddr_storage addr{};
            socklen_t len = sizeof addr;
            const int fd =
                ::accept4(listener, reinterpret_cast<sockaddr*>(&addr), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EINTR) continue;
                if (errno != EAGAIN && errno != EWOULDBLOCK) {
                    engine::Log::Warning(std::string("http: accept failed: ") + std::strerror(errno));
                }
                return;
            }
            char host[INET6_ADDRSTRLEN] = {};
            char serv[8] = {};
            ::getnameinfo(reinterpret_cast<sockaddr*>(&addr), len, host, sizeof host, serv, sizeof serv,
                          NI_NUMERICHOST | NI_NUMERICSERV);
            size_t& fromHere = perAddress[host];
            // With the default of 256, the 257th simultaneous connection from one address is
            // refused even if the total has room.
            if (connections.size() >= limits.maxConnections || fromHere >= limits.maxConnectionsPerAddress) {
                // A zero count means the lookup above has just created the entry. Left in place,
                // each address refused at the total cap would stay in the map.
                if (fromHere == 0) perAddress.erase(host);
                RefuseConnection(fd);
                continue;
            }
            ++fromHere;
            // Answers go out in more than one write; without this each waits for
            // the client's delayed acknowledgement.
            const int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            auto c = std::make_unique<Connection>();
            c->fd = fd;
            c->address = host;
            c->port = std::atoi(serv);
            // A client that connects and sends nothing is closed as idle; its request deadline
            // starts later, with the first byte.
            c->deadline = clock() + limits.keepAliveIdle;
            // Moving the unique_ptr does not move the object, so this reference, and the raw
            // pointers in the queues, hold until Close.
            Connection& ref = *c;
            connections.emplace(fd, std::move(c));
            Watch(ref, EPOLL_CTL_ADD);
        }
    }

    // Looks at the front of `in` for one whole request.
    Verdict Examine(Connection& c) {
        // The search restarts at the front of the buffer on each call; no parse position is kept
        // between reads.
        const size_t end = c.in.find("\r\n\r\n");
        if (end == std::string::npos) {
            return c.in.size() > limits.maxHeaderBytes ? Verdict::HeaderTooLarge : Verdict::Incomplete;
        }
        if (end + 4 > limits.maxHeaderBytes) return Verdict::HeaderTooLarge;
        // Keeps the CRLF of the last header line, so the loop below finds an end for each line and
        // lineEnd is never npos.
        std::string_view head(c.in.data(), end + 2);
        size_t at = head.find("\r\n") + 2;  // past the request line
        std::optional<size_t> length;
        size_t expectAt = std::string::npos, expectEnd = 0;
        while (at < head.size()) {
            const size_t lineEnd = head.find("\r\n", at);
            const std::string_view line = head.substr(at, lineEnd - at);
            const size_t colon = line.find(':');
            if (colon != std::string_view::npos) {
                const std::string_view name = Trim(line.substr(0, colon));
                const std::string_view value = Trim(line.substr(colon + 1));
                if (IEquals(name, "Content-Length")) {
                    size_t n = 0;
                    // Digits only, so a sign or an empty value is malformed. Twelve digits at most
                    // also keep the sum below far from overflowing 64 bits.
                    if (value.empty() || value.size() > 12 ||
                        !std::all_of(value.begin(), value.end(),
                                     [](char d) { return d >= '0' && d <= '9'; })) {
                        return Verdict::Malformed;
                    }
                    for (char d : value) n = n * 10 + static_cast<size_t>(d - '0');
                    // Repeated lengths pass when they agree; two different ones would leave it
                    // unclear where the request ends.
                    if (length && *length != n) return Verdict::Malformed;
                    length = n;
                } else if (IEquals(name, "Transfer-Encoding")) {
                    // Ends the check whatever the value is, since the body's end is found by
                    // Content-Length alone.
                    return Verdict::Chunked;
                } else if (IEquals(name, "Expect") && IEquals(value, "100-continue")) {
                    expectAt = at;
                    expectEnd = lineEnd + 2;
                }
            }
            at = lineEnd + 2;
        }
        // Without a length header there is no body, and the request is complete at its blank line.
        const size_t body = length.value_or(0);
        if (body > limits.maxBodyBytes) return Verdict::BodyTooLarge;
        if (c.in.size() < end + 4 + body) {
            // Such a client may hold back its body until it sees the interim answer. The size
            // check comes first, so a body that is too large gets 413 and no invitation to send
            // it.
            if (expectAt != std::string::npos && !c.continueSent) {
                static constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
                SendAll(c.fd, kContinue, sizeof kContinue - 1, limits.writeTimeout);
                c.continueSent = true;
            }
            return Verdict::Incomplete;
        }
        size_t total = end + 4 + body;
        if (expectAt != std::string::npos) {
            // Answered here already; the library would answer it a second time.
            c.in.erase(expectAt, expectEnd - expectAt);
            // A line "Expect: 100-continue" with its CRLF is 22 bytes, so a 200-byte request
            // leaves requestBytes at 178.
            total -= expectEnd - expectAt;
        }
        c.requestBytes = total;
        return Verdict::Complete;
    }

    // Leaves the connection in one of four places: watched again, queued for a worker, draining or
    // closed. As it may be closed, callers must not use `c` afterwards.
    void TryDispatch(Connection& c) {
        switch (Examine(c)) {
            case Verdict::Incomplete:
                if (c.peerDone) return Close(c);  // nothing more will come
                Watch(c, EPOLL_CTL_MOD);
                return;
            case Verdict::Complete: {
                // Busy keeps Sweep away, so the request deadline covers receiving and not the
                // handler's work. There is no Watch here: the socket stays silent until the answer
                // is done.
                c.state = Connection::State::Busy;
                std::lock_guard lock(mutex);
                requests.push_back(&c);
                ready.notify_one();
                return;
            }
            case Verdict::HeaderTooLarge:
                return Refuse(c, 431);
            case Verdict::BodyTooLarge:
                return Refuse(c, 413);
            case Verdict::Chunked:
                return Refuse(c, 411);
            case Verdict::Malformed:
                return Refuse(c, 400);
        }
    }

    void OnReadable(Connection& c) {
        char buffer[64 * 1024];
        // By default 16384 + 524288 + 4 = 540676 bytes. With that much buffered Examine cannot say
        // Incomplete: either a limit is exceeded or the whole request is there.
        const size_t most = limits.maxHeaderBytes + limits.maxBodyBytes + 4;
        for (;;) {
            const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
            if (n == 0 && !c.in.empty() && c.state != Connection::State::Draining) {
                c.peerDone = true;  // a request sent before closing still gets its answer
                break;
            }
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                Close(c);
                return;
            }
            if (n < 0) {
                if (errno == EINTR) continue;
                break;
            }
            if (c.state == Connection::State::Draining) continue;
            // Only the first bytes set the deadline; later ones do not extend it, so trickling
            // gains no time.
            if (c.state == Connection::State::Idle) {
                c.state = Connection::State::Reading;
                c.deadline = clock() + limits.requestDeadline;  // from the request's first byte
            }
            c.in.append(buffer, static_cast<size_t>(n));
            if (c.in.size() >= most) break;  // enough to decide; the rest waits
        }
        // A draining connection is never examined again. It ends when the client closes, on a read
        // error, or in Sweep.
        if (c.state == Connection::State::Draining) {
            Watch(c, EPOLL_CTL_MOD);
            return;
        }
        TryDispatch(c);
    }

    void TakeAnswered() {
        std::vector<Connection*> done;
        {
            // Swapped out under the lock and handled outside it, because TryDispatch takes the
            // same mutex and would deadlock.
            std::lock_guard lock(mutex);
            done.swap(answered);
        }
        for (Connection* c : done) {
            if (!c->keep || stopping) {
                Close(*c);
                continue;
            }
            c->continueSent = false;
            if (c->in.empty()) {
                c->state = Connection::State::Idle;
                c->deadline = clock() + limits.keepAliveIdle;
                Watch(*c, EPOLL_CTL_MOD);
            } else {  // the next request arrived with this one
                // These bytes have already left the socket, so epoll would not announce them; the
                // request must be examined now. Its deadline starts here, not when the bytes came
                // in.
                c->state = Connection::State::Reading;
                c->deadline = clock() + limits.requestDeadline;
                TryDispatch(*c);
            }
        }
    }

    void Sweep() {
        const Clock::time_point now = clock();
        // Collected first, because Close erases from the map and would invalidate the running
        // iteration.
        std::vector<Connection*> late;
        for (auto& [fd, c] : connections) {
            if (c->state != Connection::State::Busy && now >= c->deadline) late.push_back(c.get());
        }
        for (Connection* c : late) {
            if (c->state == Connection::State::Reading) {
                Refuse(*c, 408);
            } else {
                Close(*c);  // idle past its time, or done lingering
            }
        }
    }

    void Work() {
        for (;;) {
            Connection* c = nullptr;
            {
                std::unique_lock lock(mutex);
                ready.wait(lock, [this] { return stopping || !requests.empty(); });
                // Stopping does not drop queued requests: a worker leaves only once the queue is
                // empty.
                if (requests.empty()) return;
                c = requests.front();
                requests.pop_front();
            }
            // `served` counts the earlier requests, so with a limit of 1000 the request that finds
            // 999 is the last.
            const bool last = c->served + 1 >= limits.keepAliveRequests || stopping;
            // Stays false when Answer throws, so the connection closes instead of going on after
            // an answer that may be half written.
            bool keep = false;
            try {
                BufferedStream stream(*c, limits.writeTimeout);
                keep = routes.Answer(stream, last);
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("http: request failed: ") + e.what());
            }
            // The worker still owns the connection here. Its fields have to be final before the
            // push below, as the reactor may then reuse or destroy it.
            c->in.erase(0, c->requestBytes);
            c->requestBytes = 0;
            ++c->served;
            c->keep = keep && !(c->peerDone && c->in.empty());  // nothing left to answer
            {
                std::lock_guard lock(mutex);
                // Passing through the mutex also makes this worker's changes to the connection
                // visible to the reactor.
                answered.push_back(c);
            }
            Wake();
        }
    }

    void Run() {
        // Comes before the first accept because it may lower maxConnections.
        LimitToOpenFiles();
        for (int i = 0; i < limits.workers; ++i) workers.emplace_back([this] { Work(); });
        epoll_event e{};
        e.events = EPOLLIN;
        e.data.fd = listener;
        ::epoll_ctl(epoll, EPOLL_CTL_ADD, listener, &e);
        e.data.fd = wake;
        ::epoll_ctl(epoll, EPOLL_CTL_ADD, wake, &e);

        std::vector<epoll_event> events(256);
        Clock::time_point nextSweep = Clock::now();
        while (!stopping) {
            // Returns after 50 ms even without events, so deadlines are still checked on a quiet
            // server.
            const int n = ::epoll_wait(epoll, events.data(), static_cast<int>(events.size()),
                                       static_cast<int>(kSweepInterval.count()));
            for (int i = 0; i < n; ++i) {
                const int fd = events[static_cast<size_t>(i)].data.fd;
                if (fd == listener) {
                    AcceptAll();
                } else if (fd == wake) {
                    // Reading resets the counter. Otherwise the level-triggered eventfd would end
                    // each following epoll_wait at once and the loop would spin.
                    uint64_t count = 0;
                    [[maybe_unused]] const ssize_t r = ::read(wake, &count, sizeof count);
                } else if (auto it = connections.find(fd); it != connections.end()) {
                    OnReadable(*it->second);
                }
            }
            TakeAnswered();
            if (Clock::now() >= nextSweep) {
                Sweep();
                nextSweep = Clock::now() + kSweepInterval;
            }
        }

        {
            // Without the lock, a worker that has just found `stopping` false but does not sleep
            // yet could miss the notification, and join would hang.
            std::lock_guard lock(mutex);
            ready.notify_all();
        }
        // Workers end first, since they use connections through raw pointers; the lists of those
        // pointers go next and the connections last.
        for (std::thread& t : workers) t.join();
        workers.clear();
        requests.clear();
        answered.clear();
        while (!connections.empty()) Close(*connections.begin()->second);
    }
};

HttpFront::HttpFront(HttpRoutes& routes, FrontLimits limits, FrontClock clock)
    : loop_(std::make_unique<Loop>(routes, limits, std::move(clock))) {}

// Defined here because unique_ptr needs the complete Loop type to delete it.
HttpFront::~HttpFront() = default;

int HttpFront::Bind(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0) return 0;
    int fd = -1;
    // Tries the host's addresses in turn and keeps the first that both binds and listens.
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        // Lets a restarted server take its port while old connections are still in TIME_WAIT.
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    if (fd < 0) return 0;
    // Asks the socket for its port, since with port 0 the system has chosen one.
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    const int bound = addr.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port)
                                                 : ntohs(reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
    // A second Bind replaces the earlier listener only after the new one works; a failed one
    // leaves the old listener in place.
    if (loop_->listener >= 0) ::close(loop_->listener);
    loop_->listener = fd;
    return bound;
}

bool HttpFront::Serve() {
    if (loop_->listener < 0 || loop_->epoll < 0 || loop_->wake < 0) return false;
    // Nothing sets the flag back, so a front that was stopped does not serve again.
    if (loop_->stopping) return true;
    loop_->Run();
    return true;
}

void HttpFront::Stop() {
    // Set before the wake; the other way round, the reactor could wake, see no stop and sleep
    // through another wait.
    loop_->stopping = true;
    loop_->Wake();
}

}  // namespace vorbel::server
