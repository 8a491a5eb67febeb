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

export async function startServer(root) {
  const child = spawn(process.execPath, [path.join(repo, 'scripts/web_server.mjs'), '--root', root, '--port', '0'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('the server did not start')), 10000);
    child.stdout.on('data', (d) => {
      text += d;
      const m = /serving (http:\/\/127\.0\.0\.1:\d+\/)/.exec(text);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    child.on('exit', (code) => { clearTimeout(timer); reject(new Error(`the server ended (${code})`)); });
  });
  return { url, stop: () => { try { process.kill(child.pid, 'SIGTERM'); } catch { /* gone */ } } };
}

export async function launchBrowser() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orbelune-chromium-'));
  const args = ['--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
    '--autoplay-policy=no-user-gesture-required', '--disable-features=Translate,MediaRouter'];
  // Chromium refuses to start as root with its sandbox; users of this script are not root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, userDataDir: dir, args,
  });
  return { browser, close: async () => { await browser.close().catch(() => {}); fs.rmSync(dir, { recursive: true, force: true }); } };
}

export async function phonePage(browser) {
  const page = await browser.newPage();
  await page.setViewport(phone);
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
export const waitForScreen = (page, name, seconds) =>
  until(page, (n) => window.orbelune && window.orbelune.state().scene === n, name, `the screen ${name}`, seconds);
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
