// What this seat knows of its match, kept from the referee's messages: no
// more than the messages say (the other hand is only a count).
import type { Play, Points, RoundResult, Side, ToSeat } from './messages';

export type { Play, RoundResult } from './messages';

export interface LastHand {
  you: number;
  other: number;
  winner: Side;
  points: number;
}

export class Game {
  match = '';
  code = '';
  names = { you: '', other: '' };
  round = 0;
  hand: number[] = [];
  trump = 0;
  deck = 0;
  played = 0; // cards played this round
  table: Play[] = []; // the cards down in the hand being played
  points: Points = { you: 0, other: 0 };
  roundsWon: Points = { you: 0, other: 0 };
  turn: Side | null = null;
  legal: number[] = [];
  last: LastHand | null = null;
  history: RoundResult[] = [];
  winner: Side | null = null;
  // The side that gave the match up before it was decided (it left, or
  // stayed away past the resume time), once the match's end says so.
  gaveUp: Side | null = null;
  roundOver = false;

  // Cards in the other hand: all 40 less the deck, what has been played and this hand.
  get otherCount(): number {
    return this.round ? Math.max(0, 40 - this.deck - this.played - this.hand.length) : 0;
  }

  apply(m: ToSeat): void {
    switch (m.type) {
      case 'created':
        this.match = m.match;
        this.code = m.code;
        break;
      case 'match_start':
        this.match = m.match;
        this.names = { you: m.you, other: m.other };
        this.history = [];
        this.roundsWon = { you: 0, other: 0 };
        this.winner = null;
        this.gaveUp = null;
        this.round = 0;
        break;
      case 'deal':
        this.round = m.round;
        this.hand = m.hand.slice();
        this.trump = m.trump;
        this.deck = m.deck;
        this.played = 0;
        this.table = [];
        this.points = { you: 0, other: 0 };
        this.turn = null;
        this.legal = [];
        this.last = null;
        this.roundOver = false;
        this.winner = null;
        break;
      case 'turn':
        this.turn = 'you';
        this.legal = m.legal.slice();
        break;
      case 'play': {
        const { by, card } = m;
        if (by === 'you') this.hand = this.hand.filter((c) => c !== card);
        this.table.push({ by, card });
        this.played += 1;
        this.turn = null;
        this.legal = [];
        break;
      }
      case 'hand_won': {
        const { winner, points } = m;
        const you = this.table.find((p) => p.by === 'you')?.card ?? 0;
        const other = this.table.find((p) => p.by === 'other')?.card ?? 0;
        this.last = { you, other, winner, points: points[winner] - this.points[winner] };
        this.points = { ...points };
        this.table = [];
        break;
      }
      case 'draw':
        this.deck = Math.max(0, this.deck - 1);
        if (m.by === 'you' && m.card > 0) this.hand.push(m.card);
        break;
      case 'round_end':
        this.points = { ...m.points };
        this.roundsWon = { ...m.rounds_won };
        this.history.push({ round: m.round, points: { ...this.points }, result: m.result });
        this.roundOver = true;
        this.turn = null;
        this.legal = [];
        break;
      case 'match_end': {
        const winner = m.winner;
        this.winner = winner;
        // A match ends undecided only when a side gives it up: the other.
        this.gaveUp = this.roundsWon[winner] >= 2 ? null : winner === 'you' ? 'other' : 'you';
        this.turn = null;
        this.legal = [];
        break;
      }
      case 'state': {
        this.match = m.match;
        this.round = m.round;
        // The referee keeps the three places of the hand, 0 where one is
        // empty: the table holds the cards.
        this.hand = m.hand.filter((c) => c > 0);
        this.trump = m.trump;
        this.deck = m.deck;
        const plays = m.plays;
        this.played = plays.length;
        this.table = plays.length % 2 === 1 ? [plays[plays.length - 1]] : [];
        this.points = { ...m.points };
        this.roundsWon = { ...m.rounds_won };
        this.turn = m.turn;
        this.legal = this.turn === 'you' ? this.hand.slice() : [];
        this.roundOver = this.played === 40;
        // The referee's own list of the match's finished rounds, when it
        // sends one: a tab that kept none, or missed a round's end, shows
        // them all the same.
        if (m.rounds) this.history = m.rounds.map(roundResult);
        break;
      }
    }
  }
}

// A finished round as a message tells it, copied: the table keeps no part of a message.
function roundResult(r: RoundResult): RoundResult {
  return { round: r.round, points: { ...r.points }, result: r.result };
}

// The first side to take two rounds takes the match: once one has, the
// match is decided, whether or not its end has arrived yet.
export function matchDecided(g: Game): boolean {
  return g.winner !== null || g.roundsWon.you >= 2 || g.roundsWon.other >= 2;
}

// What the score screen offers to go on with, for its button and its key
// alike: a new game once the match's end has come, Continue while the
// match is undecided, and nothing in the moment between (a next then
// would start a new match).
// A match given up offers no new game: the side that left is not there to
// play it.
export function scoreChoice(g: Game): 'new-game' | 'continue' | null {
  if (g.winner) return g.gaveUp ? null : 'new-game';
  return matchDecided(g) ? null : 'continue';
}
