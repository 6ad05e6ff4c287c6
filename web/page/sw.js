// The service worker: keeps the game's files so the page starts without a network.
// Files with a content hash in their name never change; the page itself is asked for
// first and taken from the cache when the network is gone. Everything else (the level
// service) goes to the network, and fails there as it would without the worker.
const CACHE = 'vorbel-@VERSION@';
const FILES = @FILE_LIST@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('vorbel-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  const path = url.pathname.replace(/^\//, './');
  if (path === './' || path === './index.html' || path === './manifest.webmanifest') {
    event.respondWith(fetch(event.request)
      .then((answer) => {
        if (answer.ok) caches.open(CACHE).then((cache) => cache.put(path, answer.clone()));
        return answer;
      })
      .catch(() => caches.match(path)));
  } else if (FILES.includes(path)) {
    event.respondWith(caches.match(path).then((hit) => hit || fetch(event.request)));
  }
});
