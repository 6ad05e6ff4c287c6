/*
 * Serves HTTP with one loop thread that owns the sockets through epoll and a pool of workers that
 * run the routes. OnReadable gathers bytes in a connection, Examine looks for a whole request, and
 * TryDispatch queues it for Work, which answers into memory. The answer returns through the
 * Mailbox, and TakeAnswers sends it and readies the connection for its next request. While a
 * connection is Busy its worker uses it, so the loop must neither change its input nor destroy it.
 * Bind has to succeed before Serve; Stop and Drain only set flags and wake the loop.
 */
#include "server/HttpFront.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <malloc.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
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
#include "server/ServerLog.h"

namespace vorbel::server {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How often deadlines are looked at, and how long a refused connection is read
// from (and its bytes dropped) so that the client sees the answer, not a reset.
constexpr milliseconds kSweepInterval{50};
constexpr milliseconds kLinger{2'000};
constexpr int kFilesKeptFree = 64;  // for the database, logs and the listening socket
// epoll keys of the two descriptors that are not connections.
constexpr uint64_t kListenerKey = 0;
// Connection keys start at 2, after these two, and come from a counter that is not wound back.
constexpr uint64_t kWakeKey = 1;

// Owned by the loop's map. In the Busy state the worker reads and shortens `in` and raises
// `served`, while the loop may still send from `out`; the queue's and the mailbox's mutexes order
// the handover in both directions.
struct Connection {
    enum class State {
        Idle,      // between requests
        Reading,   // part of a request has arrived
        Busy,      // a worker has the request, or its answer comes later
        Held,      // a whole request waits for the unsent answers to drain
        Lingering  // answered for the last time: what the client still sends is dropped
    };
    uint64_t key = 0;
    int fd = -1;
    std::string address;
    int port = 0;
    bool counted = true;      // within the caps (refused connections linger uncounted)
    std::string in;           // bytes read and not yet answered
    size_t requestBytes = 0;  // length of the complete request at the front of `in`
    std::string out;          // answer bytes not yet sent, from `outAt`
    size_t outAt = 0;
    State state = State::Idle;
    Clock::time_point deadline{};       // of the state: idle time, request deadline, linger
    Clock::time_point writeDeadline{};  // unsent bytes that made no progress until then: closed
    size_t served = 0;
    bool continueSent = false;
    bool peerDone = false;  // the client closed its side after sending
    bool lastAnswer = false;
    bool broken = false;  // closed as soon as its worker gives it back

    size_t Unsent() const { return out.size() - outAt; }
};

// The casts matter: std::tolower is undefined for negative values, which a plain char can hold for
// bytes above 127.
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

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 408:
            return "Request Timeout";
        case 411:
            return "Length Required";
        case 413:
            return "Payload Too Large";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        // Covers 503 and also every status not listed above, so a route that starts using another
        // status needs its own case here.
        default:
            return "Service Unavailable";
    }
}

std::string AnswerBytes(int status, std::string_view contentType, std::string_view body, bool keep) {
    std::string out = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n";
    if (!contentType.empty()) out += "Content-Type: " + std::string(contentType) + "\r\n";
    out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    out += keep ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    out += body;
    return out;
}

