// Offline play: after one visit the service worker has every file.
import { MAIN_MENU, expect } from '../game.mjs';

export const checks = [{
  name: 'after the first visit the game starts with the network cut',
  needs: ['serviceWorker'],
  async run(ctx) {
    const server = await ctx.startServer({ root: ctx.root });
    const page = await ctx.newPage({ sharp: false });
    await page.goto(server.url);
    await page.waitForGame();
    const offline = await page.eval(() => window.orbelune.offlineReady);
    expect(offline, 'the service worker did not take the game in');
    server.stop();
    const down = await fetch(server.url).then(() => false, () => true);
    expect(down, 'the server still answers');
    await page.reload();
    await page.waitForGame();
    await page.waitForScreen(MAIN_MENU, 30);
  },
}];
