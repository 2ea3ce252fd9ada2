// Offline play after the first visit: the game's files are kept when the worker installs, every
// later request is answered from the network when there is one (so a new build arrives at once)
// and kept again, and without a network the kept copy answers.
const CACHE = 'orbkart';
const FILES = ['./', 'index.html', 'orbkart.js', 'orbkart.wasm', 'orbkart.data',
               'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(FILES);
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

// The page's options live in its address; the one kept page serves them all.
function keyOf(request) {
  const url = new URL(request.url);
  url.search = '';
  return url.href;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    try {
      const response = await fetch(request);
      if (response.ok) event.waitUntil(cache.put(keyOf(request), response.clone()));
      return response;
    } catch (error) {
      const kept = await cache.match(keyOf(request));
      if (kept) return kept;
      throw error;
    }
  })());
});
