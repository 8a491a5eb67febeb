// Assembles the web page from the built game (orbelune.js and orbelune.wasm in --code), the
// page's own files (this folder) and the assets, into --out.
//
// Files: every file but the page itself (index.html), the service worker, the manifest, its
// icons and host.json goes out under a name that carries its content's hash
// ("image/1.3f2a9c0d1e.png"), so a host may keep it for ever and a page can only ever get
// the files of its own build; the page names them all.
//
// Order: the assets are listed in the order the game's screens need them. What the loading
// screen shows must be there before the first frame; then the main menu's pictures, the level
// select's, the first level's, the other screens', the sound effects, the music last. The
// small text files (layouts, fonts, particles) come inside the page, and the loading screen's
// pictures are also laid out in HTML, so the page paints at once, before the code is in.
//
// Densities: every picture comes in three sets (assets, assets@2x, assets@3x beside it), each
// listed under its own address with its density (d), the first bytes of its file up to its
// size (h: the runtime writes them until the file arrives, so a sprite knows its size at
// once) and what its pixels show (c, read by --coverage at build time: the browser decodes
// pictures itself and never scans them). A page downloads the set its screen needs.
//
// The service worker gets the list and a version made from every file's content.
// The home-screen icons are the desktop's (--icons: the asset generator's icon folders), with
// the sizes the web asks for drawn from its SVG by rsvg-convert.
// The renderer's program (--shaders, default engine/render/webgl_shaders.h: its two sources
// and its attributes) comes inside the page, which compiles and links it while the code
// downloads.
// Usage: node make_page.mjs --assets DIR --page DIR --icons DIR --code DIR --out DIR
//        [--coverage picture_coverage.js] (default: the web build's, build/web/tools)
//        [--shaders webgl_shaders.h]
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, a, i, all) => (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []));
for (const need of ['assets', 'page', 'icons', 'code', 'out'])
  if (!args[need]) throw new Error(`make_page.mjs: --${need} DIR is required`);
args.coverage ??= path.join(path.dirname(new URL(import.meta.url).pathname), '../../build/web/tools/picture_coverage.js');
args.shaders ??= path.join(path.dirname(new URL(import.meta.url).pathname), '../../engine/render/webgl_shaders.h');
if (!fs.existsSync(args.coverage)) throw new Error(`make_page.mjs: no ${args.coverage} (built with the page: cmake --build --preset web)`);

// The screens in the order a player meets them, each with the pictures its code adds. Level
// 1's game screen brings what its code draws: background, head-up display, pieces, the pops'
// particles, the start fill's and the win's pictures.
const screens = [
  ['loading.csb', []],
  ['Layer11.csb', ['res/ppBtn.png']],
  ['Layer.csb', ['image1/button lock.png', 'image1/level_pill.png', 'image1/star1.png', 'image1/star2.png', 'image1/star3.png']],
  ['Layer7.csb', ['image/bg2.jpg', 'image/progress bar.png', 'image/progress bar fill.png', 'image/progress bar2.png',
    // The fonts its code writes with (the start panel's target, the objective's count), the
    // largest of its files, first: they then share the line with its own small files rather
    // than with the next screens'.
    'fonts/target.png', 'fonts/ingrdt.png',
    'image/moves.png', 'image/score.png', 'image/target.png', 'image1/level_pill.png',
    'image/0.png', 'image/1.png', 'image/2.png', 'image/3.png', 'image/4.png', 'image/m1.png', 'image/m2.png',
    'image/particle_texture.png', 'image/esshu.png', 'image/30.png', 'image/thunders.png']],
  ['Layer8.csb', []],
  ['Layer3.csb', []],
];
// The level select's pages after the first: off the screen until the player turns to them,
// and a screen waits only for the pictures it shows, so on a slow first visit they come after
// the first level's files.
const heldBack = new Map(['page2', 'page3', 'page4', 'page5', 'page6', 'page7', 'page8']
  .map((page) => [`image1/${page}.png`, 'Layer7.csb']));
const music = 'gamemusic.ogg';
const pictureFolders = ['image/', 'star/', 'image1/'];  // the board's pictures before panels
const fileKeys = ['image', 'normal', 'pressed', 'disabled', 'font'];

