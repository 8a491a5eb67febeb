// A start as the web judges it: no page error, online or off.
import { MAIN_MENU, expect } from '../game.mjs';

export const checks = [{
  name: 'a normal start and a start with the network cut raise no page error',
  needs: ['console', 'serviceWorker'],
  async run(ctx) {
    const server = await ctx.startServer({ root: ctx.root });
    const page = await ctx.newPage({ sharp: false });
    await page.goto(server.url);
    await page.waitForGame();
    await page.waitForScreen(MAIN_MENU, 30);
    expect(await page.eval(() => window.orbelune.offlineReady), 'the service worker did not take the game in');
    await page.waitFrames(60);
    let errors = await page.pageErrors();
    expect(!errors.length, `on a normal start: ${errors.join(' | ')}`);
    await server.stop();
    await page.reload();
    await page.waitForGame();
    await page.waitForScreen(MAIN_MENU, 30);
    await page.waitFrames(60);
    errors = await page.pageErrors();
    expect(!errors.length, `on a start with the network cut: ${errors.join(' | ')}`);
  },
}];
