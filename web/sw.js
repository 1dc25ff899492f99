// The service worker: keeps a copy of the page, its scripts and the game, so
// that the game starts without a network after the first visit. Requests for
// the page's own files go to the network first, so a published update shows
// at once, and fall back to the copy when the network fails; every answer
// that arrives refreshes the copy.
const cacheName = 'mzq-site';
const files = ['./', 'index.html', 'host.js', 'page.css', 'mzq.js', 'mzq.wasm', 'xterm.js',
  'xterm.css'];
const kept = new Set(files.map((file) => new URL(file, self.registration.scope).href));

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName)
    .then((cache) => cache.addAll(files.map((file) => new Request(file, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

// The first visit's page is taken over at once, so that its later loads
// (a restart's wasm, say) are kept too.
self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

// The file's address without the query: "./?instant" is the page.
function keyOf(request) {
  const url = new URL(request.url);
  return url.origin + url.pathname;
}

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
