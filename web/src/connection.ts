// The seat's WebSocket to the referee: hello (with the token kept in the
// tab's session, so a reload or a dropped line takes the same seat back),
// then JSON messages both ways. A dropped connection is tried again, sooner
// at first and then every few seconds.
export type Side = 'you' | 'other';
export type Points = { you: number; other: number };

export interface ToSeat {
  type: string;
  [field: string]: unknown;
}

export type LinkState = 'idle' | 'connecting' | 'open' | 'lost';

const tokenKey = 'velvaro.token';

export class Connection {
  private ws: WebSocket | null = null;
  private retry = 0;
  private timer: number | undefined;
  private wanted = false;
  private name = '';

  constructor(
    private readonly url: string,
    private readonly onMessage: (m: ToSeat) => void,
    private readonly onState: (s: LinkState) => void,
  ) {}

  static hasToken(): boolean {
    return sessionStorage.getItem(tokenKey) !== null;
  }

  get open(): boolean {
    return this.ws?.readyState === WebSocket.OPEN;
  }

  // Opens the connection and says hello; on an open connection whose hello
  // was refused (a name the server would not take), says it again.
  connect(name: string): void {
    this.name = name;
    this.wanted = true;
    if (!this.ws) this.dial();
    else if (this.open) this.hello();
  }

  // Ends the seat: the token is forgotten, and the next connect starts afresh.
  reset(): void {
    this.wanted = false;
    this.retry = 0;
    sessionStorage.removeItem(tokenKey);
    window.clearTimeout(this.timer);
    const ws = this.ws;
    this.ws = null;
    ws?.close();
    this.onState('idle');
  }

  send(message: Record<string, unknown>): void {
    if (this.ws?.readyState === WebSocket.OPEN) this.ws.send(JSON.stringify(message));
  }

  private dial(): void {
    this.onState(this.retry === 0 ? 'connecting' : 'lost');
    const ws = new WebSocket(this.url);
    this.ws = ws;
    ws.onopen = () => {
      this.retry = 0;
      this.onState('open');
      this.hello();
    };
    ws.onmessage = (e) => {
      let m: ToSeat;
      try {
        m = JSON.parse(String(e.data)) as ToSeat;
      } catch {
        return;
      }
      if (m.type === 'welcome' && typeof m.token === 'string') sessionStorage.setItem(tokenKey, m.token);
      if (m.type === 'error' && m.code === 'bad_token') {
        // The seat is gone (the match ended while away): start as a new seat.
        sessionStorage.removeItem(tokenKey);
        this.hello();
      }
      this.onMessage(m);
    };
    ws.onclose = () => {
      if (this.ws !== ws) return;
      this.ws = null;
      if (!this.wanted) return;
      this.onState('lost');
      const wait = Math.min(5000, 250 * 2 ** this.retry);
      this.retry += 1;
      this.timer = window.setTimeout(() => this.dial(), wait);
    };
  }

  private hello(): void {
    const token = sessionStorage.getItem(tokenKey);
    const hello: Record<string, unknown> = { type: 'hello', protocol: 1 };
    if (this.name) hello.name = this.name;
    if (token) hello.token = token;
    this.send(hello);
  }
}
