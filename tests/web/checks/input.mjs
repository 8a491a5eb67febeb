// Touches as a phone gives them.
import { MAIN_MENU, expect } from '../game.mjs';

export const checks = [{
  name: 'a second finger is ignored while the first is down',
  needs: ['multiTouch'],
  async run(ctx) {
    const page = await ctx.newPage({ sharp: false });
    await page.goto(ctx.url);
    await page.waitForGame();
    await page.waitForScreen(MAIN_MENU, 30);
    const before = await page.eval(() => window.orbelune.touchesBegun);
    await page.fingers([
      { finger: 1, type: 'down', x: 60, y: 700 },
      { finger: 2, type: 'down', x: 300, y: 200 },
      { finger: 2, type: 'move', x: 310, y: 200 },
      { finger: 1, type: 'up' },
      { finger: 2, type: 'up' },
    ]);
    await page.waitFrames(5);
    const touches = (await page.eval(() => window.orbelune.touchesBegun)) - before;
    expect(touches === 1, `two fingers reached the game as ${touches} touches`);
  },
}];
