// The upper bound for the "/level/list" benchmark: the same HTTP server type and
// settings as vorbel-server, answering every POST /level/list with fixed bytes.
// usage: vorbel-static-bytes PORT FILE [THREADS]   (PORT 0 picks a free one and prints it)
#include <httplib.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PORT FILE [THREADS]\n", argv[0]);
        return 2;
    }
    std::ifstream file(argv[2], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file && bytes.empty()) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    // The same allocator settings as vorbel-server.
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    httplib::Server http;
    const int threads = argc > 3 ? std::atoi(argv[3]) : 0;
    if (threads > 0) http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // The level server's defaults (HttpLimits).
    http.set_payload_max_length(512 * 1024);
    http.set_keep_alive_max_count(100);
    http.set_read_timeout(5);
    http.set_write_timeout(5);
    http.Post("/level/list", [&bytes](const httplib::Request&, httplib::Response& res) {
        res.set_content(bytes, "application/json");
    });
    int port = std::atoi(argv[1]);
    if (port == 0) {
        port = http.bind_to_any_port("127.0.0.1");
    } else if (!http.bind_to_port("127.0.0.1", port)) {
        port = -1;
    }
    if (port <= 0) {
        std::fprintf(stderr, "cannot listen on port %s\n", argv[1]);
        return 1;
    }
    std::printf("static bytes on 127.0.0.1:%d (%zu bytes)\n", port, bytes.size());
    std::fflush(stdout);
    return http.listen_after_bind() ? 0 : 1;
}
