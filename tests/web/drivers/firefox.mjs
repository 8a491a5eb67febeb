// Firefox ESR (Debian's `firefox-esr`, or $FIREFOX), headless, driven by puppeteer-core over
// WebDriver BiDi. It draws WebGL only with an X display and starts Web Audio only with a
// sound server, even headless: the engine's run starts both (services.mjs).
import puppeteer from 'puppeteer-core';
import { startDisplay, startSoundServer } from '../services.mjs';
import { PuppeteerSession } from './puppeteer.mjs';

export function firefox() {
  let display = null, sound = null;
  const launch = (dir, { webgl = true, wasm = true } = {}) => puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
    headless: true,
    userDataDir: dir,
    env: { ...process.env, ...display.env, ...sound.env },
    extraPrefsFirefox: {
      'webgl.disabled': !webgl,
      'javascript.options.wasm': wasm,
    },
  });
  return {
    name: 'firefox',
    has: ['phoneViewport', 'console', 'offline', 'touch', 'multiTouch', 'loseContext', 'kill', 'serviceWorker',
      'initScript', 'resize'],
    lacks: {
      throttle: 'Firefox over WebDriver BiDi has no CPU or network throttling',
    },
    async start() {
      display = await startDisplay();
      sound = await startSoundServer().catch(async (e) => { await display.stop(); throw e; });
    },
    async stop() {
      if (sound) await sound.stop();
      if (display) await display.stop();
      sound = display = null;
    },
    session(log, options = {}) {
      return new PuppeteerSession('firefox', (dir) => launch(dir, options), log);
    },
  };
}
