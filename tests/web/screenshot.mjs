// Takes the README's browser screenshot: level 1 in play on a phone-sized page (390 x 844),
// in headless Chromium with touch. node tests/web/screenshot.mjs --root build/web/page
// --out docs/web/level_on_a_phone.png (scripts/web.sh shot runs it).
import path from 'node:path';
import {
  cellPoint, largestGroup, launchBrowser, option, phonePage, readBoard, repo, startServer, tapDesign, tapNode,
  until, waitForGame, waitForScreen, waitFrames,
} from './browser.mjs';

const root = path.resolve(option('root', path.join(repo, 'build/web/page')));
const out = path.resolve(option('out', path.join(repo, 'docs/web/level_on_a_phone.png')));

const server = await startServer(root);
const { browser, close } = await launchBrowser();
try {
  const page = await phonePage(browser, { sharp: false });
  await page.goto(`${server.url}?seed=5`);
  await waitForGame(page);
  await waitForScreen(page, 'Layer11', 30);
  await waitFrames(page, 60);
  await tapNode(page, 'Button_13');
  await waitForScreen(page, 'Layer');
  await waitFrames(page, 40);
  await tapDesign(page, await page.evaluate(() => window.orbelune.findText('1')));
  await until(page, () => window.orbelune.find('Button_1'), null, 'the start panel');
  await waitFrames(page, 90);
  await tapNode(page, 'Button_1');
  await waitFrames(page, 120);
  for (let move = 0; move < 3; move++) {
    await tapDesign(page, cellPoint(largestGroup(await readBoard(page))));
    await waitFrames(page, 90);
  }
  await tapDesign(page, cellPoint(largestGroup(await readBoard(page))));
  await waitFrames(page, 20);  // pieces falling, particles flying
  await page.screenshot({ path: out, type: 'png' });
  console.log(out);
} finally {
  await close();
  server.stop();
}
