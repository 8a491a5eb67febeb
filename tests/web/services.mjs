// What a browser needs around it on a machine with no screen and no sound: an X display
// (Xvfb) and a sound server that plays into nothing (PulseAudio with a null sink). Each is
// started for one engine's run and stopped by its process id.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { patience } from './drivers/page.mjs';
import { stopProcess, waitForLine } from './server.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));


// A virtual X display; `env` gives its DISPLAY.
export async function startDisplay() {
  // -displayfd: Xvfb picks a free display and prints its number once it takes clients.
  const child = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'pipe', 'ignore'] });
  const m = await waitForLine(child, (line) => /^(\d+)$/.exec(line.trim()), 'Xvfb')
    .catch(async (e) => { await stopProcess(child); throw e; });
  return { env: { DISPLAY: `:${m[1]}` }, pid: child.pid, stop: () => stopProcess(child) };
}

// A PulseAudio server of its own whose one output is a null sink; `env` points clients at it.
export async function startSoundServer() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orbelune-pulse-'));
  const socket = path.join(dir, 'native');
  const child = spawn('pulseaudio', ['-n', '--daemonize=no', '--use-pid-file=no', '--exit-idle-time=-1',
    '--disable-shm=yes', '--log-target=stderr',
    '--load=module-null-sink sink_name=nothing',
    `--load=module-native-protocol-unix socket=${socket} auth-anonymous=1`],
  { stdio: ['ignore', 'ignore', 'ignore'], env: { ...process.env, HOME: dir, XDG_RUNTIME_DIR: dir, XDG_CONFIG_HOME: dir } });
  let exited = false;
  child.once('exit', () => { exited = true; });
  for (let i = 0; i < 100 * patience.factor && !exited && !fs.existsSync(socket); i++) await sleep(50);
  if (!fs.existsSync(socket)) {
    await stopProcess(child);
    throw new Error('PulseAudio did not start');
  }
  return {
    env: { PULSE_SERVER: `unix:${socket}` },
    pid: child.pid,
    stop: async () => { await stopProcess(child); fs.rmSync(dir, { recursive: true, force: true }); },
  };
}
