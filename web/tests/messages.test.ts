// The reader of the referee's frames, without a browser: every message of a
// round as the protocol page shows it comes out as its type, fields it does
// not know left out; a frame that is not a message is refused with a
// sentence naming the field, and never throws.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { type ToSeat, decodeToSeat } from '../src/messages';

describe("the reader of the referee's messages", () => {
  test('reads each message as its type says', () => {
    // [the frame, the message it is]
    const cases: [string, ToSeat][] = [
      ['{"type":"welcome","protocol":1,"token":"3f0c9a"}', { type: 'welcome', protocol: 1, token: '3f0c9a' }],
      ['{"type":"created","match":"9ea2","code":"KX7M2QP"}', { type: 'created', match: '9ea2', code: 'KX7M2QP' }],
      ['{"type":"created","match":"9ea2","code":""}', { type: 'created', match: '9ea2', code: '' }],
      [
        '{"type":"match_start","match":"9ea2","you":"Ann","other":"Bob","first":"you"}',
        { type: 'match_start', match: '9ea2', you: 'Ann', other: 'Bob', first: 'you' },
      ],
      [
        '{"type":"deal","round":1,"hand":[3,18,40],"trump":35,"deck":34,"leader":"other"}',
        { type: 'deal', round: 1, hand: [3, 18, 40], trump: 35, deck: 34, leader: 'other' },
      ],
      [
        '{"type":"turn","legal":[3,22,40],"led":7,"clock_ms":60000}',
        { type: 'turn', legal: [3, 22, 40], led: 7, clock_ms: 60000 },
      ],
      ['{"type":"turn","legal":[26],"led":0}', { type: 'turn', legal: [26], led: 0 }],
      ['{"type":"play","by":"other","card":31,"auto":true}', { type: 'play', by: 'other', card: 31, auto: true }],
      ['{"type":"play","by":"you","card":18}', { type: 'play', by: 'you', card: 18, auto: false }],
      [
        '{"type":"hand_won","hand":17,"winner":"other","points":{"you":41,"other":62}}',
        { type: 'hand_won', hand: 17, winner: 'other', points: { you: 41, other: 62 } },
      ],
      ['{"type":"draw","by":"you","card":35}', { type: 'draw', by: 'you', card: 35 }],
      ['{"type":"draw","by":"other"}', { type: 'draw', by: 'other', card: 0 }],
      [
        '{"type":"round_end","round":1,"points":{"you":45,"other":75},"result":"other","rounds_won":{"you":0,"other":1}}',
        {
          type: 'round_end',
          round: 1,
          points: { you: 45, other: 75 },
          result: 'other',
          rounds_won: { you: 0, other: 1 },
        },
      ],
      ['{"type":"match_end","winner":"you"}', { type: 'match_end', winner: 'you' }],
      [
        '{"type":"state","match":"9ea2","round":2,"hand":[5,0,33],"trump":21,"deck":32,"led":14,' +
          '"plays":[{"by":"other","card":12},{"by":"you","card":2},{"by":"other","card":14}],' +
          '"points":{"you":0,"other":0},"rounds_won":{"you":0,"other":1},"turn":"you",' +
          '"rounds":[{"round":1,"points":{"you":45,"other":75},"result":"other"}]}',
        {
          type: 'state',
          match: '9ea2',
          round: 2,
          hand: [5, 0, 33],
          trump: 21,
          deck: 32,
          led: 14,
          plays: [
            { by: 'other', card: 12 },
            { by: 'you', card: 2 },
            { by: 'other', card: 14 },
          ],
          points: { you: 0, other: 0 },
          rounds_won: { you: 0, other: 1 },
          turn: 'you',
          rounds: [{ round: 1, points: { you: 45, other: 75 }, result: 'other' }],
        },
      ],
      [
        '{"type":"state","match":"9ea2","round":1,"hand":[1,2,3],"trump":4,"deck":34,"led":0,"plays":[],' +
          '"points":{"you":0,"other":0},"rounds_won":{"you":0,"other":0},"turn":null}',
        {
          type: 'state',
          match: '9ea2',
          round: 1,
          hand: [1, 2, 3],
          trump: 4,
          deck: 34,
          led: 0,
          plays: [],
          points: { you: 0, other: 0 },
          rounds_won: { you: 0, other: 0 },
          turn: null,
        },
      ],
      ['{"type":"other_left"}', { type: 'other_left' }],
      ['{"type":"other_back"}', { type: 'other_back' }],
      [
        '{"type":"error","code":"bad_code","message":"No match waits with that code."}',
        { type: 'error', code: 'bad_code', message: 'No match waits with that code.' },
      ],
      ['{"type":"pong"}', { type: 'pong' }],
      ['{"type":"hint","card":22}', { type: 'hint', card: 22 }],
      // Fields a later version adds are left out, whatever they hold.
      [
        '{"type":"match_end","winner":"other","ratings":{"you":1500},"seats":2}',
        { type: 'match_end', winner: 'other' },
      ],
      [
        '{"auto":false,"card":9,"by":"other","type":"play","table":[]}',
        { type: 'play', by: 'other', card: 9, auto: false },
      ],
    ];
    for (const [frame, message] of cases) assert.deepEqual(decodeToSeat(frame), { kind: 'message', message }, frame);
  });

  test('sets aside a message of a type it does not know', () => {
    for (const [frame, type] of [
      ['{"type":"seeking","waiting":3}', 'seeking'],
      ['{"type":"partner_hand","cards":[1,2]}', 'partner_hand'],
      ['{"type":"constructor"}', 'constructor'],
      ['{"type":"__proto__"}', '__proto__'],
    ]) {
      assert.deepEqual(decodeToSeat(frame), { kind: 'unknown', type }, frame);
    }
  });

  test('refuses a frame that is not a message, saying what is wrong', () => {
    // [the frame, what the refusal says]
    const cases: [string, RegExp][] = [
      ['', /^not JSON/],
      ['{"type":"deal"', /^not JSON/],
      ['[1,2]', /^not a JSON object/],
      ['null', /^not a JSON object/],
      ['"deal"', /^not a JSON object/],
      ['{"card":3}', /no "type"/],
      ['{"type":7}', /no "type"/],
      ['{"type":"welcome","protocol":1}', /^welcome: "token" must be a string, not nothing$/],
      ['{"type":"created","match":"m","code":null}', /^created: "code" must be a string, not null$/],
      [
        '{"type":"match_start","match":"m","you":"A","other":"B","first":"right"}',
        /^match_start: "first" must be "you" or "other"/,
      ],
      [
        '{"type":"deal","round":1,"hand":[3,18,41],"trump":35,"deck":34,"leader":"you"}',
        /^deal: "hand\[2\]" must be a whole number from 0 to 40, not 41$/,
      ],
      [
        '{"type":"deal","round":1,"hand":[3,18,40,1],"trump":35,"deck":34,"leader":"you"}',
        /^deal: "hand" must be a list of at most 3/,
      ],
      [
        '{"type":"deal","round":1,"hand":"3,18,40","trump":35,"deck":34,"leader":"you"}',
        /^deal: "hand" must be a list/,
      ],
      [
        '{"type":"deal","round":0,"hand":[3,18,40],"trump":35,"deck":34,"leader":"you"}',
        /^deal: "round" must be a whole number from 1/,
      ],
      [
        '{"type":"deal","round":1,"hand":[3,18,40],"trump":35.5,"deck":34,"leader":"you"}',
        /^deal: "trump" must be a whole number/,
      ],
      ['{"type":"turn","legal":[0],"led":0}', /^turn: "legal\[0\]" must be a whole number from 1 to 40, not 0$/],
      ['{"type":"turn","legal":[5],"led":0,"clock_ms":"soon"}', /^turn: "clock_ms" must be a whole number/],
      ['{"type":"turn","legal":[5]}', /^turn: "led" must be a whole number from 0 to 40, not nothing$/],
      ['{"type":"play","by":"you","card":"18"}', /^play: "card" must be a whole number from 1 to 40, not "18"$/],
      ['{"type":"play","by":"you","card":18,"auto":"yes"}', /^play: "auto" must be true or false/],
      [
        '{"type":"hand_won","hand":1,"winner":"you","points":{"you":10}}',
        /^hand_won: "points.other" must be a whole number/,
      ],
      ['{"type":"hand_won","hand":1,"winner":"you","points":[10,0]}', /^hand_won: "points" must be an object/],
      ['{"type":"draw","by":"you","card":-1}', /^draw: "card" must be a whole number from 0 to 40, not -1$/],
      [
        '{"type":"round_end","round":1,"points":{"you":60,"other":60},"result":"tie","rounds_won":{"you":0,"other":0}}',
        /^round_end: "result" must be "you", "other" or "draw"/,
      ],
      ['{"type":"match_end"}', /^match_end: "winner" must be "you" or "other", not nothing$/],
      [
        '{"type":"state","match":"m","round":1,"hand":[1,2,3],"trump":4,"deck":34,"led":0,"plays":[{"by":"you"}],' +
          '"points":{"you":0,"other":0},"rounds_won":{"you":0,"other":0},"turn":null}',
        /^state: "plays\[0\].card" must be a whole number from 1 to 40, not nothing$/,
      ],
      [
        '{"type":"state","match":"m","round":1,"hand":[1,2,3],"trump":4,"deck":34,"led":0,"plays":[],' +
          '"points":{"you":0,"other":0},"rounds_won":{"you":0,"other":0}}',
        /^state: "turn" must be "you" or "other", not nothing$/,
      ],
      [
        '{"type":"state","match":"m","round":2,"hand":[1,2,3],"trump":4,"deck":34,"led":0,"plays":[],' +
          '"points":{"you":0,"other":0},"rounds_won":{"you":0,"other":0},"turn":null,"rounds":[{"round":1,"points":{"you":1,"other":2}}]}',
        /^state: "rounds\[0\].result" must be "you", "other" or "draw"/,
      ],
      ['{"type":"error","code":"bad_code"}', /^error: "message" must be a string/],
      ['{"type":"hint","card":0}', /^hint: "card" must be a whole number from 1 to 40/],
    ];
    for (const [frame, error] of cases) {
      const decoded = decodeToSeat(frame);
      assert.equal(decoded.kind, 'bad', frame);
      if (decoded.kind === 'bad') assert.match(decoded.error, error, frame);
    }
  });

  test('shows at most the start of a long value it refuses', () => {
    const decoded = decodeToSeat(JSON.stringify({ type: 'created', match: 'm', code: 'x'.repeat(5000).split('') }));
    assert.equal(decoded.kind, 'bad');
    if (decoded.kind === 'bad') assert.ok(decoded.error.length < 120, decoded.error);
  });
});
