-- wrk script: start, win and like counts in turn, each on a random level of
-- 1..VORBEL_LEVELS, every connection waiting VORBEL_DELAY_MS after each answer
-- (100 connections at 190 ms send about 500 a second while answers take 10 ms).
-- Prints: COUNTS requests=N errors=N req_per_s=N
local threads = {}
local counter = 0

function setup(thread)
  counter = counter + 1
  thread:set("seed", counter)
  table.insert(threads, thread)
end

function init(args)
  bad = 0
  sent = 0
  math.randomseed(seed * 7919)
  levels = tonumber(os.getenv("VORBEL_LEVELS") or "100000")
  wait = tonumber(os.getenv("VORBEL_DELAY_MS") or "10")
  headers = { ["Content-Type"] = "application/json;charset=UTF-8" }
end

function delay()
  return wait
end

function request()
  sent = sent + 1
  local id = math.random(levels)
  local kind = sent % 3
  if kind == 0 then
    return wrk.format("POST", "/level/challenge_count", headers, '{"levelId":' .. id .. '}')
  elseif kind == 1 then
    return wrk.format("POST", "/level/win_count", headers, '{"levelId":' .. id .. '}')
  end
  return wrk.format("POST", "/level/feedback", headers, '{"like":true,"levelId":' .. id .. '}')
end

function response(status, headers, body)
  if status ~= 200 or string.sub(body, 1, 11) ~= '{"errno":0,' then bad = bad + 1 end
end

function done(summary, latency, requests)
  local answered = 0
  for _, thread in ipairs(threads) do answered = answered + thread:get("bad") end
  local transport = summary.errors.connect + summary.errors.read + summary.errors.write + summary.errors.timeout
  io.write(string.format("COUNTS requests=%d errors=%d req_per_s=%.0f\n", summary.requests,
    answered + transport, summary.requests / (summary.duration / 1e6)))
end
