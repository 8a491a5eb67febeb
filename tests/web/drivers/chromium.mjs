// Chromium (Debian's `chromium`, or $CHROMIUM), headless, driven by puppeteer-core over its
// DevTools protocol: a phone's viewport at any density, touch, network and CPU throttling.
import puppeteer from 'puppeteer-core';
import { throttleNetwork } from '../network_throttle.mjs';
import { PuppeteerSession } from './puppeteer.mjs';

// Options: `webgl: false` and `wasm: false` make a browser without them.
export function launchChromium(userDataDir, { webgl = true, wasm = true } = {}) {
  const args = ['--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
    '--disable-features=Translate,MediaRouter'];
  if (!webgl) args.push('--disable-webgl', '--disable-3d-apis');
  // Without its JIT (as a browser's strictest security modes run it) V8 has no WebAssembly.
  if (!wasm) args.push('--js-flags=--jitless');
  // Chromium refuses to start as root with its sandbox; users of this script are not root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, userDataDir, args,
  });
}

class ChromiumSession extends PuppeteerSession {
  // Network and CPU as on a slower phone: {cpu: times slower, latency ms, download and
  // upload in bytes a second}.
  async throttle(page, { cpu = 1, latency = 0, download = -1, upload = -1 }) {
    await page.page.emulateCPUThrottling(cpu > 1 ? cpu : null);
    await throttleNetwork(page.page, { latency, download, upload });
  }
}

export function chromium() {
  return {
    name: 'chromium',
    has: ['phoneViewport', 'console', 'offline', 'touch', 'multiTouch', 'loseContext', 'kill', 'throttle',
      'serviceWorker', 'initScript', 'resize'],
    lacks: {},
    async start() {},
    async stop() {},
    session(log, options = {}) {
      return new ChromiumSession('chromium', (dir) => launchChromium(dir, options), log);
    },
  };
}
