-- wrk script: POSTs one request body (VORBEL_BODY, default the game's "/level/list")
-- to VORBEL_PATH, or each line of the file VORBEL_BODIES in turn, and counts every
-- answer that is not HTTP 200 with errno 0 as an error.
-- Prints: RESULT requests=N errors=N req_per_s=N p50_ms=N p99_ms=N max_ms=N
local threads = {}

function setup(thread)
  table.insert(threads, thread)
end

function init(args)
  bad = 0
  bodies = {}
  local file = os.getenv("VORBEL_BODIES")
  if file then
    for line in io.lines(file) do table.insert(bodies, line) end
  else
    bodies[1] = os.getenv("VORBEL_BODY") or '{"limit":30,"type":1,"excludes":[]}'
  end
  nextBody = 1
  path = os.getenv("VORBEL_PATH") or "/level/list"
  headers = { ["Content-Type"] = "application/json;charset=UTF-8" }
end

function request()
  local body = bodies[nextBody]
  nextBody = nextBody % #bodies + 1
  return wrk.format("POST", path, headers, body)
end

function response(status, headers, body)
  if status ~= 200 or string.sub(body, 1, 11) ~= '{"errno":0,' then bad = bad + 1 end
end

function done(summary, latency, requests)
  local answered = 0
  for _, thread in ipairs(threads) do answered = answered + thread:get("bad") end
  -- HTTP statuses are counted by response() already.
  local transport = summary.errors.connect + summary.errors.read + summary.errors.write + summary.errors.timeout
  local seconds = summary.duration / 1e6
  io.write(string.format("RESULT requests=%d errors=%d req_per_s=%.0f p50_ms=%.3f p99_ms=%.3f max_ms=%.3f\n",
    summary.requests, answered + transport, summary.requests / seconds, latency:percentile(50) / 1000,
    latency:percentile(99) / 1000, latency.max / 1000))
end
