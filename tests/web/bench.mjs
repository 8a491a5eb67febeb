// The web build's budgets, measured in headless Chromium with a phone's viewport:
// node tests/web/bench.mjs --root build/web/page [--runs 5] (scripts/web.sh bench runs it).
// Every run is a first visit (a new browser profile: empty caches, no service worker), in a
// browser done with its own start, as a running one is when a link is tapped. Prints each
// figure's median over the runs beside its budget; a benchmark, so it always exits 0
// once it has measured (a figure over budget is marked "OVER"). Also: the first visit's bytes
// with the 1x and the 2x set (no page takes the 3x set); the first frame and the steps a
// second of a dragged level select and of a level being played with the browser held to two
// cores (BENCH_TWO_CORES, default "2,3": taskset's list), with the draw calls and pixels
// filled a frame of the level played (docs/web/frames.md); the slow profile tapped straight
// through to a playable level 1, the loading screen on Lighthouse's own throttling, and
// Lighthouse 12 itself (its mobile profile, three runs, the medians). --trace FILE keeps a
// Chromium trace of level 1 played on two cores and prints where its GPU process's time went.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {
  cellPoint, largestGroup, launchBrowser, option, phone, phonePage, readBoard, repo, sleep, startServer, state, until,
  waitForGame, waitForScreen,
} from './browser.mjs';
import { throttleNetwork } from './network_throttle.mjs';

const root = path.resolve(option('root', path.join(repo, 'build/web/page')));
const runs = Math.max(1, Number(option('runs', '5')));
const MAIN_MENU = 'Layer11';

// A mid-range phone on a poor network: four times slower CPU, 150 ms round trip, 1.6 Mbit/s.
const slowNetwork = { offline: false, latency: 150, download: (1.6e6 / 8), upload: (750e3 / 8) };
// Lighthouse's own mobile throttling as DevTools applies it: 562.5 ms a request, 1.47 Mbit/s.
const lighthouseNetwork = { offline: false, latency: 562.5, download: (1.6e6 * 0.9 / 8), upload: (750e3 * 0.9 / 8) };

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

// A phone's browser is running when a player taps the game's link; one launched a moment ago
// is still starting its own parts (its GPU process, its built-in pages), which on two cores
// took 300 to 800 ms of the first frame's time. The start-up figures are taken once it has
// settled, the first visit's caches and worker still empty; the two-core first frame is also
// taken straight after the launch, for comparison.
const SETTLE_MS = 3000;
const settled = async (browser) => {
  const page = await phonePage(browser);
  await sleep(SETTLE_MS);
  return page;
};

