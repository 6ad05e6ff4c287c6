-- wrk script: POSTs one request body (VORBEL_BODY, default the game's "/level/list")
-- to VORBEL_PATH, or each line of the file VORBEL_BODIES in turn, and counts every
-- answer that is not HTTP 200 with errno 0 as an error. Other loads:
--   VORBEL_REQUESTS=FILE  each line a "path<TAB>body" (signed uploads), each thread
--                         taking every VORBEL_THREADS-th line from its own first
--   VORBEL_COUNTS=N       start, win and like counts in turn on random levels 1..N
--   VORBEL_DELAY_MS=N     every connection waits N ms after each answer
--   VORBEL_OK_ERRNOS=0,10 the errnos that count as answered (default 0)
--   VORBEL_REFUSED_ERRNOS=11 the errnos that count as refused: neither answered nor errors
--   VORBEL_NEW_IDS=1      an errno 0 answer counts as answered only for a "data" "_id" this
--                         thread has not had before (uploads: a repeat answers the stored
--                         level); repeats are counted apart
--   VORBEL_LABEL=WORD     the first word of the printed line (default RESULT)
-- Prints: RESULT requests=N errors=N req_per_s=N p50_ms=N p99_ms=N max_ms=N ok=N ok_per_s=N refused=N
-- repeats=N, where ok counts the answers with an errno of VORBEL_OK_ERRNOS.
local threads = {}
local started = 0

function setup(thread)
  started = started + 1
  thread:set("number", started)
  table.insert(threads, thread)
end

function init(args)
  bad = 0
  good = 0
  refused = 0
  repeats = 0
  seenIds = {}
  newIds = os.getenv("VORBEL_NEW_IDS") == "1"
  sent = 0
  bodies = {}
  paths = nil
  local file = os.getenv("VORBEL_BODIES")
  local requests = os.getenv("VORBEL_REQUESTS")
  if requests then
    paths = {}
    for line in io.lines(requests) do
      local tab = string.find(line, "\t", 1, true)
      table.insert(paths, string.sub(line, 1, tab - 1))
      table.insert(bodies, string.sub(line, tab + 1))
    end
  elseif file then
    for line in io.lines(file) do table.insert(bodies, line) end
  else
    bodies[1] = os.getenv("VORBEL_BODY") or '{"limit":30,"type":1,"excludes":[]}'
  end
  step = requests and tonumber(os.getenv("VORBEL_THREADS") or "1") or 1
  nextBody = requests and number or 1
  path = os.getenv("VORBEL_PATH") or "/level/list"
  counts = tonumber(os.getenv("VORBEL_COUNTS") or "0")
  wait = tonumber(os.getenv("VORBEL_DELAY_MS") or "0")
  math.randomseed(number * 7919)
  okPrefixes = {}
  for e in string.gmatch(os.getenv("VORBEL_OK_ERRNOS") or "0", "[^,]+") do
    table.insert(okPrefixes, '{"errno":' .. e .. ',')
  end
  refusedPrefixes = {}
  for e in string.gmatch(os.getenv("VORBEL_REFUSED_ERRNOS") or "", "[^,]+") do
    table.insert(refusedPrefixes, '{"errno":' .. e .. ',')
  end
  headers = { ["Content-Type"] = "application/json;charset=UTF-8" }
end

if os.getenv("VORBEL_DELAY_MS") then
  function delay()
    return wait
  end
end

function request()
  if counts > 0 then
    sent = sent + 1
    local id = math.random(counts)
    local kind = sent % 3
    if kind == 0 then return wrk.format("POST", "/level/challenge_count", headers, '{"levelId":' .. id .. '}') end
    if kind == 1 then return wrk.format("POST", "/level/win_count", headers, '{"levelId":' .. id .. '}') end
    return wrk.format("POST", "/level/feedback", headers, '{"like":true,"levelId":' .. id .. '}')
  end
  local at = nextBody
  nextBody = (nextBody + step - 1) % #bodies + 1
  return wrk.format("POST", paths and paths[at] or path, headers, bodies[at])
end

local function startsWithOneOf(body, prefixes)
  for _, prefix in ipairs(prefixes) do
    if string.sub(body, 1, #prefix) == prefix then return true end
  end
  return false
end

function response(status, headers, body)
  if status == 200 and startsWithOneOf(body, okPrefixes) then
    local id = newIds and string.sub(body, 1, 10) == '{"errno":0' and string.match(body, '"data":{"_id":(%d+)')
    if id and seenIds[id] then
      repeats = repeats + 1
    else
      if id then seenIds[id] = true end
      good = good + 1
    end
  elseif status == 200 and startsWithOneOf(body, refusedPrefixes) then
    refused = refused + 1
  else
    bad = bad + 1
  end
end

function done(summary, latency, requests)
  local answered, ok, refusals, repeated = 0, 0, 0, 0
  for _, thread in ipairs(threads) do
    answered = answered + thread:get("bad")
    ok = ok + thread:get("good")
    refusals = refusals + thread:get("refused")
    repeated = repeated + thread:get("repeats")
  end
  -- HTTP statuses are counted by response() already.
  local transport = summary.errors.connect + summary.errors.read + summary.errors.write + summary.errors.timeout
  local seconds = summary.duration / 1e6
  io.write(string.format(
    "%s requests=%d errors=%d req_per_s=%.1f p50_ms=%.3f p99_ms=%.3f max_ms=%.3f ok=%d ok_per_s=%.1f refused=%d repeats=%d\n",
    os.getenv("VORBEL_LABEL") or "RESULT", summary.requests, answered + transport, summary.requests / seconds,
    latency:percentile(50) / 1000, latency:percentile(99) / 1000, latency.max / 1000, ok, ok / seconds, refusals,
    repeated))
end
