// A lost WebGL context (phones take it from pages in the background) comes back as the same
// scene; one that never comes back is said so.
import { LEVEL_SELECT, MAIN_MENU, expect, expectColoursOf, redrawnWhole, sleep } from '../game.mjs';
import { cannotPlayPage, expectCannotPlayPage } from './cannot_play.mjs';

// The canvas's context through WEBGL_lose_context: 'lose' or 'restore'; tells whether the
// context is lost afterwards.
const context = (page, what) => page.eval((w) => {
  const c = document.getElementById('screen');
  const gl = c.getContext('webgl2') || c.getContext('webgl');
  window.orbeluneLoseContext = window.orbeluneLoseContext || gl.getExtension('WEBGL_lose_context');
  if (w === 'lose') {
    // Heard after the game's own listener, which was added first.
    window.orbeluneContextLostHeard = false;
    c.addEventListener('webglcontextlost', () => { window.orbeluneContextLostHeard = true; }, { once: true });
    window.orbeluneLoseContext.loseContext();
  }
  if (w === 'restore') window.orbeluneLoseContext.restoreContext();
  return gl.isContextLost();
}, what);

async function restored(page) {
  await context(page, 'restore');
  await page.until(() => {
    const c = document.getElementById('screen');
    return !(c.getContext('webgl2') || c.getContext('webgl')).isContextLost();
  }, null, 'the context back');
}

const names = (pictures) => pictures.map((p) => p.t).sort().join('|');

async function levelSelect(ctx) {
  const page = await ctx.newPage({ sharp: false });
  await page.goto(ctx.url);
  await page.waitForGame();
  await page.waitForScreen(MAIN_MENU, 30);
  await page.waitFrames(30);
  await page.tapNode('Button_13');
  await page.waitForScreen(LEVEL_SELECT);
  await page.waitFrames(60);
  return page;
}

export const checks = [{
  name: 'a lost WebGL context given back shows the same scene again, and the game goes on',
  needs: ['loseContext'],
  async run(ctx) {
    const page = await levelSelect(ctx);
    const before = { state: await page.state(), pictures: names(await page.pictures()) };
    const shotBefore = await page.histogram(await page.screenshot());
    expect(await context(page, 'lose'), 'the context is not lost');
    // The browser tells the page a moment later, later still on a busy machine.
    await page.until(() => window.orbeluneContextLostHeard, null, 'the page told of the lost context');
    const lost = await page.state();
    await sleep(1000);
    const held = await page.state();
    expect(held.frame - lost.frame <= 1, `the game stepped ${held.frame - lost.frame} frames with no context`);
    expect(!(await page.eval(() => document.getElementById('cannot-play'))), 'a second without the context already says the game cannot play');
    await restored(page);
    await page.waitFrames(30);
    const after = { state: await page.state(), pictures: names(await page.pictures()) };
    expect(after.state.scene === before.state.scene && after.pictures === before.pictures,
      `the scene changed: ${before.state.scene} -> ${after.state.scene}`);
    // Every picture uploaded again: the screen shows what it showed, and what is drawn in
    // part from now on is what a whole frame shows.
    expectColoursOf(await page.histogram(await page.screenshot()), shotBefore, 'the level select after the context came back');
    await page.waitFrames(30);
    const r = await redrawnWhole(page);
    expect(r.kept && r.differ === 0, `after the context came back, drawn in part: ${JSON.stringify(r)}`);
    // And it plays on: level 1's start panel.
    await page.tap(await page.findText('1'));
    await page.until(() => window.orbelune.find('Button_1'), null, 'the start panel of level 1');
  },
}, {
  name: 'a lost WebGL context never given back shows a page saying so, and the game comes back if it is',
  needs: ['loseContext'],
  async run(ctx) {
    const page = await levelSelect(ctx);
    expect(await context(page, 'lose'), 'the context is not lost');
    await expectCannotPlayPage(page, await cannotPlayPage(page, 20), 'lost', ['lost']);
    await restored(page);
    await page.until(() => !document.getElementById('cannot-play'), null, 'the page gone once the context is back');
    await page.waitFrames(30);
    expect((await page.state()).scene === LEVEL_SELECT, 'the level select is not back');
  },
}];
