// What Chromium's and Firefox's drivers share: puppeteer-core drives both (Chromium over
// its DevTools protocol, Firefox over WebDriver BiDi), so a page and a check's browser are
// the same code for the two; only the launch differs.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { PageDriver, patience } from './page.mjs';

export const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

export class PuppeteerPage extends PageDriver {
  constructor(page, log) {
    super();
    this.page = page;
    this.messages = [];
    this.errors = [];
    page.on('console', (m) => this.messages.push({ type: m.type(), text: m.text() }));
    page.on('pageerror', (e) => {
      this.errors.push(e.message);
      log(`page error: ${e.message}`);
    });
  }

  async goto(url) { await this.page.goto(url); }
  async reload() { await this.page.reload(); }
  async close() { await this.page.close(); }
  url() { return this.page.url(); }
  eval(fn, arg) { return this.page.evaluate(fn, arg); }
  async until(fn, arg, what, seconds = 20) {
    try {
      await this.page.waitForFunction(fn, { timeout: seconds * patience.factor * 1000, polling: 50 }, arg);
    } catch {
      throw new Error(`timed out waiting for ${what}`);
    }
  }
  tapAt(x, y) { return this.page.touchscreen.tap(x, y); }
  key(name) { return this.page.keyboard.press(name); }
  async screenshot() { return Buffer.from(await this.page.screenshot({ type: 'png' })); }
  addInitScript(fn, arg) { return this.page.evaluateOnNewDocument(fn, arg); }
  setOffline(on) { return this.page.setOfflineMode(on); }
  setViewport(v) { return this.page.setViewport({ ...phone, ...v }); }
  consoleMessages() { return [...this.messages]; }
  pageErrors() { return [...this.errors]; }

  // Several fingers: steps of {finger, type: 'down' | 'move' | 'up', x, y} (design points),
  // one after the other, every finger that is down staying down in between.
  async fingers(steps) {
    const box = await this.canvasBox();
    const at = (s) => [box.left + (s.x / 480) * box.width, box.top + ((800 - s.y) / 800) * box.height];
    const down = new Map();
    for (const s of steps) {
      if (s.type === 'down') down.set(s.finger, await this.page.touchscreen.touchStart(...at(s)));
      else if (s.type === 'move') await down.get(s.finger).move(...at(s));
      else {
        await down.get(s.finger).end();
        down.delete(s.finger);
      }
    }
  }
}

// A check's browser: launched at its first page, on a profile of its own that outlives a
// kill of the browser (the next page starts the browser again on it).
export class PuppeteerSession {
  // launch(profileDir) -> puppeteer Browser
  constructor(name, launch, log) {
    this.launch = launch;
    this.log = log;
    this.dir = fs.mkdtempSync(path.join(os.tmpdir(), `orbelune-${name}-`));
    this.browser = null;
  }

  async ensureBrowser() {
    if (!this.browser || !this.browser.connected) this.browser = await this.launch(this.dir);
    return this.browser;
  }

  async newPage({ sharp = true } = {}) {
    const browser = await this.ensureBrowser();
    const page = await browser.newPage();
    // Without sharpness a page draws at one device pixel a point, for checks that need no
    // picture (software WebGL fills nine times fewer pixels).
    await page.setViewport(sharp ? phone : { ...phone, deviceScaleFactor: 1 });
    // As a phone's browser does, and neither headless Chromium nor Firefox under automation
    // does (whatever their autoplay settings): sound held until a touch.
    await page.evaluateOnNewDocument(() => {
      const Real = window.AudioContext;
      window.AudioContext = class extends Real {
        constructor(o) { super(o); this.suspend(); }
      };
    });
    return new PuppeteerPage(page, this.log);
  }

  async openAddresses() {
    if (!this.browser || !this.browser.connected) return [];
    return (await this.browser.pages()).map((p) => p.url());
  }

  // The browser's process killed at once, as a phone kills a browser in the background.
  async kill() {
    const child = this.browser && this.browser.process();
    if (!child) return;
    const gone = new Promise((r) => (child.exitCode !== null ? r() : child.once('exit', r)));
    try { process.kill(child.pid, 'SIGKILL'); } catch { /* already gone */ }
    await gone;
    this.browser = null;
  }

  async close() {
    if (this.browser) await this.browser.close().catch(() => this.kill());
    this.browser = null;
    fs.rmSync(this.dir, { recursive: true, force: true });
  }
}
