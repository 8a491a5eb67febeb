// One game per browser: a second tab waits for the first.
import { expect } from '../game.mjs';

export const checks = [{
  name: 'a second tab says the game is open in another tab, and starts once that one is closed',
  async run(ctx) {
    const first = await ctx.newPage({ sharp: false });
    await first.goto(ctx.url);
    await first.waitForGame();
    const second = await ctx.newPage({ sharp: false });
    await second.goto(ctx.url);
    await second.until(() => document.getElementById('another-tab').classList.contains('shown'), null,
      'the note of the second tab');
    expect(!(await second.eval(() => Boolean(window.orbelune))), 'the second tab started a game');
    await first.close();
    await second.waitForGame();
    expect(!(await second.eval(() => document.getElementById('another-tab').classList.contains('shown'))),
      'the note stayed over the game');
  },
}];
