// WebKit's driver gives no console. For that engine the tests serve a copy of the page whose
// index.html starts with this listener: it keeps every console message and uncaught error
// of the tab in sessionStorage (so a reload keeps them) and runs the scripts a test asked
// to run before the page's own (drivers/webkit.mjs puts them there). The shipped page never
// has it.
import fs from 'node:fs';
import path from 'node:path';

export const INIT_KEY = 'orbelune-test-init';

function listener(initKey) {
  var KEY = 'orbelune-test-console';
  var kept;
  try { kept = JSON.parse(sessionStorage.getItem(KEY)) || { messages: [], errors: [] }; } catch (e) { kept = { messages: [], errors: [] }; }
  var save = function () { try { sessionStorage.setItem(KEY, JSON.stringify(kept)); } catch (e) { /* full: kept in memory */ } };
  var text = function (a) {
    if (typeof a === 'string') return a;
    try { return a instanceof Error ? String(a) : JSON.stringify(a); } catch (e) { return String(a); }
  };
  ['log', 'info', 'warn', 'error', 'debug'].forEach(function (type) {
    var real = console[type];
    console[type] = function () {
      kept.messages.push({ type: type === 'warn' ? 'warning' : type, text: Array.prototype.map.call(arguments, text).join(' ') });
      save();
      return real.apply(console, arguments);
    };
  });
  window.addEventListener('error', function (e) {
    kept.errors.push(e.message || String(e.error));
    save();
  });
  window.addEventListener('unhandledrejection', function (e) {
    var r = e.reason;
    kept.errors.push(r && r.message ? r.message : String(r));
    save();
  });
  window.orbeluneTestConsole = function () { return kept; };
  var inits = [];
  try { inits = JSON.parse(sessionStorage.getItem(initKey)) || []; } catch (e) { /* none */ }
  inits.forEach(function (source) { (0, eval)(source); });
}

// Adds the listener to the page folder `dir` (a copy made for the test).
export function addConsoleListener(dir) {
  const file = path.join(dir, 'index.html');
  const html = fs.readFileSync(file, 'utf8');
  // First in the head, after the character set (which must come within its first bytes).
  const at = /<meta charset[^>]*>/i.exec(html) || /<head>/i.exec(html);
  if (!at) throw new Error(`no <head> in ${file}`);
  const end = at.index + at[0].length;
  const script = `<script>(${listener})(${JSON.stringify(INIT_KEY)});</script>`;
  fs.writeFileSync(file, `${html.slice(0, end)}\n${script}${html.slice(end)}`);
}
