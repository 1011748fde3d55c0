// A desktop game and a browser play a whole match against each other
// through one velvaro-server. The browser opens a friend's match and plays
// it by keys; the desktop game joins with the code on its command line,
// without a display (Qt's offscreen platform), its try-out bot at the table
// for the whole match and at the score screen between rounds. What the
// browser was sent and the desktop's trace must agree card for card.
import assert from 'node:assert/strict';
import { type ChildProcess, spawn } from 'node:child_process';
import {
  type FSWatcher,
  chmodSync,
  copyFileSync,
  existsSync,
  mkdtempSync,
  readFileSync,
  rmSync,
  watch,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { openBrowser, playOutByKeys, useServer } from './harness';

const gamePath =
  process.env.VELVARO_GAME ?? resolve(dirname(fileURLToPath(import.meta.url)), '..', '..', 'build', 'velvaro');

type Json = Record<string, unknown>;

// The events both sides know, from the browser's place.
function browserEvents(messages: Json[]): string[] {
  const out: string[] = [];
  for (const m of messages) {
    const p = m.points as { you: number; other: number } | undefined;
    if (m.type === 'deal') out.push(`deal ${String(m.round)} trump ${String(m.trump)} ${String(m.leader)}`);
    else if (m.type === 'play') out.push(`play ${String(m.by)} ${String(m.card)}`);
    else if (m.type === 'hand_won') out.push(`hand_won ${String(m.hand)} ${String(m.winner)} ${p?.you}-${p?.other}`);
    else if (m.type === 'round_end') out.push(`round_end ${p?.you}-${p?.other}`);
  }
  return out;
}

// The same from the desktop's trace, turned round: its human is the
// browser's other side, and its points are (human, computer).
function desktopEvents(trace: Json[]): string[] {
  const side = (s: unknown) => (s === 'human' ? 'other' : 'you');
  const out: string[] = [];
  for (const e of trace) {
    const p = e.points as [number, number] | undefined;
    if (e.event === 'deal') out.push(`deal ${String(e.round)} trump ${String(e.trump)} ${side(e.opener)}`);
    else if (e.event === 'play') out.push(`play ${side(e.side)} ${String(e.card)}`);
    else if (e.event === 'hand_won') out.push(`hand_won ${String(e.hand)} ${side(e.winner)} ${p?.[1]}-${p?.[0]}`);
    else if (e.event === 'round_end') out.push(`round_end ${p?.[1]}-${p?.[0]}`);
  }
  return out;
}

// The desktop game in a folder of its own (it keeps its files beside
// itself); resolves once its trace says the match is over. The trace is
// read again each time the file changes.
function startDesktop(url: string, code: string, dir: string) {
  const game = join(dir, 'velvaro');
  const tracePath = join(dir, 'desk.jsonl');
  copyFileSync(gamePath, game);
  chmodSync(game, 0o755);
  writeFileSync(tracePath, '');
  const child: ChildProcess = spawn(
    game,
    ['--lang', 'en', '--server', url, '--join', code, '--name', 'Desk', '--trace', tracePath],
    {
      cwd: dir,
      env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', VELVARO_AUTOPLAY: '1000' },
      stdio: ['ignore', 'ignore', 'pipe'],
    },
  );
  let trace: Json[] = [];
  const errors: string[] = [];
  child.stderr?.setEncoding('utf8');
  child.stderr?.on('data', (chunk: string) => errors.push(chunk));
  let watcher: FSWatcher | undefined;
  const over = new Promise<void>((ok, fail) => {
    const read = () => {
      const lines = readFileSync(tracePath, 'utf8')
        .split('\n')
        .filter((l) => l.endsWith('}'));
      trace = lines.map((l) => JSON.parse(l) as Json);
      if (trace.some((e) => e.event === 'round_result' && e.match_over === true)) ok();
    };
    watcher = watch(tracePath, read);
    read();
    child.on('exit', (status) => fail(new Error(`the desktop game ended (${status}): ${errors.join('')}`)));
  });
  over.catch(() => undefined);
  return {
    trace: () => trace,
    over,
    stop: async () => {
      watcher?.close();
      if (child.exitCode === null && child.signalCode === null) {
        const gone = new Promise((r) => child.once('exit', r));
        child.kill('SIGTERM');
        await gone;
      }
    },
  };
}

describe(
  'a desktop game against a browser',
  { timeout: 240000, skip: !existsSync(gamePath) && 'the desktop game is not built' },
  () => {
    const served = useServer();

    test('play a whole match through one server, card for card the same', async () => {
      const server = served();
      const browser = await openBrowser(1280, 800);
      const { page } = browser;
      const received: Json[] = [];
      page.on('websocket', (ws) => ws.on('framereceived', (f) => received.push(JSON.parse(String(f.payload)) as Json)));
      const dir = mkdtempSync(join(tmpdir(), 'velvaro-desktop-'));
      let desktop: ReturnType<typeof startDesktop> | undefined;
      try {
        await page.goto(server.url);
        await page.waitForSelector('body[data-ready="true"] #start');
        await page.fill('#name', 'Web');
        await page.click('#open-friend');
        const code = ((await page.textContent('#friend-code')) ?? '').trim();
        desktop = startDesktop(`ws://127.0.0.1:${server.port}/ws`, code, dir);

        await playOutByKeys(page);
        await desktop.over;

        const start = received.find((m) => m.type === 'match_start');
        assert.equal(start?.other, 'Desk');
        const fromBrowser = browserEvents(received);
        const fromDesktop = desktopEvents(desktop.trace());
        assert.ok(fromBrowser.filter((e) => e.startsWith('round_end')).length >= 2, 'two rounds at least');
        assert.deepEqual(fromDesktop, fromBrowser);
      } finally {
        await desktop?.stop();
        await browser.close();
        rmSync(dir, { recursive: true, force: true });
      }
    });
  },
);
