// The game in Debian's headless Chromium against a real vorbel-server --web-dir on a free
// loopback port: drive scripts in the page; real touches that close the help, shoot level 1
// and win; the profile after a reload and after a browser restart; a storage copy cut off
// by a killed browser; the lobby listing a level uploaded to the same server.
//   node browser-test.js VORBEL_SERVER SITE_DIR DRIVE_DIR SHOT_DIR
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const readline = require('readline');
const lib = require('./browser-lib');

const [serverProgram, siteDir, driveDir, shotDir] = process.argv.slice(2);
const ownDrives = path.join(__dirname, 'drive');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vorbel-browser-'));
const moderatorKey = 'browser-test-' + process.pid;

// The site with the drive scripts beside it, as the page fetches them from its own origin.
function makeSite() {
  const site = path.join(work, 'site');
  fs.cpSync(siteDir, site, { recursive: true });
  fs.mkdirSync(path.join(site, 'drive'));
  for (const dir of [driveDir, ownDrives])
    for (const f of fs.readdirSync(dir)) if (f.endsWith('.drive')) fs.copyFileSync(path.join(dir, f), path.join(site, 'drive', f));
  // The HTTP client's check (web/check), built beside the game, with a page of its own.
  const program = path.join(siteDir, '..', 'web');
  fs.mkdirSync(path.join(site, 'check'));
  for (const f of ['vorbel_http_check.js', 'vorbel_http_check.wasm'])
    fs.copyFileSync(path.join(program, f), path.join(site, 'check', f));
  const large = fs.readdirSync(site).find((f) => /^vorbel\.[0-9a-f]+\.wasm$/.test(f));
  fs.writeFileSync(path.join(site, 'check', 'index.html'), '<!doctype html><title>http check</title><script>' +
    `var Module = { arguments: [location.origin, ${JSON.stringify(large)}] };</script>` +
    '<script src="vorbel_http_check.js"></script>');
  return site;
}

function appSecret() {
  const table = fs.readFileSync(path.join(__dirname, '../../assets/Vorbel/Config/ServerConfigs.json'), 'utf8');
  return /"release".*?"secret":\s*"([^"]*)"/s.exec(table)[1];
}

function startServer(site) {
  const server = spawn(serverProgram, ['--host', '127.0.0.1', '--port', '0', '--db', path.join(work, 'levels.db'),
    '--web-dir', site], { env: { ...process.env, VORBEL_APP_SECRET: appSecret(), VORBEL_MODERATOR_KEY: moderatorKey },
    stdio: ['ignore', 'pipe', fs.openSync(path.join(work, 'server.log'), 'w')] });
  return new Promise((resolve, reject) => {
    server.on('exit', (code) => reject(new Error('the server ended with ' + code)));
    readline.createInterface({ input: server.stdout }).on('line', (line) => {
      const m = /^vorbel-server listening on (\S+)$/.exec(line);
      if (m) resolve({ server, base: 'http://' + m[1] });
    });
  });
}

async function moderate(base, route, body) {
  const answer = await fetch(base + route, { method: 'POST', body: JSON.stringify(body),
    headers: { 'Content-Type': 'application/json', 'X-Moderator-Key': moderatorKey } });
  return answer.json();
}