async function firstVisit(server) {
  const { browser, close } = await launchBrowser();
  try {
    const page = await settled(browser);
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

// From the main menu to a playable level 1 (board full, input on), tapping each button as
// soon as it takes a tap: the main menu's play button, level 1, the start panel's button.
async function tapThroughToLevel1(page, seconds) {
  const tapWhenThere = async (find, what) => {
    await until(page, find, null, what, seconds);
    const p = await page.evaluate(find);
    const box = await page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
    await page.touchscreen.tap(box.left + (p.x / 480) * box.width, box.top + ((800 - p.y) / 800) * box.height);
  };
  const ready = (scene) => `(() => { const s = window.orbelune.state(); return s.scene === '${scene}' && !s.transition && s.input; })()`;
  await tapWhenThere(`${ready(MAIN_MENU)} && window.orbelune.find('Button_13')`, 'the play button');
  await tapWhenThere(`${ready('Layer')} && window.orbelune.findText('1')`, 'level 1\'s button');
  // The start panel's button takes a tap once the panel has slid in.
  for (let i = 0; i < 600; i++) {
    await tapWhenThere('window.orbelune.find(\'Button_1\')', 'the start panel');
    await sleep(100);
    if (!(await page.evaluate(() => window.orbelune.find('Button_1')))) break;
  }
  await until(page, () => {
    const s = window.orbelune.state();
    const pieces = window.orbelune.pictures().filter((p) => /^image\/[0-4]\.png$/.test(p.t)).length;
    return s.input && pieces >= 81 && !s.waiting;
  }, null, 'level 1 playable', seconds * 1.5);
}

// A first visit on a slow profile, the player tapping straight through: the main menu's play
// button, level 1, the start panel's button, as soon as each takes a tap. Level 1 is playable
// once its board is full and takes taps.
async function slowVisit(server, network, { tapThrough = true } = {}) {
  const { browser, close } = await launchBrowser();
  try {
    const page = await settled(browser);
    await page.emulateCPUThrottling(4);
    await throttleNetwork(page, network);  // the service worker's requests too
    await page.goto(server.url, { timeout: 60000 });
    await waitForGame(page);
    await waitForScreen(page, MAIN_MENU, 60);
    // The screen is marked when its first frame is drawn, once its pictures are in.
    await until(page, (n) => performance.getEntriesByName(n).length > 0, `orbelune:screen:${MAIN_MENU}`, 'the main menu drawn', 60);
    const out = {
      paint: await page.evaluate(() => (performance.getEntriesByName('first-contentful-paint')[0] || {}).startTime || null),
      loading: await mark(page, 'orbelune:screen:loading'), menu: await mark(page, `orbelune:screen:${MAIN_MENU}`),
    };
    // The loading screen is seen once the HTML shows all its pictures (not before the page's
    // first paint), or the game draws it, whichever comes first: the HTML shows the same
    // screen until the game's frame replaces it (clean_start.mjs compares the two).
    const painted = await mark(page, 'orbelune:loading-painted');
    out.shown = painted === null ? out.loading : Math.min(Math.max(painted, out.paint || 0), out.loading);
    if (!tapThrough) return out;
    await tapThroughToLevel1(page, 60);
    out.level1 = await page.evaluate(() => performance.now());
    return out;
  } finally {
    await close();
  }
}

// The browser held to two cores, as a mid-range phone has them free (never cores 0 and 1
// while another job times itself there: BENCH_TWO_CORES picks them).
const twoCores = process.env.BENCH_TWO_CORES || '2,3';
async function launchOnTwoCores() {
  const wrapper = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'orbelune-taskset-')), 'chromium');
  // Held by taskset alone, the browser still sees every core of the machine, and SwiftShader
  // (its software WebGL) starts a worker for each: where a mount namespace can be made, the
  // browser is shown a machine of those two cores only, as a two-core phone would be.
  const online = path.join(path.dirname(wrapper), 'online');
  fs.writeFileSync(online, `${twoCores}\n`);
  const browserPath = process.env.CHROMIUM || '/usr/bin/chromium';
  fs.writeFileSync(wrapper, [
    '#!/bin/sh',
    `if unshare -m true 2>/dev/null; then`,
    `  exec unshare -m sh -c 'mount --bind "$0" /sys/devices/system/cpu/online 2>/dev/null; b="$1"; shift; exec taskset -c ${twoCores} "$b" "$@"' '${online}' '${browserPath}' "$@"`,
    'fi',
    `exec taskset -c ${twoCores} '${browserPath}' "$@"`, ''].join('\n'), { mode: 0o755 });
  const saved = process.env.CHROMIUM;
  process.env.CHROMIUM = wrapper;
  const launched = await launchBrowser();
  if (saved === undefined) delete process.env.CHROMIUM; else process.env.CHROMIUM = saved;
  return {
    browser: launched.browser,
    close: async () => { await launched.close(); fs.rmSync(path.dirname(wrapper), { recursive: true, force: true }); },
  };
}

async function twoCoreFirstFrame(server, { justLaunched = false } = {}) {
  const { browser, close } = await launchOnTwoCores();
  try {
    const page = justLaunched ? await phonePage(browser) : await settled(browser);
    await page.goto(server.url);
    await waitForGame(page);
    await until(page, () => performance.getEntriesByName('orbelune:first-frame').length > 0, null, 'the first frame');
    return await mark(page, 'orbelune:first-frame');
  } finally {
    await close();
  }
}

// Steps a second while `act` runs for `ms`, from the engine's own step count.
async function stepsWhile(page, ms, act) {
  const s0 = await state(page), t0 = Date.now();
  await act(t0 + ms);
  const s1 = await state(page), t1 = Date.now();
  return ((s1.frame - s0.frame) * 1000) / (t1 - t0);
}

