// What the browser checks know of the game: its screens, the board read from its pictures,
// and the few ways through it that several checks take. Every function takes a page driver
// (drivers/page.mjs), so it works in every engine.
export const MAIN_MENU = 'Layer11', LEVEL_SELECT = 'Layer';
export const LOCK = 'image1/button lock.png', WIN_PANEL = 'image1/panel_win.png';

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export function expect(condition, message) {
  if (!condition) throw new Error(message);
}

// The pieces on the board from the game's pictures: grid[row][col] is a colour 0..4, or -1
// where no colour piece sits within `within` design units of its centre. Cells are 50 apart
// from (40, 100).
export function boardOf(pictures, within = 3) {
  const grid = Array.from({ length: 9 }, () => Array(9).fill(-1));
  for (const p of pictures) {
    const m = /^image\/([0-4])\.png$/.exec(p.t);
    if (!m) continue;
    const col = Math.round((p.x - 40) / 50), row = Math.round((p.y - 100) / 50);
    if (row < 0 || row > 8 || col < 0 || col > 8 || Math.hypot(p.x - (col * 50 + 40), p.y - (row * 50 + 100)) > within) continue;
    grid[row][col] = Number(m[1]);
  }
  return grid;
}

// The largest group of one colour (two or more pieces), as {row, col, size}, or null.
export function largestGroup(grid) {
  const seen = grid.map((r) => r.map(() => false));
  let best = null;
  for (let r = 0; r < 9; r++)
    for (let c = 0; c < 9; c++) {
      if (seen[r][c] || grid[r][c] < 0) continue;
      const todo = [[r, c]];
      seen[r][c] = true;
      let size = 0;
      while (todo.length) {
        const [y, x] = todo.pop();
        size++;
        for (const [dy, dx] of [[1, 0], [-1, 0], [0, 1], [0, -1]]) {
          const ny = y + dy, nx = x + dx;
          if (ny < 0 || ny > 8 || nx < 0 || nx > 8 || seen[ny][nx] || grid[ny][nx] !== grid[r][c]) continue;
          seen[ny][nx] = true;
          todo.push([ny, nx]);
        }
      }
      if (size >= 2 && (!best || size > best.size)) best = { row: r, col: c, size };
    }
  return best;
}

export const cellPoint = (cell) => ({ x: cell.col * 50 + 40, y: cell.row * 50 + 100 });

// Colour histograms (colours cut to 3 bits a channel) as {bins: Map(bin -> share of the
// pixels), width, height}, from the counts a page decoded.
export function histogramOf({ bins, width, height }) {
  const total = width * height;
  return { width, height, bins: new Map(Object.entries(bins).map(([k, v]) => [Number(k), v / total])) };
}

// Fails unless the shot shows many colours and, roughly in their amounts, the main colours of
// the reference picture of the same screen.
export function expectColoursOf(shot, reference, what) {
  const busy = [...shot.bins.values()].filter((share) => share > 0.002).length;
  if (busy < 12) throw new Error(`${what}: the screenshot looks blank (${busy} colours)`);
  const main = [...reference.bins.entries()].sort((a, b) => b[1] - a[1]).slice(0, 5);
  for (const [bin, share] of main) {
    const got = shot.bins.get(bin) || 0;
    if (got < share * 0.4)
      throw new Error(`${what}: colour bin ${bin} covers ${(got * 100).toFixed(1)}% of the shot, ` +
        `${(share * 100).toFixed(1)}% of the reference`);
  }
}

// The label nearest a design point (the score and moves numbers sit on their badges).
export async function labelNear(page, x, y) {
  const { labels } = await page.state();
  let best = null;
  for (const l of labels) {
    const d = Math.hypot(l.x - x, l.y - y);
    if (d < 40 && (!best || d < best.d)) best = { d, s: l.s };
  }
  return best ? best.s : null;
}
export const score = (page) => labelNear(page, 410, 760);
export const moves = (page) => labelNear(page, 70, 770);

export const locks = async (page) => (await page.pictures()).filter((p) => p.t === LOCK).length;
export const shows = async (page, picture) => (await page.pictures()).some((p) => p.t === picture);

export async function openLevelSelect(page) {
  await page.waitForScreen(MAIN_MENU, 30);
  await page.waitFrames(30);  // the title's pieces settle and the buttons take touches
  await page.tapNode('Button_13');
  await page.waitForScreen(LEVEL_SELECT);
  await page.waitFrames(40);
}

// From the level select into level 1, its start panel closed: the board takes taps.
export async function startLevel1(page) {
  const one = await page.findText('1');
  expect(one, 'no level 1 button on the level select');
  await page.tap(one);
  await page.until(() => window.orbelune.find('Button_1'), null, 'the start panel of level 1');
  await page.waitFrames(90);
  await page.tapNode('Button_1');
  await page.waitFrames(120);
}

// Until every cell shows its piece in place again and the board takes touches: the game
// turns input off while pieces fall.
export async function settled(page) {
  for (let i = 0; i < 400; i++) {
    const grid = await page.readBoard();
    if (grid.every((row) => row.every((c) => c >= 0)) && (await page.eval(() => window.orbelune.state().input))) return;
    await sleep(50);
  }
  throw new Error('the board never settled');
}

// Level 1 played by popping its largest group each move until the win panel shows (or no
// group or move is left): with seed 5 that is a win.
export async function playLevel1ToTheEnd(page) {
  for (let move = 0; move < 80 && !(await shows(page, WIN_PANEL)); move++) {
    const group = largestGroup(await page.readBoard());
    if (!group) break;
    await page.tap(cellPoint(group));
    await page.waitFrames(2);
    await settled(page);
  }
}

// The screen's pixels compared with the same frame drawn whole: {kept} says the frame before
// was drawn in part over the last one's pixels, {differ} counts the pixels that differ,
// {layerRegions} the regions drawn so far from the copy of a backdrop drawn once.
export const redrawnWhole = (page) => page.eval(() => {
  const c = document.getElementById('screen');
  const gl = c.getContext('webgl2') || c.getContext('webgl');
  const read = () => {
    const px = new Uint8Array(c.width * c.height * 4);
    gl.readPixels(0, 0, c.width, c.height, gl.RGBA, gl.UNSIGNED_BYTE, px);
    return px;
  };
  const before = read();
  const { kept, layerRegions } = window.orbelune.redrawWhole();
  const after = read();
  let differ = 0;
  for (let i = 0; i < before.length; i += 4)
    if (before[i] !== after[i] || before[i + 1] !== after[i + 1] || before[i + 2] !== after[i + 2]) differ++;
  return { kept, differ, width: c.width, layerRegions };
});

// The game started on the main menu, its buttons taking touches.
export async function openMainMenu(page, url) {
  await page.goto(url);
  await page.waitForGame();
  await page.waitForScreen(MAIN_MENU, 30);
}
