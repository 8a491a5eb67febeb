// The tab that plays keeps the game over a reload; a tab waiting for it never takes it then.
import { expect } from '../game.mjs';

const noteShown = () => document.getElementById('another-tab').classList.contains('shown');

export const checks = [{
  name: 'reloading the tab that plays gets the game back in that tab, while a second tab goes on waiting',
  async run(ctx) {
    const first = await ctx.newPage({ sharp: false });
    await first.goto(ctx.url);
    await first.waitForGame();
    const second = await ctx.newPage({ sharp: false });
    await second.goto(ctx.url);
    await second.until(noteShown, null, 'the note of the second tab');
    for (let reload = 1; reload <= 2; reload++) {
      // (The reloaded tab may be behind the other one, hidden: its game starts but waits.)
      await first.reload();
      await first.waitForGame();
      expect(!(await first.eval(noteShown)), `reload ${reload}: the playing tab says the game is open elsewhere`);
      expect(!(await second.eval(() => Boolean(window.orbelune))) && (await second.eval(noteShown)),
        `reload ${reload}: the waiting tab took the game`);
    }
    // Closed for good, the game goes to the waiting tab.
    await first.close();
    await second.waitForGame();
  },
}];
