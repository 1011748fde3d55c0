#!/usr/bin/env python3
"""An example Velvaro engine in Python 3 (standard library only).

It speaks the seat protocol on stdin and stdout (docs/engines.md) and plays
by one simple idea: keep points and trumps at home. Leading, it plays its
lowest card that is worth nothing, trumps last. Answering, it takes the
hand with a higher card of the led suit when it can, with its lowest trump
only when the led card is worth 10 or more, and otherwise throws the card
worth least.
"""
import json
import sys

POINTS = {1: 11, 3: 10, 10: 4, 9: 3, 8: 2}            # Ace, Three, King, Knight, Jack
STRENGTH = [0, 10, 1, 9, 2, 3, 4, 5, 6, 7, 8]         # by rank: Ace strongest, Two weakest


def suit(card):
    return (card - 1) // 10


def rank(card):
    return (card - 1) % 10 + 1


def points(card):
    return POINTS.get(rank(card), 0)


def choose(legal, led, trump_suit):
    def worth(card):  # what giving the card away costs this side
        return (suit(card) == trump_suit, points(card), STRENGTH[rank(card)])

    if led:
        higher = [c for c in legal if suit(c) == suit(led) and STRENGTH[rank(c)] > STRENGTH[rank(led)]]
        if higher:
            return min(higher, key=worth)
        trumps = [c for c in legal if suit(c) == trump_suit]
        if trumps and points(led) >= 10:
            return min(trumps, key=worth)
    return min(legal, key=worth)


def main():
    print(json.dumps({"type": "hello", "protocol": 1, "name": "point-keeper"}), flush=True)
    trump_suit = None
    for line in sys.stdin:
        message = json.loads(line)
        if message["type"] == "deal":
            trump_suit = suit(message["trump"])
        elif message["type"] == "turn":
            card = choose(message["legal"], message["led"], trump_suit)
            print(json.dumps({"type": "play", "card": card}), flush=True)
        elif message["type"] == "error":
            print("the referee says:", message["message"], file=sys.stderr)


main()