const listFiles = (root) => {
  const out = [];
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true }).sort((a, b) => a.name.localeCompare(b.name))) {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(full);
      else if (entry.isFile()) out.push(path.relative(root, full).split(path.sep).join('/'));
    }
  };
  walk(root);
  return out;
};

const assets = listFiles(args.assets);
const densities = [1, 2, 3];
const setRoot = (d) => (d === 1 ? args.assets : `${args.assets.replace(/[\\/]+$/, '')}@${d}x`);
const known = new Set(assets);
const kind = (p) => {
  if (/\.(png|jpe?g)$/i.test(p)) return 'picture';
  if (/\.(ogg|mp3|wav)$/i.test(p)) return 'sound';
  return 'text';
};

// A font's pages sit beside it.
const fontPages = (fnt) => {
  const text = fs.readFileSync(path.join(args.assets, fnt), 'utf8');
  const folder = fnt.includes('/') ? fnt.slice(0, fnt.lastIndexOf('/') + 1) : '';
  return [...text.matchAll(/^page\b.*\bfile="([^"]+)"/gm)].map((m) => folder + m[1]);
};
const readLayout = (layout) => JSON.parse(fs.readFileSync(path.join(args.assets, layout), 'utf8'));

// Every file a layout names, with the pages of its fonts, in the order they appear.
const layoutFiles = (layout) => {
  const found = [];
  const visit = (node) => {
    if (Array.isArray(node)) return node.forEach(visit);
    if (!node || typeof node !== 'object') return;
    for (const [key, value] of Object.entries(node)) {
      if (fileKeys.includes(key) && typeof value === 'string' && value) {
        found.push(value);
        if (value.endsWith('.fnt') && known.has(value)) found.push(...fontPages(value));
      } else if (typeof value === 'object') visit(value);
    }
  };
  visit(readLayout(layout));
  return found;
};

// The screens up to the first level's start panel: what a first visit keeps for offline play
// first, even when the player leaves at the main menu.
const firstVisitScreens = 5;
const order = [];
const placed = new Set();
const place = (p, boot, first = boot) => {
  if (!known.has(p) || placed.has(p)) return;
  placed.add(p);
  order.push({ p, b: boot ? 1 : 0, first });
};
// Before the first frame: every small text file (layouts, fonts, particles; scenes are built
// from them at once) and the loading screen's pictures.
for (const p of assets) if (kind(p) === 'text') place(p, true);
for (const [i, [layout, extra]] of screens.entries()) {
  const held = [...heldBack].filter(([, after]) => after === layout).map(([p]) => p);
  for (const p of [...layoutFiles(layout), ...extra, ...held])
    if (!heldBack.has(p) || held.includes(p)) place(p, i === 0, i < firstVisitScreens);
}
for (const layout of assets.filter((p) => p.endsWith('.csb')))
  for (const p of layoutFiles(layout)) if (kind(p) === 'picture') place(p, false);
const rank = (p) => {
  const i = pictureFolders.findIndex((f) => p.startsWith(f));
  return i < 0 ? pictureFolders.length : i;
};
for (const p of assets.filter((p) => kind(p) === 'picture').sort((a, b) => rank(a) - rank(b)))
  place(p, false);
for (const p of assets.filter((p) => kind(p) === 'sound' && p !== music)) place(p, false);
place(music, false);
for (const p of assets) place(p, false);  // anything else
// The runtime holds back everything after the first file not needed for the first frame.
order.sort((a, b) => b.b - a.b);
// The small text files go inside the page itself: on a slow network each file of its own
// would cost a round trip before the first frame.
const inline = {};
for (const f of order.filter((f) => kind(f.p) === 'text')) inline[f.p] = fs.readFileSync(path.join(args.assets, f.p), 'utf8');
const fetched = order.filter((f) => kind(f.p) !== 'text');

