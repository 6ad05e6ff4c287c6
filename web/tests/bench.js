// Figures of the game in headless Chromium, unthrottled and on a phone-class CPU (4x
// slower through Emulation.setCPUThrottlingRate), against a real vorbel-server --web-dir:
// navigation to the first game frame (cold cache), beside the page's own load as its
// floor; the p95 of the frames' work during a flight on level 30 and its win, beside the
// idle frames before the shot as their floor; the bytes a repeat visit transfers. One JSON
// line per rate.
//   node bench.js VORBEL_SERVER SITE_DIR DRAG_X DRAG_Y
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const readline = require('readline');
const lib = require('./browser-lib');

const [serverProgram, siteDir, dragX, dragY] = process.argv.slice(2);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vorbel-web-bench-'));

function startServer() {
  const server = spawn(serverProgram, ['--host', '127.0.0.1', '--port', '0', '--db', path.join(work, 'levels.db'),
    '--web-dir', siteDir], { env: { ...process.env, VORBEL_APP_SECRET: 'bench', VORBEL_MODERATOR_KEY: 'bench' },
    stdio: ['ignore', 'pipe', 'ignore'] });
  return new Promise((resolve, reject) => {
    server.on('exit', (code) => reject(new Error('the server ended with ' + code)));
    readline.createInterface({ input: server.stdout }).on('line', (line) => {
      const m = /^vorbel-server listening on (\S+)$/.exec(line);
      if (m) resolve({ server, base: 'http://' + m[1] });
    });
  });
}

function p95(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * 0.95))] : NaN;
}

// Frames' work (from the program) and the intervals between animation frames, over n frames.
async function frames(page, n) {
  return page.evaluate((n) => new Promise((resolve) => {
    window.vorbelPage.frameTimes.length = 0;
    const intervals = [];
    let last = performance.now();
    const tick = (now) => {
      intervals.push(now - last);
      last = now;
      if (intervals.length < n) requestAnimationFrame(tick);
      else resolve({ work: window.vorbelPage.frameTimes.slice(), intervals });
    };
    requestAnimationFrame(tick);
  }), n);
}

async function measure(browser, base, rate) {
  const context = await browser.createBrowserContext();
  const page = await lib.phonePage(context);
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  await page.goto(base + '/?level=30');
  await page.waitForFunction(() => window.vorbelPage && window.vorbelPage.firstFrameMs !== null, { timeout: 60000 });
  const load = await page.evaluate(() => ({ first: window.vorbelPage.firstFrameMs,
    page: performance.getEntriesByType('navigation')[0].domContentLoadedEventEnd }));
  // A new player's first level opens with the help.
  const touch = await lib.touches(page);
  await touch.tap(await lib.waitForSteadyNode(page, 'text', 'Got it', 60000));
  await lib.waitForNoNode(page, 'text', 'Got it');
  const ball = await lib.waitForSteadyNode(page, 'node', 'StartPlayer', 60000);
  const idle = await frames(page, 60);
  await touch.drag(ball, Number(dragX) * ball.scale, Number(dragY) * ball.scale);
  const flight = await frames(page, 120);
  const won = (await lib.probe(page, 'component', 'VorbelSuccessComponent')) !== null;
  // A repeat visit: the bytes that cross the network (the worker and the cache hold the rest).
  let repeatBytes = 0;
  await cdp.send('Network.enable');
  cdp.on('Network.loadingFinished', (e) => { repeatBytes += e.encodedDataLength; });
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  await page.waitForFunction(() => window.vorbelPage && window.vorbelPage.firstFrameMs !== null, { timeout: 60000 });
  await context.close();
  return { rate, navigationMs: load.first, pageLoadMs: load.page, idleWorkP95: p95(idle.work),
    flightWorkP95: p95(flight.work), flightIntervalP95: p95(flight.intervals), flightFrames: flight.work.length,
    won, repeatVisitKB: repeatBytes / 1024 };
}

async function main() {
  const { server, base } = await startServer();
  const browser = await lib.launch(path.join(work, 'chromium'));
  try {
    for (const rate of [1, 4]) console.log(JSON.stringify(await measure(browser, base, rate)));
  } finally {
    await browser.close().catch(() => {});
    server.kill();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(e.stack || e);
  process.exit(1);
});
