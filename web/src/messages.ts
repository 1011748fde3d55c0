// What the referee tells a seat, one type a message, and the one reader that
// turns a frame of text into one of them. The reader checks every field the
// table reads (its kind, and for cards and counts their range), so the rest
// of the table takes a message as its type says; a frame that is not one
// is refused with a sentence that says what is wrong in it. Fields it does
// not know are left out, and a message of a type it does not know is set
// aside without complaint: later versions of the protocol only add.

export type Side = 'you' | 'other';
export interface Points {
  you: number;
  other: number;
}
export type Outcome = Side | 'draw';
// A card played this round, as a seat that comes back is told it.
export interface Play {
  by: Side;
  card: number;
}
// A finished round, as its round_end told it.
export interface RoundResult {
  round: number;
  points: Points;
  result: Outcome;
}

export interface Welcome {
  type: 'welcome';
  protocol: number;
  token: string;
}
export interface Created {
  type: 'created';
  match: string;
  code: string; // empty against a computer player
}
export interface MatchStart {
  type: 'match_start';
  match: string;
  you: string;
  other: string;
  first: Side;
}
export interface Deal {
  type: 'deal';
  round: number;
  hand: number[];
  trump: number;
  deck: number;
  leader: Side;
}
export interface Turn {
  type: 'turn';
  legal: number[];
  led: number; // 0 when leading
  clock_ms?: number;
}
export interface Played {
  type: 'play';
  by: Side;
  card: number;
  auto: boolean; // the referee played for a side out of time
}
export interface HandWon {
  type: 'hand_won';
  hand: number;
  winner: Side;
  points: Points;
}
export interface Drawn {
  type: 'draw';
  by: Side;
  card: number; // 0 for a card this seat may not know
}
export interface RoundEnd {
  type: 'round_end';
  round: number;
  points: Points;
  result: Outcome;
  rounds_won: Points;
}
export interface MatchEnd {
  type: 'match_end';
  winner: Side;
}
export interface State {
  type: 'state';
  match: string;
  round: number;
  hand: number[]; // three places, 0 where one is empty
  trump: number;
  deck: number;
  led: number;
  plays: Play[];
  points: Points;
  rounds_won: Points;
  turn: Side | null;
  rounds?: RoundResult[]; // absent from a referee that does not list them
}
export interface OtherLeft {
  type: 'other_left';
}
export interface OtherBack {
  type: 'other_back';
}
export interface ErrorMessage {
  type: 'error';
  code: string;
  message: string;
}
export interface Pong {
  type: 'pong';
}
export interface Hint {
  type: 'hint';
  card: number;
}

export type ToSeat =
  | Welcome
  | Created
  | MatchStart
  | Deal
  | Turn
  | Played
  | HandWon
  | Drawn
  | RoundEnd
  | MatchEnd
  | State
  | OtherLeft
  | OtherBack
  | ErrorMessage
  | Pong
  | Hint;

export type Decoded =
  | { kind: 'message'; message: ToSeat }
  | { kind: 'unknown'; type: string } // a message of a later version
  | { kind: 'bad'; error: string };

// ---- reading fields ----

type Json = Readonly<Record<string, unknown>>;

class Refused extends Error {}