// --------------------------------------------------------------- the page's folder
const out = args.out;
fs.rmSync(out, { recursive: true, force: true });
fs.mkdirSync(out, { recursive: true });
const digest = (bytes) => createHash('sha256').update(bytes).digest('hex');
const url = (p) => p.split('/').map(encodeURIComponent).join('/');
// A file under its hashed name; returns the name, relative to the page.
const publish = (from, name) => {
  const bytes = fs.readFileSync(from);
  const ext = path.extname(name);
  const hashed = `${name.slice(0, name.length - ext.length)}.${digest(bytes).slice(0, 10)}${ext}`;
  fs.mkdirSync(path.dirname(path.join(out, hashed)), { recursive: true });
  fs.writeFileSync(path.join(out, hashed), bytes);
  return hashed;
};
// A picture file's first bytes, up to and with the header that holds its size.
const headerOf = (bytes) => {
  if (bytes.readUInt32BE(0) === 0x89504e47) return bytes.subarray(0, 33);  // signature + IHDR
  for (let i = 2; i + 3 < bytes.length;) {  // JPEG: up to the end of its frame header
    if (bytes[i] !== 0xff) break;
    const marker = bytes[i + 1], length = bytes.readUInt16BE(i + 2);
    if (marker >= 0xc0 && marker <= 0xcf && ![0xc4, 0xc8, 0xcc].includes(marker)) return bytes.subarray(0, i + 2 + length);
    i += 2 + length;
  }
  throw new Error('make_page.mjs: a picture whose size I cannot find');
};
const pictures = fetched.filter((f) => kind(f.p) === 'picture');
const setFiles = pictures.flatMap((f) => densities.map((d) => path.join(setRoot(d), f.p)).filter((file) => fs.existsSync(file)));
const coverage = new Map(execFileSync(process.execPath, [args.coverage, ...setFiles], { maxBuffer: 1 << 26 }).toString()
  .trim().split('\n').map((line, i) => [setFiles[i], JSON.parse(line)]));
const code = {
  js: publish(path.join(args.code, 'orbelune.js'), 'orbelune.js'),
  wasm: publish(path.join(args.code, 'orbelune.wasm'), 'orbelune.wasm'),
};
// The first visit's pictures after the loading screen's are decoded ahead, in spare frame time;
// the held-back pages only when the level select shows again (they come during level 1).
const list = [];
for (const f of fetched) {
  const common = { p: f.p, b: f.b, ...(f.first && !f.b && !heldBack.has(f.p) ? { w: 1 } : {}) };
  if (kind(f.p) !== 'picture') {
    list.push({ ...common, u: url(publish(path.join(args.assets, f.p), 'assets/' + f.p)) });
    continue;
  }
  for (const d of densities) {
    const file = path.join(setRoot(d), f.p);
    if (!fs.existsSync(file)) continue;
    const folder = d === 1 ? 'assets/' : `assets@${d}x/`;
    list.push({ ...common, d, u: url(publish(file, folder + f.p)),
      h: headerOf(fs.readFileSync(file)).toString('base64'), c: coverage.get(file) });
  }
}
const address = (p, d = 1) => list.find((f) => f.p === p && (f.d || 1) === d)?.u;
const firstVisit = new Set(fetched.filter((f) => f.first).flatMap((f) => list.filter((e) => e.p === f.p).map((e) => e.u)));

// The page's own files under their own names: the manifest and the settings file. The
// settings file holds no address until the publisher gives it some (README: Publish).
const plain = [];
for (const p of listFiles(args.page)) {
  if (['index.html', 'sw.js', 'make_page.mjs', 'page.js', 'first_paint.js'].includes(p)) continue;
  fs.mkdirSync(path.dirname(path.join(out, p)), { recursive: true });
  fs.copyFileSync(path.join(args.page, p), path.join(out, p));
  if (p !== 'host.json') plain.push(p);
}