// The buffered request for the HTTP library to read; its answer is collected in memory.
class BufferedStream final : public httplib::Stream {
public:
    BufferedStream(Connection& c, std::string& answer) : c_(c), answer_(answer) {}
    bool is_readable() const override { return at_ < c_.requestBytes; }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override {
        // Reading stops at the end of this request. Bytes of a following one stay in `in`, and the
        // library sees 0, the end of the stream, instead.
        const size_t n = std::min(size, c_.requestBytes - at_);
        std::memcpy(ptr, c_.in.data() + at_, n);
        at_ += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        answer_.append(ptr, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = c_.address;
        port = c_.port;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        // Cleared first, so that a failed lookup leaves an empty address and port 0.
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
    std::string& answer_;
    size_t at_ = 0;
};

enum class Verdict { Incomplete, Complete, HeaderTooLarge, BodyTooLarge, Chunked, Malformed };

// Answers on their way from workers and later answers to the connection loop.
struct Mailbox {
    struct Answer {
        uint64_t key = 0;
        std::string bytes;
        bool keep = false;
    };
    std::mutex mutex;
    std::vector<Answer> answers;
    int wake = -1;  // the loop's eventfd; -1 once the loop is gone
    std::atomic<bool> draining{false};

    // Callable from any thread. The answer is stored before the eventfd is written, so the loop
    // finds it when it wakes. Once the loop is gone the answer is dropped; a LaterAnswer held by
    // someone else can still reach this point then.
    void Post(Answer answer) {
        std::lock_guard lock(mutex);
        if (wake < 0) return;
        answers.push_back(std::move(answer));
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake, &one, sizeof one);
    }
};

// A request whose answer comes later. It is posted once both the worker has let go
// of the connection and the answer is there, in whichever order they come.
class PendingAnswer final : public LaterAnswer {
public:
    PendingAnswer(std::shared_ptr<Mailbox> mailbox, uint64_t key, bool keep)
        : mailbox_(std::move(mailbox)), key_(key), keep_(keep) {}
    void Send(int status, std::string contentType, std::string body) override {
        std::lock_guard lock(mutex_);
        // The first answer wins; later calls do nothing.
        if (answered_) return;
        answered_ = true;
        status_ = status;
        type_ = std::move(contentType);
        body_ = std::move(body);
        PostIfReady();
    }
    void WorkerDone(bool keep) {
        std::lock_guard lock(mutex_);
        // The connection is kept only if both the request, judged when the later answer was made,
        // and the library, after the route returned, allow it.
        keep_ = keep_ && keep;
        workerDone_ = true;
        PostIfReady();
    }

private:
    void PostIfReady() {
        // Both Send and WorkerDone end here under the same mutex, and each sets its flag once, so
        // the second of them posts and the answer goes out a single time. Posting before the
        // worker is done would give the loop a connection whose input is still in use.
        if (!answered_ || !workerDone_) return;
        // Draining is looked at as late as possible, so an answer that waited long still tells the
        // client to close.
        const bool keep = keep_ && !mailbox_->draining;
        mailbox_->Post({key_, AnswerBytes(status_, type_, body_, keep), keep});
        body_.clear();
    }
    std::shared_ptr<Mailbox> mailbox_;
    uint64_t key_;
    std::mutex mutex_;
    bool keep_;
    bool answered_ = false, workerDone_ = false;
    int status_ = 0;
    std::string type_, body_;
};

// The request a worker thread is answering.
struct WorkerRequest {
    std::shared_ptr<Mailbox> mailbox;
    uint64_t key = 0;
    bool last = false;
    std::shared_ptr<PendingAnswer> later;
};
// Set only while a worker is inside routes.Answer. It lets AnswerLater find the request being
// answered on the calling thread, and it points to a local variable of Work.
thread_local WorkerRequest* tRequest = nullptr;

}  // namespace