function isObject(value: unknown): value is Json {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function shown(value: unknown): string {
  if (value === undefined) return 'nothing';
  const text = JSON.stringify(value);
  return text.length > 40 ? `${text.slice(0, 40)}…` : text;
}

function whole(value: unknown, name: string, low: number, high: number): number {
  if (typeof value !== 'number' || !Number.isInteger(value) || value < low || value > high)
    throw new Refused(`"${name}" must be a whole number from ${low} to ${high}, not ${shown(value)}`);
  return value;
}

const maxCount = 1_000_000_000;
const count = (value: unknown, name: string) => whole(value, name, 0, maxCount);
const card = (value: unknown, name: string) => whole(value, name, 0, 40); // 0 is no card

function text(value: unknown, name: string): string {
  if (typeof value !== 'string') throw new Refused(`"${name}" must be a string, not ${shown(value)}`);
  return value;
}

function flag(value: unknown, name: string): boolean {
  if (typeof value !== 'boolean') throw new Refused(`"${name}" must be true or false, not ${shown(value)}`);
  return value;
}

function side(value: unknown, name: string): Side {
  if (value === 'you' || value === 'other') return value;
  throw new Refused(`"${name}" must be "you" or "other", not ${shown(value)}`);
}

function outcome(value: unknown, name: string): Outcome {
  if (value === 'you' || value === 'other' || value === 'draw') return value;
  throw new Refused(`"${name}" must be "you", "other" or "draw", not ${shown(value)}`);
}

function object(value: unknown, name: string): Json {
  if (!isObject(value)) throw new Refused(`"${name}" must be an object, not ${shown(value)}`);
  return value;
}

function list<T>(value: unknown, name: string, most: number, item: (v: unknown, name: string) => T): T[] {
  if (!Array.isArray(value) || value.length > most)
    throw new Refused(`"${name}" must be a list of at most ${most}, not ${shown(value)}`);
  return value.map((v: unknown, i) => item(v, `${name}[${i}]`));
}

// A hand's three places, or fewer, each a card or 0.
const cards = (value: unknown, name: string) => list(value, name, 3, card);

function points(value: unknown, name: string): Points {
  const o = object(value, name);
  return { you: count(o.you, `${name}.you`), other: count(o.other, `${name}.other`) };
}

function play(value: unknown, name: string): Play {
  const o = object(value, name);
  return { by: side(o.by, `${name}.by`), card: whole(o.card, `${name}.card`, 1, 40) };
}

function roundResult(value: unknown, name: string): RoundResult {
  const o = object(value, name);
  return {
    round: whole(o.round, `${name}.round`, 1, maxCount),
    points: points(o.points, `${name}.points`),
    result: outcome(o.result, `${name}.result`),
  };
}

function optional<T>(value: unknown, read: (v: unknown) => T, absent: T): T {
  return value === undefined ? absent : read(value);
}

// ---- the messages ----

type Readers = { [K in ToSeat['type']]: (o: Json) => Extract<ToSeat, { type: K }> };

const readers: Readers = {
  welcome: (o) => ({ type: 'welcome', protocol: count(o.protocol, 'protocol'), token: text(o.token, 'token') }),
  created: (o) => ({ type: 'created', match: text(o.match, 'match'), code: text(o.code, 'code') }),
  match_start: (o) => ({
    type: 'match_start',
    match: text(o.match, 'match'),
    you: text(o.you, 'you'),
    other: text(o.other, 'other'),
    first: side(o.first, 'first'),
  }),
  deal: (o) => ({
    type: 'deal',
    round: whole(o.round, 'round', 1, maxCount),
    hand: cards(o.hand, 'hand'),
    trump: card(o.trump, 'trump'),
    deck: whole(o.deck, 'deck', 0, 40),
    leader: side(o.leader, 'leader'),
  }),
  turn: (o) => {
    const turn: Turn = {
      type: 'turn',
      legal: list(o.legal, 'legal', 3, (v, name) => whole(v, name, 1, 40)),
      led: card(o.led, 'led'),
    };
    if (o.clock_ms !== undefined) turn.clock_ms = whole(o.clock_ms, 'clock_ms', 0, Number.MAX_SAFE_INTEGER);
    return turn;
  },
  play: (o) => ({
    type: 'play',
    by: side(o.by, 'by'),
    card: whole(o.card, 'card', 1, 40),
    auto: optional(o.auto, (v) => flag(v, 'auto'), false),
  }),
  hand_won: (o) => ({
    type: 'hand_won',
    hand: whole(o.hand, 'hand', 1, 20),
    winner: side(o.winner, 'winner'),
    points: points(o.points, 'points'),
  }),
  draw: (o) => ({ type: 'draw', by: side(o.by, 'by'), card: optional(o.card, (v) => card(v, 'card'), 0) }),
  round_end: (o) => ({
    type: 'round_end',
    round: whole(o.round, 'round', 1, maxCount),
    points: points(o.points, 'points'),
    result: outcome(o.result, 'result'),
    rounds_won: points(o.rounds_won, 'rounds_won'),
  }),
  match_end: (o) => ({ type: 'match_end', winner: side(o.winner, 'winner') }),
  state: (o) => {
    const state: State = {
      type: 'state',
      match: text(o.match, 'match'),
      round: whole(o.round, 'round', 1, maxCount),
      hand: cards(o.hand, 'hand'),
      trump: card(o.trump, 'trump'),
      deck: whole(o.deck, 'deck', 0, 40),
      led: card(o.led, 'led'),
      plays: list(o.plays, 'plays', 40, play),
      points: points(o.points, 'points'),
      rounds_won: points(o.rounds_won, 'rounds_won'),
      turn: o.turn === null ? null : side(o.turn, 'turn'),
    };
    if (o.rounds !== undefined) state.rounds = list(o.rounds, 'rounds', 32, roundResult);
    return state;
  },
  other_left: () => ({ type: 'other_left' }),
  other_back: () => ({ type: 'other_back' }),
  error: (o) => ({ type: 'error', code: text(o.code, 'code'), message: text(o.message, 'message') }),
  pong: () => ({ type: 'pong' }),
  hint: (o) => ({ type: 'hint', card: whole(o.card, 'card', 1, 40) }),
};

function known(type: string): type is ToSeat['type'] {
  return Object.prototype.hasOwnProperty.call(readers, type);
}

// One frame from the referee, read as the message it is.
export function decodeToSeat(frame: string): Decoded {
  let value: unknown;
  try {
    value = JSON.parse(frame);
  } catch {
    return { kind: 'bad', error: `not JSON: ${shown(frame)}` };
  }
  if (!isObject(value)) return { kind: 'bad', error: `not a JSON object: ${shown(value)}` };
  if (typeof value.type !== 'string') return { kind: 'bad', error: `a message with no "type": ${shown(value)}` };
  const type = value.type;
  if (!known(type)) return { kind: 'unknown', type };
  try {
    return { kind: 'message', message: readers[type](value) };
  } catch (e) {
    if (e instanceof Refused) return { kind: 'bad', error: `${type}: ${e.message}` };
    throw e;
  }
}
