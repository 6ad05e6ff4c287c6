// The upper bound for the "/level/list" benchmark: the same HTTP front and
// limits as vorbel-server, answering every POST /level/list with fixed bytes.
// usage: vorbel-static-bytes PORT FILE [THREADS]   (PORT 0 picks a free one and prints it)
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "server/HttpFront.h"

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
    // Keeps freed answer memory as vorbel-server does (which also gives back the free
    // end of its arenas past 4 MiB, and uses two arenas).
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    vorbel::server::HttpRoutes routes;
    vorbel::server::FrontLimits limits;  // the level server's defaults
    limits.workers = argc > 3 ? std::atoi(argv[3]) : 0;
    routes.set_payload_max_length(limits.maxBodyBytes);
    routes.Post("/level/list", [&bytes](const httplib::Request&, httplib::Response& res) {
        res.set_content(bytes, "application/json");
    });
    vorbel::server::HttpFront front(routes, limits);
    const int port = front.Bind("127.0.0.1", std::atoi(argv[1]));
    if (port <= 0) {
        std::fprintf(stderr, "cannot listen on port %s\n", argv[1]);
        return 1;
    }
    std::printf("static bytes on 127.0.0.1:%d (%zu bytes)\n", port, bytes.size());
    std::fflush(stdout);
    return front.Serve() ? 0 : 1;
}
