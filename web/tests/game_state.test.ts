// What the web table keeps of its match from the referee's messages alone,
// without a browser: a tab that takes its seat back lists the match's
// earlier rounds from the state, and a state from a referee that lists none
// leaves the rounds the tab kept.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { Game, scoreChoice } from '../src/game';
import type { RoundEnd, RoundResult, State } from '../src/messages';
import { SeatStore } from '../src/seat_store';

const state: State = {
  type: 'state',
  match: 'm',
  round: 3,
  hand: [1, 0, 3],
  trump: 4,
  deck: 12,
  led: 9,
  plays: [{ by: 'other', card: 9 }],
  points: { you: 0, other: 0 },
  rounds_won: { you: 1, other: 1 },
  turn: 'you',
};
const round1: RoundResult = { round: 1, points: { you: 72, other: 48 }, result: 'you' };
const round2: RoundResult = { round: 2, points: { you: 60, other: 60 }, result: 'draw' };
const round3: RoundResult = { round: 3, points: { you: 45, other: 75 }, result: 'other' };

describe('the web table taking its seat back', () => {
  test('lists the rounds the state gives, whatever the tab kept', () => {
    for (const kept of [[], [round1], [round1, round2, round3]]) {
      const g = new Game();
      g.history = kept.map((r) => ({ ...r, points: { ...r.points } }));
      g.apply({ ...state, rounds: [round1, round2] });
      assert.deepEqual(g.history, [round1, round2]);
    }
  });

  test('keeps its own rounds when the state lists none', () => {
    const g = new Game();
    g.history = [{ ...round1, points: { ...round1.points } }];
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
    g.apply({
      type: 'round_end',
      round: 3,
      points: { you: 45, other: 75 },
      result: 'other',
      rounds_won: { you: 1, other: 2 },
    });
    assert.deepEqual(g.history, [round1, round2, round3]);
  });
});

describe('the end of a match', () => {
  const roundEnd = (you: number, other: number): RoundEnd => ({
    type: 'round_end',
    round: you + other,
    points: { you: 70, other: 50 },
    result: 'you',
    rounds_won: { you, other },
  });

  test('tells a match decided by rounds from one given up, and stops the move', () => {
    // [rounds won before match_end, winner, who gave up, what the score screen offers]
    const cases: [[number, number], 'you' | 'other', 'you' | 'other' | null, ReturnType<typeof scoreChoice>][] = [
      [[2, 1], 'you', null, 'new-game'],
      [[0, 2], 'other', null, 'new-game'],
      [[0, 0], 'you', 'other', null], // the other left in round 1
      [[1, 1], 'other', 'you', null], // this side left in round 3
      [[1, 0], 'you', 'other', null],
    ];
    for (const [[you, other], winner, gaveUp, choice] of cases) {
      const g = new Game();
      g.apply({ ...state, rounds_won: { you: 0, other: 0 } });
      if (you + other) g.apply(roundEnd(you, other));
      g.apply({ ...state, rounds_won: { you, other } });
      assert.equal(g.turn, 'you');
      g.apply({ type: 'match_end', winner });
      assert.deepEqual(
        [g.winner, g.gaveUp, g.turn, g.legal, scoreChoice(g)],
        [winner, gaveUp, null, [], choice],
        `${you}-${other} ${winner}`,
      );
    }
  });
});

// A Storage in memory, as the browser's local storage behaves.
class MemoryStorage implements Storage {
  private items = new Map<string, string>();
  get length() {
    return this.items.size;
  }
  clear() {
    this.items.clear();
  }
  getItem(k: string) {
    return this.items.get(k) ?? null;
  }
  key(i: number) {
    return [...this.items.keys()][i] ?? null;
  }
  removeItem(k: string) {
    this.items.delete(k);
  }
  setItem(k: string, v: string) {
    this.items.set(k, v);
  }
}

describe('the seats this browser keeps', () => {
  const seat = (match: string, code: string, token: string) => ({
    match,
    code,
    token,
    other: { computer: false, name: 'Bob' },
    names: { you: 'Ann', other: 'Bob' },
    history: [],
  });

  test('finds a seat by its match or by the code as a person types it', () => {
    const storage = new MemoryStorage();
    let now = 1000;
    const seats = new SeatStore(storage, () => (now += 1));
    seats.save(seat('m1', 'KX7M2QP', 't1'));
    seats.save(seat('m2', '', 't2'));
    assert.equal(seats.byMatch('m1')?.token, 't1');
    for (const typed of ['KX7M2QP', 'kx7m2qp', ' kx7-m2qp ', 'KX7 M2QP'])
      assert.equal(seats.byCode(typed)?.token, 't1', typed);
    assert.equal(seats.byCode(''), undefined, 'a computer match has no code to find it by');
    assert.equal(seats.byCode('KX7M2QA'), undefined);
    assert.equal(seats.latest()?.match, 'm2');
    // Another store on the same storage: a tab opened later sees them.
    assert.equal(new SeatStore(storage, () => 2000).byMatch('m2')?.token, 't2');
  });

  test('keeps one entry a match, forgets ended ones, and lets stale ones go', () => {
    const storage = new MemoryStorage();
    let now = 0;
    const seats = new SeatStore(storage, () => now);
    seats.save(seat('m1', 'AAAAAAA', 't1'));
    seats.save({
      ...seat('m1', 'AAAAAAA', 't1'),
      history: [{ round: 1, points: { you: 70, other: 50 }, result: 'you' }],
    });
    assert.equal(seats.all().length, 1);
    assert.equal(seats.byMatch('m1')?.history.length, 1);
    seats.save(seat('', 'BBBBBBB', 't3'));
    assert.equal(seats.all().length, 1, 'no seat is kept before its match is known');
    seats.save(seat('m2', 'CCCCCCC', 't2'));
    seats.forget('m1');
    assert.deepEqual(
      seats.all().map((s) => s.match),
      ['m2'],
    );
    now = 25 * 60 * 60 * 1000;
    assert.deepEqual(seats.all(), [], 'a day later no server holds the seat');
    storage.setItem('velvaro.seats', '{not json');
    assert.deepEqual(seats.all(), []);
  });
});
