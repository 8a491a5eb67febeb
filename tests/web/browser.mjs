// What the budgets (bench.mjs) and the README's screenshot (screenshot.mjs) share: Debian's
// Chromium driven by puppeteer-core with a phone's viewport, taps with real touch events at
// design points, and the game's state read through the page. The browser tests themselves
// run in every engine through drivers/ (run.mjs).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { boardOf } from './game.mjs';
import { launchChromium } from './drivers/chromium.mjs';
import { phone } from './drivers/puppeteer.mjs';

export { repo, startServer } from './server.mjs';
export { cellPoint, expectColoursOf, largestGroup, sleep } from './game.mjs';
export { phone };

export function option(name, fallback) {
  const i = process.argv.indexOf(`--${name}`);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

export async function launchBrowser() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orbelune-chromium-'));
  const browser = await launchChromium(dir);
  return { browser, close: async () => { await browser.close().catch(() => {}); fs.rmSync(dir, { recursive: true, force: true }); } };
}

// A phone's page; `sharp: false` draws at one device pixel a point, for runs that need no
// picture (software WebGL fills nine times fewer pixels).
export async function phonePage(browser, { sharp = true } = {}) {
  const page = await browser.newPage();
  await page.setViewport(sharp ? phone : { ...phone, deviceScaleFactor: 1 });
  page.on('pageerror', (e) => console.log(`  page error: ${e.message}`));
  return page;
}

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

export const readBoard = async (page, within) => boardOf(await page.evaluate(() => window.orbelune.pictures()), within);
