// The seats this browser holds, kept in its local storage by match: a tab
// closed and opened again (or the friend's link opened again) takes its
// seat back with the token, and shows the other side's name and the rounds
// already played. A seat is forgotten when its match ends, when the player
// leaves it, when the server no longer knows its token, and a day after it
// was last used (no server keeps a dropped seat that long).
import type { Game } from './game';
import type { Other } from './narration';

export interface KeptSeat {
  match: string;
  code: string; // the friend's code, empty against a computer player
  token: string;
  other: Other;
  names: Game['names'];
  history: Game['history'];
  at: number; // when it was last saved, in ms since 1970
}

const key = 'velvaro.seats';
const dayMs = 24 * 60 * 60 * 1000;

// A code as the server reads it: case, blanks and dashes do not matter.
export function sameCode(a: string, b: string): boolean {
  const plain = (c: string) => c.replace(/[\s-]/g, '').toUpperCase();
  return plain(a) !== '' && plain(a) === plain(b);
}

export class SeatStore {
  constructor(
    private readonly storage: Storage,
    private readonly now: () => number = () => Date.now(),
  ) {}

  all(): KeptSeat[] {
    let seats: unknown;
    try {
      seats = JSON.parse(this.storage.getItem(key) ?? '[]');
    } catch {
      seats = [];
    }
    if (!Array.isArray(seats)) return [];
    const fresh = this.now() - dayMs;
    return (seats as KeptSeat[]).filter(
      (s) => s && typeof s.token === 'string' && typeof s.match === 'string' && s.at > fresh,
    );
  }

  // The seat of this match, or of this friend's code.
  byMatch(match: string): KeptSeat | undefined {
    return match ? this.all().find((s) => s.match === match) : undefined;
  }

  byCode(code: string): KeptSeat | undefined {
    return this.all().find((s) => sameCode(s.code, code));
  }

  // The seat used last, for a tab opened afresh at the start.
  latest(): KeptSeat | undefined {
    return this.all().sort((a, b) => b.at - a.at)[0];
  }

  save(seat: Omit<KeptSeat, 'at'>): void {
    if (!seat.match || !seat.token) return;
    const others = this.all().filter((s) => s.match !== seat.match && s.token !== seat.token);
    this.write([...others, { ...seat, at: this.now() }]);
  }

  forget(match: string, token = ''): void {
    this.write(this.all().filter((s) => s.match !== match && (token === '' || s.token !== token)));
  }

  private write(seats: KeptSeat[]): void {
    try {
      if (seats.length) this.storage.setItem(key, JSON.stringify(seats));
      else this.storage.removeItem(key);
    } catch {
      // A full or refused storage: the seat lasts as long as the tab.
    }
  }
}
