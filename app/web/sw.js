// The service worker: keeps every file of the game, so that after the first visit the game
// starts with no network at all. A new build is a new cache; the old one goes once no page
// uses it any more. The page registers it only once all its files have arrived, so that
// the copies come from the browser's cache instead of a second download.
/*files*/
const CACHE = 'orbelune-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('orbelune-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The game's own files from the cache first (the address's query, e.g. a seed, aside).
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((hit) => hit || fetch(request)));
});