const designToPage = async (page, p) => {
  const r = await page.evaluate(() => {
    const b = document.getElementById('screen').getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  return { x: r.left + (p.x / 480) * r.width, y: r.top + ((800 - p.y) / 800) * r.height };
};

// What the page asks of WebGL while `act` runs for `ms`: draw calls and pixels filled (each
// quad's box inside the scissor) a frame, on the canvas. What the software WebGL of this
// machine costs grows with the pixels filled; a busy machine changes the counts far less
// than the steps (only as more of the taps' animations then overlap in one step). Counted
// by wrapping the context's calls, after the timed runs.
async function drawnWhile(page, ms, act) {
  await page.evaluate(() => {
    const gl = document.getElementById('screen').getContext('webgl2') || document.getElementById('screen').getContext('webgl');
    const proto = Object.getPrototypeOf(gl);
    const seen = (window.__drawn = { frames: 0, calls: 0, pixels: 0 });
    let framebuffer = null, scissorOn = false, scissor = [0, 0, 0, 0], vertices = null, indices = null;
    const wrap = (name, before) => {
      const own = proto[name];
      proto[name] = function (...args) { before.apply(this, args); return own.apply(this, args); };
    };
    wrap('bindFramebuffer', (target, fb) => { framebuffer = fb; });
    wrap('enable', (cap) => { if (cap === gl.SCISSOR_TEST) scissorOn = true; });
    wrap('disable', (cap) => { if (cap === gl.SCISSOR_TEST) scissorOn = false; });
    wrap('scissor', (x, y, w, h) => { scissor = [x, y, w, h]; });
    wrap('bufferData', (target, data, usage, offset, length) => {
      if (!data || !data.buffer) return;
      const from = data.byteOffset + (offset || 0), bytes = length || data.byteLength;
      const copy = data.buffer.slice(from, from + bytes);
      if (target === gl.ARRAY_BUFFER) vertices = new Float32Array(copy, 0, bytes >> 2);
      if (target === gl.ELEMENT_ARRAY_BUFFER) indices = new Uint16Array(copy, 0, bytes >> 1);
    });
    // A vertex is x, y, colour, u, v: five 4-byte words. Rectangles come as two triangles.
    wrap('drawElements', function (mode, count) {
      if (framebuffer || !vertices || !indices) return;
      seen.calls += 1;
      const h = this.drawingBufferHeight;
      const [sx, sy, sw, sh] = scissorOn ? scissor : [0, 0, this.drawingBufferWidth, h];
      for (let t = 0; t + 5 < count; t += 6) {
        let l = Infinity, r = -Infinity, top = Infinity, b = -Infinity;
        for (const k of [indices[t], indices[t + 1], indices[t + 2], indices[t + 5]]) {
          const x = vertices[k * 5], y = vertices[k * 5 + 1];
          l = Math.min(l, x), r = Math.max(r, x), top = Math.min(top, y), b = Math.max(b, y);
        }
        l = Math.max(l, sx), r = Math.min(r, sx + sw), top = Math.max(top, h - sy - sh), b = Math.min(b, h - sy);
        if (r > l && b > top) seen.pixels += (r - l) * (b - top);
      }
    });
    wrap('clear', function () {
      if (framebuffer) return;
      seen.pixels += scissorOn ? scissor[2] * scissor[3] : this.drawingBufferWidth * this.drawingBufferHeight;
    });
    const frame = () => { seen.frames += 1; if (window.__drawn === seen) requestAnimationFrame(frame); };
    requestAnimationFrame(frame);
  });
  await act(Date.now() + ms);
  return page.evaluate(() => {
    const d = window.__drawn;
    window.__drawn = null;
    return { calls: d.calls / Math.max(d.frames, 1), pixels: d.pixels / Math.max(d.frames, 1) };
  });
}

// --trace FILE: a Chromium trace (the GPU process's, compositor's and WebGL's categories) of
// 3 s of level 1 played, taken after the first two-core run's timed parts, kept in FILE; the
// events its GPU process's main thread spent most time inside are printed (nested ones each
// count).
const traceFile = option('trace', '');
async function tracedWhile(page, ms, act) {
  await page.tracing.start({ path: traceFile, categories: ['gpu', 'gpu.angle', 'viz', 'cc', 'toplevel'] });
  await act(Date.now() + ms);
  const trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString());
  const events = trace.traceEvents || trace;
  const names = {};  // "pid/" a process's name, "pid/tid" a thread's
  for (const e of events) {
    if (e.ph === 'M' && e.name === 'process_name') names[`${e.pid}/`] = e.args.name;
    if (e.ph === 'M' && e.name === 'thread_name') names[`${e.pid}/${e.tid}`] = e.args.name;
  }
  const inside = new Map();
  let first = Infinity, last = -Infinity;
  for (const e of events) {
    if (e.ts) first = Math.min(first, e.ts), last = Math.max(last, e.ts);
    if (e.ph !== 'X' || !e.dur || names[`${e.pid}/`] !== 'GPU Process' || names[`${e.pid}/${e.tid}`] !== 'CrGpuMain') continue;
    inside.set(e.name, (inside.get(e.name) || 0) + e.dur);
  }
  console.log(`trace of level 1 played in ${traceFile}: ${((last - first) / 1000).toFixed(0)} ms; the GPU process's main thread inside`);
  for (const [name, us] of [...inside].sort((a, b) => b[1] - a[1]).slice(0, 8))
    console.log(`  ${(us / 1000).toFixed(0).padStart(6)} ms  ${name}`);
}

// Level 1 played: a tap on its largest group every 400 ms until `end`.
async function playLevel1(page, end) {
  while (Date.now() < end) {
    const group = largestGroup(await readBoard(page));
    if (group) {
      const p = await designToPage(page, cellPoint(group));
      await page.touchscreen.tap(p.x, p.y);
    }
    await sleep(400);
  }
}

// On two cores at the phone's 3 device pixels a point: the level select dragged up and down
// under a finger, and level 1 played, a tap on its largest group every 400 ms.
async function twoCoreSmoothness(server, { trace = false } = {}) {
  const { browser, close } = await launchOnTwoCores();
  try {
    const page = await phonePage(browser);
    await page.goto(server.url);
    await waitForGame(page);
    await waitForScreen(page, MAIN_MENU, 60);
    await until(page, () => window.orbelune.state().input && window.orbelune.find('Button_13'), null, 'the play button');
    await sleep(1500);  // every picture in and the title settled
    const play = await page.evaluate(() => window.orbelune.find('Button_13'));
    const at = await designToPage(page, play);
    await page.touchscreen.tap(at.x, at.y);
    await waitForScreen(page, 'Layer', 30);
    await sleep(1500);
    const top = await designToPage(page, { x: 240, y: 600 }), bottom = await designToPage(page, { x: 240, y: 250 });
    const drag = await stepsWhile(page, 4000, async (end) => {
      const finger = await page.touchscreen.touchStart(top.x, top.y);
      for (let i = 0; Date.now() < end; i++) {
        const t = (i % 60) / 30;  // down and back up, a second each way at 30 moves a second
        const f = t < 1 ? t : 2 - t;
        await finger.move(top.x, top.y + (bottom.y - top.y) * f);
        await sleep(33);
      }
      await finger.end();
    });
    // Level 1 from a new start (its files now in the browser's cache).
    await page.reload();
    await waitForGame(page);
    await waitForScreen(page, MAIN_MENU, 60);
    await tapThroughToLevel1(page, 30);
    // At rest: every piece in its cell, the board's fall-in over.
    for (let i = 0; !(await readBoard(page, 0.5)).every((row) => row.every((c) => c >= 0)); i++) {
      if (i > 600) throw new Error('level 1\'s board never came to rest');
      await sleep(50);
    }
    await sleep(500);
    const idle = await stepsWhile(page, 3000, (end) => sleep(end - Date.now()));
    const cpu0 = (await page.evaluate(() => window.orbelune.stats())).drawn;
    const level = await stepsWhile(page, 5000, (end) => playLevel1(page, end));
    const stats = await page.evaluate(() => window.orbelune.stats());
    const cpu = stats.cpu.slice(-Math.min(stats.cpu.length, stats.drawn - cpu0)).sort((a, b) => a - b);
    const drawn = await drawnWhile(page, 4000, (end) => playLevel1(page, end));
    if (trace) await tracedWhile(page, 3000, (end) => playLevel1(page, end));
    return {
      drag, idle, level, levelCpu: cpu.length ? cpu[Math.floor(cpu.length * 0.95)] : 0,
      levelCalls: drawn.calls, levelPixels: drawn.pixels,
    };
  } finally {
    await close();
  }
}

// Every byte of a first visit on a screen of `viewport`, up to the page ready offline.
async function firstVisitBytes(server, viewport) {
  const { browser, close } = await launchBrowser();
  try {
    const page = await browser.newPage();
    await page.setViewport({ ...phone, ...viewport });
    const from = server.sent.length;
    await page.goto(server.url);
    await waitForGame(page);
    await waitForScreen(page, MAIN_MENU, 30);
    await page.evaluate(() => window.orbelune.offlineReady);
    await sleep(300);
    return server.sent.slice(from).reduce((n, s) => n + s.bytes, 0);
  } finally {
    await close();
  }
}
// Screens that take the 1x set (a small phone at 1 device pixel a point: its drawing buffer
// is no bigger than the design area) and the 2x set (every phone at 2 or 3: the buffer holds
// at most 2 pixels a design pixel, so no page downloads the 3x set).
const setScreens = { 1: { width: 360, height: 740, deviceScaleFactor: 1 }, 2: { deviceScaleFactor: 2 } };

// One Lighthouse run on its mobile profile (simulated throttling), with Debian's Chromium.
function lighthouse(url) {
  const out = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'orbelune-lighthouse-')), 'report.json');
  const flags = ['--headless=new', '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const run = spawnSync(path.join(repo, 'tests/web/node_modules/.bin/lighthouse'), [url, '--quiet',
    `--chrome-flags=${flags.join(' ')}`, '--only-categories=performance,accessibility,best-practices,seo',
    '--output=json', `--output-path=${out}`], { env: { ...process.env, CHROME_PATH: process.env.CHROMIUM || '/usr/bin/chromium' }, timeout: 240000 });
  if (!fs.existsSync(out)) throw new Error(`lighthouse: ${run.stderr}`);
  const r = JSON.parse(fs.readFileSync(out, 'utf8'));
  fs.rmSync(path.dirname(out), { recursive: true, force: true });
  const score = (c) => Math.round((r.categories[c].score || 0) * 100);
  return {
    performance: score('performance'), accessibility: score('accessibility'), bestPractices: score('best-practices'), seo: score('seo'),
    fcp: r.audits['first-contentful-paint'].numericValue, lcp: r.audits['largest-contentful-paint'].numericValue,
    cls: r.audits['cumulative-layout-shift'].numericValue, tbt: r.audits['total-blocking-time'].numericValue,
  };
}

