// What the browser tests and the budgets share: the page's server on 127.0.0.1 (stopped by
// its process id), Debian's Chromium driven by puppeteer-core with a phone's viewport, taps
// with real touch events at design points, and the game's state read through the page.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, '../..');

export const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

export function option(name, fallback) {
  const i = process.argv.indexOf(`--${name}`);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

// With { log: true } the server's answers are kept in `sent` ({status, bytes, path}).
export async function startServer(root, { log = false } = {}) {
  const child = spawn(process.execPath,
    [path.join(repo, 'scripts/web_server.mjs'), '--root', root, '--port', '0', ...(log ? ['--log'] : [])],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const sent = [];
  const url = await new Promise((resolve, reject) => {
    let text = '';
    let found = false;
    const timer = setTimeout(() => reject(new Error('the server did not start')), 10000);
    child.stdout.on('data', (d) => {
      text += d;
      let nl;
      while ((nl = text.indexOf('\n')) >= 0) {
        const line = text.slice(0, nl);
        text = text.slice(nl + 1);
        const m = /^serving (http:\/\/127\.0\.0\.1:\d+\/)/.exec(line);
        const a = /^sent (\d+) (\d+) (.*)$/.exec(line);
        if (m && !found) { found = true; clearTimeout(timer); resolve(m[1]); }
        if (a) sent.push({ status: Number(a[1]), bytes: Number(a[2]), path: a[3] });
      }
    });
    child.on('exit', (code) => { clearTimeout(timer); reject(new Error(`the server ended (${code})`)); });
  });
  return { url, sent, stop: () => { try { process.kill(child.pid, 'SIGTERM'); } catch { /* gone */ } } };
}

export async function launchBrowser() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orbelune-chromium-'));
  const args = ['--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
    '--disable-features=Translate,MediaRouter'];
  // Chromium refuses to start as root with its sandbox; users of this script are not root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, userDataDir: dir, args,
  });
  return { browser, close: async () => { await browser.close().catch(() => {}); fs.rmSync(dir, { recursive: true, force: true }); } };
}

// A phone's page; `sharp: false` draws at one device pixel a point, for checks that need no
// picture (software WebGL fills nine times fewer pixels).
export async function phonePage(browser, { sharp = true } = {}) {
  const page = await browser.newPage();
  await page.setViewport(sharp ? phone : { ...phone, deviceScaleFactor: 1 });
  page.on('pageerror', (e) => console.log(`  page error: ${e.message}`));
  return page;
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export async function until(page, fn, arg, what, seconds = 20) {
  try {
    await page.waitForFunction(fn, { timeout: seconds * 1000, polling: 50 }, arg);
  } catch {
    throw new Error(`timed out waiting for ${what}`);
  }
}

export const state = (page) => page.evaluate(() => window.orbelune.state());
export const waitForGame = (page) => until(page, () => window.orbelune && window.orbelune.running, null, 'the game to start');
// Until the screen is up and no transition runs (none takes touches or keys).
export const waitForScreen = (page, name, seconds) =>
  until(page, (n) => {
    const s = window.orbelune && window.orbelune.state();
    return s && s.scene === n && !s.transition;
  }, name, `the screen ${name}`, seconds);
// Waits until the engine has stepped `frames` more frames.
export async function waitFrames(page, frames) {
  const start = (await state(page)).frame;
  await until(page, (f) => window.orbelune.state().frame >= f, start + frames, `${frames} frames`);
}

// A tap with real touch events at a design point (x right, y up from the bottom-left).
export async function tapDesign(page, p) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  await page.touchscreen.tap(box.left + (p.x / 480) * box.width, box.top + ((800 - p.y) / 800) * box.height);
}

export async function tapNode(page, name) {
  const p = await page.evaluate((n) => window.orbelune.find(n), name);
  if (!p) throw new Error(`no ${name} on screen`);
  await tapDesign(page, p);
}

// The pieces on the board, as the game's pictures show them: grid[row][col] is a colour
// 0..4, or -1 where no colour piece sits. Cells are 50 apart from (40, 100).
export async function readBoard(page) {
  const pictures = await page.evaluate(() => window.orbelune.pictures());
  const grid = Array.from({ length: 9 }, () => Array(9).fill(-1));
  for (const p of pictures) {
    const m = /^image\/([0-4])\.png$/.exec(p.t);
    if (!m) continue;
    const col = Math.round((p.x - 40) / 50), row = Math.round((p.y - 100) / 50);
    if (row < 0 || row > 8 || col < 0 || col > 8 || Math.hypot(p.x - (col * 50 + 40), p.y - (row * 50 + 100)) > 3) continue;
    grid[row][col] = Number(m[1]);
  }
  return grid;
}

// The largest group of one colour (two or more pieces), as {row, col, size}, or null.
export function largestGroup(grid) {
  const seen = grid.map((r) => r.map(() => false));
  let best = null;
  for (let r = 0; r < 9; r++)
    for (let c = 0; c < 9; c++) {
      if (seen[r][c] || grid[r][c] < 0) continue;
      const todo = [[r, c]];
      seen[r][c] = true;
      let size = 0;
      while (todo.length) {
        const [y, x] = todo.pop();
        size++;
        for (const [dy, dx] of [[1, 0], [-1, 0], [0, 1], [0, -1]]) {
          const ny = y + dy, nx = x + dx;
          if (ny < 0 || ny > 8 || nx < 0 || nx > 8 || seen[ny][nx] || grid[ny][nx] !== grid[r][c]) continue;
          seen[ny][nx] = true;
          todo.push([ny, nx]);
        }
      }
      if (size >= 2 && (!best || size > best.size)) best = { row: r, col: c, size };
    }
  return best;
}

export const cellPoint = (cell) => ({ x: cell.col * 50 + 40, y: cell.row * 50 + 100 });

// A colour histogram of a PNG (colours cut to 3 bits a channel), decoded by the browser.
// Returns {bins: Map(bin -> share of the pixels), width, height}.
export async function histogram(page, png) {
  const result = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.naturalWidth;
    c.height = img.naturalHeight;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const data = g.getImageData(0, 0, c.width, c.height).data;
    const bins = {};
    for (let i = 0; i < data.length; i += 4) {
      const bin = ((data[i] >> 5) << 6) | ((data[i + 1] >> 5) << 3) | (data[i + 2] >> 5);
      bins[bin] = (bins[bin] || 0) + 1;
    }
    return { bins, width: c.width, height: c.height };
  }, Buffer.from(png).toString('base64'));
  const total = result.width * result.height;
  return { width: result.width, height: result.height,
    bins: new Map(Object.entries(result.bins).map(([k, v]) => [Number(k), v / total])) };
}

// Fails unless the shot shows many colours and, roughly in their amounts, the main colours of
// the reference picture of the same screen.
export function expectColoursOf(shot, reference, what) {
  const busy = [...shot.bins.values()].filter((share) => share > 0.002).length;
  if (busy < 12) throw new Error(`${what}: the screenshot looks blank (${busy} colours)`);
  const main = [...reference.bins.entries()].sort((a, b) => b[1] - a[1]).slice(0, 5);
  for (const [bin, share] of main) {
    const got = shot.bins.get(bin) || 0;
    if (got < share * 0.4)
      throw new Error(`${what}: colour bin ${bin} covers ${(got * 100).toFixed(1)}% of the shot, ` +
        `${(share * 100).toFixed(1)}% of the reference`);
  }
}
