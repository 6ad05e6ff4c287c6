-- wrk script: signed uploads, each line of VORBEL_UPLOADS once ("path?checksum=...",
-- a tab, the body), then the file again. An upload is taken when it is answered with
-- errno 0 (stored) or 10 (its shot was replayed and does not win).
-- Prints: UPLOADS requests=N errors=N req_per_s=N p50_ms=N p99_ms=N
local threads = {}
local counter = 0

function setup(thread)
  counter = counter + 1
  thread:set("first", counter)
  table.insert(threads, thread)
end

function init(args)
  bad = 0
  lines = {}
  for line in io.lines(os.getenv("VORBEL_UPLOADS")) do table.insert(lines, line) end
  step = tonumber(os.getenv("VORBEL_THREADS") or "1")
  nextLine = first
  headers = { ["Content-Type"] = "application/json;charset=UTF-8" }
end

function request()
  local line = lines[nextLine]
  nextLine = (nextLine + step - 1) % #lines + 1
  local tab = string.find(line, "\t", 1, true)
  return wrk.format("POST", string.sub(line, 1, tab - 1), headers, string.sub(line, tab + 1))
end

function response(status, headers, body)
  local taken = string.sub(body, 1, 11) == '{"errno":0,' or string.sub(body, 1, 12) == '{"errno":10,'
  if status ~= 200 or not taken then bad = bad + 1 end
end

function done(summary, latency, requests)
  local answered = 0
  for _, thread in ipairs(threads) do answered = answered + thread:get("bad") end
  local transport = summary.errors.connect + summary.errors.read + summary.errors.write + summary.errors.timeout
  io.write(string.format("UPLOADS requests=%d errors=%d req_per_s=%.1f p50_ms=%.1f p99_ms=%.1f\n",
    summary.requests, answered + transport, summary.requests / (summary.duration / 1e6),
    latency:percentile(50) / 1000, latency:percentile(99) / 1000))
end
