-- wrk script: POST the game's "/level/list" request and report req/s and p99.
wrk.method = "POST"
wrk.path = "/level/list"
wrk.headers["Content-Type"] = "application/json;charset=UTF-8"
wrk.body = os.getenv("VORBEL_LIST_BODY") or '{"limit":30,"type":1,"excludes":[]}'

function done(summary, latency, requests)
  local seconds = summary.duration / 1e6
  io.write(string.format("RESULT requests=%d errors=%d req_per_s=%.0f p50_ms=%.3f p99_ms=%.3f max_ms=%.3f\n",
    summary.requests,
    summary.errors.connect + summary.errors.read + summary.errors.write + summary.errors.status +
      summary.errors.timeout,
    summary.requests / seconds, latency:percentile(50) / 1000, latency:percentile(99) / 1000,
    latency.max / 1000))
end
