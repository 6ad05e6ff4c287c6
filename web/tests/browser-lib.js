// What the browser tests and the web benchmark share: Debian's Chromium started headless
// through puppeteer-core, pages of the game, drive scripts run in the page, and real
// touches aimed at the game's nodes.
'use strict';
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

function chromiumPath() {
  if (process.env.VORBEL_CHROMIUM) return process.env.VORBEL_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    const candidate = path.join(dir, 'chromium');
    if (dir && fs.existsSync(candidate)) return candidate;
  }
  throw new Error('no chromium on PATH: run scripts/setup.sh');
}

// A phone-sized window at twice the density; WebGL through SwiftShader.
async function launch(userDataDir) {
  const args = ['--headless=new', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--disable-quic', '--autoplay-policy=no-user-gesture-required'];
  // Chromium refuses to start as root with its sandbox on.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, userDataDir,
    defaultViewport: null, protocolTimeout: 180000, dumpio: !!process.env.VORBEL_BROWSER_LOG });
}

async function phonePage(context) {
  const page = await context.newPage();
  await page.setViewport({ width: 405, height: 720, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  page.lines = [];
  page.on('console', (m) => page.lines.push(m.text()));
  page.on('pageerror', (e) => page.lines.push('page error: ' + e.message));
  return page;
}

function lastLines(page, n = 20) {
  return page.lines.filter((l) => !l.startsWith('[info]')).slice(-n).join('\n');
}

// Runs a drive script of the site in the page; resolves with the page once it ended.
async function drive(page, base, script, query = '') {
  await page.goto(`${base}/?drive=${encodeURIComponent('/drive/' + script)}${query}`);
  await page.waitForFunction(() => document.title.startsWith('vorbel drive: exit'), { timeout: 150000 });
  const title = await page.title();
  if (title !== 'vorbel drive: exit 0') throw new Error(`${script}: ${title}\n${lastLines(page)}`);
  return page;
}

// One animation frame of the page (the game's loop runs in it).
function frame(page) {
  return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
}

// Where on the page (CSS pixels) the game shows a node: the centre of its rectangle on
// the 720x1280 layout, through the letterbox. Null while none is shown.
function probe(page, kind, value) {
  return page.evaluate(([kind, value]) => {
    if (!window.Module || !window.Module.calledRun) return null;
    const answer = window.Module.ccall('vorbel_probe', 'string', ['string', 'string'], [kind, value]);
    if (!answer) return null;
    const [x, y, w, h] = answer.split(' ').map(Number);
    const c = document.getElementById('canvas').getBoundingClientRect();
    const scale = Math.min(c.width / 720, c.height / 1280);
    const left = c.left + (c.width - 720 * scale) / 2;
    const top = c.top + (c.height - 1280 * scale) / 2;
    return { x: left + (x + w / 2) * scale, y: top + (y + h / 2) * scale, scale };
  }, [kind, value]);
}

async function waitForNode(page, kind, value, timeout = 30000) {
  await page.waitForFunction(([kind, value]) => window.Module && window.Module.calledRun &&
    window.Module.ccall('vorbel_probe', 'string', ['string', 'string'], [kind, value]) !== '',
  { timeout, polling: 'raf' }, [kind, value]);
  return probe(page, kind, value);
}

// The same once the node has stopped moving (dialogs slide and scale in).
async function waitForSteadyNode(page, kind, value, timeout = 30000) {
  const end = Date.now() + timeout;
  let last = await waitForNode(page, kind, value, timeout);
  for (let still = 0; still < 10; ) {
    if (Date.now() > end) throw new Error(`${kind} ${value} kept moving`);
    await frame(page);
    const now = await probe(page, kind, value);
    still = now && last && now.x === last.x && now.y === last.y ? still + 1 : 0;
    last = now;
  }
  return last;
}

async function waitForNoNode(page, kind, value, timeout = 30000) {
  await page.waitForFunction(([kind, value]) =>
    window.Module.ccall('vorbel_probe', 'string', ['string', 'string'], [kind, value]) === '',
  { timeout, polling: 'raf' }, [kind, value]);
}

// Real touch events through the DevTools protocol, one finger, a frame between moves.
async function touches(page) {
  const cdp = await page.createCDPSession();
  const send = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  return {
    async tap(at) {
      await send('touchStart', [{ x: at.x, y: at.y, id: 1 }]);
      await frame(page);
      await send('touchEnd', []);
      await frame(page);
    },
    async drag(from, dx, dy, steps = 10) {
      await send('touchStart', [{ x: from.x, y: from.y, id: 1 }]);
      await frame(page);
      for (let k = 1; k <= steps; k++) {
        await send('touchMove', [{ x: from.x + (dx * k) / steps, y: from.y + (dy * k) / steps, id: 1 }]);
        await frame(page);
      }
      await send('touchEnd', []);
      await frame(page);
    },
  };
}

module.exports = { launch, phonePage, drive, frame, probe, waitForNode, waitForSteadyNode, waitForNoNode, touches, lastLines };
