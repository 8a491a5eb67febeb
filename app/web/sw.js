// The service worker: the game with no network, and every build whole. Each build is a cache
// of its own ("orbelune-" + the build's version) holding its page and its files, which carry
// their content's hash in their names (make_page.mjs), so a page only ever meets files of its
// own build, whatever the host's caching does.
//
// On the first visit it keeps what a start up to the first level needs (the page, the code,
// those screens' pictures, in the order the page asks for them, so mostly from the browser's
// cache), also after the page is closed, and then takes over; the page keeps what it fetched
// before that, and this worker every file that passes through it: a player who has seen the
// main menu can start again offline and play. A new
// build is installed whole, past the browser's cache, before it is used: at the next start,
// or when the player taps the main menu's "A new version is ready". Its page must be its own:
// a host that still serves the old page beside the new worker fails the install, which the
// browser tries again later.
//
// Pictures come in three sets, by density (DENSITY names the set of each picture's address):
// the worker keeps the set the page draws from, which the page writes down in the cache
// before it registers the worker ("density", see page.js), the 1x set where it has not.
/*files*/
const CACHE = 'orbelune-' + VERSION;
const KEPT = new Set(FILES.map((f) => new URL(f, self.location).href));
const PAGE = new URL('./', self.location).href;
const HASHED = /\.[0-9a-f]{10}\.[a-z0-9]+$/i;  // a name that carries its content's hash

// One file of this build into its cache. A hashed name can be taken from any cache that has
// it (an earlier build's) or from the browser's cache; the page is always asked of the host.
async function keepOne(cache, address) {
  const url = new URL(address, self.location).href;
  if (await cache.match(url)) return;
  const hashed = HASHED.test(new URL(url).pathname);
  if (hashed) {
    const earlier = await caches.match(url);
    if (earlier) return cache.put(url, earlier);
  }
  const response = await fetch(url, { cache: hashed ? 'force-cache' : 'no-cache', credentials: 'same-origin' });
  if (!response.ok) throw new Error(`${address}: HTTP ${response.status}`);
  if (url === PAGE) {
    const text = await response.clone().text();
    if (!text.includes(`"version":"${VERSION}"`)) throw new Error('the host serves another build\'s page beside this worker');
  }
  return cache.put(url, response);
}

const DENSITY_KEY = new URL('density', self.location).href;
async function pageDensity() {
  const kept = await caches.match(DENSITY_KEY).catch(() => null);
  const d = kept ? Number(await kept.text()) : 1;
  return [1, 2, 3].includes(d) ? d : 1;
}
const ofDensity = (list, d) => list.filter((f) => !DENSITY[f] || DENSITY[f] === d);

async function keep(all) {
  const cache = await caches.open(CACHE);
  const queue = ofDensity(all, await pageDensity());
  // Two at a time beside the page's four (web_runtime_files.js): six, a host's connections.
  const lanes = Array.from({ length: 2 }, async () => {
    while (queue.length) await keepOne(cache, queue.shift());
  });
  await Promise.all(lanes);
}

self.addEventListener('install', (event) => {
  // An update is kept whole before it may be used; a first visit needs only a start.
  const update = Boolean(self.registration.active);
  event.waitUntil(keep(update ? FILES : SHELL).then(() => (update ? undefined : self.skipWaiting())));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('orbelune-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
  // The page that plays asks for this build once the player agreed (or before its game starts).
  if (event.data === 'activate') self.skipWaiting();
  // Whether what a start needs is kept: the page's "ready for offline".
  if (event.data && event.data.ready && event.ports[0]) {
    const port = event.ports[0];
    Promise.all([caches.open(CACHE), pageDensity()])
      .then(([cache, d]) => Promise.all(ofDensity(SHELL, d).map((f) => cache.match(new URL(f, self.location).href))))
      .then((hits) => port.postMessage(event.data.ready === VERSION && hits.every(Boolean)), () => port.postMessage(false));
  }
});

// The settings file is the publisher's: asked of the host each time, the last copy kept for
// offline starts, and "no settings" when there is neither (never a failed request).
async function settings(request) {
  const cache = await caches.open(CACHE);
  try {
    const response = await fetch(request, { cache: 'no-cache' });
    if (response.ok) {
      await cache.put(request.url, response.clone());
      return response;
    }
  } catch (e) { /* offline */ }
  const kept = await cache.match(request.url);
  return kept || new Response('{}', { headers: { 'Content-Type': 'application/json' } });
}

async function answer(request) {
  const cache = await caches.open(CACHE);
  const url = new URL(request.url);
  // The game's page, whatever its address's query (a seed, say).
  const key = request.mode === 'navigate' && (url.href.split(/[?#]/)[0] === PAGE || url.pathname.endsWith('/index.html'))
    ? PAGE : url.href.split('#')[0];
  const hit = await cache.match(key, { ignoreSearch: true });
  if (hit) return hit;
  let response;
  try {
    response = await fetch(request);
  } catch (e) {
    // Offline, and not kept yet: an answer the page reads as "not here now" (it plays on
    // without the file), rather than a failed request.
    return new Response('', { status: 503, statusText: 'Offline' });
  }
  // What this build keeps, kept as it passes (its page only as the install checked it).
  const base = url.origin + url.pathname;
  if (response.ok && key !== PAGE && KEPT.has(base)) await cache.put(base, response.clone());
  return response;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin || !url.href.startsWith(new URL('./', self.location).href)) return;
  if (url.pathname.endsWith('/host.json')) return event.respondWith(settings(request));
  // Whatever goes wrong here (a cache the browser refuses, say), the page gets an answer.
  event.respondWith(answer(request).catch(() => fetch(request).catch(() => new Response('', { status: 503, statusText: 'Offline' }))));
});
