#!/usr/bin/env python3
"""Writes the hand-written inputs of the kept recordings (tests/replays/inputs/*.input): a start
state (with a digest every 60 frames, so a difference is found within a second) and, frame by
frame, the window events a player would give (clicks on named UI objects,
keys held and let go). Each is turned into a kept recording, with the game's own digests, by

    build/robots --headless --replay tests/replays/inputs/NAME.input --record tests/replays/NAME.rec

Run from the repository root: python3 tests/replays/inputs/make_inputs.py
"""

import os

STEP = "3c888889"  # 1/60 s as float bits
HERE = os.path.dirname(os.path.abspath(__file__))

# SDL key codes of the keys used (letters and space are their characters).
KEYS = {"space": 32, "escape": 27, "lctrl": 0x400000E0}


def key(name):
    return KEYS[name] if name in KEYS else ord(name)


class Input:
    def __init__(self, seed):
        self.lines = ["robots-recording 1", f"seed {seed}", "clock 1798243200",
                      "window 1280 720", "digest-every 60", "start"]
        self.first = True

    def frames(self, n):
        for _ in range(n):
            self.lines.append(f"f {STEP}" if self.first else "f")
            self.first = False
        return self

    def seconds(self, s):
        return self.frames(round(s * 60))

    def click(self, path):
        self.lines.append(f"c {path}")
        return self.frames(1)

    def down(self, *names):
        self.lines += [f"k {key(n)} 1 0" for n in names]
        return self

    def up(self, *names):
        self.lines += [f"k {key(n)} 0 0" for n in names]
        return self

    def tap(self, name):
        return self.down(name).frames(1).up(name).frames(1)

    def write(self, name):
        with open(os.path.join(HERE, name + ".input"), "w") as f:
            f.write("\n".join(self.lines) + "\n")


def to_menu(i):
    # The first scene hands over to the splash scene, which opens the menu.
    return i.seconds(6).click("/Canvas/dailMainMenu/Play").seconds(0.5).click(
        "/Canvas/dailLevelSelection/characterselection/Continue").seconds(0.5)


def story_level(i, level):
    to_menu(i).click("/Canvas/dailLevelSelection/ModePanel/Story").seconds(0.5)
    i.click(f"/Canvas/storymode/Levels/Level{level}").seconds(0.3)
    i.click("/Canvas/storymode/objectivepanel/Ok").seconds(0.3)
    # The interstitial shown before the level is closed with Escape; then the loading scene.
    i.click("/Canvas/storymode/Play").frames(2).tap("escape")
    return i.seconds(8)


def flight():
    i = story_level(Input(1234), 1)
    i.click("/Canvas/msnPanel/Ok").seconds(1)
    i.tap("g").seconds(3)
    i.down("w", "space").seconds(1.5).up("w").seconds(1).up("space").seconds(4)
    i.down("w").seconds(3).up("w").seconds(2)
    i.write("flight")


def death_match():
    i = to_menu(Input(4321)).click("/Canvas/dailLevelSelection/ModePanel/DeathMatch")
    i.frames(2).tap("escape").seconds(8).click("/Canvas/msnPanel/Ok").seconds(1)
    for _ in range(6):
        i.tap("h").seconds(0.6).tap("u").seconds(0.6)
        i.down("lctrl").seconds(1.5).up("lctrl").down("a").seconds(0.5).up("a").seconds(0.5)
    i.tap("c").seconds(2).down("w").seconds(3).up("w").seconds(2)
    i.write("death-match")


def story():
    # Level 1: the hostile robots near the fountain come for the robot; its beam (H) and ground
    # smash (U) finish them while it turns to face each.
    i = story_level(Input(777), 1)
    i.click("/Canvas/msnPanel/Ok").seconds(1)
    for n in range(40):
        i.tap("h").seconds(0.6).tap("u").seconds(0.6)
        i.down("a" if n % 4 < 2 else "d").seconds(0.4).up("a" if n % 4 < 2 else "d")
    i.seconds(3)
    i.write("story-level")


if __name__ == "__main__":
    flight()
    death_match()
    story()
