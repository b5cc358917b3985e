#!/usr/bin/env python3
"""Writes the main menu scene.

Run from the repository root:  python3 content/tools/menu_scene.py [--check ROBOTS]

It rewrites content/scenes/MainMenu.json, content/assets/menu.json (the garage's materials
and the mode buttons' animation) and content/assets/garage.json (the robots' looks, from
garage_content.py). With --check it loads the result with the given `robots`
executable in a scratch copy of the content folder before writing, and writes nothing when the
loader reports any problem (each one is listed).

The menu, as a player meets it (every screen is a panel of /Canvas, drawn in child order, so a
later panel covers an earlier one and takes the clicks over it):

  dailMainMenu        title, PLAY, STORE, GARAGE, DAILY BONUS, SETTINGS, SOUND, EXIT, RATE US,
                      MORE GAMES, PRIVACY
  dailLevelSelection  the garage: `characterselection` (the robot on its stand, browse, bars,
                      BUY or SELECT, CUSTOMISE, CONTINUE, STORE, BACK, the not-enough-cash
                      dialog), the skin customisation `Customise`, and over them the play-mode
                      panel `ModePanel` (`GunSelection`) with the stunt level panel
                      `StuntLevels` over that
  storymode           the story level selection: the eleven level buttons in a `SwipeMenu`
  storepanel          four advert cash packs (" Ads Remaining " counters), free cash, purchases
  STOREPOPUP          the purchase confirmation
  bonus               the daily calendar: seven day tiles
  popup               the calendar's "not yet" notice
  pnSettings          what SETTINGS opens
  dailExit            the quit confirmation
  Cash                the cash balance, over every screen
  Dialog              the generic dialog (adverts, prompts), over everything

Every button clicks through the menu's own audio source (on /Canvas, beside `CanvasMenu`), which
also plays the menu music: Sound Off silences both. Buttons bound to a `CanvasMenu` operation
that clicks by itself carry no click sound of their own.
"""

import argparse
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_files import check, write  # noqa: E402
import garage_content  # noqa: E402

SCENE = "scenes/MainMenu.json"
ASSETS = "assets/menu.json"
GARAGE_ASSETS = "assets/garage.json"

MENU = "/Canvas"
MODE_PANEL = "/Canvas/dailLevelSelection/ModePanel"
STUNTS = MODE_PANEL + "/StuntLevels"
GARAGE_AT = (1250, 384, 78)

# Looks: colours of panels, cards and buttons.
BACKDROP = (0.05, 0.07, 0.12)
PANEL = (0.09, 0.12, 0.20)
CARD = (0.15, 0.19, 0.30)
WHITE = (1, 1, 1)
DIM = (0.78, 0.82, 0.90)
GOLD = (1.00, 0.82, 0.20)
ORANGE = (0.95, 0.52, 0.10)
BLUE = (0.20, 0.45, 0.85)
GREEN = (0.18, 0.62, 0.30)
RED = (0.78, 0.20, 0.18)
GREY = (0.35, 0.38, 0.45)

# The calendar's days: what each pays.
DAY_CASH = [100, 600, 1000, 2000, 3000, 4000, 6000]
# The advert packs: (pack button operation, cash paid, adverts per payment).
PACKS = [("OnBuyYesBtn0", 2000, 3), ("OnBuyYesBtn1", 4000, 4), ("OnBuyYesBtn3", 8000, 5),
         ("OnBuyYesBtn4", 20000, 6)]
# The purchase entries: (store entry number for `StoreCoins`, product, cash, price caption).
PURCHASES = [(1, "cash_pack_1", 5000, "0.99"), (2, "cash_pack_2", 15000, "2.99"),
             (3, "cash_pack_3", 40000, "4.99"), (4, "cash_pack_4", 100000, "9.99")]

LEVEL_OBJECTIVES = [
    "Level 1: Clear the plaza. Defeat the hostile robots near the fountain.",
    "Level 2: Take a street car and reach the harbour before time runs out.",
    "Level 3: Stop the raiders at the bridge.",
    "Level 4: Watch the tower from above, then defeat its guards.",
    "Level 5: Deliver the car to the depot without wrecking it.",
    "Level 6: Hold the crossroads against three waves.",
    "Level 7: Chase down the drone carrier in the old town.",
    "Level 8: Free the train yard from the invaders.",
    "Level 9: Break through the barricade on the main road.",
    "Level 10: Defeat the invaders' commander at the stadium.",
    "Level 11: Bonus: clear the whole district.",
]
STUNT_OBJECTIVES = [
    "Stunt 1: Race across the plaza and through the finish.",
    "Stunt 2: Reach the harbour against the clock.",
    "Stunt 3: Jump the bridge and land on your wheels.",
    "Stunt 4: Fly around the tower and back.",
    "Stunt 5: The big one: over the roofs of the old town.",
]

