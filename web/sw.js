// The service worker: keeps a copy of the page, its scripts and the game, so
// that the game starts without a network after the first visit, and of the
// player's guide once it has been opened. Requests for
// the page's own files go to the network first, so a published update shows
// at once, and fall back to the copy when the network fails; every answer
// that arrives refreshes the copy.
const cacheName = 'mzq-site';
const files = ['./', 'host.js', 'page.css', 'mzq.js', 'mzq.wasm', 'xterm.mjs', 'xterm.css'];
// Not fetched with the page (a first visit downloads only what the game
// needs), but kept from its first opening on.
const keptOnceOpened = ['help.html'];
const pageKey = new URL('./', self.registration.scope).href;
const kept = new Set([...files, ...keptOnceOpened].map((file) => new URL(file, self.registration.scope).href));

// The file's address without the query ("./?instant" is the page), and the
// page by one name whether it was asked for as "./" or "index.html".
function keyOf(request) {
  const url = new URL(request.url);
  const key = url.origin + url.pathname;
  return key === pageKey + 'index.html' ? pageKey : key;
}

// The page registers this worker once it has loaded every file, so the first
// copy is taken from the browser's cache ('force-cache': fresh or not) and
// the first visit downloads each file once. The page itself is taken from
// the address the visitor opened, which the browser's cache knows.
async function firstCopy() {
  const pages = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
  const opened = pages.map((page) => page.url).find((url) => keyOf({ url }) === pageKey);
  const cache = await caches.open(cacheName);
  await Promise.all(files.map(async (file) => {
    const request = new Request(file === './' && opened ? opened : file, { cache: 'force-cache' });
    const response = await fetch(request);
    if (!response.ok) throw new Error(`${file}: HTTP ${response.status}`);
    await cache.put(keyOf(request), response);
  }));
}

self.addEventListener('install', (event) => {
  event.waitUntil(firstCopy().then(() => self.skipWaiting()));
});

// The first visit's page is taken over at once, so that its later loads
// (a restart's wasm, say) are kept too.
self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

// The answer goes to the page while its copy is still being stored.
async function networkFirst(event) {
  const key = keyOf(event.request);
  const cache = await caches.open(cacheName);
  try {
    const response = await fetch(event.request);
    if (response.ok) event.waitUntil(cache.put(key, response.clone()));
    return response;
  } catch (error) {
    const copy = await cache.match(key);
    if (copy) return copy;
    throw error;
  }
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET' || !kept.has(keyOf(event.request))) return;
  event.respondWith(networkFirst(event));
});
