// The page as a publisher puts it up: on a plain static server it plays and starts offline;
// on the slow network of the budgets a first visit left at the main menu is enough for an
// offline start that plays level 1.
import { MAIN_MENU, cellPoint, expect, largestGroup, openLevelSelect, score, sleep, startLevel1 } from '../game.mjs';
import { patience } from '../drivers/page.mjs';
import '../servers.mjs';

// A mid-range phone on a poor network, as the budgets' slow profile.
export const SLOW = { cpu: 4, latency: 150, download: 1.6e6 / 8, upload: 750e3 / 8 };

async function playLevel1(page) {
  await openLevelSelect(page);
  await startLevel1(page);
  await page.until(() => window.orbelune.state().input, null, 'level 1 taking taps');
  await page.waitFrames(60);  // the head-up display in place
  const group = largestGroup(await page.readBoard());
  expect(group, 'no group of two on level 1\'s board');
  const before = Number(await score(page));
  await page.tap(cellPoint(group));
  await page.waitFrames(2);
  const after = Number(await score(page));
  expect(after > before, `a tap on a group did not score: ${before} -> ${after}; ${JSON.stringify(await page.state())}`);
}

// Until the check's browser has a worker in charge of the game (asked from a page of the
// game's origin that is not the game).
async function workerActive(ctx, url, seconds) {
  const page = await ctx.newPage({ sharp: false });
  await page.goto(`${url}icons/icon-192.png`);
  const end = Date.now() + seconds * patience.factor * 1000;
  for (;;) {
    const state = await page.eval(() => navigator.serviceWorker.getRegistration()
      .then((r) => (r && r.active ? r.active.state : 'none')));
    if (state === 'activated') break;
    if (Date.now() > end) throw new Error(`the service worker is ${state} after ${seconds} s`);
    await sleep(250);
  }
  await page.close();
}

export const checks = [
  {
    name: 'served by python3 -m http.server the game plays level 1, and starts offline after',
    needs: ['serviceWorker'],
    async run(ctx) {
      const server = await ctx.startServer({ root: ctx.root, kind: 'python' });
      const page = await ctx.newPage({ sharp: false });
      await page.goto(server.url);
      await page.waitForGame();
      expect(await page.eval(() => window.orbelune.offlineReady), 'not kept for offline play');
      await playLevel1(page);
      server.stop();
      await page.reload();
      await page.waitForGame();
      await playLevel1(page);
      if (ctx.engine.can('console')) expect(!page.pageErrors().length, `page errors: ${page.pageErrors().join(' | ')}`);
    },
  },
  {
    name: 'on a slow network a first visit left at the main menu starts offline next time and plays level 1',
    needs: ['throttle', 'serviceWorker'],
    seconds: 300,
    async run(ctx) {
      const server = await ctx.startServer({ root: ctx.root });
      const page = await ctx.newPage({ sharp: false });
      await ctx.throttle(page, SLOW);
      await page.goto(server.url);
      await page.waitForGame(60);
      await page.waitForScreen(MAIN_MENU, 60);
      // The music is far behind in the line: asked for now, it is heard once it is in.
      const audio = await page.eval(() => window.orbelune.audio());
      expect(audio.music === 'gamemusic.ogg', `the main menu's music, still downloading, is not asked for: ${JSON.stringify(audio)}`);
      await page.close();  // the player leaves as soon as the menu is up
      await workerActive(ctx, server.url, 120);
      server.stop();
      const again = await ctx.newPage({ sharp: false });
      await again.goto(server.url);
      await again.waitForGame();
      await playLevel1(again);
    },
  },
];