# --------------------------------------------------------------------------------------------
# Small builders


def ref(path):
    return {"ref": path}


def comp(kind, enabled=None, **fields):
    c = {"type": kind}
    if enabled is not None:
        c["enabled"] = enabled
    if fields:
        c["fields"] = fields
    return c


def obj(name, comps=None, children=None, active=None, pos=None, rot=None, scale=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = list(pos)
    if rot is not None:
        o["rotation"] = list(rot)
    if scale is not None:
        o["scale"] = list(scale)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def rect(x, y, w, h):
    return comp("RectLayout", position=[x, y], size=[w, h])


def image(colour, alpha=1.0, blocks=False):
    fields = {"colour": list(colour), "alpha": alpha}
    if blocks:
        fields["raycastTarget"] = True
    return comp("Image", **fields)


def text(name, caption, x, y, w, h, size=24, colour=WHITE, active=None):
    return obj(name, active=active, comps=[rect(x, y, w, h),
                                           comp("Text", text=caption, fontSize=size,
                                                colour=list(colour))])


def call(target, operation, kind="", value=None):
    c = {"target": ref(target), "operation": operation}
    if kind:
        c["argumentKind"] = kind
        c[kind + "Argument"] = value
    return c


def show(target, on=True):
    return call(target, "SetActive", "bool", on)


def button(name, caption, x, y, w, h, calls, colour=BLUE, size=26, clicks=True, active=None,
           extra=None, children=None):
    """A button with a coloured face and a centred caption. `clicks`: it plays the click itself
    (through the menu's audio source); leave it off for calls that click on their own."""
    fields = {"onClickCalls": calls}
    if clicks:
        fields["clickSound"] = {"asset": "Click"}
        fields["clickSource"] = ref(MENU)
    comps = [rect(x, y, w, h), image(colour), comp("Button", **fields)] + (extra or [])
    kids = [text("Label", caption, x, y, w, h, size)] + (children or [])
    return obj(name, active=active, comps=comps, children=kids)


def panel(name, children, active=False, colour=BACKDROP, alpha=1.0, box=(0, 0, 1280, 720),
          extra=None):
    """A screen or dialog: an image that covers `box` and takes the pointer, so nothing behind
    it can be clicked."""
    return obj(name, active=active, comps=[rect(*box), image(colour, alpha, blocks=True)] +
               (extra or []), children=children)


def card(name, x, y, w, h, children, colour=CARD, alpha=1.0, active=None):
    """A framed area inside a panel (no pointer of its own)."""
    return obj(name, active=active, comps=[rect(x, y, w, h), image(colour, alpha)],
               children=children)


def dialog(name, heading, message, buttons, active=False):
    """A small dialog over a dimmed screen."""
    return panel(name, colour=(0, 0, 0), alpha=0.6, active=active, children=[
        card("Box", 390, 210, 500, 300, [], colour=PANEL),
        text("Heading", heading, 410, 225, 460, 56, 36, GOLD),
        text("Message", message, 420, 290, 440, 110, 24),
    ] + buttons)


# --------------------------------------------------------------------------------------------
# Screens


def main_screen():
    menu = MENU
    row = [("Store", "STORE", "CoinsStorePanel", ORANGE, []),
           ("Garage", "GARAGE", "BtnPlay", BLUE,
            [show("/Canvas/dailLevelSelection/characterselection")]),
           ("Bonus", "DAILY BONUS", "BonusPanel", GREEN, [])]
    buttons = []
    for i, (name, caption, op, colour, more) in enumerate(row):
        # The store and the bonus panel open without a click of their own: the button clicks.
        kind_calls = [call(menu, op, "object", None)] if op == "BtnPlay" else [call(menu, op)]
        buttons.append(button(name, caption, 330 + 210 * i, 330, 200, 72, kind_calls + more,
                              colour, 28, clicks=op != "BtnPlay"))
    sound_on = "/Canvas/dailMainMenu/SoundOn"
    sound_off = "/Canvas/dailMainMenu/SoundOff"
    buttons += [
        button("Settings", "SETTINGS", 330, 420, 200, 64,
               [call(menu, "Settings"), show("/Canvas/pnSettings")], GREY, 26, clicks=False),
        # The pair shows the sound state; each swaps itself for the other.
        button("SoundOff", "SOUND: ON", 540, 420, 200, 64,
               [call(menu, "SoundOff"), show(sound_off, False), show(sound_on)], GREY, 26,
               clicks=False),
        button("SoundOn", "SOUND: OFF", 540, 420, 200, 64,
               [call(menu, "SoundOn"), show(sound_on, False), show(sound_off)], GREY, 26,
               clicks=False, active=False),
        button("Exit", "EXIT", 750, 420, 200, 64, [call(menu, "BtnExit", "object", None)], RED,
               26, clicks=False),
        button("Rate", "RATE US", 330, 505, 200, 54, [call(menu, "RateNow")], CARD, 22,
               clicks=False),
        button("MoreGames", "MORE GAMES", 540, 505, 200, 54, [call(menu, "MoreGames")], CARD,
               22, clicks=False),
        button("Privacy", "PRIVACY", 750, 505, 200, 54, [call(menu, "Privacy")], CARD, 22,
               clicks=False),
    ]
    toggle = comp("SoundToggle", soundOnButton=ref(sound_on), soundOffButton=ref(sound_off))
    return panel("dailMainMenu", active=True, alpha=0.55, extra=[toggle], children=[
        text("Title", "ROBOTS", 340, 50, 600, 100, 80, GOLD),
        text("Tagline", "Transform. Drive. Fight for the city.", 340, 150, 600, 40, 26, DIM),
        # Play opens the garage with its robot selection in view (it may have been closed by
        # leaving the store that was opened from it).
        button("Play", "PLAY", 490, 215, 300, 92,
               [call(menu, "BtnPlay", "object", None),
                show("/Canvas/dailLevelSelection/characterselection")], ORANGE, 44,
               clicks=False),
    ] + buttons + [
        text("Version", "Tap PLAY to choose your robot and a mode.", 340, 600, 600, 36, 20, DIM),
    ])


def garage_screen():
    """The garage: the robot selection and the skin customisation in front of the 3D garage, and
    the play-mode panel over them."""
    me = sys.modules[__name__]
    return obj("dailLevelSelection", active=False, comps=[rect(0, 0, 1280, 720)],
               children=[garage_content.selection_panel(me), garage_content.customise_panel(me),
                         mode_panel()])


MODES = [
    # (button, caption, mode, line under it, colour)
    ("Story", "STORY", 1, "Eleven missions across the city", ORANGE),
    ("DeathMatch", "DEATH MATCH", 2, "Fight the invaders against the clock", RED),
    ("Helicopter", "HELICOPTER", 3, "Attack from the air", BLUE),
    ("Stunts", "STUNTS", 4, "Five stunt courses", GREEN),
]


def mode_panel():
    buttons = []
    for i, (name, caption, mode, line, colour) in enumerate(MODES):
        x = 190 + (i % 2) * 470
        y = 160 + (i // 2) * 200
        calls = [call(MODE_PANEL, "SelectMode", "int", mode)]
        if mode == 1:
            calls.append(show("/Canvas/storymode"))
        # The helicopter and stunt buttons carry the animation that choosing them starts.
        extra = [comp("Animator", enabled=False, controller={"asset": "ModeButtonPulse"})] \
            if mode in (3, 4) else None
        buttons.append(button(name, caption, x, y, 430, 120, calls, colour, 40, extra=extra,
                              children=[text("Line", line, x, y + 124, 430, 34, 22, DIM)]))
    refs = [ref(MODE_PANEL + "/" + m[0]) for m in MODES]
    return panel("ModePanel", extra=[comp("GunSelection", StuntLevels=ref(STUNTS),
                                          ModesButtons=refs)],
                 children=[text("Heading", "CHOOSE A MODE", 340, 50, 600, 70, 44, GOLD)] +
                 buttons +
                 [button("Back", "BACK", 40, 630, 200, 64, [call(MODE_PANEL, "Back")], GREY, 26),
                  stunt_panel()])


def level_card(name, number, x, y, w, h, calls, caption="LEVEL", lock_caption="LOCKED"):
    """A level button: its number, and the "_lock" cover shown while the level is locked."""
    return obj(name, comps=[rect(x, y, w, h), image(ORANGE), comp(
        "Button", onClickCalls=calls)], children=[
        text("Label", str(number), x, y, w, h - 20, 44),
        text("Caption", caption, x, y + h - 34, w, 28, 18),
        # Dims the card and says why it cannot be chosen, above its number.
        obj("_lock", active=False, comps=[rect(x, y, w, h), image((0.05, 0.05, 0.08), 0.55)],
            children=[text("Label", lock_caption, x, y + 8, w, 26, 20, GOLD)]),
    ])


def objective_panel(owner):
    """The chosen level's objective over `owner`'s level selection; OK enables its play button."""
    ok_calls = [call(owner, "Ok"), show(owner + "/objectivepanel", False)]
    return panel("objectivepanel", colour=(0, 0, 0), alpha=0.6, children=[
        card("Box", 290, 230, 700, 270, [], colour=PANEL),
        text("Heading", "OBJECTIVE", 310, 245, 660, 50, 32, GOLD),
        text("Missions", "", 320, 300, 640, 110, 26),
        button("Ok", "OK", 560, 420, 160, 60, ok_calls, GREEN, 28),
    ])


def story_screen():
    sm = "/Canvas/storymode"
    levels = []
    for i in range(11):
        col, row = i % 6, i // 6
        x = 110 + col * 180 + (90 if row else 0)
        y = 170 + row * 170
        levels.append(level_card(f"Level{i + 1}", i + 1, x, y, 160, 140,
                                 [call(sm, "PressLevel", "int", i + 1)]))
    swipe = obj("Levels", comps=[rect(100, 160, 1080, 330),
                                 comp("SwipeMenu", ScrollBar=ref(sm + "/LevelScroll"))],
                children=levels)
    return panel("storymode", extra=[comp(
        "LevelSelection",
        Levels=[ref(f"{sm}/Levels/Level{i + 1}") for i in range(11)],
        LevelsObjective=LEVEL_OBJECTIVES,
        Missions=ref(sm + "/objectivepanel/Missions"),
        objectivepanel=ref(sm + "/objectivepanel"),
        play=ref(sm + "/Play"))], children=[
        text("Heading", "STORY MODE", 340, 40, 600, 64, 44, GOLD),
        text("Hint", "Choose a level: beat one to open the next.", 340, 104, 600, 36, 22, DIM),
        swipe,
        obj("LevelScroll", comps=[rect(240, 520, 800, 22), comp("Scrollbar", size=0.15)]),
        button("Back", "BACK", 40, 630, 200, 64, [show(sm, False), show(MODE_PANEL)], GREY,
               26),
        button("Play", "PLAY", 1040, 630, 200, 64, [call(sm, "Level")], GREEN, 30),
        objective_panel(sm),
    ])


def stunt_panel():
    levels = []
    for i in range(5):
        levels.append(level_card(f"Stunt{i + 1}", i + 1, 170 + i * 195, 200, 165, 150,
                                 [call(STUNTS, "PressLevel", "int", i + 1)], "STUNT"))
    return panel("StuntLevels", extra=[comp(
        "LevelSelection",
        Levels=[ref(f"{STUNTS}/Stunt{i + 1}") for i in range(5)],
        LevelsObjective=STUNT_OBJECTIVES,
        Missions=ref(STUNTS + "/objectivepanel/Missions"),
        objectivepanel=ref(STUNTS + "/objectivepanel"),
        play=ref(STUNTS + "/Play"))], children=[
        text("Heading", "STUNT LEVELS", 340, 50, 600, 70, 44, GOLD),
        text("Hint", "Choose a course, then PLAY.", 340, 120, 600, 36, 22, DIM),
    ] + levels + [
        button("Back", "BACK", 40, 630, 200, 64, [show(STUNTS, False)], GREY, 26),
        # A stunt level starts from the mode panel's own start.
        button("Play", "PLAY", 1040, 630, 200, 64, [call(MODE_PANEL, "OnPlay")], GREEN, 30),
        objective_panel(STUNTS),
    ])


def store_screen():
    st = "/Canvas/storepanel"
    packs = []
    for i, (op, cash, adverts) in enumerate(PACKS):
        x = 60 + i * 295
        packs.append(card(f"Pack{i + 1}", x, 130, 275, 300, [
            text("Title", f"CASH PACK {i + 1}", x, 140, 275, 40, 26, DIM),
            text("Cash", f"{cash}", x, 185, 275, 64, 52, GOLD),
            text("Hint", f"Watch {adverts} adverts", x, 250, 275, 30, 20, DIM),
            # Set from the stored counter at start-up and after every advert.
            text("Counter", " Ads Remaining ", x, 285, 275, 40, 26),
            button("Watch", "WATCH AD", x + 30, 345, 215, 64, [call(MENU, op)], GREEN, 28),
        ]))
    buys = []
    for i, (sku, product, cash, price) in enumerate(PURCHASES):
        x = 390 + i * 210
        buys.append(button(f"Buy{i + 1}", f"{cash}", x, 470, 195, 90,
                           [call(MENU, "StoreCoins", "int", sku)], ORANGE, 30,
                           children=[text("Price", f"BUY  {price}", x, 530, 195, 28, 20)]))
    free = button("FreeCash", "FREE 500", 60, 470, 290, 90, [call(MENU, "OnFreeCash")], BLUE, 34,
                  children=[text("Hint", "watch one advert", 60, 530, 290, 28, 20)])
    return panel("storepanel", children=[
        text("Heading", "CASH STORE", 340, 30, 600, 70, 48, GOLD),
        text("Hint", "Watch adverts to fill a pack: its last advert pays it.", 240, 92, 800, 32,
             22, DIM),
    ] + packs + [free] + buys + [
        text("BuyHeading", "BUY CASH", 390, 440, 830, 28, 22, DIM),
        button("Back", "BACK", 40, 630, 200, 64, [call(MENU, "ExitStore")], GREY, 26),
    ])


def store_popup():
    return dialog("STOREPOPUP", "BUY CASH", "Buy this cash pack from the store?", [
        # Yes asks the store for the chosen entry's product; only the store's report pays.
        button("Yes", "YES", 430, 430, 180, 64, [call(MENU, "BuySelectedEntry")], GREEN, 28),
        button("No", "NO", 670, 430, 180, 64, [call(MENU, "ExitstorePopup")], RED, 28),
    ])


def bonus_screen():
    """The daily calendar: seven day tiles, each with its day, what it pays, and a collect button
    that the tile wires itself (CLAIM while its day is open, CLAIMED once it is paid; a locked day's
    tap shows the notice). The calendar pays a claimed day through its own day operation."""
    bonus = "/Canvas/bonus"
    tiles = []
    for d in range(7):
        x = 55 + d * 170
        tile = f"{bonus}/Day{d + 1}"
        tiles.append(obj(f"Day{d + 1}", comps=[rect(x, 180, 155, 300), image(CARD), comp(
            "DailyRewardTile", day=d + 1, dayText=ref(tile + "/DayText"),
            collectButton=ref(tile + "/Claim"), availablePicture=ref(tile + "/Ready"),
            claimedMarker=ref(tile + "/Claimed"), lockedMarker=ref(tile + "/Locked"))],
            children=[
                # The open day's look: a gold frame round the tile.
                obj("Ready", active=False, children=[
                    card("Top", x - 5, 175, 165, 5, [], GOLD),
                    card("Bottom", x - 5, 480, 165, 5, [], GOLD),
                    card("Left", x - 5, 175, 5, 310, [], GOLD),
                    card("Right", x + 155, 175, 5, 310, [], GOLD),
                ]),
                text("DayText", f"Day {d + 1}", x, 190, 155, 40, 28, DIM),
                text("Amount", str(DAY_CASH[d]), x, 240, 155, 60, 40, GOLD),
                text("Description", "CASH", x, 300, 155, 30, 20, DIM),
                button("Claim", "CLAIM", x + 12, 400, 131, 60, [], GREEN, 24),
                # The claimed look: the tile dimmed, with its tick of a marker.
                obj("Claimed", active=False, comps=[rect(x, 180, 155, 300),
                                                   image((0.05, 0.05, 0.08), 0.55)],
                    children=[text("Marker", "PAID", x, 340, 155, 40, 26, GREEN)]),
                # The locked look: a day still to come, dimmed to its button (a tap on which
                # shows the notice).
                obj("Locked", active=False, comps=[rect(x, 180, 155, 300),
                                                  image((0.05, 0.05, 0.08), 0.6)],
                    children=[text("Marker", "LOCKED", x, 340, 155, 40, 24, GOLD)]),
            ]))
    rewards = [{"type": 1, "value": cash, "description": f"{cash} CASH"} for cash in DAY_CASH]
    return panel("bonus", extra=[comp("DailyRewards", rewards=rewards)], children=[
        text("Heading", "DAILY BONUS", 340, 40, 600, 70, 48, GOLD),
        text("Hint", "Come back every day: one reward a day.", 340, 110, 600, 36, 24, DIM),
    ] + tiles + [
        button("Close", "CLOSE", 540, 610, 200, 64, [show(bonus, False)], GREY, 26),
    ])


def notice_popup():
    return dialog("popup", "NOT YET", "This reward is not ready yet. Come back tomorrow!", [
        button("Ok", "OK", 550, 430, 180, 64, [show("/Canvas/popup", False)], GREEN, 28),
    ])


def settings_panel():
    return dialog("pnSettings", "SETTINGS", "Sound, rating and privacy are on the main menu.", [
        button("Close", "CLOSE", 550, 430, 180, 64, [show("/Canvas/pnSettings", False)], GREY,
               28),
    ])


def exit_dialog():
    return dialog("dailExit", "QUIT?", "Do you really want to leave the game?", [
        button("Yes", "YES", 430, 430, 180, 64, [call(MENU, "BtnExitYes")], RED, 28,
               clicks=False),
        button("No", "NO", 670, 430, 180, 64, [call(MENU, "BtnExitNo")], GREEN, 28,
               clicks=False),
    ])


def cash_label():
    # Shown over every screen: the menu writes the stored balance at start-up and the generic
    # dialog's cash refresh after every reward and purchase.
    return obj("Cash", comps=[rect(1050, 16, 210, 52), image(BACKDROP, 0.85),
                              comp("Text", text="0", fontSize=30, colour=list(GOLD))],
               children=[text("Coin", "CASH", 980, 16, 70, 52, 20, DIM)])


def generic_dialog():
    return panel("Dialog", colour=(0, 0, 0), alpha=0.6, children=[
        card("Box", 390, 220, 500, 280, [], colour=PANEL),
        text("Heading", "", 410, 230, 460, 50, 32, GOLD),
        text("Instruction", "", 410, 290, 460, 80, 22),
        button("Positive", "Yes", 420, 400, 180, 70, [], GREEN, 26),
        button("Negative", "No", 680, 400, 180, 70, [], RED, 26),
    ])


def canvas():
    counters = [ref(f"/Canvas/storepanel/Pack{i + 1}/Counter") for i in range(4)]
    menu = comp(
        "CanvasMenu",
        dailMainMenu=ref("/Canvas/dailMainMenu"),
        dailExit=ref("/Canvas/dailExit"),
        dailLevelSelection=ref("/Canvas/dailLevelSelection"),
        storymode=ref("/Canvas/storymode"),
        bonus=ref("/Canvas/bonus"),
        popup=ref("/Canvas/popup"),
        storepanel=ref("/Canvas/storepanel"),
        characterselection=ref("/Canvas/dailLevelSelection/characterselection"),
        STOREPOPUP=ref("/Canvas/STOREPOPUP"),
        buttonSound={"asset": "Click"},
        scoretext=ref("/Canvas/Cash"),
        garage=ref("/Templates/garage"),
        AdsTextCounter=counters,
        # Store entry k (`StoreCoins(k)`) names product k - 1; the store's table says what it pays.
        storeProducts=[product for _, product, _, _ in PURCHASES],
        moreGamesUrl="https://example.org/robots/games",
    )
    # The menu's own audio source: the music (started by the sound controller when sound is on)
    # and every click.
    source = comp("AudioSource", enabled=False, clip={"asset": "MenuMusic"}, volume=0.5,
                  loop=True, playOnEnable=True)
    return obj("Canvas", comps=[rect(0, 0, 1280, 720), source, comp("SoundController"), menu],
               children=[main_screen(), garage_screen(), story_screen(), store_screen(),
                         store_popup(), bonus_screen(), notice_popup(), settings_panel(),
                         exit_dialog(), cash_label(), generic_dialog()])


def popup_service():
    d = "/Canvas/Dialog"
    return obj("PopUp", comps=[comp(
        "MainMenuPopUp", headingText=ref(d + "/Heading"), instructionText=ref(d + "/Instruction"),
        positiveButton=ref(d + "/Positive"), negativeButton=ref(d + "/Negative"),
        Dialog=ref(d), ScoreText=ref("/Canvas/Cash"),
        privacyPolicyUrl="https://example.org/robots/privacy",
        developerPageUrl="https://example.org/robots/games",
        rateUsUrl="https://example.org/robots/rate")])


# --------------------------------------------------------------------------------------------
# The 3D garage


def visual(name, kind, material, pos, scale, rot=None):
    return obj(name, pos=pos, rot=rot, scale=scale,
               comps=[comp("MeshRenderer", shape=kind, sharedMaterial={"asset": material})])


def garage_template():
    """A showroom: a round stand, two lamps and the camera that shows it. Copied into the scene
    at start-up; its camera then shows the menu's background, with the roster's robots (placed
    by the garage content) turning on the stand."""
    return obj("garage", children=[
        visual("Floor", "box", "GarageFloor", (0, -0.05, 0), (30, 0.1, 30)),
        visual("BackWall", "box", "GarageWall", (0, 5, 8), (30, 10, 0.3)),
        visual("Stand", "cylinder", "Metal", (0, 0.3, 0), (3.2, 0.3, 3.2)),
        visual("StandGlow", "cylinder", "GarageLampGlow", (0, 0.62, 0), (3.4, 0.02, 3.4)),
        obj("LightLeft", pos=(-4, 0, 3), children=[
            visual("Pole", "cylinder", "Metal", (0, 2, 0), (0.15, 2, 0.15)),
            visual("Lamp", "box", "GarageLampGlow", (0, 4.1, 0), (0.8, 0.3, 0.8)),
        ]),
        obj("LightRight", pos=(4, 0, 3), children=[
            visual("Pole", "cylinder", "Metal", (0, 2, 0), (0.15, 2, 0.15)),
            visual("Lamp", "box", "GarageLampGlow", (0, 4.1, 0), (0.8, 0.3, 0.8)),
        ]),
        obj("GarageCamera", pos=(0, 2.4, -7.5), rot=(8, 0, 0),
            comps=[comp("Camera", fieldOfView=50)]),
    ])


def assets():
    return {
        "textures": [{"name": "GarageLampGlowTex", "width": 4, "height": 4,
                      "color": [1.0, 0.92, 0.6, 0.9]}],
        "materials": [
            {"name": "GarageFloor", "color": [0.22, 0.23, 0.26]},
            {"name": "GarageWall", "color": [0.30, 0.33, 0.40]},
            {"name": "GarageLampGlow", "mainTexture": "GarageLampGlowTex", "color": [1, 1, 1]},
        ],
        # The helicopter and stunt mode buttons pulse once chosen.
        "animatorControllers": [{
            "name": "ModeButtonPulse",
            "layers": [{"name": "Base", "weight": 1, "defaultState": "Pulse",
                        "states": [{"name": "Pulse", "tags": [], "length": 0.6, "speed": 1,
                                    "loop": True}]}],
        }],
    }


def build():
    objects = [
        obj("Main Camera", pos=(0, 6, -12), rot=(20, 0, 0), comps=[comp("Camera")]),
        obj("GameConfiguration", comps=[comp("GameConfiguration")]),
        canvas(),
        popup_service(),
        # Templates: inactive, so only their copies are live.
        obj("Templates", active=False, children=[garage_template()]),
        # The roster's robots, on the stand of the garage copy.
        garage_content.stand(sys.modules[__name__]),
    ]
    return {SCENE: {"objects": objects}, ASSETS: assets(), GARAGE_ASSETS: garage_content.assets()}


# --------------------------------------------------------------------------------------------
# Writing and checking


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--check", metavar="ROBOTS", help="robots executable used to check")
    args = ap.parse_args()
    files = build()
    if args.check:
        problems = check(files, args.check)
        if problems:
            print("content problems (nothing written):", *problems, sep="\n  ")
            return 1
    write(files, ROOT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
