// A phone held sideways, 844 x 390: the whole table fits the screen's
// height, the status line in view, and the page never scrolls, neither by
// itself nor when the focus moves to a card.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { nextWait, openBrowser, useServer } from './harness';

describe('the table on a phone held sideways', { timeout: 120000 }, () => {
  const served = useServer();

  test('shows the status line and does not scroll at 844 x 390', async () => {
    const server = served();
    const browser = await openBrowser(844, 390);
    const { page } = browser;
    try {
      await page.goto(server.url);
      await page.waitForSelector('body[data-ready="true"] #start');
      await page.fill('#name', 'Ann');
      await page.click('#play-standard');
      let turns = 0;
      for (let i = 0; i < 4; i++) {
        const w = await nextWait(page, turns);
        turns = w.turns;
        const seen = await page.evaluate(() => {
          const status = document.getElementById('status')?.getBoundingClientRect();
          const cards = Array.from(document.querySelectorAll('.card-button:not([hidden])')).map(
            (b) => b.getBoundingClientRect().bottom,
          );
          return {
            status: status ? status.top >= 0 && status.bottom <= innerHeight && status.height > 0 : false,
            cards: cards.every((b) => b <= innerHeight),
            scrolled: scrollY,
            overflow: document.documentElement.scrollHeight - innerHeight,
          };
        });
        assert.deepEqual(seen, { status: true, cards: true, scrolled: 0, overflow: 0 }, `turn ${turns}`);
        if (i === 1)
          await page.screenshot({ path: `${process.env.VELVARO_WEB_SHOTS ?? '/tmp'}/landscape-844x390.png` });
        await page.keyboard.press('1');
      }
    } finally {
      await browser.close();
    }
  });
});
