#pragma once
// Fills a SQLite level database with approved levels in one transaction, for
// benchmarks that need many levels (uploading 100k through the protocol would
// take minutes of synchronous commits).
#include <string>

namespace vorbel::server::testkit {

// `count` approved levels of one author with varied content, counters and ages;
// one in a hundred is recommended. The database is created when missing.
void SeedListedLevels(const std::string& dbPath, int count);

}  // namespace vorbel::server::testkit