const median = (xs) => {
  const s = xs.slice().sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const line = (what, value, unit, budget, within) =>
  console.log(`${what.padEnd(40)} ${value.padStart(9)} ${unit.padEnd(3)} budget ${budget}${within ? '' : '   OVER'}`);

// --only fast,two,smooth,sizes,slow,throttled,lighthouse: some of the figures (default all).
const parts = option('only', 'fast,two,smooth,sizes,slow,throttled,lighthouse').split(',');
const server = await startServer(root, { log: true });
const debug = (r) => { if (process.env.BENCH_DEBUG) console.log(JSON.stringify(r)); return r; };
const repeat = async (n, part, fn) => {
  const out = [];
  if (parts.includes(part)) for (let i = 0; i < n; i++) out.push(debug(await fn(i)));
  return out;
};
try {
  const fast = await repeat(runs, 'fast', () => firstVisit(server));
  const two = await repeat(runs, 'two', () => twoCoreFirstFrame(server));
  const twoCold = await repeat(runs, 'two', () => twoCoreFirstFrame(server, { justLaunched: true }));
  const smooth = await repeat(runs, 'smooth', (i) => twoCoreSmoothness(server, { trace: i === 0 && traceFile !== '' }));
  const sizes = await repeat(1, 'sizes', async () => ({ 1: await firstVisitBytes(server, setScreens[1]), 2: await firstVisitBytes(server, setScreens[2]) }));
  const slow = await repeat(runs, 'slow', () => slowVisit(server, slowNetwork));
  const lhThrottled = await repeat(runs, 'throttled', () => slowVisit(server, lighthouseNetwork, { tapThrough: false }));
  const lh = await repeat(3, 'lighthouse', () => lighthouse(server.url));
  const m = (list, key) => median(list.map((r) => r[key]));
  console.log(`median of ${runs} first visits, headless Chromium, 390 x 844 at 3 device pixels a point`);
  if (fast.length) {
    const ff = m(fast, 'firstFrame'), bf = m(fast, 'beforeFirst'), tot = m(fast, 'total');
    const fps = m(fast, 'fps'), cpu = m(fast, 'frameCpu'), busy = m(fast, 'mainThread');
    line('first frame after navigation start', ff.toFixed(0), 'ms', '<= 500 ms', ff <= 500);
    const bfz = m(fast, 'beforeFirstGzip');
    line('bytes before the first frame, gzipped', (bfz / 1024).toFixed(0), 'KB', '<= 1024 KB', bfz <= 1024 * 1024);
    line('  the same as sent (brotli)', (bf / 1024).toFixed(0), 'KB', '<= 1024 KB', bf <= 1024 * 1024);
    line('first visit, every byte downloaded', (tot / 1024).toFixed(0), 'KB', '<= 3072 KB', tot <= 3 * 1024 * 1024);
    line('main menu steps a second', fps.toFixed(1), '/s', '60', fps >= 59);
    const low = m(fast, 'fpsLow');
    line('  the same at 1 device pixel a point', low.toFixed(1), '/s', '60', low >= 59);
    line('main menu frame CPU, engine (95th pct)', cpu.toFixed(2), 'ms', '<= 4 ms', cpu <= 4);
    line('main menu main-thread time a frame', busy.toFixed(2), 'ms', '<= 4 ms', busy <= 4);
  }
  if (sizes.length) {
    line('first visit, 2x set (390 x 844 at 2)', (sizes[0][2] / 1024).toFixed(0), 'KB', '<= 3072 KB', sizes[0][2] <= 3 * 1024 * 1024);
    line('first visit, 1x set (360 x 740 at 1)', (sizes[0][1] / 1024).toFixed(0), 'KB', '<= 2560 KB', sizes[0][1] <= 2.5 * 1024 * 1024);
  }
  if (two.length || smooth.length) console.log(`two cores (taskset -c ${twoCores}), 3 device pixels a point`);
  if (two.length) {
    const ff2 = median(two);
    line('  first frame after navigation start', ff2.toFixed(0), 'ms', '<= 500 ms', ff2 <= 500);
    line('    the same, the browser just launched', median(twoCold).toFixed(0), 'ms', '', true);
  }
  if (smooth.length) {
    const drag = m(smooth, 'drag'), played = m(smooth, 'level');
    line('  level select dragged: steps a second', drag.toFixed(1), '/s', '>= 55', drag >= 55);
    line('  level 1 played with taps: steps a second', played.toFixed(1), '/s', '>= 55', played >= 55);
    line('    the same, no taps', m(smooth, 'idle').toFixed(1), '/s', '', true);
    line('    engine CPU of a frame with taps (95th pct)', m(smooth, 'levelCpu').toFixed(2), 'ms', '', true);
    line('    pixels filled a frame with taps', (m(smooth, 'levelPixels') / 1000).toFixed(0), 'K', '', true);
    line('    draw calls a frame with taps', m(smooth, 'levelCalls').toFixed(1), '', '', true);
  }
  if (slow.length) {
    const ls = m(slow, 'loading'), ms = m(slow, 'menu'), l1 = m(slow, 'level1'), lp = m(slow, 'paint'), lw = m(slow, 'shown');
    console.log('throttled: CPU x4, network 150 ms round trip, 1.6 Mbit/s down');
    line('first contentful paint (HTML)', lp.toFixed(0), 'ms', '', true);
    line('loading screen shown, all its pictures', lw.toFixed(0), 'ms', '<= 2000 ms', lw <= 2000);
    line('  the same drawn by the game, its bar moving', ls.toFixed(0), 'ms', '', true);
    line('main menu drawn', ms.toFixed(0), 'ms', '<= 5000 ms', ms <= 5000);
    line('level 1 playable, tapped straight through', l1.toFixed(0), 'ms', '<= 8000 ms', l1 <= 8000);
  }
  if (lhThrottled.length) {
    const tp = m(lhThrottled, 'paint'), tl = m(lhThrottled, 'loading'), tm = m(lhThrottled, 'menu'), tw = m(lhThrottled, 'shown');
    console.log('Lighthouse\'s throttling: CPU x4, 562.5 ms a request, 1.47 Mbit/s down');
    line('first contentful paint (HTML)', tp.toFixed(0), 'ms', '', true);
    line('loading screen shown, all its pictures', tw.toFixed(0), 'ms', '<= 2000 ms', tw <= 2000);
    line('  the same drawn by the game, its bar moving', tl.toFixed(0), 'ms', '', true);
    line('main menu drawn', tm.toFixed(0), 'ms', '', true);
  }
  if (lh.length) {
    console.log('Lighthouse 12.2.3, mobile, median of 3 runs');
    for (const [key, label] of [['performance', 'Performance'], ['accessibility', 'Accessibility'], ['bestPractices', 'Best Practices'], ['seo', 'SEO']]) {
      const v = m(lh, key);
      line(`  ${label}`, String(v), '', '>= 95', v >= 95);
    }
    const fcp = m(lh, 'fcp'), cls = m(lh, 'cls'), tbt = m(lh, 'tbt'), lcp = m(lh, 'lcp');
    line('  first contentful paint', fcp.toFixed(0), 'ms', '', true);
    line('  largest contentful paint', lcp.toFixed(0), 'ms', '', true);
    line('  cumulative layout shift', cls.toFixed(3), '', '< 0.1', cls < 0.1);
    line('  total blocking time', tbt.toFixed(0), 'ms', '', true);
  }
} finally {
  server.stop();
}
