// A page of the game in some engine's browser. Each engine's driver gives the primitives
// (goto, reload, close, url, eval, tapAt, key, screenshot ...); the game's own helpers here
// are written on them only, so they work in every engine.
//
// Points are the game's design points: x right, y up from the bottom-left of 480 x 800.
import { boardOf, histogramOf, sleep } from '../game.mjs';

// How many times longer than alone a wait may run: engines side by side share the machine
// (run.mjs sets it). Every wait is for something the game shows, so this changes only how
// late a check that fails says so.
export const patience = { factor: 1 };

export class PageDriver {
  // --- primitives every engine's page has (see the drivers) ---
  // goto(url), reload(), close(), url(), eval(fn, arg) -> JSON value, tapAt(clientX, clientY),
  // key(name) ('Enter', 'Escape', 'ArrowDown' ...), screenshot() -> PNG Buffer,
  // addInitScript(fn, arg) (runs before the page's own scripts at every later navigation).
  // Where the engine has them: fingers(steps), setOffline(on), setViewport({width, height,
  // deviceScaleFactor}), consoleMessages() -> [{type, text}], pageErrors() -> [text] (all of
  // the page's life so far; in WebKit as of the last call into the page).

  // Until fn(arg) in the page gives something true; throws naming `what` after `seconds`.
  async until(fn, arg, what, seconds = 20) {
    const end = Date.now() + seconds * patience.factor * 1000;
    for (;;) {
      // A page being replaced has nothing to answer with: that is "not yet".
      if (await this.eval(fn, arg).catch(() => false)) return;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
      await sleep(50);
    }
  }

  // The phone's back gesture.
  back() { return this.eval(() => { history.back(); }); }

  // The canvas's box in the page's CSS pixels.
  canvasBox() {
    return this.eval(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
  }

  async tap(p) {
    const box = await this.canvasBox();
    await this.tapAt(box.left + (p.x / 480) * box.width, box.top + ((800 - p.y) / 800) * box.height);
  }

  // --- the game, through the probe the page sets as window.orbelune ---
  state() { return this.eval(() => window.orbelune.state()); }
  pictures() { return this.eval(() => window.orbelune.pictures()); }
  find(name) { return this.eval((n) => window.orbelune.find(n), name); }
  findText(text) { return this.eval((t) => window.orbelune.findText(t), text); }

  waitForGame(seconds = 30) {
    return this.until(() => window.orbelune && window.orbelune.running, null, 'the game to start', seconds);
  }

  // Until the screen is up and no transition runs (none takes touches or keys).
  waitForScreen(name, seconds) {
    return this.until((n) => {
      const s = window.orbelune && window.orbelune.state();
      return s && s.scene === n && !s.transition;
    }, name, `the screen ${name}`, seconds);
  }

  // Until the engine has stepped `frames` more frames.
  async waitFrames(frames, seconds = 30) {
    const start = (await this.state()).frame;
    await this.until((f) => window.orbelune.state().frame >= f, start + frames, `${frames} frames`, seconds);
  }

  async tapNode(name) {
    const p = await this.find(name);
    if (!p) throw new Error(`no ${name} on screen`);
    await this.tap(p);
  }

  async readBoard() { return boardOf(await this.pictures()); }

  // The colour histogram of a PNG, decoded by this page (see game.mjs).
  async histogram(png) {
    return histogramOf(await this.pngSummary(png));
  }

  // A PNG decoded by this page: its size, its colour histogram's counts (bins), and the mean
  // colour ([r, g, b]) of each of `rects` ({left, top, right, bottom} in its pixels).
  pngSummary(png, rects = []) {
    return this.eval(async ({ b64, rects }) => {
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
      const means = rects.map((r) => {
        const sum = [0, 0, 0];
        let n = 0;
        for (let y = Math.max(0, r.top); y < Math.min(c.height, r.bottom); y++) {
          for (let x = Math.max(0, r.left); x < Math.min(c.width, r.right); x++) {
            const i = (y * c.width + x) * 4;
            sum[0] += data[i]; sum[1] += data[i + 1]; sum[2] += data[i + 2];
            n++;
          }
        }
        return sum.map((v) => v / Math.max(n, 1));
      });
      return { bins, width: c.width, height: c.height, means };
    }, { b64: Buffer.from(png).toString('base64'), rects });
  }
}