// Icons: the desktop's 512 px one; 192 px and Apple's 180 px drawn from its SVG; and a
// maskable one (a phone cuts it to its own shape): the icon at 60 % on its own purple, inside
// the circle every mask keeps.
const iconDir = path.join(out, 'icons');
fs.mkdirSync(iconDir, { recursive: true });
fs.copyFileSync(path.join(args.icons, '512x512', 'orbelune.png'), path.join(iconDir, 'icon-512.png'));
const svg = fs.readFileSync(path.join(args.icons, 'scalable', 'orbelune.svg'), 'utf8');
const rasterise = (source, size, file) => {
  execFileSync('rsvg-convert', ['--width', String(size), '--height', String(size), '--output', path.join(iconDir, file)],
    { input: source });
};
rasterise(svg, 192, 'icon-192.png');
rasterise(svg, 180, 'apple-touch-icon.png');
const inner = svg.replace(/^<\?xml[^>]*>\s*/, '').replace(/<svg\b[^>]*>/, (tag) =>
  tag.replace(/\s(width|height|x|y)="[^"]*"/g, '').replace('<svg', '<svg x="12.8" y="12.8" width="38.4" height="38.4"'));
rasterise(`<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
<defs><linearGradient id="maskable-ground" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#6a48c8"/><stop offset="1" stop-color="#2a1660"/></linearGradient></defs>
<rect width="64" height="64" fill="url(#maskable-ground)"/>${inner}</svg>`, 512, 'icon-maskable-512.png');
plain.push('icons/icon-512.png', 'icons/icon-192.png', 'icons/apple-touch-icon.png', 'icons/icon-maskable-512.png');

// --------------------------------------------------------------- the first paint
// The loading screen's pictures as the layout places them, in a box laid out as the canvas
// is: until the game's first frame replaces them, the page shows what that frame will.
const pictureSize = (p) => {
  const b = fs.readFileSync(path.join(args.assets, p));
  if (b.readUInt32BE(0) === 0x89504e47) return [b.readUInt32BE(16), b.readUInt32BE(20)];
  for (let i = 2; i + 9 < b.length;) {  // JPEG: the frame header's size
    if (b[i] !== 0xff) throw new Error(`make_page.mjs: ${p} is not a JPEG I can read`);
    const marker = b[i + 1], length = b.readUInt16BE(i + 2);
    if (marker >= 0xc0 && marker <= 0xcf && ![0xc4, 0xc8, 0xcc].includes(marker)) return [b.readUInt16BE(i + 7), b.readUInt16BE(i + 5)];
    i += 2 + length;
  }
  throw new Error(`make_page.mjs: no size in ${p}`);
};
// The density of the loading screen's pictures that the page carries inside it: a phone's
// drawing buffer (at most 2 pixels a design pixel) and most desktop windows take the 2x set.
const INLINE_DENSITY = 2;
const attr = (s) => s.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');
const design = { width: 480, height: 800 };
const pct = (v, of) => `${+(100 * v / of).toFixed(4)}%`;
const painted = readLayout(screens[0][0]).root.children
  .filter((n) => n.type === 'Sprite' && typeof n.image === 'string' && address(n.image));
const firstPaint = painted
  .map((n, i) => {
    const [w, h] = pictureSize(n.image);
    const [ax, ay] = n.anchor || [0.5, 0.5];
    const [x, y] = n.position || [0, 0];
    const [sx, sy] = [n.scale_x ?? n.scale ?? 1, n.scale_y ?? n.scale ?? 1];
    const style = `left:${pct(x - ax * w * sx, design.width)};bottom:${pct(y - ay * h * sy, design.height)};` +
      `width:${pct(w * sx, design.width)};height:${pct(h * sy, design.height)}`;
    // page.js gives each its address in the set the screen takes (data-d1, data-d2, data-d3).
    // The set most screens take comes inside the page: its bytes then arrive while the
    // browser still waits for the first answer to its requests for the code, a round trip
    // that on a slow line is half the time to the loading screen; the runtime takes them from
    // here too (data-u: the file they stand for).
    const sets = densities.map((d) => [d, address(n.image, d) || address(n.image)])
      .map(([d, u]) => {
        if (d !== INLINE_DENSITY || !address(n.image, d)) return ` data-d${d}="${attr(u)}"`;
        const type = /\.jpe?g$/i.test(u) ? 'image/jpeg' : 'image/png';
        const bytes = fs.readFileSync(path.join(out, decodeURIComponent(u)));
        return ` data-d${d}="data:${type};base64,${bytes.toString('base64')}" data-u${d}="${attr(u)}"`;
      }).join('');
    return `<img alt="" style="${style}"${sets}${i === 0 ? ' fetchpriority="high"' : ''}>`;
  }).join('\n');

// --------------------------------------------------------------- the page, the worker
const pageVersion = createHash('sha256');
for (const p of [code.js, code.wasm, ...list.map((f) => f.u), ...plain])
  pageVersion.update(p).update(fs.readFileSync(path.join(out, decodeURIComponent(p))));
for (const p of ['index.html', 'page.js', 'first_paint.js', 'sw.js']) pageVersion.update(fs.readFileSync(path.join(args.page, p)));
pageVersion.update(fs.readFileSync(args.shaders));
for (const [p, text] of Object.entries(inline)) pageVersion.update(p).update(text);
const version = pageVersion.digest('hex').slice(0, 16);
const cache = `orbelune-${version}`;

// The renderer's two shader sources, as its C++ holds them (raw strings), and its attributes'
// names in the order of their slots.
const shaderHeader = fs.readFileSync(args.shaders, 'utf8');
const shaders = Object.fromEntries(['vertex', 'fragment'].map((kind) => {
  const m = new RegExp(`\\b${kind} = R"\\(([\\s\\S]*?)\\)";`).exec(shaderHeader);
  if (!m) throw new Error(`make_page.mjs: no ${kind} shader in ${args.shaders}`);
  return [kind, m[1]];
}));
const attributes = /\battributes\[\] = \{([^}]*)\};/.exec(shaderHeader);
if (!attributes) throw new Error(`make_page.mjs: no attributes in ${args.shaders}`);
shaders.attributes = JSON.parse(`[${attributes[1]}]`);
// Inside a script element only "</" could end it early.
const filesJson = JSON.stringify({ version, cache, code: { js: url(code.js), wasm: url(code.wasm) }, shaders, list, inline })
  .replace(/<\//g, '<\\/');
// page.js goes inside the page: it decides at once whether this tab may start the game,
// instead of waiting behind the preloads for a request of its own.
const pageScript = ['cannot_play.js', 'page.js'].map((f) => fs.readFileSync(path.join(args.page, f), 'utf8')).join('\n').replace(/<\//g, '<\\/');
// first_paint.js right after the loading screen's pictures, so that they show while the rest
// of the page is still on its way.
const firstPaintScript = fs.readFileSync(path.join(args.page, 'first_paint.js'), 'utf8').replace(/<\//g, '<\\/');
const html = fs.readFileSync(path.join(args.page, 'index.html'), 'utf8')
  .replace('<!--first-paint-->', () => firstPaint)
  .replace('/*first-paint*/', () => firstPaintScript)
  .replace('/*files*/', () => filesJson)
  .replace('/*page*/', () => pageScript);
fs.writeFileSync(path.join(out, 'index.html'), html);

// What a start up to the first level needs (the page, its code, those screens' pictures):
// the worker keeps it on the first visit, in the page's order, also once the page is closed.
// The rest it keeps as the page fetches it, and an update keeps it all before it is used.
// Each list has the files of every density; the worker keeps those of the page's set.
const shell = ['./', url(code.js), url(code.wasm), ...list.filter((f) => firstVisit.has(f.u)).map((f) => f.u)];
const all = [...shell, ...list.filter((f) => !firstVisit.has(f.u)).map((f) => f.u), ...plain.map(url)];
const density = Object.fromEntries(list.filter((f) => f.d).map((f) => [f.u, f.d]));
const worker = fs.readFileSync(path.join(args.page, 'sw.js'), 'utf8').replace(
  '/*files*/',
  `const VERSION = ${JSON.stringify(version)};\nconst SHELL = ${JSON.stringify(shell)};\nconst FILES = ${JSON.stringify(all)};\n` +
  `const DENSITY = ${JSON.stringify(density)};`);
fs.writeFileSync(path.join(out, 'sw.js'), worker);
const bytesOf = (d, first) => list.filter((f) => (!f.d || f.d === d) && first(f))
  .reduce((n, f) => n + fs.statSync(path.join(out, decodeURIComponent(f.u))).size, 0);
console.log(`page ${version}: ${order.length} assets, ${Object.keys(inline).length} inside the page, ` +
  `${order.filter((f) => f.b).length} before the first frame (` +
  densities.map((d) => `${(bytesOf(d, (f) => f.b) / 1024).toFixed(0)} KB at ${d}x`).join(', ') + '), all assets ' +
  densities.map((d) => `${(bytesOf(d, () => true) / 1024).toFixed(0)} KB at ${d}x`).join(', '));
