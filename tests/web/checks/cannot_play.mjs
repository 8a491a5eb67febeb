// A browser that cannot play the game says so, in the game's look, with what to try: never a
// blank screen.
import { expect } from '../game.mjs';

// Until the page shows why it cannot play, its pictures in (or failed); what it shows.
export async function cannotPlayPage(page, seconds = 60) {
  await page.until(() => {
    const e = document.getElementById('cannot-play');
    return e && e.getBoundingClientRect().height > 0 && [...e.querySelectorAll('img')].every((i) => i.complete);
  }, null, 'the page saying the game cannot be played', seconds);
  return page.eval(() => {
    const e = document.getElementById('cannot-play');
    const box = e.getBoundingClientRect();
    const pictures = [...e.querySelectorAll('img')].map((i) => i.complete && i.naturalWidth > 0);
    const background = getComputedStyle(e).backgroundImage;
    return { reason: e.dataset.reason, text: e.innerText, covers: box.width >= innerWidth && box.height >= innerHeight,
      pictures, background, game: Boolean(window.orbelune && window.orbelune.running) };
  });
}

// What a player must find on it, and a screen of many colours (the sky, the title, the panel).
export async function expectCannotPlayPage(page, shown, reason, words) {
  expect(shown.reason === reason, `the page gives the reason ${shown.reason}, not ${reason}`);
  for (const w of [...words, 'another browser', 'Try again'])
    expect(shown.text.includes(w), `the page does not say "${w}": ${JSON.stringify(shown.text)}`);
  expect(shown.covers, 'the page does not cover the screen');
  expect(shown.pictures.length >= 2 && shown.pictures.every(Boolean) && /menu/.test(shown.background),
    `the game's pictures are not on it: ${JSON.stringify(shown)}`);
  const shot = await page.histogram(await page.screenshot());
  const busy = [...shot.bins.values()].filter((share) => share > 0.002).length;
  expect(busy >= 12, `the screen looks blank (${busy} colours)`);
}

export const checks = [{
  name: 'a browser without WebGL shows a page saying so and what to try, never a blank screen',
  browser: { webgl: false },
  async run(ctx) {
    const page = await ctx.newPage({ sharp: false });
    await page.goto(ctx.url);
    const shown = await cannotPlayPage(page);
    ctx.log(`without WebGL: ${(await page.eval(() => Boolean(window.WebGLRenderingContext))) ? 'the engine found no context' : 'the page found no WebGL at all'}`);
    await expectCannotPlayPage(page, shown, 'webgl', ['WebGL', 'hardware acceleration']);
    expect(!shown.game, 'the game runs behind the page');
  },
}, {
  name: 'a browser that refuses the game a WebGL context shows the page saying so',
  needs: ['initScript'],
  async run(ctx) {
    const page = await ctx.newPage({ sharp: false });
    // WebGL is there but gives no context, as in a browser whose graphics are blocked.
    await page.addInitScript(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/i.test(kind) ? null : getContext.call(this, kind, ...rest);
      };
    });
    await page.goto(ctx.url);
    await expectCannotPlayPage(page, await cannotPlayPage(page), 'webgl', ['WebGL']);
  },
}, {
  name: 'a browser without WebAssembly shows a page saying so and what to try, never a blank screen',
  browser: { wasm: false },
  async run(ctx) {
    const page = await ctx.newPage({ sharp: false });
    await page.goto(ctx.url);
    const shown = await cannotPlayPage(page, 20);
    await expectCannotPlayPage(page, shown, 'wasm', ['WebAssembly']);
    expect(!(await page.eval(() => typeof createOrbelune !== 'undefined')), 'the game\'s code was loaded all the same');
  },
}];
