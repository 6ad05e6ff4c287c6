#pragma once
// Request counts and latency histograms by path and status, written out with the
// server's gauges in the Prometheus text format (GET /metrics). Paths are the
// server's own routes; any other path counts as "other", so that outside input
// cannot grow the table.
#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorbel::server {

class RequestMetrics {
public:
    static constexpr std::array<double, 12> kBuckets{0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                     0.1,   0.25,   0.5,   1,    2.5,   10};

    // `routes` are the paths counted under their own name.
    explicit RequestMetrics(std::vector<std::string> routes);
    void Count(std::string_view path, int status, double seconds);
    // A request refused before it was answered: counted, not timed.
    void CountRefusal(std::string_view path, int status);
    // The requests and latency families, then each of `gauges` (name, help, type, value).
    struct Family {
        std::string name, help, type;
        double value;
    };
    std::string Render(const std::vector<Family>& families) const;

private:
    std::string Label(std::string_view path) const;
    struct Latency {
        std::array<uint64_t, kBuckets.size()> buckets{};
        uint64_t count = 0;
        double sum = 0;
    };
    std::vector<std::string> routes_;
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, int>, uint64_t> requests_;
    std::map<std::string, Latency> latency_;
};

}  // namespace vorbel::server
