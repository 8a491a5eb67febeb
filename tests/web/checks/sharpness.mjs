// How sharp the game is drawn on a phone: at 3 device pixels a point the edges of a picture
// (the main menu's play button) and of a label (level 1's target) must rise from 10 % to 90 %
// of their step within 2 pixels of the drawing buffer, the pixels the game draws; and at 1
// device pixel a point the same screens must still show the colours of the committed 1x
// screenshots. The drawing buffer holds at most 2 pixels a design pixel (docs/web/density.md),
// which the browser then magnifies to the screen: the screen's own figure is logged beside it.
import fs from 'node:fs';
import path from 'node:path';
import { LEVEL_SELECT, MAIN_MENU, expect, expectColoursOf, startLevel1 } from '../game.mjs';
import { repo } from '../server.mjs';

const RISE_LIMIT = 2;

// The steepest edges across a box (design units, y up) of the canvas's drawing buffer, or of
// the screenshot `png` (the screen's pixels), scanned along `axis` ('x': across upright
// edges, 'y': across level ones). On each line of pixels the steepest step of brightness is
// followed out to where it stops rising; its 10 % and 90 % points, interpolated between
// pixels, give its rise. Gives the lines with the strongest steps, strongest first, with their
// rise in pixels and contrast (0..255).
async function edgeRises(page, box, axis, png) {
  return page.eval(async ({ b64, box, axis }) => {
    const c = document.getElementById('screen');
    let w, h, data;
    if (b64) {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const r = c.getBoundingClientRect();
      const sx = img.naturalWidth / innerWidth, sy = img.naturalHeight / innerHeight;
      const left = Math.round((r.left + (box.x0 / 480) * r.width) * sx);
      const top = Math.round((r.top + ((800 - box.y1) / 800) * r.height) * sy);
      w = Math.round((r.left + (box.x1 / 480) * r.width) * sx) - left;
      h = Math.round((r.top + ((800 - box.y0) / 800) * r.height) * sy) - top;
      const canvas = document.createElement('canvas');
      canvas.width = w;
      canvas.height = h;
      const g = canvas.getContext('2d');
      g.drawImage(img, -left, -top);
      data = g.getImageData(0, 0, w, h).data;
    } else {
      // The drawing buffer is kept between frames, so it can be read at any time; its rows
      // go up from the bottom, as design units do.
      const gl = c.getContext('webgl2') || c.getContext('webgl');
      const left = Math.round((box.x0 / 480) * c.width), bottom = Math.round((box.y0 / 800) * c.height);
      w = Math.round((box.x1 / 480) * c.width) - left;
      h = Math.round((box.y1 / 800) * c.height) - bottom;
      data = new Uint8Array(w * h * 4);
      gl.readPixels(left, bottom, w, h, gl.RGBA, gl.UNSIGNED_BYTE, data);
    }
    const lum = (x, y) => {
      const i = (y * w + x) * 4;
      return 0.2126 * data[i] + 0.7152 * data[i + 1] + 0.0722 * data[i + 2];
    };
    const lines = axis === 'x' ? h : w, length = axis === 'x' ? w : h;
    const found = [];
    for (let l = 0; l < lines; l += 1) {
      const v = [];
      for (let i = 0; i < length; i++) v.push(axis === 'x' ? lum(i, l) : lum(l, i));
      let at = -1, best = 0;
      for (let i = 0; i + 1 < length; i++) {
        const d = Math.abs(v[i + 1] - v[i]);
        if (d > best) { best = d; at = i; }
      }
      if (at < 0) continue;
      const up = Math.sign(v[at + 1] - v[at]);
      let a = at, b = at + 1;
      while (a > 0 && Math.sign(v[a] - v[a - 1]) === up) a--;
      while (b + 1 < length && Math.sign(v[b + 1] - v[b]) === up) b++;
      const lo = v[a], hi = v[b];
      const cross = (share) => {
        const target = lo + (hi - lo) * share;
        for (let i = a; i < b; i++) {
          const p = (v[i] - target) * up, q = (v[i + 1] - target) * up;
          if (p <= 0 && q >= 0) return i + (q === p ? 0 : -p / (q - p));
        }
        return b;
      };
      found.push({ contrast: Math.abs(hi - lo), rise: cross(0.9) - cross(0.1) });
    }
    return found.sort((p, q) => q.contrast - p.contrast).slice(0, 8);
  }, { b64: png ? Buffer.from(png).toString('base64') : '', box, axis });
}

// The rise of a box's edges: the median of its strongest lines' rises.
async function riseOf(page, box, axis, png) {
  const lines = (await edgeRises(page, box, axis, png)).filter((l) => l.contrast >= 60);
  expect(lines.length >= 3, `no clear edge in ${JSON.stringify(box)} (${lines.length} lines)`);
  const rises = lines.map((l) => l.rise).sort((p, q) => p - q);
  return rises[Math.floor(rises.length / 2)];
}

// The edges measured, as boxes in design units and the axis to scan them along: the left
// side of the play button's triangle (dark rim against white) and the sides of the digits of
// level 1's target (navy rim against the sky), both upright edges.
const playEdge = (play) => ({ x0: play.x - 30, x1: play.x - 8, y0: play.y - 12, y1: play.y + 12 });
const targetEdge = (label) => ({ x0: label.x - 45, x1: label.x + 45, y0: label.y - 5, y1: label.y + 5 });

const reference = async (page, name) =>
  page.histogram(fs.readFileSync(path.join(repo, 'docs/screens', name)));

export const checks = [{
  name: 'at 3 device pixels a point a picture\'s and a label\'s edges rise within 2 pixels of the drawing buffer; at 1 the screens look as the 1x screenshots',
  needs: ['phoneViewport'],
  seconds: 60,
  async run(ctx) {
    const page = await ctx.newPage();
    await page.goto(ctx.url);
    await page.waitForGame();
    await page.waitForScreen(MAIN_MENU, 30);
    await page.waitFrames(90);  // every picture in at the screen's density, the title settled
    const measure = async (what, box) => {
      const rise = await riseOf(page, box, 'x');
      const onScreen = await riseOf(page, box, 'x', await page.screenshot());
      ctx.log(`${what}: its edge rises in ${rise.toFixed(2)} pixels of the drawing buffer, ` +
        `${onScreen.toFixed(2)} of the screen`);
      expect(rise <= RISE_LIMIT, `${what}: its edge rises over ${rise.toFixed(2)} pixels, more than ${RISE_LIMIT}`);
    };
    const play = await page.find('Button_13');
    expect(play, 'no play button on the main menu');
    await measure('the play button', playEdge(play));
    await page.tapNode('Button_13');
    await page.waitForScreen(LEVEL_SELECT);
    await page.waitFrames(40);
    await startLevel1(page);
    const target = (await page.state()).labels.find((l) => l.s === '3000');
    expect(target, 'no target label (3000) on level 1');
    await measure('level 1\'s target', targetEdge(target));

    // The same screens at one device pixel a point, beside the desktop's 1x screenshots.
    await page.setViewport({ deviceScaleFactor: 1 });
    await page.until(() => document.getElementById('screen').width === innerWidth, null, 'the canvas at 1 device pixel');
    await page.waitFrames(60);
    expectColoursOf(await page.histogram(await page.screenshot()), await reference(page, 'score_play.png'), 'level 1 at 1x');
    await page.goto(ctx.url);
    await page.waitForGame();
    await page.waitForScreen(MAIN_MENU, 30);
    await page.waitFrames(90);
    expectColoursOf(await page.histogram(await page.screenshot()), await reference(page, 'main_menu.png'), 'the main menu at 1x');
  },
}];


