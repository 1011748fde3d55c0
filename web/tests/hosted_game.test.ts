// A game that hosts a match serves the web table at its own address, so a
// friend in a browser opens the one link, http://HOST:PORT/#CODE, and is
// at the table. The host here is the server the desktop game runs inside
// itself; its player's seat is scripted by the test.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { type Server, ScriptedSeat, nextWait, openBrowser, startHostedGame } from './harness';

describe('a browser joining a hosted game', { timeout: 120000 }, () => {
  let host: Server;
  before(async () => {
    host = await startHostedGame();
  });
  after(async () => {
    await host.stop();
  });

  test('opens the host link into the match', async () => {
    const desk = new ScriptedSeat(host.port, 'Desk');
    const browser = await openBrowser(1280, 800);
    const { page } = browser;
    try {
      await desk.next('welcome');
      desk.send({ type: 'create', opponent: 'friend' });
      const code = String((await desk.next('created')).code);
      // A first visit: the name is asked, then the link's match is joined.
      await page.goto(`${host.url}/#${code}`);
      await page.waitForSelector('body[data-ready="true"] #start');
      assert.equal(await page.inputValue('#code'), code);
      await page.fill('#name', 'Web');
      await page.click('#join');
      const start = await desk.next('match_start');
      assert.equal(start.other, 'Web');
      await page.waitForSelector('#table:not([hidden])');
      const w = await nextWait(page, 0);
      assert.equal(w.await, 'play');
      assert.match((await page.textContent('.tally.other')) ?? '', /^Desk's points: \d+$/);
      if (process.env.VELVARO_WEB_SHOTS)
        await page.screenshot({ path: `${process.env.VELVARO_WEB_SHOTS}/hosted-join.png` });
    } finally {
      desk.close();
      await browser.close();
    }
  });

  test('takes a link pasted into a tab at the start, with the name kept', async () => {
    const desk = new ScriptedSeat(host.port, 'Desk');
    const browser = await openBrowser(1280, 800);
    const { page } = browser;
    try {
      await desk.next('welcome');
      desk.send({ type: 'create', opponent: 'friend' });
      const code = String((await desk.next('created')).code);
      await page.goto(host.url);
      await page.waitForSelector('body[data-ready="true"] #start');
      await page.evaluate(() => localStorage.setItem('velvaro.name', 'Web'));
      // Only the fragment changes: the page is not loaded again.
      await page.goto(`${host.url}/#${code}`);
      await page.waitForSelector('#table:not([hidden])');
      assert.equal((await desk.next('match_start')).other, 'Web');
    } finally {
      desk.close();
      await browser.close();
    }
  });
});
