// The seat's WebSocket to the referee: hello (with the seat's token, so a
// reload or a dropped line takes the same seat back), then JSON messages
// both ways. A dropped connection is tried again, sooner at first and then
// every few seconds; not when the seat was taken in another window or tab,
// which the server says in its close and the other tab of this browser says
// on a channel the tabs share: two tabs on one seat would otherwise take
// it from each other without end.
import { type ToSeat, decodeToSeat } from './messages';

export type LinkState = 'idle' | 'connecting' | 'open' | 'lost';

// The words the server closes a connection with when its seat was taken
// from a new one.
export function takenElsewhere(reason: string): boolean {
  return /\btaken\b/i.test(reason);
}

const channelName = 'velvaro.seats';

export class Connection {
  private ws: WebSocket | null = null;
  private retry = 0;
  private timer: number | undefined;
  private wanted = false;
  private name = '';
  // The secret that takes this seat back; null for a new seat.
  token: string | null = null;
  private readonly channel: BroadcastChannel | null =
    typeof BroadcastChannel === 'function' ? new BroadcastChannel(channelName) : null;

  constructor(
    private readonly url: string,
    private readonly onMessage: (m: ToSeat) => void,
    private readonly onState: (s: LinkState) => void,
    private readonly onTaken?: () => void,
  ) {
    // Another tab of this browser took this seat: this one lets it go.
    this.channel?.addEventListener('message', (e: MessageEvent) => {
      const data = e.data as { seat?: unknown } | null;
      if (this.token && data?.seat === this.token && this.wanted) this.letGo();
    });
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
    this.token = null;
    this.stop();
    this.onState('idle');
  }

  // The seat went to another window or tab: no more tries from here.
  private letGo(): void {
    this.stop();
    this.onState('idle');
    this.onTaken?.();
  }

  private stop(): void {
    this.wanted = false;
    this.retry = 0;
    window.clearTimeout(this.timer);
    const ws = this.ws;
    this.ws = null;
    ws?.close();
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
      const decoded = decodeToSeat(String(e.data));
      if (decoded.kind === 'bad') {
        // The table goes on without it, as if it had never come.
        console.warn(`A message from the server was set aside: ${decoded.error}`);
        return;
      }
      if (decoded.kind === 'unknown') return;
      const m = decoded.message;
      if (m.type === 'welcome') {
        // A seat taken back here is one that any other tab must let go.
        if (this.token === m.token) this.channel?.postMessage({ seat: m.token });
        this.token = m.token;
      }
      if (m.type === 'error' && m.code === 'bad_token') {
        // The seat is gone (the match ended while away): start as a new seat.
        this.token = null;
        this.hello();
      }
      this.onMessage(m);
    };
    ws.onclose = (e) => {
      if (this.ws !== ws) return;
      this.ws = null;
      if (!this.wanted) return;
      if (takenElsewhere(e.reason)) {
        this.letGo();
        return;
      }
      this.onState('lost');
      const wait = Math.min(5000, 250 * 2 ** this.retry);
      this.retry += 1;
      this.timer = window.setTimeout(() => this.dial(), wait);
    };
  }

  private hello(): void {
    const token = this.token;
    const hello: Record<string, unknown> = { type: 'hello', protocol: 1 };
    if (this.name) hello.name = this.name;
    if (token) hello.token = token;
    this.send(hello);
  }
}
