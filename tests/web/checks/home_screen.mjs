// What a phone needs to put the page on its home screen.
import { expect } from '../game.mjs';

export const checks = [{
  name: 'the page can go on a home screen: a manifest upright and standalone, with its icons',
  async run(ctx) {
    const page = await ctx.newPage({ sharp: false });
    await page.goto(ctx.url);
    await page.waitForGame();
    await page.eval(() => window.orbelune.offlineReady);
    const found = await page.eval(async () => {
      const link = document.querySelector('link[rel=manifest]');
      if (!link) return { error: 'no manifest link' };
      const manifest = await (await fetch(link.href)).json();
      const icons = [];
      for (const icon of manifest.icons || []) {
        const bitmap = await createImageBitmap(await (await fetch(new URL(icon.src, link.href))).blob());
        icons.push({ sizes: icon.sizes, got: `${bitmap.width}x${bitmap.height}` });
      }
      return { display: manifest.display, orientation: manifest.orientation, name: manifest.name, icons };
    });
    expect(found.display === 'standalone' && found.orientation === 'portrait' && found.name === 'Orbelune',
      `manifest: ${JSON.stringify(found)}`);
    expect(found.icons.length >= 2 && found.icons.every((i) => i.sizes === i.got) &&
      found.icons.some((i) => i.got === '512x512') && found.icons.some((i) => i.got === '192x192'),
      `icons: ${JSON.stringify(found.icons)}`);
  },
}];