struct HttpFront::Loop {
    Loop(HttpRoutes& r, FrontLimits l, FrontClock c)
        : routes(r), limits(l), clock(std::move(c)), mailbox(std::make_shared<Mailbox>()) {
        // Failures are not reported here: the descriptors stay negative and Serve returns false.
        epoll = ::epoll_create1(EPOLL_CLOEXEC);
        wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        mailbox->wake = wake;
        // Each worker keeps about one answer's memory; beyond eight they added no
        // throughput on loopback, only memory.
        if (limits.workers <= 0) {
            // With 2 hardware threads this gives 4 workers, with 16 it gives 8. An unknown count
            // is reported as 0 and also gives 4.
            limits.workers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 4, 8);
        }
    }
    ~Loop() {
        {
            // Pending answers share the mailbox and may outlive the loop. Clearing `wake` under
            // the lock before the descriptor is closed keeps Post from writing to a number the
            // system has given to another file.
            std::lock_guard lock(mailbox->mutex);
            mailbox->wake = -1;
        }
        if (listener >= 0) ::close(listener);
        if (wake >= 0) ::close(wake);
        if (epoll >= 0) ::close(epoll);
    }

    HttpRoutes& routes;
    FrontLimits limits;
    FrontClock clock;
    int epoll = -1;
    int wake = -1;
    int listener = -1;
    std::atomic<bool> stopping{false};
    std::atomic<bool> drainAsked{false};
    std::atomic<size_t> open{0};
    std::atomic<size_t> buffered{0};  // bytes of `in` over all connections
    std::shared_ptr<Mailbox> mailbox;
    RefusalCounter refusals;

    // Reactor thread only.
    std::unordered_map<uint64_t, std::unique_ptr<Connection>> connections;
    std::unordered_map<std::string, size_t> perAddress;
    uint64_t nextKey = 2;
    size_t counted = 0;  // connections within the caps
    size_t lingering = 0;
    bool draining = false;
    size_t refusedSinceLog = 0;
    Clock::time_point lastRefusalLog{};

    // Shared with the workers.
    std::mutex mutex;
    std::condition_variable ready;
    // The raw pointers stay valid because the map holds the connections by unique_ptr, so
    // rehashing does not move them, and a Busy connection is closed only after its worker gave it
    // back or has been joined.
    std::deque<Connection*> requests;  // complete requests waiting for a worker
    std::vector<std::thread> workers;

    void Wake() {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake, &one, sizeof one);
    }

    // What the loop wants to hear about a connection, armed again after each event.
    void Rearm(Connection& c, int op = EPOLL_CTL_MOD) {
        // After one event a one-shot descriptor is silent until it is armed again, so a path that
        // keeps the connection has to end here. Reading is off while a request is being answered
        // and while too many answer bytes are unsent, which leaves further input in the socket and
        // slows the client down.
        epoll_event e{};
        const bool read = (c.state == Connection::State::Idle || c.state == Connection::State::Reading ||
                           c.state == Connection::State::Lingering) &&
                          c.Unsent() <= limits.maxUnsentBytes;
        e.events = EPOLLONESHOT | (read ? EPOLLIN | EPOLLRDHUP : 0u) | (c.Unsent() > 0 ? EPOLLOUT : 0u);
        e.data.u64 = c.key;
        ::epoll_ctl(epoll, op, c.fd, &e);
    }

    void Forget(size_t bytes) {
        // Workers and the loop both lower the count, hence the compare-and-swap loop. Subtracting
        // at most what is held keeps the unsigned number from wrapping below zero.
        size_t held = buffered.load();
        while (!buffered.compare_exchange_weak(held, held - std::min(bytes, held))) {
        }
    }

    // Callers must not touch the connection afterwards. It undoes the bookkeeping made on arrival:
    // the caps and the address count for a counted connection, the lingering count for a refused
    // one.
    void Close(Connection& c) {
        const int fd = c.fd;
        if (c.counted) {
            auto count = perAddress.find(c.address);
            if (count != perAddress.end() && --count->second == 0) perAddress.erase(count);
            --counted;
        } else {
            --lingering;
        }
        Forget(c.in.size());
        ::epoll_ctl(epoll, EPOLL_CTL_DEL, fd, nullptr);
        ::close(fd);
        connections.erase(c.key);  // destroys c
        open = connections.size();
    }

    void LimitToOpenFiles() {
        rlimit files{};
        if (::getrlimit(RLIMIT_NOFILE, &files) != 0) return;
        // Raises the soft limit as far as the hard one allows, then shrinks the caps to fit. With
        // 1024 files, 2000 connections and 200 lingering wanted, 960 are usable: 120 of them go to
        // lingering and 840 to connections.
        const rlim_t wanted = limits.maxConnections + limits.maxLingering + kFilesKeptFree + 16;
        if (files.rlim_cur < wanted) {
            files.rlim_cur = std::min(wanted, files.rlim_max);
            ::setrlimit(RLIMIT_NOFILE, &files);
            ::getrlimit(RLIMIT_NOFILE, &files);
        }
        const rlim_t usable = files.rlim_cur > kFilesKeptFree ? files.rlim_cur - kFilesKeptFree : 1;
        if (limits.maxConnections + limits.maxLingering > usable) {
            limits.maxLingering = std::min<size_t>(limits.maxLingering, usable / 8);
            limits.maxConnections = std::max<size_t>(1, usable - limits.maxLingering);
            engine::Log::Warning("http: connections capped at " + std::to_string(limits.maxConnections) +
                                 " by the open-file limit");
        }
    }

    // One log line per refused request, in the form of the served ones.
    void LogRefusal(const Connection& c, int status) {
        std::string_view head(c.in);
        head = head.substr(0, head.find("\r\n"));
        const size_t space = head.find(' ');
        std::string_view method = space == std::string_view::npos ? "-" : head.substr(0, space);
        std::string_view path = space == std::string_view::npos ? "-" : head.substr(space + 1);
        // Cuts at the first space or question mark, so the query stays out of the log: "/a?b=1
        // HTTP/1.1" becomes "/a". A missing character gives npos, the largest value, and min then
        // picks the other.
        path = path.substr(0, std::min(path.find(' '), path.find('?')));
        if (method.empty()) method = "-";
        if (path.empty()) path = "-";
        LogAccess({c.address, method, path, status, "-", 0.0});
        if (refusals) refusals(path, status);
    }

    // Sends what it can now; the rest when the socket has room. False: the connection is gone.
    bool Flush(Connection& c) {
        // False means that the connection was destroyed, so the caller must return at once.
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that
        // would end the process.
        while (c.Unsent() > 0) {
            const ssize_t n = ::send(c.fd, c.out.data() + c.outAt, c.Unsent(), MSG_NOSIGNAL);
            if (n > 0) {
                c.outAt += static_cast<size_t>(n);
                // Progress of any size renews the deadline, so a slow reader may take long over a
                // big answer while a stalled one is cut off.
                c.writeDeadline = clock() + limits.writeTimeout;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
            if (c.state == Connection::State::Busy) {
                c.broken = true;  // its worker still holds it
                return true;
            }
            Close(c);
            return false;
        }
        c.out.clear();
        c.outAt = 0;
        return true;
    }

    void Queue(Connection& c, std::string_view bytes) {
        // The time starts with the first unsent byte. Adding to bytes already waiting does not
        // extend it, or new answers would keep a stalled client alive.
        if (c.Unsent() == 0) c.writeDeadline = clock() + limits.writeTimeout;
        c.out.append(bytes);
    }

    // Answered for the last time: sends what is left, then stops sending, and drops
    // what the client still sends until it closes or the linger time ends.
    void Linger(Connection& c) {
        // The count is lowered before the bytes are dropped, since it needs their size.
        Forget(c.in.size());
        c.in.clear();
        c.in.shrink_to_fit();
        c.state = Connection::State::Lingering;
        c.deadline = clock() + kLinger;
        if (!Flush(c)) return;
        // Sending ends only after the last byte is out. If some are left, OnWritable does the
        // shutdown once they have gone.
        if (c.Unsent() == 0) ::shutdown(c.fd, SHUT_WR);
        Rearm(c);
    }

    void Refuse(Connection& c, int status) {
        // Logged first, because the log line is taken from `in`, which Linger clears.
        LogRefusal(c, status);
        Queue(c, AnswerBytes(status, "", "", false));
        Linger(c);
    }

    void RefuseConnection(int fd, const std::string& host) {
        // Refusals are gathered into one warning for at least ten seconds, so a flood of
        // connections does not flood the log; the counter still hears of each one.
        ++refusedSinceLog;
        if (refusals) refusals("-", 503);
        const Clock::time_point now = Clock::now();
        if (now - lastRefusalLog >= std::chrono::seconds(10)) {
            engine::Log::Warning("http: " + std::to_string(refusedSinceLog) +
                                 " connections refused (503) at the connection limits");
            refusedSinceLog = 0;
            lastRefusalLog = now;
        }
        const std::string answer = AnswerBytes(503, "", "", false);
        // With the lingering places used up, the answer gets one attempt that does not wait, and
        // the socket is closed at once.
        if (lingering >= limits.maxLingering) {
            [[maybe_unused]] const ssize_t n =
                ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            ::close(fd);
            return;
        }
        auto c = std::make_unique<Connection>();
        c->key = nextKey++;
        c->fd = fd;
        c->address = host;
        // Makes Close lower `lingering` instead of the capped counts, which this connection never
        // entered.
        c->counted = false;
        Connection& ref = *c;
        connections.emplace(ref.key, std::move(c));
        open = connections.size();
        ++lingering;
        Queue(ref, answer);
        ref.state = Connection::State::Lingering;
        ref.deadline = clock() + kLinger;
        if (!Flush(ref)) return;
        if (ref.Unsent() == 0) ::shutdown(fd, SHUT_WR);
        Rearm(ref, EPOLL_CTL_ADD);
    }

    void AcceptAll() {
        while (listener >= 0) {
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
            if (counted >= limits.maxConnections || fromHere >= limits.maxConnectionsPerAddress) {
                // Looking the address up created an entry with 0. It is removed again, so refused
                // addresses do not pile up in the map.
                if (fromHere == 0) perAddress.erase(host);
                RefuseConnection(fd, host);
                continue;
            }
            ++fromHere;
            ++counted;
            // Answers go out in more than one write; without this each waits for
            // the client's delayed acknowledgement.
            const int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            auto c = std::make_unique<Connection>();
            c->key = nextKey++;
            c->fd = fd;
            c->address = host;
            c->port = std::atoi(serv);
            c->deadline = clock() + limits.keepAliveIdle;
            Connection& ref = *c;
            connections.emplace(ref.key, std::move(c));
            open = connections.size();
            Rearm(ref, EPOLL_CTL_ADD);
        }
    }

    // Looks at the front of `in` for one whole request.
    Verdict Examine(Connection& c) {
        const size_t end = c.in.find("\r\n\r\n");
        if (end == std::string::npos) {
            return c.in.size() > limits.maxHeaderBytes ? Verdict::HeaderTooLarge : Verdict::Incomplete;
        }
        if (end + 4 > limits.maxHeaderBytes) return Verdict::HeaderTooLarge;
        // Keeps the line break of the last header, so each search for a line end below succeeds.
        // For "GET / HTTP/1.1", "Host: a" and a blank line, end is 23, the head has 25 bytes and
        // the headers start at 16.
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
                    // Twelve digits at most keep the sum below 10^12, which cannot overflow a
                    // 64-bit size. Signs, spaces inside the number and lists are malformed.
                    if (value.empty() || value.size() > 12 ||
                        !std::all_of(value.begin(), value.end(),
                                     [](char d) { return d >= '0' && d <= '9'; })) {
                        return Verdict::Malformed;
                    }
                    for (char d : value) n = n * 10 + static_cast<size_t>(d - '0');
                    // A repeated length is accepted only if it agrees, since two different ones
                    // leave it open where the body ends.
                    if (length && *length != n) return Verdict::Malformed;
                    length = n;
                } else if (IEquals(name, "Transfer-Encoding")) {
                    // Encoded bodies are not decoded here; TryDispatch answers 411, which asks for
                    // a length.
                    return Verdict::Chunked;
                } else if (IEquals(name, "Expect") && IEquals(value, "100-continue")) {
                    expectAt = at;
                    expectEnd = lineEnd + 2;
                }
            }
            at = lineEnd + 2;
        }
        // No length means no body. Bytes after the blank line then belong to the next request.
        const size_t body = length.value_or(0);
        if (body > limits.maxBodyBytes) return Verdict::BodyTooLarge;
        if (c.in.size() < end + 4 + body) {
            // The body is held in one piece of its exact size, not in doublings.
            c.in.reserve(end + 4 + body);
            // Examine runs again each time bytes arrive, so the flag keeps the interim answer to
            // one for each request. TakeAnswers resets it.
            if (expectAt != std::string::npos && !c.continueSent) {
                Queue(c, "HTTP/1.1 100 Continue\r\n\r\n");
                c.continueSent = true;
            }
            return Verdict::Incomplete;
        }
        size_t total = end + 4 + body;
        if (expectAt != std::string::npos) {
            // Answered here already; the library would answer it a second time.
            c.in.erase(expectAt, expectEnd - expectAt);
            Forget(expectEnd - expectAt);
            // The line "Expect: 100-continue" has 22 bytes with its break, so a request of 300
            // bytes is handed on as 278.
            total -= expectEnd - expectAt;
        }
        c.requestBytes = total;
        return Verdict::Complete;
    }

    // May close and destroy the connection, so callers return right after it.
    void TryDispatch(Connection& c) {
        switch (Examine(c)) {
            case Verdict::Incomplete:
                if (c.peerDone) return Close(c);  // nothing more will come
                if (!Flush(c)) return;
                Rearm(c);
                return;
            case Verdict::Complete: {
                // The client sends requests faster than it reads answers. Its next one is held
                // back until OnWritable has brought the unsent bytes down to the limit.
                if (c.Unsent() > limits.maxUnsentBytes) {
                    c.state = Connection::State::Held;  // until the client reads
                    Rearm(c);
                    return;
                }
                c.state = Connection::State::Busy;
                // With keepAliveRequests at 100, the request that finds 99 already served is the
                // last. Set before the queueing below, because the worker reads it.
                c.lastAnswer = c.served + 1 >= limits.keepAliveRequests || draining;
                Rearm(c);  // for the rest of an earlier answer only
                std::lock_guard lock(mutex);
                // From here a worker may use the connection at any moment, so its state was set
                // and its events were armed before.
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
        // The most that a single acceptable request can need. The last read may go past it by less
        // than one buffer; what is beyond stays unread in the socket until this request is
        // answered.
        const size_t most = limits.maxHeaderBytes + limits.maxBodyBytes + 4;
        const bool dropping = c.state == Connection::State::Lingering;
        for (;;) {
            if (!dropping && c.in.size() >= most) break;  // enough to decide; the rest waits
            const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
            if (n == 0 && !c.in.empty() && !dropping) {
                c.peerDone = true;  // a request sent before closing still gets its answer
                break;
            }
            // The client closed with nothing waiting, the connection failed, or a lingering client
            // has finished: there is nobody left to answer.
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                Close(c);
                return;
            }
            if (n < 0) {
                if (errno == EINTR) continue;
                break;
            }
            if (dropping) continue;
            const auto bytes = static_cast<size_t>(n);
            // This limit is shared by all connections, while `most` bounds a single one. The bytes
            // just read are not added before the refusal, so the count stays true.
            if (buffered + bytes > limits.maxBufferedBytes) {
                engine::Log::Warning("http: unfinished requests hold " + std::to_string(buffered.load()) +
                                     " bytes; a connection is refused (503)");
                return Refuse(c, 503);
            }
            // Only the first byte starts the deadline. Sending the rest in small pieces does not
            // move it.
            if (c.state == Connection::State::Idle) {
                c.state = Connection::State::Reading;
                c.deadline = clock() + limits.requestDeadline;  // from the request's first byte
            }
            c.in.append(buffer, bytes);
            buffered += bytes;
        }
        if (dropping) {
            Rearm(c);
            return;
        }
        TryDispatch(c);
    }

    void OnWritable(Connection& c) {
        if (!Flush(c)) return;
        if (c.state == Connection::State::Lingering) {
            if (c.Unsent() == 0) ::shutdown(c.fd, SHUT_WR);
            return Rearm(c);
        }
        // The held request is still whole at the front of `in`, so TryDispatch examines it again
        // and now queues it.
        if (c.state == Connection::State::Held && c.Unsent() <= limits.maxUnsentBytes) return TryDispatch(c);
        Rearm(c);
    }

    bool answeredSinceTrim = false;
    void TakeAnswers() {
        std::vector<Mailbox::Answer> done;
        {
            std::lock_guard lock(mailbox->mutex);
            // Takes the whole batch under the lock and handles it outside, so workers wait only
            // for the swap and not for the sending.
            done.swap(mailbox->answers);
        }
        if (!done.empty()) answeredSinceTrim = true;
        for (Mailbox::Answer& a : done) {
            auto it = connections.find(a.key);
            if (it == connections.end()) continue;
            Connection& c = *it->second;
            // The worker has let go of the connection, so the close put off by Flush or Sweep can
            // happen now.
            if (c.broken || stopping) {
                Close(c);
                continue;
            }
            if (c.Unsent() == 0) {  // moved, not copied: list answers are a few hundred KiB
                c.out = std::move(a.bytes);
                c.outAt = 0;
                c.writeDeadline = clock() + limits.writeTimeout;
            } else {
                Queue(c, a.bytes);
            }
            c.continueSent = false;
            // A client that closed its side gets answers to whatever it had sent before; only with
            // no input left is the connection ended.
            if (!a.keep || (c.peerDone && c.in.empty())) {  // nothing left to answer
                Linger(c);
                continue;
            }
            if (!Flush(c)) continue;
            if (c.in.empty()) {
                c.state = Connection::State::Idle;
                c.deadline = clock() + limits.keepAliveIdle;
                Rearm(c);
            } else {  // the next request arrived with this one
                // The deadline starts anew here, so the time spent answering the earlier request
                // does not count against this one. It may be whole already, and no event would
                // tell, hence the direct dispatch.
                c.state = Connection::State::Reading;
                c.deadline = clock() + limits.requestDeadline;
                TryDispatch(c);
            }
        }
    }

    void Sweep() {
        const Clock::time_point now = clock();
        // Collected first and handled afterwards, because Close and Refuse can erase from the map
        // that is being walked.
        std::vector<uint64_t> late;
        for (auto& [key, c] : connections) {
            const bool stalled = c->Unsent() > 0 && now >= c->writeDeadline;
            // A request with a worker or held back has no deadline of its own: the client is not
            // to blame for the wait. Only unsent bytes that stall can end such a connection.
            const bool waiting = c->state == Connection::State::Busy || c->state == Connection::State::Held;
            if (stalled || (!waiting && now >= c->deadline)) late.push_back(key);
        }
        for (uint64_t key : late) {
            auto it = connections.find(key);
            if (it == connections.end()) continue;
            Connection& c = *it->second;
            // Checked before the state: a client that reads nothing would not read a 408 either,
            // so it is closed without one.
            if (c.Unsent() > 0 && now >= c.writeDeadline) {
                if (c.state == Connection::State::Busy) {
                    c.broken = true;  // closed when its worker gives it back
                } else {
                    Close(c);  // the client reads nothing of its answers
                }
            } else if (c.state == Connection::State::Reading) {
                Refuse(c, 408);
            } else {
                Close(c);  // idle past its time, or done lingering
            }
        }
    }

    void Work() {
        for (;;) {
            Connection* c = nullptr;
            {
                std::unique_lock lock(mutex);
                ready.wait(lock, [this] { return stopping || !requests.empty(); });
                // Workers leave only when the queue is empty, so requests queued before a stop are
                // still run; the connections are closed after that.
                if (requests.empty()) return;
                c = requests.front();
                requests.pop_front();
            }
            // The key is copied because the connection may no longer be used once its answer has
            // been posted.
            WorkerRequest request{mailbox, c->key, c->lastAnswer || mailbox->draining, nullptr};
            tRequest = &request;
            bool keep = false;
            std::string answer;
            try {
                BufferedStream stream(*c, answer);
                keep = routes.Answer(stream, request.last);
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("http: request failed: ") + e.what());
            }
            tRequest = nullptr;
            // Removes only the answered request; a following one moves to the front, where
            // TakeAnswers looks for it. This must happen before the handover below, after which
            // the loop may change or destroy the connection.
            c->in.erase(0, c->requestBytes);
            Forget(c->requestBytes);
            c->requestBytes = 0;
            ++c->served;
            // The connection is the loop's again from here on.
            if (request.later) {
                request.later->WorkerDone(keep);
            } else {
                mailbox->Post({request.key, std::move(answer), keep});
            }
        }
    }

    // Stops taking connections; those already waiting in the listening queue are taken first.
    void CloseListener() {
        if (listener < 0) return;
        // Closing a listening socket resets the connections still queued in it, so they are
        // accepted first.
        AcceptAll();
        ::epoll_ctl(epoll, EPOLL_CTL_DEL, listener, nullptr);
        ::close(listener);
        listener = -1;
    }

    void Run() {
        // Settles the caps before the first connection is accepted.
        LimitToOpenFiles();
        for (int i = 0; i < limits.workers; ++i) workers.emplace_back([this] { Work(); });
        epoll_event e{};
        e.events = EPOLLIN;
        e.data.u64 = kListenerKey;
        ::epoll_ctl(epoll, EPOLL_CTL_ADD, listener, &e);
        e.data.u64 = kWakeKey;
        ::epoll_ctl(epoll, EPOLL_CTL_ADD, wake, &e);

        std::vector<epoll_event> events(256);
        Clock::time_point nextSweep = Clock::now();
        // While draining, the loop goes on until the last connection has left, through its answer,
        // its deadline or its client.
        while (!stopping && !(draining && connections.empty())) {
            // The timeout lets deadlines be checked when no event comes.
            const int n = ::epoll_wait(epoll, events.data(), static_cast<int>(events.size()),
                                       static_cast<int>(kSweepInterval.count()));
            for (int i = 0; i < n; ++i) {
                const epoll_event& event = events[static_cast<size_t>(i)];
                if (event.data.u64 == kListenerKey) {
                    AcceptAll();
                } else if (event.data.u64 == kWakeKey) {
                    uint64_t count = 0;
                    [[maybe_unused]] const ssize_t r = ::read(wake, &count, sizeof count);
                } else if (auto it = connections.find(event.data.u64); it != connections.end()) {
                    // Sending goes first and can close the connection or start its next request,
                    // so it is looked up again before the readable part. Finding connections by
                    // key and not by pointer also makes late events of a closed one harmless.
                    if (event.events & EPOLLOUT) {
                        OnWritable(*it->second);
                        it = connections.find(event.data.u64);
                        if (it == connections.end()) continue;
                    }
                    // A worker may hold a busy connection: it is looked at again when answered.
                    if ((event.events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) &&
                        it->second->state != Connection::State::Busy) {
                        OnReadable(*it->second);
                    }
                }
            }
            if (drainAsked && !draining) {
                draining = true;
                CloseListener();
            }
            TakeAnswers();
            // Answers of a few hundred KiB pass through the allocator, which keeps what
            // is freed for the next ones (see the server's main): once the front is
            // quiet, or has no client left, that memory goes back to the system.
            if (answeredSinceTrim && (n == 0 || connections.empty())) {
                ::malloc_trim(0);
                answeredSinceTrim = false;
            }
            // The real clock sets the pace of the sweeps, while Sweep judges deadlines by the
            // clock passed in. A supplied clock can thus jump ahead and the change is noticed at
            // the next sweep.
            if (Clock::now() >= nextSweep) {
                Sweep();
                nextSweep = Clock::now() + kSweepInterval;
            }
        }

        {
            // Set under the mutex, so a worker that has just checked the condition and is about to
            // sleep cannot miss the notification.
            std::lock_guard lock(mutex);
            stopping = true;
            ready.notify_all();
        }
        // Joined before the connections are closed, since a worker may still be using one.
        for (std::thread& t : workers) t.join();
        workers.clear();
        requests.clear();
        while (!connections.empty()) Close(*connections.begin()->second);
    }
};

