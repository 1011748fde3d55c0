// A friend's match as the browser's player meets it when things go wrong:
// the friend leaves mid-round, the clock plays for a side, the friend's
// connection drops, the tab is closed and opened again, two tabs hold one
// seat, a card is chosen while the connection is down. The other seat is
// scripted by the test; every wait is for something the page or the seat
// is sent.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import type { Page } from 'playwright-core';
import { ScriptedSeat, axeProblems, liveLog, nextWait, openBrowser, useServer } from './harness';
import type { Browser, Server } from './harness';

const shots = process.env.VELVARO_WEB_SHOTS;
async function shot(page: Page, name: string): Promise<void> {
  if (shots) await page.screenshot({ path: `${shots}/${name}.png` });
}

// Ann in the browser opens a friend's match; Bob, scripted, joins it.
async function friendMatch(page: Page, url: string, bob: ScriptedSeat): Promise<string> {
  await page.goto(url);
  await page.waitForSelector('body[data-ready="true"] #start');
  await page.fill('#name', 'Ann');
  await page.click('#open-friend');
  const code = ((await page.textContent('#friend-code')) ?? '').trim();
  await bob.next('welcome');
  bob.send({ type: 'join', code });
  await page.waitForSelector('#table:not([hidden])');
  return code;
}

// A browser for Ann and Bob, a scripted seat, on the test's server: let go
// whatever the test does.
async function withBob(
  served: () => Server,
  body: (t: { server: Server; browser: Browser; page: Page; bob: ScriptedSeat }) => Promise<void>,
): Promise<void> {
  const server = served();
  const browser = await openBrowser(1280, 800);
  const bob = new ScriptedSeat(server.port, 'Bob');
  try {
    await body({ server, browser, page: browser.page, bob });
  } finally {
    bob.close();
    await browser.close();
  }
}

const live = (page: Page, pattern: RegExp) =>
  page.waitForFunction(
    (source) => (window as unknown as { __live: string[] }).__live.some((t) => new RegExp(source).test(t)),
    pattern.source,
  );

const keptSeats = (page: Page) =>
  page.evaluate(() => JSON.parse(localStorage.getItem('velvaro.seats') ?? '[]') as { match: string }[]);