const results = [];
async function check(name, body) {
  const start = Date.now();
  try {
    await body();
    results.push(true);
    console.log(`ok   ${name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
  } catch (e) {
    results.push(false);
    console.log(`FAIL ${name}: ${e.stack || e}`);
  }
}

// A new player: a context of its own storage. Chromium at times answers the first
// request for one with an unknown session while it closes the last one's service worker.
async function fresh(browser) {
  for (let attempt = 1; ; attempt++) {
    try {
      const context = await browser.createBrowserContext();
      return { context, page: await lib.phonePage(context) };
    } catch (e) {
      if (attempt === 3 || !/Session with given id not found/.test(e.message)) throw e;
    }
  }
}

// Runs body(page) as a new player; the player's context goes afterwards.
async function asNewPlayer(browser, body) {
  const { context, page } = await fresh(browser);
  try {
    return await body(page);
  } finally {
    await context.close();
  }
}

async function main() {
  fs.mkdirSync(shotDir, { recursive: true });
  const { server, base } = await startServer(makeSite());
  let browser = await lib.launch(path.join(work, 'chromium'));
  try {
    // Every script on a new player's storage, as `vorbel drive` runs on a fresh folder.
    const scripts = [
      ['play: win-level-1', 'win-level-1.drive', ''],
      ['reward: win-video-claim', 'win-video-claim.drive', '&scene=Vorbel_GameScene'],
      ['editor: editor-place', 'editor-place.drive', '&scene=Vorbel_EditorScene'],
    ];
    for (const [name, script, query] of scripts) {
      await check(`drive script in the page, ${name}`,
        async () => asNewPlayer(browser, (page) => lib.drive(page, base, script, query)));
    }

    await check('the browser\'s HTTP client: answers, a missing file, the size cap and failures in the desktop\'s words',
      async () => asNewPlayer(browser, async (page) => {
      await page.goto(base + '/check/index.html');
      await page.waitForFunction(() => document.title.startsWith('http check: '), { timeout: 30000 })
        .catch((e) => { throw new Error(e.message + '\n' + lib.lastLines(page)); });
      if ((await page.title()) !== 'http check: 0 failed') throw new Error(lib.lastLines(page));
    }));

    await check('a failed expectation in the page ends with exit 1 and says where', async () => asNewPlayer(browser, async (page) => {
      const failure = await lib.drive(page, base, 'failed-expectation.drive').then(() => null, (e) => e);
      if (!failure) throw new Error('the script passed');
      if (!/vorbel drive: exit 1/.test(failure.message) || !/line 4: expect-profile \/diamonds == 999/.test(failure.message))
        throw failure;
    }));

    await check('the lobby lists a level uploaded to the same server', async () => {
      let { context, page } = await fresh(browser);
      await lib.drive(page, base, 'online-upload.drive', '&scene=Vorbel_EditorScene');
      await context.close();
      const review = await moderate(base, '/level/review_list', { token: '' });
      if (!review.data || review.data.length !== 1) throw new Error('the review list: ' + JSON.stringify(review));
      const approved = await moderate(base, '/tools/review', { levelId: review.data[0]._id, approved: true, deleted: false });
      if (approved.errno !== 0) throw new Error('approval: ' + JSON.stringify(approved));
      ({ context, page } = await fresh(browser));
      await lib.drive(page, base, 'online-lobby-play.drive', '&scene=Vorbel_EditorLevelScene');
      await context.close();
      // The lobby on the real canvas, for a look.
      ({ context, page } = await fresh(browser));
      await page.goto(base + '/?scene=Vorbel_EditorLevelScene');
      await lib.waitForNode(page, 'text', 'LV:1');
      await page.screenshot({ path: path.join(shotDir, 'web-lobby.png') });
      await context.close();
    });

    await check('real touches close the help, shoot level 1 and win; a reload finds level 2 paid',
      async () => asNewPlayer(browser, async (page) => {
        try {
          await page.goto(base + '/');
          const touch = await lib.touches(page);
          await touch.tap(await lib.waitForSteadyNode(page, 'text', 'Got it'));
          await lib.waitForNoNode(page, 'text', 'Got it');
          const ball = await lib.waitForSteadyNode(page, 'node', 'StartPlayer');
          await page.screenshot({ path: path.join(shotDir, 'web-play.png') });
          // The hint's drag: 95 layout pixels straight down.
          await touch.drag(ball, 0, 95 * ball.scale);
          await lib.waitForNode(page, 'component', 'VorbelSuccessComponent', 20000);
          // The plain claim pays the 20 diamonds; the video claim would wait for an ad.
          const claim = await lib.waitForSteadyNode(page, 'text', 'No, thanks', 10000);
          await page.screenshot({ path: path.join(shotDir, 'web-win.png') });
          await touch.tap(claim);
          await lib.waitForNode(page, 'text', 'Level 2', 20000);
          await page.evaluate(() => window.vorbelPage.whenSynced());
          await lib.drive(page, base, 'profile-after-win.drive');
        } catch (e) {
          await page.screenshot({ path: path.join(shotDir, 'web-touch-failed.png') }).catch(() => {});
          throw new Error(e.message + '\n' + lib.lastLines(page));
        }
      }));

    await check('hiding the page pauses the game and copies the storage; showing it resumes', async () => asNewPlayer(browser, async (page) => {
      await page.goto(base + '/');
      await lib.waitForSteadyNode(page, 'text', 'Got it');
      const setVisibility = (hidden) => page.evaluate((hidden) => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
      const syncs = await page.evaluate(() => window.vorbelPage.syncs);
      page.lines.length = 0;
      await setVisibility(true);
      await page.evaluate(() => window.vorbelPage.whenSynced());
      if ((await page.evaluate(() => window.vorbelPage.syncs)) <= syncs) throw new Error('no copy when hidden');
      await setVisibility(false);
      for (let i = 0; i < 5; i++) await lib.frame(page);
      const log = page.lines.join('\n');
      if (!/GamePrepare: application paused[\s\S]*GamePrepare: application resumed/.test(log))
        throw new Error('no pause and resume:\n' + log);
    }));

    await check('storage: a reload and a browser restart keep the profile', async () => {
      const page = await lib.phonePage(browser.defaultBrowserContext());
      await lib.drive(page, base, 'profile-set-diamonds.drive');
      await page.evaluate(() => window.vorbelPage.whenSynced());
      await lib.drive(page, base, 'profile-has-diamonds.drive');
      await browser.close();
      browser = await lib.launch(path.join(work, 'chromium'));
      await lib.drive(await lib.phonePage(browser.defaultBrowserContext()), base, 'profile-has-diamonds.drive');
    });

    await check('storage: a copy cut off by a killed browser loses at most the last change', async () => {
      const page = await lib.phonePage(browser.defaultBrowserContext());
      // The browser dies as soon as the copy of the new change has begun.
      let killed;
      const dead = new Promise((resolve) => { killed = resolve; });
      await page.exposeFunction('vorbelTestSyncStarted', () => {
        browser.process().kill('SIGKILL');
        killed();
      });
      await page.evaluateOnNewDocument(() => {
        const hook = setInterval(() => {
          if (!window.vorbelPage) return;
          clearInterval(hook);
          const sync = window.vorbelPage.sync;
          window.vorbelPage.sync = function () {
            if (window.FS && !window.vorbelPage.syncing) window.vorbelTestSyncStarted();
            sync();
          };
        }, 0);
      });
      page.goto(`${base}/?drive=${encodeURIComponent('/drive/profile-set-more-diamonds.drive')}`).catch(() => {});
      await dead;
      browser = await lib.launch(path.join(work, 'chromium'));
      await lib.drive(await lib.phonePage(browser.defaultBrowserContext()), base, 'profile-kept-after-kill.drive');
    });

    // Last: it stops the server.
    await check('the service worker starts the game without the server; the lobby says it is gone', async () => {
      const page = await lib.phonePage(browser.defaultBrowserContext());
      await page.goto(base + '/');
      await page.evaluate(() => navigator.serviceWorker.ready);
      await lib.waitForNode(page, 'text', 'Got it');
      server.kill();
      await new Promise((resolve) => server.on('exit', resolve));
      await page.reload();
      // Level 1 opens with its help, from the worker's copies alone.
      await lib.waitForNode(page, 'text', 'Got it');
      if (!(await page.evaluate(() => !!navigator.serviceWorker.controller))) throw new Error('no service worker');
      // The lobby says the service is gone.
      await page.goto(base + '/?scene=Vorbel_EditorLevelScene');
      await lib.waitForNode(page, 'text', 'No connection to the level service');
      await page.screenshot({ path: path.join(shotDir, 'web-lobby-offline.png') });
    });
  } finally {
    await browser.close().catch(() => {});
    server.kill();
  }
  const failed = results.filter((r) => !r).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  fs.rmSync(work, { recursive: true, force: true });
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.log(`FAIL ${e.stack || e}`);
  process.exit(1);
});
