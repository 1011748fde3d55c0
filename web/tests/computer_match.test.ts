// A whole match against the server's standard computer, from the keyboard
// alone, on a phone held upright and on a desktop screen: the card buttons'
// names, the live region's sentences, the keys, and axe-core on the start
// screen, the table waiting for the player and the score screen.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { describe, test } from 'node:test';
import { axeProblems, liveLog, nextWait, openBrowser, useServer } from './harness';

// Set to a folder (docs/) to keep the screens as web-SCREEN-WIDTHxHEIGHT.png.
const shots = process.env.VELVARO_WEB_SCREENSHOTS;
const cardName = /^(Ace|Two|Three|Four|Five|Six|Seven|Jack|Knight|King) of (Coins|Cups|Batons|Swords)$/;

describe('a match against the standard computer, by keyboard', { timeout: 240000 }, () => {
  const served = useServer();

  for (const [width, height] of [
    [360, 640],
    [1920, 1080],
  ] as const) {
    test(`at ${width} x ${height}`, async () => {
      const server = served();
      const browser = await openBrowser(width, height);
      const { page } = browser;
      const shot = async (screen: string) => {
        if (!shots) return;
        mkdirSync(shots, { recursive: true });
        await page.screenshot({ path: `${shots}/web-${screen}-${width}x${height}.png` });
      };
      try {
        const started = Date.now();
        await page.goto(server.url);
        await page.waitForSelector('body[data-ready="true"] #start');
        console.log(`start screen ready ${Date.now() - started} ms after navigation`);
        assert.deepEqual(await axeProblems(page), [], 'axe on the start screen');

        // The name is asked once: typed here, kept for the next visit.
        await page.focus('#name');
        await page.keyboard.type('Ann');
        await page.focus('#play-standard');
        await shot('start');
        const clicked = Date.now();
        await page.keyboard.press('Enter');

        let turns = 0;
        let rounds = 0;
        let checkedTable = false;
        let checkedHint = false;
        for (;;) {
          const w = await nextWait(page, turns);
          if (w.await === 'score') {
            rounds += 1;
            const live = await liveLog(page);
            assert.match(
              live[live.length - 1],
              /Round over: you \d+ points, computer \d+ points\.( (You win|The computer wins) the match, .*)?$/,
            );
            if (rounds === 1) {
              assert.deepEqual(await axeProblems(page), [], 'axe on the score screen');
            }
            // The score screen's choice says whether the match is over.
            await page.waitForSelector('#new-game, #continue');
            if (await page.locator('#new-game').count()) {
              await page.waitForSelector('#winner');
              await shot('score');
              break;
            }
            await page.keyboard.press('c');
            await page.waitForFunction(() => document.body.dataset.await !== 'score');
            continue;
          }
          assert.equal(w.await, 'play');
          turns = w.turns;
          const live = await liveLog(page);
          assert.match(live[live.length - 1], /Your turn: play a card\.$/);
          if (!checkedTable) {
            checkedTable = true;
            console.log(`table ready to play ${Date.now() - clicked} ms after choosing Standard`);
            const names = await page
              .locator('.card-button:not([hidden])')
              .evaluateAll((bs) => bs.map((b) => b.getAttribute('aria-label')));
            assert.equal(names.length, 3);
            for (const n of names) assert.match(n ?? '', cardName);
            // The other hand, the deck and the trump are named as on the desktop.
            assert.match(
              (await page.getAttribute('.other-hand', 'aria-label')) ?? '',
              /^Computer's hand: [23] cards, face down$/,
            );
            // The deck's name counts the cards its badge shows: those face down.
            const deck = (await page.getAttribute('.deck', 'aria-label')) ?? '';
            assert.match(deck, /^Deck, 3[23] cards face down\. Trump: [A-Za-z ]+$/);
            assert.equal(deck.replace(/^Deck, (\d+) .*$/, '$1'), await page.textContent('.deck .count'));
            // The round is named as a player reads it.
            assert.equal(await page.textContent('.round'), 'Round 1');
            // The arrows move the focus over the cards; the focus is visible.
            await page.keyboard.press('ArrowRight');
            await page.keyboard.press('ArrowRight');
            assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('data-slot')), '3');
            assert.notEqual(
              await page.evaluate(() => getComputedStyle(document.activeElement ?? document.body).outlineStyle),
              'none',
            );
            // L says there is no last hand yet.
            await page.keyboard.press('l');
            assert.equal(await page.textContent('#live'), 'No hand has been taken yet.');
            assert.deepEqual(await axeProblems(page), [], 'axe on the table waiting for the player');
            await shot('table');
          }
          if (!checkedHint && turns >= 2) {
            // A hand has been taken: L says it. H puts the focus on the
            // standard computer's choice, and Return plays it.
            checkedHint = true;
            await page.keyboard.press('l');
            assert.match(
              (await page.textContent('#live')) ?? '',
              /^Last hand: you played [A-Za-z ]+, the computer [A-Za-z ]+; (you|the computer) took \d+ points\.$/,
            );
            await page.keyboard.press('h');
            await page.waitForFunction(() =>
              (document.getElementById('live')?.textContent ?? '').startsWith('Hint: play '),
            );
            const hinted = ((await page.textContent('#live')) ?? '').replace(/^Hint: play (.+)\.$/, '$1');
            assert.match(hinted, cardName);
            assert.deepEqual(
              await page.evaluate(() => {
                const b = document.activeElement as HTMLElement;
                return [b.getAttribute('aria-label'), b.dataset.hinted === b.dataset.card];
              }),
              [hinted, true],
            );
            await page.keyboard.press('Enter');
            await page.waitForFunction(
              (card) => (window as unknown as { __live: string[] }).__live.some((t) => t.includes(`You play ${card}.`)),
              hinted,
            );
            continue;
          }
          await page.keyboard.press('1');
        }

        const live = (await liveLog(page)).join('\n');
        assert.match(live, /^Trump: [A-Za-z ]+\. (You lead|The computer leads)\./m);
        assert.match(live, /Computer plays [A-Za-z ]+\. Your turn: play a card\./);
        assert.match(live, /You play [A-Za-z ]+\./);
        assert.match(live, /(You take|Computer takes) the hand, \d+ points\./);
        assert.match(live, /You draw [A-Za-z ]+\./);
        assert.match(live, /Computer draws a card\./);
        assert.ok(checkedHint, 'the hint was asked for and played');
        // Two or three rounds, and one more for each round drawn 60 all.
        assert.ok(rounds >= 2, `a match is at least two rounds, not ${rounds}`);
        const result = (await page.textContent('#winner')) ?? '';
        assert.match(result, /^(You win|The computer wins) the match, 2 rounds to [01]\.$/);
        assert.equal(await page.textContent('#score-title'), 'Match over');
        assert.ok(
          (await liveLog(page)).some((t) => t.includes(result)),
          'the result is spoken',
        );
        // After the match the focus is where Return does not leave.
        assert.equal(await page.evaluate(() => document.activeElement?.id), 'score-title');
        await page.keyboard.press('Enter');
        assert.equal(await page.evaluate(() => document.body.dataset.screen), 'score');
        assert.equal(await page.evaluate(() => localStorage.getItem('velvaro.name')), 'Ann');
      } finally {
        await browser.close();
      }
    });
  }
});
