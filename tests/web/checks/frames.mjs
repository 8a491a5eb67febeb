// The game's clock against the screen's: 60 steps a second at any rate, none in the background.
import { LEVEL_SELECT, MAIN_MENU, expect, sleep } from '../game.mjs';

export const checks = [{
  name: 'the game steps 60 times a second on a 90 or 120 Hz screen',
  needs: ['initScript'],
  async run(ctx) {
    for (const hz of [120, 90]) {
      const page = await ctx.newPage({ sharp: false });
      // Animation frames at the screen's rate, as such a phone's browser gives them, on a
      // clock of the page's own that moves one such frame at a time: however late a busy
      // machine runs them, the game sees a steady 120 or 90 Hz screen.
      await page.addInitScript((rate) => {
        const period = 1000 / rate;
        let now = performance.now();
        window.animationFrames = 0;
        performance.now = () => now;
        window.requestAnimationFrame = (callback) => setTimeout(() => {
          now += period;
          window.animationFrames++;
          callback(now);
        }, period);
      }, hz);
      await page.goto(ctx.url);
      await page.waitForGame();
      await page.waitForScreen(MAIN_MENU, 30);
      const now = () => page.eval(() => [window.orbelune.state().frame, window.animationFrames]);
      const before = await now();
      await page.until((n) => window.animationFrames >= n, before[1] + 3 * hz, `${3 * hz} frames at ${hz} Hz`);
      const after = await now();
      const frames = after[1] - before[1], steps = after[0] - before[0];
      const wanted = (frames * 60) / hz;
      expect(Math.abs(steps - wanted) <= 1, `at ${hz} Hz the game stepped ${steps} times in ${frames} frames, not ${wanted.toFixed(1)}`);
      await page.close();
    }
  },
}, {
  name: 'a hidden page is the game in the background: no frames, music paused',
  async run(ctx) {
    const page = await ctx.newPage({ sharp: false });
    await page.goto(ctx.url);
    await page.waitForGame();
    await page.waitForScreen(MAIN_MENU, 30);
    await page.tapNode('Button_13');  // a touch lets the music play
    await page.waitForScreen(LEVEL_SELECT);
    await page.until(() => window.orbelune.audio().playing, null, 'the music');
    const setVisible = (visible) => page.eval((v) => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (v ? 'visible' : 'hidden') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, visible);
    await setVisible(false);
    const frame = (await page.state()).frame;
    await sleep(500);
    const still = (await page.state()).frame;
    const audio = await page.eval(() => window.orbelune.audio());
    expect(still - frame <= 1, `${still - frame} frames stepped while hidden`);
    expect(!audio.playing, `music went on while hidden: ${JSON.stringify(audio)}`);
    await setVisible(true);
    await page.waitFrames(10);
    await page.until(() => window.orbelune.audio().playing, null, 'the music back');
  },
}];
