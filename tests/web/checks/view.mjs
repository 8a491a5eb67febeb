// The canvas on the screen: its box, its pixels, and what is drawn in them.
import {
  MAIN_MENU, cellPoint, expect, largestGroup, openLevelSelect, redrawnWhole, settled, startLevel1,
} from '../game.mjs';

// The canvas's box (CSS pixels), its drawing buffer and the page's size and density.
const view = (page) => page.eval(() => {
  const c = document.getElementById('screen');
  const r = c.getBoundingClientRect();
  return { left: r.left, top: r.top, width: r.width, height: r.height, pw: c.width, ph: c.height,
    vw: innerWidth, vh: innerHeight, dpr: devicePixelRatio };
});
const near = (a, b) => Math.abs(a - b) < 0.5;
// The drawing buffer is the box at the screen's own pixels, but never more than two pixels a
// design pixel (480 x 800): a phone at 3 device pixels a point draws into fewer and the
// browser magnifies the canvas (docs/web/density.md).
const ratio = (v) => Math.min(v.dpr, 2 * Math.min(480 / v.width, 800 / v.height));
const sharp = (v) => v.pw === Math.round(v.width * ratio(v)) && v.ph === Math.round(v.height * ratio(v));

export const checks = [{
  name: 'the canvas fills a phone upright and is the largest 480 x 800 box on a wide screen',
  needs: ['resize'],
  async run(ctx) {
    const page = await ctx.newPage();
    await page.goto(ctx.url);
    await page.waitForGame();
    let v = await view(page);
    expect(v.left === 0 && v.top === 0 && v.width === v.vw && v.height === v.vh && sharp(v), `upright: ${JSON.stringify(v)}`);
    if (ctx.engine.can('phoneViewport'))
      expect(v.width === 390 && v.height === 844 && v.pw === 739 && v.ph === 1600, `a phone upright: ${JSON.stringify(v)}`);
    await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 2, isMobile: false, hasTouch: false });
    await page.until(() => document.getElementById('screen').getBoundingClientRect().height === innerHeight &&
      innerWidth === 1280, null, 'the new layout');
    v = await view(page);
    expect(v.vh === 720 && near(v.width, 432) && near(v.left, 424) && v.top === 0 && sharp(v),
      `wide screen: ${JSON.stringify(v)}`);
  },
}, {
  name: 'a new pixel density at the same size (a window moved to another screen) draws the canvas sharp again',
  needs: ['phoneViewport'],
  async run(ctx) {
    const page = await ctx.newPage();
    await page.goto(ctx.url);
    await page.waitForGame();
    // From 3 device pixels a point (a buffer held to 739 x 1600) to 1: the screen's own pixels.
    await page.setViewport({ deviceScaleFactor: 1 });
    await page.until(() => document.getElementById('screen').width === 390, null, 'the canvas at the new density');
    const v = await view(page);
    expect(v.width === 390 && v.ph === 844 && sharp(v), `at density 1: ${JSON.stringify(v)}`);
  },
}, {
  name: 'the main menu drawn again only where it moved shows what a whole frame shows, also after a resize',
  needs: ['resize'],
  async run(ctx) {
    const page = await ctx.newPage();
    await page.goto(ctx.url);
    await page.waitForGame();
    await page.waitForScreen(MAIN_MENU, 30);
    // Two seconds of clouds and birds drifting over the sky, each frame drawn in part.
    await page.waitFrames(120);
    let r = await redrawnWhole(page);
    expect(r.kept, 'the main menu was drawn whole: the screen kept no pixels');
    expect(r.differ === 0, `${r.differ} pixels differ from the whole frame`);
    const before = await view(page);
    await page.setViewport({ width: 460, height: 800 });
    await page.until((w) => document.getElementById('screen').width !== w, before.pw, 'the canvas at the new size');
    await page.waitFrames(60);
    r = await redrawnWhole(page);
    const after = await view(page);
    expect(r.kept && r.width === after.pw && sharp(after), `after the resize: ${JSON.stringify({ ...r, ...after })}`);
    expect(r.differ === 0, `after the resize ${r.differ} pixels differ from the whole frame`);
  },
}, {
  name: 'level 1 drawn again over its backdrop drawn once shows what a whole frame shows, while pieces fall and after',
  async run(ctx) {
    const page = await ctx.newPage();
    await page.goto(ctx.url);
    await page.waitForGame();
    await openLevelSelect(page);
    await startLevel1(page);
    let r;
    for (let tap = 0; tap < 3; tap++) {
      const group = largestGroup(await page.readBoard());
      expect(group, 'no group of two on the board');
      await page.tap(cellPoint(group));
      await page.waitFrames(8);  // the pieces fall, the bursts fly
      r = await redrawnWhole(page);
      expect(r.kept, `tap ${tap + 1}: the level was drawn whole: the screen kept no pixels`);
      expect(r.differ === 0, `tap ${tap + 1}: while the pieces fall ${r.differ} pixels differ from the whole frame`);
      await settled(page);
      await page.waitFrames(40);
    }
    r = await redrawnWhole(page);
    expect(r.kept && r.differ === 0, `at rest after the taps: ${JSON.stringify(r)}`);
    expect(r.layerRegions > 0, `no region was drawn from the backdrop's copy: ${JSON.stringify(r)}`);
  },
}];
