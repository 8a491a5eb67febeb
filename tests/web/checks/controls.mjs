// What the page hands the game and the host, checked where a fault would not show otherwise:
// the host's addresses (only http(s) ever opened), a tap on a canvas boxed in a wide window,
// and the keys that move and press the focus.
import { LEVEL_SELECT, MAIN_MENU, expect, sleep } from '../game.mjs';

export const checks = [
  {
    name: 'an address of the settings file that is not http(s) (javascript:, data:) is never opened',
    needs: ['initScript'],
    async run(ctx) {
      const server = await ctx.startServer({ root: ctx.root });
      const page = await ctx.newPage({ sharp: false });
      // What the page asks to open, whether or not a browser would.
      await page.addInitScript(() => {
        window.opened = [];
        window.open = (address) => { window.opened.push(String(address)); return null; };
      });
      await page.addInitScript((settings) => {
        const real = window.fetch;
        window.fetch = (what, init) => (String(what).endsWith('host.json')
          ? Promise.resolve(new Response(JSON.stringify(settings), { headers: { 'Content-Type': 'application/json' } }))
          : real(what, init));
      }, { privacyPolicy: 'javascript:alert(1)', rateMe: 'data:text/html,<b>hi</b>', str: `${server.url}more-games` });
      await page.goto(server.url);
      await page.waitForGame();
      await page.waitForScreen(MAIN_MENU, 30);
      await page.waitFrames(120);
      await page.tapNode('privacy');
      await page.tapNode('Button_14');  // the settings fan: more games and rate come out
      await page.waitFrames(40);
      await page.tapNode('Button_16');
      await page.waitFrames(10);
      await page.tapNode('Button_15');
      await page.until(() => window.opened.length > 0, null, 'more games opened');
      await sleep(300);
      const opened = await page.eval(() => window.opened);
      expect(JSON.stringify(opened) === JSON.stringify([`${server.url}more-games`]), `opened: ${JSON.stringify(opened)}`);
    },
  },
  {
    name: 'a tap on the canvas boxed inside a wide window lands on the design point under the finger',
    needs: ['touch', 'resize'],
    async run(ctx) {
      const page = await ctx.newPage({ sharp: false });
      await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
      await page.goto(ctx.url);
      await page.waitForGame();
      await page.waitForScreen(MAIN_MENU, 30);
      await page.waitFrames(120);
      const box = await page.canvasBox();
      expect(Math.abs(box.left - 424) < 1 && Math.abs(box.width - 432) < 1, `the canvas: ${JSON.stringify(box)}`);
      // The play button sits in the middle of the box: read in the window's coordinates, or
      // against the window's size, the tap would land far right of it, off the game.
      const before = (await ctx.openAddresses()).length;
      await page.tapNode('Button_13');
      await page.waitForScreen(LEVEL_SELECT, 30);
      expect((await ctx.openAddresses()).length === before, 'the tap opened a page');
    },
  },
  {
    name: 'the arrow keys and Enter move and press the focus: into the level select and level 1',
    async run(ctx) {
      const page = await ctx.newPage({ sharp: false });
      await page.goto(ctx.url);
      await page.waitForGame();
      await page.waitForScreen(MAIN_MENU, 30);
      await page.waitFrames(120);
      await page.key('ArrowDown');  // shows the focus on the play button
      await page.key('Enter');
      await page.waitForScreen(LEVEL_SELECT, 30);
      await page.waitFrames(40);
      await page.key('ArrowRight');  // shows the focus on the highest level open: level 1
      await page.key('ArrowLeft');
      await page.key('Enter');
      await page.until(() => window.orbelune.find('Button_1'), null, 'the start panel of level 1');
      await page.waitFrames(90);
      await page.key('Enter');  // shows the focus on the start panel's button
      await page.key('Enter');
      await page.until(() => window.orbelune.state().input && window.orbelune.pictures().some((p) => /^image\/[0-4]\.png$/.test(p.t)),
        null, 'level 1\'s board taking taps');
    },
  },
];