describe('a friend match, at the usual pace', { timeout: 240000 }, () => {
  const served = useServer();

  test('the friend leaves mid-round: who left and who won, the score, a way on', () =>
    withBob(served, async ({ server, page, bob }) => {
      await friendMatch(page, server.url, bob);
      const w = await nextWait(page, 0);
      // Plenty of time left: no clock on the table.
      assert.equal(await page.textContent('#clock'), '');
      await page.keyboard.press('1');
      await nextWait(page, w.turns);
      assert.equal((await keptSeats(page)).length, 1, 'the seat is kept while the match is on');
      bob.send({ type: 'leave' });
      await page.waitForSelector('#score');
      assert.equal(await page.textContent('#score-title'), 'Match over');
      assert.equal(await page.textContent('#winner'), 'Bob has left the match: you win it.');
      assert.match((await page.textContent('#score .history')) ?? '', /^Round 1: You \d+, Bob \d+ \(not finished\)$/);
      await live(page, /Bob has left the match: you win it\./);
      // No new game with a player who left; the focus is where Return does nothing.
      assert.equal(await page.locator('#new-game').count(), 0);
      assert.equal(await page.evaluate(() => document.activeElement?.id), 'score-title');
      assert.doesNotMatch((await page.textContent('body')) ?? '', /Time left/);
      await shot(page, 'friend-left');
      assert.deepEqual(await axeProblems(page), [], 'axe on the score screen of a match given up');
      await page.keyboard.press('Enter');
      assert.equal(await page.evaluate(() => document.body.dataset.screen), 'score');
      assert.deepEqual(await keptSeats(page), [], 'a match over is no longer kept');
      await page.click('#restart');
      await page.waitForSelector('#start');
      assert.equal(await page.locator('#resume').count(), 0);
    }));

  test('a tab closed and opened again from the link is back in its seat', async () => {
    const server = served();
    const browser = await openBrowser(1280, 800);
    const bob = new ScriptedSeat(server.port, 'Bob');
    let page = browser.page;
    try {
      const code = await friendMatch(page, server.url, bob);
      const w = await nextWait(page, 0);
      await page.keyboard.press('1');
      await nextWait(page, w.turns);
      const hand = await page
        .locator('.card-button:not([hidden])')
        .evaluateAll((bs) => bs.map((b) => b.getAttribute('aria-label')));
      const points = await page.textContent('.tally.you');
      await page.close();
      await bob.next('other_left');
      // A new tab of the same browser, the friend's link typed again.
      page = await browser.context.newPage();
      await page.goto(`${server.url}/#${code}`);
      await page.waitForFunction(() => document.body.dataset.await === 'play');
      await bob.next('other_back');
      assert.deepEqual(
        (
          await page
            .locator('.card-button:not([hidden])')
            .evaluateAll((bs) => bs.map((b) => b.getAttribute('aria-label')))
        ).sort(),
        hand.sort(),
      );
      assert.equal(await page.textContent('.tally.you'), points);
      // The other side's name comes from what this browser kept.
      assert.match((await page.textContent('.tally.other')) ?? '', /^Bob's points: \d+$/);
      await shot(page, 'tab-reopened');

      // A tab opened at the start offers the seat back rather than taking it.
      const third = await browser.context.newPage();
      await third.goto(server.url);
      await third.waitForSelector('#resume');
      assert.equal(await third.textContent('#resume'), 'Back to your match against Bob');
      await third.close();
    } finally {
      bob.close();
      await browser.close();
    }
  });

  test('Back to the start gives the match up', () =>
    withBob(served, async ({ server, page, bob }) => {
      await friendMatch(page, server.url, bob);
      // Round 1 played out; then Back to the start from the score screen.
      let turns = 0;
      for (;;) {
        const w = await nextWait(page, turns);
        if (w.await === 'score') break;
        turns = w.turns;
        await page.keyboard.press('1');
      }
      await page.waitForSelector('#continue');
      await page.keyboard.press('Escape');
      // The match ends at once, before the connection's close is told.
      const first = await Promise.race([bob.next('match_end'), bob.next('other_left')]);
      assert.equal(first.type, 'match_end');
      assert.equal(first.winner, 'you', 'the seat that stayed wins');
      assert.deepEqual(await keptSeats(page), []);
    }));

  test('two tabs on one seat: the one that took it last plays, the other stops', async () => {
    const server = served();
    const browser = await openBrowser(1280, 800);
    const first = browser.page;
    const bob = new ScriptedSeat(server.port, 'Bob');
    const dialled = new Map<Page, number>();
    const count = (p: Page) => p.on('websocket', () => dialled.set(p, (dialled.get(p) ?? 0) + 1));
    count(first);
    try {
      const code = await friendMatch(first, server.url, bob);
      await nextWait(first, 0);
      const second = await browser.context.newPage();
      count(second);
      await second.goto(`${server.url}/#${code}`);
      await second.waitForFunction(() => document.body.dataset.await === 'play');
      await first.waitForSelector('#taken');
      assert.equal(await first.textContent('#taken-title'), 'Your seat is being played in another window');
      assert.equal(await first.evaluate(() => document.activeElement?.id), 'play-here');
      assert.deepEqual(await axeProblems(first), [], 'axe on the seat taken elsewhere');
      await shot(first, 'seat-taken');
      // The second tab plays on; the first has not dialled again.
      const turns = Number(await second.evaluate(() => document.body.dataset.turns));
      await second.keyboard.press('1');
      await nextWait(second, turns);
      assert.equal(dialled.get(first), 1);
      assert.equal(dialled.get(second), 1);
      // Play here brings the seat back to the first tab, and the second stops.
      await first.click('#play-here');
      await first.waitForFunction(() => document.body.dataset.await === 'play');
      await second.waitForSelector('#taken');
      assert.equal(dialled.get(first), 2);
      assert.equal(dialled.get(second), 1);
    } finally {
      bob.close();
      await browser.close();
    }
  });

  test('a server that closes with the seat taken elsewhere is not dialled again', () =>
    withBob(served, async ({ server, page, bob }) => {
      let dials = 0;
      let cut: (() => Promise<void>) | undefined;
      // Between the page and the server: the close the server sends when a
      // seat is taken from another browser.
      await page.routeWebSocket(/\/ws$/, (ws) => {
        dials += 1;
        ws.connectToServer();
        cut = () => ws.close({ code: 1001, reason: 'This seat was taken in another window' });
      });
      await friendMatch(page, server.url, bob);
      await nextWait(page, 0);
      await cut?.();
      await page.waitForSelector('#taken');
      assert.equal(dials, 1);
      assert.equal(await page.textContent('#link'), 'Not connected');
    }));

  test('a third player with the code is told the match is full', async () => {
    const server = served();
    const browser = await openBrowser(1280, 800);
    const { page } = browser;
    const carl = new ScriptedSeat(server.port, 'Carl');
    const dora = new ScriptedSeat(server.port, 'Dora');
    try {
      await carl.next('welcome');
      carl.send({ type: 'create', opponent: 'friend' });
      const code = String((await carl.next('created')).code);
      await dora.next('welcome');
      dora.send({ type: 'join', code });
      await carl.next('match_start');
      // The answer to a join of a full match, whichever the server gives.
      await page.routeWebSocket(/\/ws$/, (ws) => {
        const far = ws.connectToServer();
        ws.onMessage((m) => {
          const sent = JSON.parse(String(m)) as { type: string };
          if (sent.type === 'join')
            ws.send(JSON.stringify({ type: 'error', code: 'match_full', message: 'that match has both its seats' }));
          else far.send(m);
        });
      });
      await page.goto(server.url);
      await page.evaluate(() => localStorage.setItem('velvaro.name', 'Eve'));
      await page.goto(`${server.url}/#${code}`);
      await page.waitForFunction(() => document.getElementById('start-error')?.textContent !== '');
      assert.equal(await page.textContent('#start-error'), 'That match has both its players.');
      assert.deepEqual(await keptSeats(page), []);
    } finally {
      carl.close();
      dora.close();
      await browser.close();
    }
  });

  test('a card chosen while the connection is down is played once it is back', () =>
    withBob(served, async ({ server, page, bob }) => {
      let down = false;
      let cut: (() => Promise<void>) | undefined;
      await page.routeWebSocket(/\/ws$/, (ws) => {
        if (down) return void ws.close({ code: 4000, reason: 'down' });
        const far = ws.connectToServer();
        cut = async () => {
          await ws.close({ code: 4000, reason: 'down' });
          await far.close();
        };
      });
      await friendMatch(page, server.url, bob);
      await nextWait(page, 0);
      down = true;
      await cut?.();
      await page.waitForSelector('#link[data-state="lost"]');
      const card = Number(await page.getAttribute('.card-button[data-slot="1"]', 'data-card'));
      await page.keyboard.press('1');
      assert.match((await page.textContent('#status')) ?? '', /^No connection: .+ is played as soon as it is back\.$/);
      assert.equal(await page.getAttribute('.card-button[data-slot="1"]', 'data-held'), String(card));
      down = false;
      for (;;) {
        const m = await bob.next('play');
        if (m.by === 'other') {
          assert.equal(m.card, card, 'the card kept is the one played');
          assert.equal(m.auto, false);
          break;
        }
      }
    }));

  test('a move the server keeps while its storage fails is said, and sent once', () =>
    withBob(served, async ({ server, page, bob }) => {
      let failing = false;
      let plays = 0;
      let stored: (() => void) | undefined;
      // Between the page and the server: a store that fails, so the play is
      // answered unavailable, kept, and played once stored.
      await page.routeWebSocket(/\/ws$/, (ws) => {
        const far = ws.connectToServer();
        ws.onMessage((m) => {
          const sent = JSON.parse(String(m)) as { type: string };
          if (sent.type === 'play') plays += 1;
          if (sent.type !== 'play' || !failing) {
            far.send(m);
            return;
          }
          ws.send(JSON.stringify({ type: 'error', code: 'unavailable', message: 'the store cannot take this now' }));
          stored = () => far.send(m);
        });
      });
      await friendMatch(page, server.url, bob);
      const w = await nextWait(page, 0);
      failing = true;
      await page.keyboard.press('1');
      await page.waitForFunction(() => (document.getElementById('status')?.textContent ?? '').includes('cannot save'));
      assert.equal(
        await page.textContent('#status'),
        'The server cannot save the match just now: it goes on as soon as it can, and nothing is lost.',
      );
      failing = false;
      stored?.();
      await nextWait(page, w.turns);
      assert.equal(plays, 1, 'the kept card went once');
    }));
});

describe('a friend match on a short clock', { timeout: 240000 }, () => {
  const served = useServer(['--move-time', '3']);

  test('the clock shows, plays for you and says so; a drop is said until the return', async () => {
    const server = served();
    const browser = await openBrowser(1280, 800);
    const { page } = browser;
    const bob = new ScriptedSeat(server.port, 'Bob');
    let back: ScriptedSeat | undefined;
    try {
      await friendMatch(page, server.url, bob);
      const w = await nextWait(page, 0);
      // Little time is left: the clock is on the table. Nothing is pressed.
      assert.match((await page.textContent('#clock')) ?? '', /^Time left: [0-3] s$/);
      await live(page, /^Your time ran out: .+ was played for you\./);
      assert.match((await page.textContent('#notice')) ?? '', /^Your time ran out: .+ was played for you\.$/);
      await shot(page, 'clock-played');

      // Bob's line drops while Ann's clock runs: she is told he is away,
      // and it stays said past her own card, until he is back. His clock
      // waits for him meanwhile (the referee's own tests time that).
      const next = await nextWait(page, w.turns);
      const token = String(bob.messages.find((m) => m.type === 'welcome')?.token);
      bob.autoplay = false;
      bob.close();
      await page.waitForFunction(() =>
        (document.getElementById('notice')?.textContent ?? '').includes('Bob has lost the connection'),
      );
      await page.keyboard.press('1');
      await page.waitForFunction(() => document.body.dataset.await !== 'play');
      assert.match(
        (await page.textContent('#notice')) ?? '',
        /^Bob has lost the connection: waiting for them to come back\./,
      );
      back = new ScriptedSeat(server.port, 'Bob', token);
      await live(page, /Bob is back at the table\./);
      await nextWait(page, next.turns);
      assert.doesNotMatch((await page.textContent('#notice')) ?? '', /lost the connection/);
      assert.ok(!(await liveLog(page)).some((t) => t.includes('has left the table')));
    } finally {
      back?.close();
      bob.close();
      await browser.close();
    }
  });
});
