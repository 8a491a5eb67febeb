// Offline play: after one visit the service worker has every file, and a start with the
// network cut is as clean as one with it.
import { MAIN_MENU, expect } from '../game.mjs';

// The game on a server of its own, taken in by the service worker; then the server gone.
async function visitThenCut(ctx) {
  const server = await ctx.startServer({ root: ctx.root });
  const page = await ctx.newPage({ sharp: false });
  await page.goto(server.url);
  await page.waitForGame();
  const offline = await page.eval(() => window.orbelune.offlineReady);
  expect(offline, 'the service worker did not take the game in');
  await server.stop();
  const down = await fetch(server.url).then(() => false, () => true);
  expect(down, 'the server still answers');
  return page;
}

export const checks = [{
  name: 'after the first visit the game starts with the network cut',
  needs: ['serviceWorker'],
  async run(ctx) {
    const page = await visitThenCut(ctx);
    await page.reload();
    await page.waitForGame();
    await page.waitForScreen(MAIN_MENU, 30);
  },
}, {
  name: 'a start with the network cut raises no page error',
  needs: ['serviceWorker', 'console'],
  async run(ctx) {
    // The player closes the tab and comes back later with no network. A tab closed (or
    // reloaded) while its downloads are under way has them cancelled, which Firefox reports
    // in that tab's console for each one its service worker was answering: nobody sees a
    // closed tab's console, so what counts is the first visit up to then, and the new start.
    const first = await visitThenCut(ctx);
    const early = first.pageErrors();
    expect(!early.length, `page errors on the first visit: ${early.join(' | ')}`);
    const url = await first.url();
    await first.close();
    const page = await ctx.newPage({ sharp: false });
    await page.goto(url);
    await page.waitForGame();
    await page.waitForScreen(MAIN_MENU, 30);
    await page.waitFrames(60);
    const errors = page.pageErrors();
    expect(!errors.length, `page errors on the start offline: ${errors.join(' | ')}`);
  },
}];