HttpFront::HttpFront(HttpRoutes& routes, FrontLimits limits, FrontClock clock)
    : loop_(std::make_unique<Loop>(routes, limits, std::move(clock))) {}

HttpFront::~HttpFront() = default;

int HttpFront::Bind(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    // An unresolvable host, like any other failure here, is reported as port 0.
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0) return 0;
    int fd = -1;
    // Tries the resolved addresses in turn and keeps the first that can be bound and listened on.
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    if (fd < 0) return 0;
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    // Read back from the socket because port 0 lets the system choose one; the caller learns the
    // real number this way.
    const int bound = addr.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port)
                                                 : ntohs(reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
    // A second Bind replaces the listener of the first.
    if (loop_->listener >= 0) ::close(loop_->listener);
    loop_->listener = fd;
    return bound;
}

bool HttpFront::Serve() {
    // Blocks in Run until a stop or a finished drain. False means that no listener was bound or
    // that a descriptor could not be made; a stop that came before gives true without serving.
    if (loop_->listener < 0 || loop_->epoll < 0 || loop_->wake < 0) return false;
    if (loop_->stopping) return true;
    loop_->Run();
    return true;
}

void HttpFront::Stop() {
    // The flag is set before the wake-up, so the loop sees it when it returns from epoll_wait.
    loop_->stopping = true;
    loop_->Wake();
}

