// Progress kept in the browser: a won level survives a reload.
import { WIN_PANEL, expect, locks, openLevelSelect, playLevel1ToTheEnd, shows, startLevel1 } from '../game.mjs';

export const checks = [{
  name: 'a level won with a fixed seed is still unlocked after a reload',
  async run(ctx) {
    const page = await ctx.newPage({ sharp: false });
    await page.goto(`${ctx.url}?seed=5`);
    await page.waitForGame();
    await openLevelSelect(page);
    const lockedBefore = await locks(page);
    expect(lockedBefore > 0, 'no locked level on a new game');
    await startLevel1(page);
    await playLevel1ToTheEnd(page);
    expect(await shows(page, WIN_PANEL), 'level 1 was not won');
    await page.until(() => window.orbelune.saves > 0, null, 'the progress saved to IndexedDB');
    await page.reload();
    await page.waitForGame();
    await openLevelSelect(page);
    const lockedAfter = await locks(page);
    expect(lockedAfter === lockedBefore - 1, `locked levels ${lockedBefore} before the win, ${lockedAfter} after the reload`);
  },
}];
