// The browser against a seat scripted by the test, through one server: the
// browser opens a friend's match in Italian, the scripted seat joins with
// the code, the tab is reloaded mid-round and takes its seat back with the
// token of its session, and the match is played to its end. Then the other
// way round: the scripted seat opens a match and the browser joins from the
// link.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { ScriptedSeat, axeProblems, liveLog, nextWait, openBrowser, useServer } from './harness';

// The desktop's Italian card names, from its catalogue.
const catalogue = readFileSync(fileURLToPath(new URL('../../translations/velvaro_it.ts', import.meta.url)), 'utf8');
const italianCards = new Set(
  Array.from(
    catalogue.matchAll(
      /<source>(?:Ace|Two|Three|Four|Five|Six|Seven|Jack|Knight|King) of \w+<\/source>\s*<translation>([^<]+)</g,
    ),
    (m) => m[1],
  ),
);

describe('a browser against a scripted seat', { timeout: 240000 }, () => {
  const served = useServer();

  test('opens a friend match in Italian, resumes after a reload, plays it out', async () => {
    const server = served();
    assert.equal(italianCards.size, 40);
    const browser = await openBrowser(800, 900, 'it-IT');
    const { page } = browser;
    const bob = new ScriptedSeat(server.port, 'Bob');
    try {
      await page.goto(server.url);
      await page.waitForSelector('body[data-ready="true"] #start');
      assert.equal(await page.getAttribute('html', 'lang'), 'it');
      assert.equal(await page.textContent('#play-standard'), 'Normale');
      await page.fill('#name', 'Ann');
      await page.click('#open-friend');
      const code = ((await page.textContent('#friend-code')) ?? '').trim();
      assert.match(code, /^[A-Z2-9]{6,}$/);
      assert.equal(await page.getAttribute('#friend-link', 'href'), `${server.url}/#${code}`);
      assert.deepEqual(await axeProblems(page), [], 'axe on the waiting screen');

      await bob.next('welcome');
      bob.send({ type: 'join', code });
      let turns = 0;
      let plays = 0;
      let reloaded = false;
      for (;;) {
        const w = await nextWait(page, turns);
        if (w.await === 'score') {
          await page.waitForSelector('#new-game, #continue');
          if (await page.locator('#new-game').count()) break;
          await page.click('#continue');
          await page.waitForFunction(() => document.body.dataset.await !== 'score');
          continue;
        }
        turns = w.turns;
        const names = await page
          .locator('.card-button:not([hidden])')
          .evaluateAll((bs) => bs.map((b) => b.getAttribute('aria-label')));
        for (const n of names) assert.ok(italianCards.has(n ?? ''), `${n} is a card name of the desktop's Italian`);
        plays += 1;
        if (plays === 5 && !reloaded) {
          // A reload is a dropped connection: the token in the tab's session takes the seat back.
          reloaded = true;
          await page.reload();
          await page.waitForFunction(() => document.body.dataset.await === 'play');
          assert.equal(await page.locator('.card-button:not([hidden])').count(), names.length);
          turns = 0; // the new page counts its turns afresh
          continue;
        }
        await page.locator('.card-button:not([hidden])').last().click();
      }
      assert.ok(reloaded);
      const live = (await liveLog(page)).join('\n');
      assert.match(live, /Bob gioca [^.]+\./);
      assert.match(live, /Tocca a te: gioca una carta\./);
      assert.match(live, /(Prendi tu la mano|Bob prende la mano), \d+ punti\./);
      assert.ok(
        bob.messages.some((m) => m.type === 'other_left'),
        'the scripted seat was told of the drop',
      );
      assert.ok(
        bob.messages.some((m) => m.type === 'other_back'),
        'and of the return',
      );
      const end = bob.messages.find((m) => m.type === 'match_end');
      assert.ok(end, 'the match ended for both');

      // The language can be switched on the spot.
      await page.selectOption('#lang', 'en');
      assert.equal(await page.getAttribute('html', 'lang'), 'en');
      assert.match((await page.textContent('#new-game')) ?? '', /^New game/);
    } finally {
      bob.close();
      await browser.close();
    }
  });

  test('joins from the link a friend sent', async () => {
    const server = served();
    const browser = await openBrowser(360, 640);
    const { page } = browser;
    const carl = new ScriptedSeat(server.port, 'Carl');
    try {
      await carl.next('welcome');
      carl.send({ type: 'create', opponent: 'friend' });
      const code = String((await carl.next('created')).code);
      await page.goto(server.url);
      await page.evaluate(() => localStorage.setItem('velvaro.name', 'Dora'));
      await page.goto(`${server.url}/?join=${code.toLowerCase()}`);
      const start = await carl.next('match_start');
      assert.equal(start.other, 'Dora');
      await page.waitForSelector('#table:not([hidden])');
      // Every announcement is kept: a later one may replace the deal's in the
      // live region before a look at it comes round on a busy machine.
      await page.waitForFunction(() =>
        (window as unknown as { __live: string[] }).__live.some((text) => text.includes('Trump: ')),
      );
      const w = await nextWait(page, 0);
      if (w.await === 'play') await page.keyboard.press('1');
      assert.match((await liveLog(page)).join('\n'), /Trump: [A-Za-z ]+\. (You lead|Carl leads)\./);
    } finally {
      carl.close();
      await browser.close();
    }
  });
});
