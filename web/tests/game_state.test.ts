// What the web table keeps of its match from the referee's messages alone,
// without a browser: a tab that takes its seat back lists the match's
// earlier rounds from the state, and a state from a referee that lists none
// leaves the rounds the tab kept.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { Game } from '../src/game';

const state = {
  type: 'state', match: 'm', round: 3, hand: [1, 0, 3], trump: 4, deck: 12, led: 9,
  plays: [{ by: 'other', card: 9 }], points: { you: 0, other: 0 }, rounds_won: { you: 1, other: 1 }, turn: 'you',
};
const round1 = { round: 1, points: { you: 72, other: 48 }, result: 'you' };
const round2 = { round: 2, points: { you: 60, other: 60 }, result: 'draw' };
const round3 = { round: 3, points: { you: 45, other: 75 }, result: 'other' };

describe('the web table taking its seat back', () => {
  test('lists the rounds the state gives, whatever the tab kept', () => {
    for (const kept of [[], [round1], [round1, round2, round3]]) {
      const g = new Game();
      g.history = kept.map((r) => ({ ...r, points: { ...r.points } })) as Game['history'];
      g.apply({ ...state, rounds: [round1, round2] });
      assert.deepEqual(g.history, [round1, round2]);
    }
  });

  test('keeps its own rounds when the state lists none', () => {
    const g = new Game();
    g.history = [{ ...round1, points: { ...round1.points } }] as Game['history'];
    g.apply(state);
    assert.deepEqual(g.history, [round1]);
  });

  test('holds only the cards of the places the state fills, and draws into the hand', () => {
    const g = new Game();
    g.apply({ ...state, round: 1, hand: [0, 39, 0], deck: 0, plays: [], led: 0 });
    assert.deepEqual(g.hand, [39]);
    assert.deepEqual(g.legal, [39]);
    const h = new Game();
    h.apply({ ...state, hand: [7, 0, 3], deck: 12, plays: [{ by: 'other', card: 9 }] });
    h.apply({ type: 'play', by: 'you', card: 7, auto: false });
    h.apply({ type: 'draw', by: 'you', card: 22 });
    assert.deepEqual(h.hand, [3, 22]);
  });

  test('goes on from the listed rounds at the next round end', () => {
    const g = new Game();
    g.apply({ ...state, rounds: [round1, round2] });
    g.apply({ type: 'round_end', round: 3, points: { you: 45, other: 75 }, result: 'other', rounds_won: { you: 1, other: 2 } });
    assert.deepEqual(g.history, [round1, round2, round3]);
  });
});
