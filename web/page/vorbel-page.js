// The page around the game: starts the program with the arguments its address asks for,
// keeps the player's folder in the browser's storage, and does for the program what only
// the page can (links, sharing, vibration, the text field, the marks its tests read).
//   ?level=N  ?scene=NAME  ?drive=PATH[&scene=NAME][&level=N]
(function () {
  'use strict';
  const files = window.vorbelFiles || {};
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const field = document.getElementById('text');
  const status = document.getElementById('status');
  const DATA = '/data';
  const SCRIPT = '/drive.drive';

  const page = {
    firstFrameMs: null,
    frameTimes: [],
    syncs: 0,
    syncing: false,
    syncAgain: false,
    syncWaiters: [],
    wantText: false,
    driveExit: null,
  };
  window.vorbelPage = page;

  function call(name, types, values) {
    window.Module.ccall(name, null, types, values);
  }

  // ---------------------------------------------------------------- storage
  // The folder lives in memory; after each commit it is copied to IndexedDB in one
  // transaction, so an interrupted copy leaves the last complete one. Copies never overlap:
  // a commit during a copy asks for one more.
  page.sync = function () {
    if (page.syncing) {
      page.syncAgain = true;
      return;
    }
    page.syncing = true;
    FS.syncfs(false, function (err) {
      page.syncing = false;
      page.syncs++;
      if (err) console.error('vorbel: storage copy failed: ' + err);
      if (page.syncAgain) {
        page.syncAgain = false;
        page.sync();
        return;
      }
      const waiters = page.syncWaiters.splice(0);
      waiters.forEach(function (w) { w(); });
    });
  };
  // Resolves once no copy is running or asked for (tests and page hide).
  page.whenSynced = function () {
    if (!page.syncing) return Promise.resolve();
    return new Promise(function (resolve) { page.syncWaiters.push(resolve); });
  };
  // A page going to the background may be frozen or closed without another word.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && window.FS) page.sync();
  });
  window.addEventListener('pagehide', function () { if (window.FS) page.sync(); });

  // ---------------------------------------------------------------- the host's helpers
  page.openUrl = function (url) {
    try {
      window.open(url, '_blank', 'noopener');
      return true;
    } catch (e) {
      return false;
    }
  };
  page.canShare = function () { return typeof navigator.share === 'function'; };
  page.share = function (text, url, answer) {
    const data = url ? { text: text, url: url } : { text: text };
    navigator.share(data).then(function () {
      if (answer) call('vorbel_share_answered', ['number', 'string'], [1, '']);
    }, function (e) {
      if (answer) call('vorbel_share_answered', ['number', 'string'], [0, String((e && e.message) || e)]);
    });
  };
  page.vibrate = function (pattern) {
    if (typeof navigator.vibrate !== 'function') return false;
    const ms = pattern.split(',').map(Number).filter(function (n) { return n >= 0 && n < 10000; });
    return navigator.vibrate(ms.length === 1 ? ms[0] : ms);
  };

  // ---------------------------------------------------------------- the text field
  page.textField = function (on) {
    page.wantText = on;
    if (on) {
      field.value = '';
      field.focus({ preventScroll: true });
    } else {
      field.blur();
      canvas.focus({ preventScroll: true });
    }
  };
  field.addEventListener('input', function () {
    if (!field.value) return;
    call('vorbel_text_input', ['string'], [field.value]);
    field.value = '';
  });
  field.addEventListener('keydown', function (e) {
    if (e.key === 'Backspace' || e.key === 'Enter') {
      call('vorbel_text_key', ['number'], [e.key === 'Enter' ? 1 : 0]);
      e.preventDefault();
    }
  });
  // A phone raises its keyboard only for a focus given during a touch.
  canvas.addEventListener('touchend', function () {
    if (page.wantText) field.focus({ preventScroll: true });
  });
  canvas.addEventListener('pointerdown', function () {
    if (!page.wantText) canvas.focus({ preventScroll: true });
  });

  // ---------------------------------------------------------------- marks
  page.firstFrame = function () {
    page.firstFrameMs = performance.now();
    if (status) status.remove();
    console.log('vorbel: first frame after ' + page.firstFrameMs.toFixed(0) + ' ms');
  };
  page.frameTime = function (ms) {
    page.frameTimes.push(ms);
    if (page.frameTimes.length > 7200) page.frameTimes.splice(0, 3600);
  };
  page.driveFinished = function (code) {
    page.driveExit = code;
    console.log('vorbel drive: exit ' + code);
    document.title = 'vorbel drive: exit ' + code;
  };

  // ---------------------------------------------------------------- the program
  const args = ['--server', location.origin];
  const drive = params.get('drive');
  let driveUrl = null;
  if (drive !== null) {
    driveUrl = new URL(drive, location.href);
    args.push('drive', SCRIPT);
  }
  if (params.has('scene')) args.push('--scene', params.get('scene'));
  if (params.has('level')) args.push('--level', params.get('level'));

  window.Module = {
    canvas: canvas,
    arguments: args,
    vorbelPage: page,
    locateFile: function (name) { return files[name] || name; },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    preRun: [function () {
      FS.mkdir(DATA);
      FS.mount(IDBFS, {}, DATA);
      addRunDependency('vorbel-data');
      FS.syncfs(true, function (err) {
        if (err) console.error('vorbel: stored data could not be read: ' + err);
        removeRunDependency('vorbel-data');
      });
      if (driveUrl) {
        addRunDependency('vorbel-drive');
        // Only a script of this site: the page runs nothing from elsewhere.
        const fetched = driveUrl.origin === location.origin
          ? fetch(driveUrl).then(function (r) { return r.ok ? r.text() : Promise.reject(new Error('HTTP ' + r.status)); })
          : Promise.reject(new Error('not a script of this site'));
        fetched.then(function (text) {
          FS.writeFile(SCRIPT, text);
          removeRunDependency('vorbel-drive');
        }, function (e) {
          console.error('vorbel drive: cannot read the script ' + drive + ': ' + e.message);
          page.driveFinished(2);
        });
      }
    }],
  };

  const program = document.createElement('script');
  program.src = files['vorbel.js'] || 'vorbel.js';
  document.body.appendChild(program);

  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.warn('vorbel: no offline start: ' + e.message);
      });
    });
  }
})();
