// A player's way through the game: loading screen, main menu, level select, a level played,
// and back out with the phone's back button.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  LEVEL_SELECT, MAIN_MENU, cellPoint, expect, expectColoursOf, largestGroup, moves, score, settled, startLevel1,
} from '../game.mjs';
import { repo } from '../server.mjs';

export const checks = [{
  name: 'a player goes from the loading screen to level 1, pops a group and goes back with the phone',
  async run(ctx) {
    const page = await ctx.newPage();
    await page.goto(ctx.url);
    await page.waitForGame();
    await page.until(() => performance.getEntriesByName('orbelune:screen:loading').length > 0, null,
      'the loading screen drawn');
    await page.waitForScreen(MAIN_MENU, 30);
    await page.waitFrames(150);
    // Each engine's browser holds sound back until a touch, as a phone's does.
    const menuAudio = await page.eval(() => window.orbelune.audio());
    expect(menuAudio.music && menuAudio.state !== 'running',
      `before any touch the music is asked for and the sound is held back: ${JSON.stringify(menuAudio)}`);

    const shot = await page.screenshot();
    fs.writeFileSync(path.join(os.tmpdir(), `orbelune-web-main-menu-${ctx.engine.name}.png`), shot);
    const reference = await page.histogram(fs.readFileSync(path.join(repo, 'docs/screens/main_menu.png')));
    const seen = await page.histogram(shot);
    const [w, h, dpr] = await page.eval(() => [innerWidth, innerHeight, devicePixelRatio]);
    expect(seen.width === Math.round(w * dpr) && seen.height === Math.round(h * dpr),
      `screenshot ${seen.width}x${seen.height} of a ${w}x${h} page at ${dpr}`);
    if (ctx.engine.can('phoneViewport')) expect(seen.width === 390 * 3 && seen.height === 844 * 3, 'not a phone\'s screenshot');
    expectColoursOf(seen, reference, 'main menu');

    const touchesBefore = await page.eval(() => window.orbelune.touchesBegun);
    await page.tapNode('Button_13');
    await page.waitForScreen(LEVEL_SELECT);
    const touches = (await page.eval(() => window.orbelune.touchesBegun)) - touchesBefore;
    expect(touches === 1, `one tap reached the game as ${touches} touches`);
    await page.until(() => window.orbelune.audio().state === 'running' && window.orbelune.audio().playing, null,
      'the music heard after the first touch');

    await page.waitFrames(40);
    await startLevel1(page);
    const before = { score: await score(page), moves: await moves(page) };
    expect(before.score !== null && before.moves !== null, `no score or moves on the level: ${JSON.stringify(before)}`);
    const group = largestGroup(await page.readBoard());
    expect(group, 'no group of two on the board');
    await page.tap(cellPoint(group));
    await page.waitFrames(2);
    const after = { score: await score(page), moves: await moves(page) };
    expect(Number(after.score) > Number(before.score) && Number(after.moves) === Number(before.moves) - 1,
      `a tap on a group of ${group.size}: score and moves ${JSON.stringify(before)} -> ${JSON.stringify(after)}`);

    const address = await page.url();
    await settled(page);
    await page.back();
    await page.waitForScreen(LEVEL_SELECT);
    expect((await page.url()) === address, `the page stayed: ${await page.url()}`);
    // The page's own history entry is back: a second back press is the back key again.
    await page.waitFrames(60);
    await page.back();
    await page.waitForScreen(MAIN_MENU);
    // The back key on the main menu ends the game: the loop stops on a quiet closing page.
    await page.waitFrames(60);
    await page.key('Escape');
    await page.until(() => document.getElementById('closed').classList.contains('shown'), null, 'the closing page');
    expect(!(await page.eval(() => window.orbelune.running)), 'the game still runs after it ended');
  },
}, {
  name: 'the phone\'s back button on the main menu leaves the page, as an app closes',
  async run(ctx) {
    const page = await ctx.newPage({ sharp: false });
    // The page the player came from (any page: the server's answer to an unknown address).
    // A tab's first page has none to go back to, in Firefox not even a blank one.
    const before = `${ctx.url}the-page-before`;
    await page.goto(before);
    await page.goto(ctx.url);
    await page.waitForGame();
    await page.waitForScreen(MAIN_MENU, 30);
    await page.waitFrames(30);
    await page.back();
    let at = '';
    for (let i = 0; i < 100 && (at = await page.url()) !== before; i++) await new Promise((r) => setTimeout(r, 50));
    expect(at === before, `the page stayed at ${at}`);
  },
}];
