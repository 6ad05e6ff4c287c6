/*
 * Tallies answered requests and their durations under one mutex and writes them out as Prometheus
 * text. Both counting calls first reduce the path to a route given at construction or "other";
 * Count also feeds the latency histogram, so a refusal shows up in the totals alone. Render
 * formats under the same mutex, so totals and histograms show one moment.
 */
#include "server/Metrics.h"

#include <algorithm>
#include <cstdio>

namespace vorbel::server {

RequestMetrics::RequestMetrics(std::vector<std::string> routes) : routes_(std::move(routes)) {}

// Matches the whole path exactly. It reads only routes_, which no method changes after
// construction, so callers run it before taking the lock.
std::string RequestMetrics::Label(std::string_view path) const {
    const bool known = std::find(routes_.begin(), routes_.end(), path) != routes_.end();
    return known ? std::string(path) : "other";
}

void RequestMetrics::CountRefusal(std::string_view path, int status) {
    const std::string label = Label(path);
    std::lock_guard lock(mutex_);
    ++requests_[{label, status}];
}

void RequestMetrics::Count(std::string_view path, int status, double seconds) {
    const std::string label = Label(path);
    std::lock_guard lock(mutex_);
    ++requests_[{label, status}];
    Latency& l = latency_[label];
    // Buckets are cumulative: 0.03 s raises the seven from 0.05 up to 10, and a request above 10 s
    // raises none and appears in count and sum alone.
    for (size_t i = 0; i < kBuckets.size(); ++i) {
        if (seconds <= kBuckets[i]) ++l.buckets[i];
    }
    ++l.count;
    l.sum += seconds;
}

std::string RequestMetrics::Render(const std::vector<Family>& families) const {
    std::string out;
    char line[256];
    std::lock_guard lock(mutex_);
    out +=
        "# HELP vorbel_http_requests_total Requests answered, by path and HTTP status.\n"
        "# TYPE vorbel_http_requests_total counter\n";
    for (const auto& [key, n] : requests_) {
        std::snprintf(line, sizeof line, "vorbel_http_requests_total{path=\"%s\",status=\"%d\"} %llu\n",
                      key.first.c_str(), key.second, static_cast<unsigned long long>(n));
        out += line;
    }
    out +=
        "# HELP vorbel_http_request_duration_seconds Time from a request's dispatch to its answer.\n"
        "# TYPE vorbel_http_request_duration_seconds histogram\n";
    for (const auto& [path, l] : latency_) {
        for (size_t i = 0; i < kBuckets.size(); ++i) {
            std::snprintf(line, sizeof line,
                          "vorbel_http_request_duration_seconds_bucket{path=\"%s\",le=\"%g\"} %llu\n",
                          path.c_str(), kBuckets[i], static_cast<unsigned long long>(l.buckets[i]));
            out += line;
        }
        // The format wants a closing +Inf bucket equal to the count, so l.count is written twice
        // and slower requests need no stored bucket.
        std::snprintf(line, sizeof line,
                      "vorbel_http_request_duration_seconds_bucket{path=\"%s\",le=\"+Inf\"} %llu\n"
                      "vorbel_http_request_duration_seconds_sum{path=\"%s\"} %.6f\n"
                      "vorbel_http_request_duration_seconds_count{path=\"%s\"} %llu\n",
                      path.c_str(), static_cast<unsigned long long>(l.count), path.c_str(), l.sum,
                      path.c_str(), static_cast<unsigned long long>(l.count));
        out += line;
    }
    for (const Family& f : families) {
        // 17 significant digits let a double be read back exactly.
        std::snprintf(line, sizeof line, "# HELP %s %s\n# TYPE %s %s\n%s %.17g\n", f.name.c_str(),
                      f.help.c_str(), f.name.c_str(), f.type.c_str(), f.name.c_str(), f.value);
        out += line;
    }
    return out;
}

}  // namespace vorbel::server
