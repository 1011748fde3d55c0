// What the browser tests share: a velvaro-server of their own on a free
// loopback port with a throw-away store, Debian's Chromium driven headless
// by playwright-core, axe-core run in the page, and a scripted seat that
// speaks the protocol over a plain WebSocket.
import { type ChildProcess, spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { type BrowserContext, type Page, chromium } from 'playwright-core';
import { after, before } from 'node:test';
import WebSocket from 'ws';

const require = createRequire(import.meta.url);

export const serverPath =
  process.env.VELVARO_SERVER ?? resolve(dirname(fileURLToPath(import.meta.url)), '..', '..', 'build', 'velvaro-server');
export const chromiumPath = process.env.VELVARO_CHROMIUM ?? '/usr/bin/chromium';

export interface Server {
  url: string;
  port: number;
  log: string[];
  stop(): Promise<void>;
}

// A game hosting a match (the server it runs inside itself), and the web
// table's folder it serves.
export const hostPath =
  process.env.VELVARO_EMBEDDED_HOST ??
  resolve(dirname(fileURLToPath(import.meta.url)), '..', '..', 'build', 'embedded-host');
export const webDir =
  process.env.VELVARO_WEB_DIR ?? resolve(dirname(fileURLToPath(import.meta.url)), '..', '..', 'build', 'web');

// velvaro-server with a store of its own; extra: more of its options.
export async function startServer(extra: string[] = []): Promise<Server> {
  const dir = mkdtempSync(join(tmpdir(), 'velvaro-web-test-'));
  return serve(dir, serverPath, [
    '--listen',
    '127.0.0.1:0',
    '--store',
    join(dir, 'server.db'),
    '--drain-seconds',
    '0',
    ...extra,
  ]);
}

// The server a desktop game runs when it hosts a match.
export async function startHostedGame(): Promise<Server> {
  return serve(mkdtempSync(join(tmpdir(), 'velvaro-web-host-')), hostPath, [webDir]);
}

async function serve(dir: string, program: string, args: string[]): Promise<Server> {
  const child: ChildProcess = spawn(program, args, {
    stdio: ['pipe', 'ignore', 'pipe'],
  });
  const log: string[] = [];
  const port = await new Promise<number>((ok, fail) => {
    let pending = '';
    child.stderr?.setEncoding('utf8');
    child.stderr?.on('data', (chunk: string) => {
      pending += chunk;
      const lines = pending.split('\n');
      pending = lines.pop() ?? '';
      for (const line of lines) {
        log.push(line);
        const m = /listening on ws:\/\/[^:]+:(\d+)\/ws/.exec(line);
        if (m) ok(Number(m[1]));
      }
    });
    child.on('exit', (code) => fail(new Error(`velvaro-server exited (${code}): ${log.join('\n')}`)));
    child.on('error', fail);
  });
  return {
    url: `http://127.0.0.1:${port}`,
    port,
    log,
    stop: async () => {
      if (child.exitCode === null) {
        const gone = new Promise((r) => child.once('exit', r));
        child.kill('SIGTERM');
        await gone;
      }
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

// A server for the tests of the enclosing describe, started before them and
// stopped after them.
export function useServer(extra: string[] = []): () => Server {
  let server: Server | undefined;
  before(async () => {
    server = await startServer(extra);
  });
  after(async () => {
    await server?.stop();
  });
  return () => {
    if (!server) throw new Error('the server has not started');
    return server;
  };
}

export interface Browser {
  context: BrowserContext;
  page: Page;
  close(): Promise<void>;
}

// A fresh profile each time; less motion, so the table's pauses are short.
export async function openBrowser(width: number, height: number, locale = 'en-GB'): Promise<Browser> {
  const profile = mkdtempSync(join(tmpdir(), 'velvaro-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    args: [
      '--headless',
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
    viewport: { width, height },
    locale,
    reducedMotion: 'reduce',
    // The page's Content-Security-Policy forbids inline scripts; axe-core is injected as one.
    bypassCSP: true,
  });
  context.setDefaultTimeout(20000);
  // Every text the live region is given, in order.
  await context.addInitScript(() => {
    const w = window as unknown as { __live: string[] };
    w.__live = [];
    new MutationObserver(() => {
      const live = document.getElementById('live');
      if (live?.textContent && live.textContent !== w.__live[w.__live.length - 1]) w.__live.push(live.textContent);
    }).observe(document, { subtree: true, childList: true, characterData: true });
  });
  const page = context.pages()[0] ?? (await context.newPage());
  page.on('pageerror', (e) => console.error('page error:', e));
  return {
    context,
    page,
    close: async () => {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

export async function liveLog(page: Page): Promise<string[]> {
  return page.evaluate(() => (window as unknown as { __live: string[] }).__live.slice());
}

// axe-core's serious and critical findings on the page as it is now.
export async function axeProblems(page: Page): Promise<string[]> {
  await page.addScriptTag({ path: require.resolve('axe-core/axe.min.js') });
  const found = await page.evaluate(async () => {
    const axe = (
      window as unknown as {
        axe: { run(): Promise<{ violations: { id: string; impact: string; nodes: { target: string[] }[] }[] }> };
      }
    ).axe;
    const r = await axe.run();
    return r.violations.map((v) => ({
      id: v.id,
      impact: v.impact,
      where: v.nodes.map((n) => n.target.join(' ')).join(', '),
    }));
  });
  return found
    .filter((v) => v.impact === 'serious' || v.impact === 'critical')
    .map((v) => `${v.impact} ${v.id}: ${v.where}`);
}

// Waits until the table asks the player for a card (a turn not yet answered)
// or a screen other than the table comes up; says which.
export async function nextWait(
  page: Page,
  turnsSeen: number,
  timeout = 30000,
): Promise<{ await: string; turns: number }> {
  await page.waitForFunction(
    (seen) => {
      const d = document.body.dataset;
      return (d.await === 'play' && Number(d.turns) > seen) || d.await === 'score';
    },
    turnsSeen,
    { timeout },
  );
  return page.evaluate(() => ({
    await: document.body.dataset.await ?? '',
    turns: Number(document.body.dataset.turns),
  }));
}

// Plays the page's side of a match to its end by keys: 1 at each turn, C
// on the score screen between rounds, until the match's score screen.
// onTurn sees each turn first. The other side may be slow (a person's pace).
export async function playOutByKeys(
  page: Page,
  onTurn?: (turns: number) => Promise<void>,
  timeout = 120000,
): Promise<void> {
  let turns = 0;
  for (;;) {
    const w = await nextWait(page, turns, timeout);
    if (w.await === 'score') {
      // The score screen's choice says whether the match is over.
      await page.waitForSelector('#new-game, #continue', { timeout });
      if (await page.locator('#new-game').count()) return;
      await page.keyboard.press('c');
      await page.waitForFunction(() => document.body.dataset.await !== 'score', undefined, { timeout });
      continue;
    }
    turns = w.turns;
    await onTurn?.(turns);
    await page.keyboard.press('1');
  }
}

// A seat played by the test itself: the first legal card, next after each round.
export class ScriptedSeat {
  readonly messages: Record<string, unknown>[] = [];
  private ws: WebSocket;
  private waiters: { type: string; ok: (m: Record<string, unknown>) => void }[] = [];
  autoplay = true;

  // token: the seat comes back to its place, as a client that lost its line.
  constructor(
    port: number,
    readonly name: string,
    token?: string,
  ) {
    this.ws = new WebSocket(`ws://127.0.0.1:${port}/ws`);
    this.ws.on('open', () => this.send({ type: 'hello', protocol: 1, name, ...(token ? { token } : {}) }));
    this.ws.on('message', (data: Buffer) => {
      const m = JSON.parse(data.toString()) as Record<string, unknown>;
      this.messages.push(m);
      if (this.autoplay && m.type === 'turn') this.send({ type: 'play', card: (m.legal as number[])[0] });
      if (this.autoplay && m.type === 'round_end') this.send({ type: 'next' });
      this.waiters = this.waiters.filter((w) => (w.type === m.type ? (w.ok(m), false) : true));
    });
  }

  send(m: Record<string, unknown>): void {
    this.ws.send(JSON.stringify(m));
  }

  next(type: string): Promise<Record<string, unknown>> {
    const had = this.messages.find((m) => m.type === type && !(m as { seen?: boolean }).seen);
    if (had) {
      (had as { seen?: boolean }).seen = true;
      return Promise.resolve(had);
    }
    return new Promise((ok) =>
      this.waiters.push({
        type,
        ok: (m) => {
          (m as { seen?: boolean }).seen = true;
          ok(m);
        },
      }),
    );
  }

  close(): void {
    this.ws.close();
  }
}
