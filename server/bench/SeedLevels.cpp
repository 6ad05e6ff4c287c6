// Fills a level database with approved levels for the list benchmark.
// usage: vorbel-bench-seed DB_FILE COUNT
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "server/testing/SeedStore.h"

int main(int argc, char** argv) {
    if (argc != 3 || std::atoi(argv[2]) < 0) {
        std::fprintf(stderr, "usage: %s DB_FILE COUNT\n", argv[0]);
        return 2;
    }
    try {
        vorbel::server::testkit::SeedListedLevels(argv[1], std::atoi(argv[2]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "seeding failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
