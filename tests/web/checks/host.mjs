// The host's addresses, from the settings file beside the page.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { MAIN_MENU, expect, sleep } from '../game.mjs';

export const checks = [{
  name: 'the privacy button opens the address of the settings file beside the page',
  needs: ['initScript'],
  async run(ctx) {
    const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'orbelune-page-'));
    try {
      fs.cpSync(ctx.root, copy, { recursive: true });
      const server = await ctx.startServer({ root: copy });
      fs.writeFileSync(path.join(copy, 'host.json'), JSON.stringify({ privacyPolicy: `${server.url}privacy`, str: 'javascript:alert(1)' }));
      const page = await ctx.newPage({ sharp: false });
      // What the page asked to open, and inside which of the browser's events: a phone's
      // browser opens a window only inside the touch's own, where the other engines here
      // would let a later frame open one too.
      await page.addInitScript(() => {
        const open = window.open;
        window.orbeluneAsked = [];
        window.open = function (url, ...rest) {
          window.orbeluneAsked.push({ url: String(url), during: window.event ? window.event.type : 'no event' });
          return open.call(this, url, ...rest);
        };
      });
      await page.goto(server.url);
      await page.waitForGame();
      await page.waitForScreen(MAIN_MENU, 30);
      await page.waitFrames(120);
      const wanted = `${server.url}privacy`;
      await page.tapNode('privacy');
      let open = [];
      for (let i = 0; i < 50 && !(open = await ctx.openAddresses()).includes(wanted); i++) await sleep(100);
      const asked = await page.eval(() => window.orbeluneAsked);
      expect(asked.length === 1 && asked[0].url === wanted, `the privacy button asked to open ${JSON.stringify(asked)}`);
      expect(asked[0].during === 'pointerup', `the page asked for the address during ${asked[0].during}, not inside the touch's end`);
      expect(open.includes(wanted), `the privacy button opened none of ${JSON.stringify(open)}`);
    } finally {
      fs.rmSync(copy, { recursive: true, force: true });
    }
  },
}];
