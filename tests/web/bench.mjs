// The web build's budgets, measured in headless Chromium with a phone's viewport:
// node tests/web/bench.mjs --root build/web/page [--runs 5] (scripts/web.sh bench runs it).
// Every run is a first visit (a new browser profile: empty caches, no service worker). Prints
// each figure's median over the runs beside its budget; a benchmark, so it always exits 0
// once it has measured (a figure over budget is marked "OVER").
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {
  launchBrowser, option, phone, phonePage, repo, sleep, startServer, state, until, waitForGame, waitForScreen,
} from './browser.mjs';

const root = path.resolve(option('root', path.join(repo, 'build/web/page')));
const runs = Math.max(1, Number(option('runs', '5')));
const MAIN_MENU = 'Layer11';

// A mid-range phone on a poor network: four times slower CPU, 150 ms round trip, 1.6 Mbit/s.
const slowNetwork = { offline: false, latency: 150, download: (1.6e6 / 8), upload: (750e3 / 8) };

const mark = (page, name) => page.evaluate((n) => {
  const e = performance.getEntriesByName(n)[0];
  return e ? e.startTime : null;
}, name);

// What had arrived by a moment of the page's clock: bytes on the wire (headers aside, as the
// server compressed them: brotli) and the same files gzipped, as the budget counts them.
async function bytesBy(page, ms) {
  const arrived = await page.evaluate((limit) => {
    const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
    return entries.filter((e) => e.responseEnd <= limit)
      .map((e) => ({ path: new URL(e.name).pathname, wire: e.encodedBodySize }));
  }, ms);
  let wire = 0, gzipped = 0;
  for (const a of arrived) {
    wire += a.wire;
    const file = path.join(root, decodeURIComponent(a.path).replace(/\/$/, '/index.html'));
    if (!a.wire || !fs.existsSync(file)) continue;
    const body = fs.readFileSync(file);
    gzipped += /\.(png|jpe?g|ogg)$/i.test(file) ? body.length : zlib.gzipSync(body, { level: 9 }).length;
  }
  return { wire, gzipped };
}

async function firstVisit(server) {
  const { browser, close } = await launchBrowser();
  try {
    const page = await phonePage(browser);
    const from = server.sent.length;
    await page.goto(server.url);
    await waitForGame(page);
    await until(page, () => performance.getEntriesByName('orbelune:first-frame').length > 0, null, 'the first frame');
    const firstFrame = await mark(page, 'orbelune:first-frame');
    const { wire: beforeFirst, gzipped: beforeFirstGzip } = await bytesBy(page, firstFrame);
    await waitForScreen(page, MAIN_MENU, 30);
    await page.evaluate(() => window.orbelune.offlineReady);
    await sleep(300);  // the worker's last answers logged
    const total = server.sent.slice(from).reduce((n, s) => n + s.bytes, 0);

    // The main menu, settled: steps a second, and the CPU of a frame.
    await sleep(2500);
    const cdp = await page.createCDPSession();
    await cdp.send('Performance.enable');
    const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
    const s0 = await state(page), t0 = Date.now(), b0 = await busy();
    const d0 = (await page.evaluate(() => window.orbelune.stats())).drawn;
    await sleep(3000);
    const s1 = await state(page), t1 = Date.now(), b1 = await busy();
    const stats = await page.evaluate(() => window.orbelune.stats());
    const steps = s1.frame - s0.frame;
    const cpu = stats.cpu.slice(-Math.min(stats.cpu.length, stats.drawn - d0)).sort((a, b) => a - b);
    // The same at one device pixel a point: what the software WebGL of this machine costs.
    await page.setViewport({ ...phone, deviceScaleFactor: 1 });
    await sleep(1000);
    const s2 = await state(page), t2 = Date.now();
    await sleep(3000);
    const s3 = await state(page), t3 = Date.now();
    return {
      firstFrame, beforeFirst, beforeFirstGzip, total,
      fps: (steps * 1000) / (t1 - t0),
      fpsLow: ((s3.frame - s2.frame) * 1000) / (t3 - t2),
      frameCpu: cpu.length ? cpu[Math.floor(cpu.length * 0.95)] : 0,
      mainThread: steps ? ((b1 - b0) * 1000) / steps : 0,
    };
  } finally {
    await close();
  }
}

async function slowVisit(server) {
  const { browser, close } = await launchBrowser();
  try {
    const page = await phonePage(browser);
    await page.emulateCPUThrottling(4);
    await page.emulateNetworkConditions(slowNetwork);
    await page.goto(server.url, { timeout: 60000 });
    await waitForGame(page);
    await waitForScreen(page, MAIN_MENU, 60);
    return { loading: await mark(page, 'orbelune:screen:loading'), menu: await mark(page, `orbelune:screen:${MAIN_MENU}`) };
  } finally {
    await close();
  }
}

const median = (xs) => {
  const s = xs.slice().sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const line = (what, value, unit, budget, within) =>
  console.log(`${what.padEnd(40)} ${value.padStart(9)} ${unit.padEnd(3)} budget ${budget}${within ? '' : '   OVER'}`);

const server = await startServer(root, { log: true });
try {
  const fast = [], slow = [];
  for (let i = 0; i < runs; i++) { fast.push(await firstVisit(server)); if (process.env.BENCH_DEBUG) console.log(JSON.stringify(fast[fast.length - 1])); }
  for (let i = 0; i < runs; i++) slow.push(await slowVisit(server));
  const m = (list, key) => median(list.map((r) => r[key]));
  console.log(`median of ${runs} first visits, headless Chromium, 390 x 844 at 3 device pixels a point`);
  const ff = m(fast, 'firstFrame'), bf = m(fast, 'beforeFirst'), tot = m(fast, 'total');
  const fps = m(fast, 'fps'), cpu = m(fast, 'frameCpu'), busy = m(fast, 'mainThread');
  line('first frame after navigation start', ff.toFixed(0), 'ms', '<= 500 ms', ff <= 500);
  const bfz = m(fast, 'beforeFirstGzip');
  line('bytes before the first frame, gzipped', (bfz / 1024).toFixed(0), 'KB', '<= 1024 KB', bfz <= 1024 * 1024);
  line('  the same as sent (brotli)', (bf / 1024).toFixed(0), 'KB', '<= 1024 KB', bf <= 1024 * 1024);
  line('first visit, every byte downloaded', (tot / 1024).toFixed(0), 'KB', '<= 2560 KB', tot <= 2.5 * 1024 * 1024);
  line('main menu steps a second', fps.toFixed(1), '/s', '60', fps >= 59);
  const low = m(fast, 'fpsLow');
  line('  the same at 1 device pixel a point', low.toFixed(1), '/s', '60', low >= 59);
  line('main menu frame CPU, engine (95th pct)', cpu.toFixed(2), 'ms', '<= 4 ms', cpu <= 4);
  line('main menu main-thread time a frame', busy.toFixed(2), 'ms', '<= 4 ms', busy <= 4);
  const ls = m(slow, 'loading'), ms = m(slow, 'menu');
  console.log('throttled: CPU x4, network 150 ms round trip, 1.6 Mbit/s down');
  line('loading screen drawn', ls.toFixed(0), 'ms', '<= 2000 ms', ls <= 2000);
  line('main menu drawn', ms.toFixed(0), 'ms', '<= 5000 ms', ms <= 5000);
} finally {
  server.stop();
}