void HttpFront::Drain() {
    // Makes answers finished from now on close their connections, even before the loop has noticed
    // the drain and closed the listener.
    loop_->mailbox->draining = true;
    loop_->drainAsked = true;
    loop_->Wake();
}

void HttpFront::CountRefusals(RefusalCounter count) {
    // A plain assignment that the loop reads without a lock, so it has to be made before Serve
    // starts.
    loop_->refusals = std::move(count);
}

size_t HttpFront::OpenConnections() const {
    return loop_->open;
}

std::shared_ptr<LaterAnswer> HttpFront::AnswerLater(const httplib::Request& request) {
    // Outside a route running on one of the workers there is no request to put off, hence null.
    if (!tRequest) return nullptr;
    // A second call for the same request returns the same object, so there is still just one
    // answer.
    if (!tRequest->later) {
        // The answer bypasses the library, so its keep-alive rules are applied here: the last
        // allowed request, HTTP/1.0 and "Connection: close" each end the connection.
        const bool keep = !tRequest->last && request.version != "HTTP/1.0" &&
                          !IEquals(request.get_header_value("Connection"), "close");
        tRequest->later = std::make_shared<PendingAnswer>(tRequest->mailbox, tRequest->key, keep);
    }
    return tRequest->later;
}

}  // namespace vorbel::server
