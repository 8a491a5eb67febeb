// A slow network in Chromium for a page and for the service workers of its browser. DevTools'
// throttling holds back only the requests of the target it is sent to: without this, once the
// game's worker is in charge every file it fetches for the page (and all that its install
// keeps) comes at full speed, and a "slow" first visit is slow only up to the first frame.
// conditions: {latency ms, download and upload in bytes a second}, as puppeteer takes them.
const throttled = new WeakMap();  // browser -> {conditions, sessions: the workers' CDP sessions}

const emulate = (session, c) => session.send('Network.emulateNetworkConditions', {
  offline: false, latency: c.latency || 0, downloadThroughput: c.download ?? -1, uploadThroughput: c.upload ?? -1,
});

export async function throttleNetwork(page, conditions) {
  await page.emulateNetworkConditions(conditions);
  const browser = page.browser();
  let state = throttled.get(browser);
  if (!state) {
    state = { conditions, sessions: [], seen: new WeakSet() };
    throttled.set(browser, state);
    const take = async (target) => {
      if (target.type() !== 'service_worker' || state.seen.has(target)) return;
      state.seen.add(target);
      try {
        const session = await target.createCDPSession();
        await session.send('Network.enable');
        await emulate(session, state.conditions);
        state.sessions.push(session);
      } catch (e) { /* the worker stopped meanwhile */ }
    };
    browser.on('targetcreated', take);
    await Promise.all(browser.targets().map(take));
  }
  state.conditions = conditions;
  await Promise.all(state.sessions.map((s) => emulate(s, conditions).catch(() => {})));
}
