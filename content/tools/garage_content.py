"""Garage content: the robot roster with its looks, the garage's robot selection and skin
customisation panels and their 3D robots for the main menu, and the chosen robot's dress in the
gameplay scene.

`menu_scene.py` calls `selection_panel(m)`, `customise_panel(m)` and `stand(m)` with itself as
`m` (its small builders) and writes `assets()` as assets/garage.json. `gameplay_scene.py` calls
`apply(scene)` with the scene dict it is about to write; that adds `Characters` to the robot,
`SpiderMaterialHandler` to the spider form and the shared paints to the vehicle forms, in place.

The robots' looks are shared materials, so what the garage sets on them shows in play for the
rest of the run:
  Robot<k>Body       robot k's body; its skins (Robot<k>Skin0..4) are put on it by the
                     customisation panel, and in play the robot's body draws it
  Robot<k>Accent     robot k's visor; follows the unlocked skins (Robot<k>Accent1..4)
  Robot<k>Shell      robot k's spider shell
  GarageCarPaint     the car form (the viewed robot's Robot<k>Car)
  GarageBusPaint     the bus form (Robot<k>Bus)
  GarageHeliPaint    the helicopter form (Robot<k>Heli)
  GarageRobotTrim    the robot's limbs and head (Robot<k>Trim), in the garage and in play
"""

# (name, price, health, speed, body colour, trim colour, shell colour, build: width, height)
ROBOTS = [
    ("GUARDIAN", 0, 60, 55, (0.20, 0.40, 0.90), (0.85, 0.85, 0.90), (0.45, 0.20, 0.60), 1.0, 1.0),
    ("STRIKER", 15000, 55, 85, (0.85, 0.15, 0.12), (0.20, 0.20, 0.22), (0.70, 0.10, 0.10), 0.9, 1.0),
    ("TITAN", 30000, 95, 35, (0.25, 0.55, 0.25), (0.55, 0.50, 0.35), (0.20, 0.40, 0.15), 1.25, 1.1),
    ("PHANTOM", 45000, 65, 95, (0.18, 0.18, 0.24), (0.60, 0.30, 0.85), (0.12, 0.12, 0.18), 0.85, 1.05),
    ("VOLT", 60000, 85, 80, (0.95, 0.75, 0.10), (0.10, 0.45, 0.85), (0.90, 0.55, 0.05), 1.05, 1.15),
]
# Skins 1..4 of each robot: a name and how its colour is made from the robot's own body colour.
SKINS = ["CLASSIC", "CAMO", "CHROME", "GOLD", "NEON"]
SKIN_TINTS = [None, (0.40, 0.50, 0.25), (0.85, 0.87, 0.92), (1.00, 0.80, 0.25), (0.20, 1.00, 0.60)]
# The cash balance that opens skins 1..4 (fixed in the panel); the dialog shows these as prices.
THRESHOLDS = [0, 20000, 50000, 70000, 80000]
GUNS = [("BLASTER", (0.55, 0.56, 0.60)), ("RAIL GUN", (0.30, 0.32, 0.40))]
GUN_SKIN_COLOURS = [None, (0.35, 0.45, 0.22), (0.90, 0.92, 0.96), (1.00, 0.78, 0.20),
                    (0.95, 0.20, 0.70)]

MENU = "/Canvas"
LEVELS = "/Canvas/dailLevelSelection"
SEL = LEVELS + "/characterselection"
CUS = LEVELS + "/Customise"
MODE_PANEL = LEVELS + "/ModePanel"
STAND = "/GarageRobots/Turntable"
DISPLAY = STAND + "/Display"
CUSTOM = STAND + "/Custom"
# The garage template's stand, where CanvasMenu copies the garage (its stand's top is 0.6 up).
GARAGE_AT = (1250, 384, 78)
TURN_SPEED = 25  # degrees per second

ROBOT = "/Characters/shooters/RobotPlayer"
SPIDER = "/PlayerVehicles/RobotSpider"


def _mix(a, b, t):
    return tuple(round(x + (y - x) * t, 3) for x, y in zip(a, b))


def skin_colour(robot, skin):
    body = ROBOTS[robot][4]
    return body if skin == 0 else _mix(body, SKIN_TINTS[skin], 0.75)


# --------------------------------------------------------------------------------------------
# Assets


def assets():
    textures, sprites, materials = [], [], []

    def tex(name, colour):
        textures.append({"name": name, "width": 8, "height": 8, "color": list(colour)})

    for k, (_, _, _, _, body, trim, shell, _, _) in enumerate(ROBOTS):
        for s in range(5):
            tex(f"Robot{k}Skin{s}", skin_colour(k, s))
            sprites.append({"name": f"Robot{k}SkinIcon{s}", "texture": f"Robot{k}Skin{s}"})
            tex(f"Robot{k}Accent{s}", (0.10, 0.95, 0.95) if s == 0 else
                _mix(SKIN_TINTS[s], (1, 1, 1), 0.2))
        tex(f"Robot{k}Car", body)
        tex(f"Robot{k}Bus", _mix(body, (1, 1, 1), 0.35))
        tex(f"Robot{k}Heli", _mix(body, (0, 0, 0), 0.25))
        tex(f"Robot{k}Trim", trim)
        tex(f"Robot{k}Shell", shell)
        materials += [
            {"name": f"Robot{k}Body", "mainTexture": f"Robot{k}Skin0"},
            {"name": f"Robot{k}Accent", "mainTexture": f"Robot{k}Accent0"},
            {"name": f"Robot{k}Shell", "mainTexture": f"Robot{k}Shell"},
        ]
    for g, (_, metal) in enumerate(GUNS):
        for s in range(5):
            tex(f"Gun{g}Skin{s}", metal if s == 0 else GUN_SKIN_COLOURS[s])
            sprites.append({"name": f"Gun{g}SkinIcon{s}", "texture": f"Gun{g}Skin{s}"})
    materials += [
        {"name": "GarageCarPaint", "mainTexture": "Robot0Car"},
        {"name": "GarageBusPaint", "mainTexture": "Robot0Bus"},
        {"name": "GarageHeliPaint", "mainTexture": "Robot0Heli"},
        {"name": "GarageRobotTrim", "mainTexture": "Robot0Trim"},
        # The gun skin's slot; the customisation view's guns draw their own copies of it.
        {"name": "GunSkinSlot", "mainTexture": "Gun0Skin0"},
        {"name": "GunMetal", "color": [0.45, 0.46, 0.50]},
    ]
    return {"textures": textures, "sprites": sprites, "materials": materials}


# --------------------------------------------------------------------------------------------
# The robots on the garage's stand


def _figure(m, k, skinned=False):
    """Robot k's figure: its body in its own material, limbs and head in the shared trim."""
    width, height = ROBOTS[k][7], ROBOTS[k][8]
    body = m.obj("Torso", pos=(0, 1.9 * height, 0), scale=(1.4 * width, 1.1 * height, 0.8),
                 comps=[m.comp("SkinnedMeshRenderer" if skinned else "MeshRenderer", shape="box",
                               sharedMaterial={"asset": f"Robot{k}Body"})])
    return [
        m.visual("Legs", "box", "GarageRobotTrim", (0, 0.7 * height, 0),
                 (0.9 * width, 1.4 * height, 0.5)),
        body,
        m.visual("Chest", "box", f"Robot{k}Body", (0, 1.95 * height, 0.35),
                 (1.0 * width, 0.7 * height, 0.2)),
        m.visual("Head", "box", "GarageRobotTrim", (0, 2.75 * height, 0), (0.6, 0.5, 0.55)),
        m.visual("Eyes", "box", f"Robot{k}Accent", (0, 2.8 * height, 0.28), (0.45, 0.1, 0.05)),
        m.visual("ArmL", "box", "GarageRobotTrim", (-0.95 * width, 1.8 * height, 0),
                 (0.35, 1.2 * height, 0.4)),
        m.visual("ArmR", "box", "GarageRobotTrim", (0.95 * width, 1.8 * height, 0),
                 (0.35, 1.2 * height, 0.4)),
    ]


def _gun_model(m, k, g):
    """Gun g in robot k's hand: the barrel in metal and the skin on the renderer's second slot,
    the one the window draws (its first slot is left empty)."""
    width = ROBOTS[k][7]
    x = 0.95 * width + 0.35
    long = 1.3 if g == 0 else 1.9
    return m.obj(f"Gun{g + 1}", active=g == 0, pos=(x, 1.3, 0.5), scale=(0.3, 0.3, long), comps=[
        m.comp("MeshRenderer", shape="box", sharedMaterials=[None, {"asset": "GunSkinSlot"}])])


def stand(m):
    """The robots on the garage's turning stand: the selection's display (exactly the viewed
    robot shown) and the customisation view (the edited robot with its guns)."""
    display = [m.obj(f"Robot{k}", active=k == 0, children=_figure(m, k))
               for k in range(len(ROBOTS))]
    custom = [m.obj(f"Robot{k}", active=False,
                    children=_figure(m, k) + [_gun_model(m, k, g) for g in range(len(GUNS))])
              for k in range(len(ROBOTS))]
    turntable = m.obj("Turntable", pos=(0, 0.6, 0), rot=(0, 200, 0), scale=(0.8, 0.8, 0.8),
                      comps=[m.comp("HeliRotorController", RotarSpeed=TURN_SPEED)],
                      children=[m.obj("Display", children=display),
                                m.obj("Custom", active=False, children=custom)])
    return m.obj("GarageRobots", pos=GARAGE_AT, children=[turntable])


# --------------------------------------------------------------------------------------------
# The robot selection panel


def selection_panel(m):
    ref = m.ref
    stats = m.card("Stats", 40, 120, 330, 170, [
        m.text("HealthLabel", "HEALTH", 60, 130, 290, 30, 22, m.DIM),
        m.obj("Health", comps=[m.rect(60, 165, 290, 26), m.comp("Slider", maxValue=100)]),
        m.text("SpeedLabel", "SPEED", 60, 205, 290, 30, 22, m.DIM),
        m.obj("Speed", comps=[m.rect(60, 240, 290, 26), m.comp("Slider", maxValue=100)]),
    ], colour=m.BACKDROP, alpha=0.8)
    buy = m.obj("Buy", active=False, comps=[
        m.rect(490, 560, 300, 60), m.image(m.ORANGE),
        m.comp("Button", clickSound={"asset": "Click"}, clickSource=ref(MENU))], children=[
        # The first child carries the price.
        m.text("Price", "0", 600, 560, 190, 60, 32, m.WHITE),
        m.text("Caption", "BUY", 490, 560, 110, 60, 26, m.GOLD),
    ])
    select = m.obj("Select", comps=[
        m.rect(490, 560, 300, 60), m.image(m.GREEN),
        m.comp("Button", clickSound={"asset": "Click"}, clickSource=ref(MENU))], children=[
        m.text("Label", "SELECTED", 490, 560, 300, 60, 30)])
    not_enough = m.dialog("NotEnoughCash", "NOT ENOUGH CASH",
                          "This robot costs more cash than you have.", [
                              m.text("Price", "", 410, 380, 460, 40, 30, m.GOLD),
                              m.button("Store", "GET CASH", 430, 430, 180, 64,
                                       [m.show(SEL + "/NotEnoughCash", False),
                                        m.call(SEL, "Store"), m.call(MENU, "CoinsStorePanel")],
                                       m.ORANGE, 26),
                              m.button("Close", "CLOSE", 670, 430, 180, 64,
                                       [m.show(SEL + "/NotEnoughCash", False)], m.GREY, 26),
                          ])
    characters = [{"model": ref(f"{DISPLAY}/Robot{k}"), "price": price, "health": health,
                   "speed": speed, "Playername": ref(SEL + "/NamePlate/Playername"),
                   "name": name}
                  for k, (name, price, health, speed, *_rest) in enumerate(ROBOTS)]
    n = len(ROBOTS)
    panel = m.comp(
        "CharacterSelection", characters=characters,
        toogleleft=ref(SEL + "/Left"), toogleright=ref(SEL + "/Right"),
        next_btn=ref(SEL + "/Select"), Selectedbtn=ref(SEL + "/Select"),
        purchase=ref(SEL + "/Buy"), Next=ref(SEL + "/Continue"),
        selectedtext=ref(SEL + "/Select/Label"), Characters=ref(DISPLAY),
        custmbutton=ref(SEL + "/Customise"), Modescree=ref(MODE_PANEL),
        characterselection=ref(SEL), ENOUGHCASHPANEL=ref(SEL + "/NotEnoughCash"),
        Pricetext=ref(SEL + "/NotEnoughCash/Price"), Storepanel=ref("/Canvas/storepanel"),
        speedSldr=ref(SEL + "/Stats/Speed"), healthSldr=ref(SEL + "/Stats/Health"),
        Totalscore=ref("/Canvas/Cash"),
        CarTextures=[{"asset": f"Robot{k}Car"} for k in range(n)],
        STextures=[{"asset": f"Robot{k}Bus"} for k in range(n)],
        DTextures=[{"asset": f"Robot{k}Heli"} for k in range(n)],
        RTextures=[{"asset": f"Robot{k}Trim"} for k in range(n)],
        carText={"asset": "GarageCarPaint"}, SText={"asset": "GarageBusPaint"},
        DText={"asset": "GarageHeliPaint"}, RText={"asset": "GarageRobotTrim"})
    customise = [m.call(SEL, "Customization"), m.show(SEL, False), m.show(CUSTOM),
                 m.show(CUS)]
    return m.obj("characterselection", comps=[m.rect(0, 0, 1280, 720), panel], children=[
        m.card("Header", 0, 0, 1280, 96, [], colour=m.BACKDROP, alpha=0.85),
        m.text("Heading", "CHOOSE YOUR ROBOT", 340, 18, 600, 60, 40, m.GOLD),
        stats,
        m.button("Left", "<", 400, 300, 100, 100, [m.call(SEL, "ToggleLeft")], m.BLUE, 56),
        m.button("Right", ">", 780, 300, 100, 100, [m.call(SEL, "ToggleRight")], m.BLUE, 56),
        m.card("NamePlate", 440, 490, 400, 60, [
            m.text("Playername", " " + ROBOTS[0][0], 440, 490, 400, 60, 34),
        ], colour=m.BACKDROP, alpha=0.8),
        buy, select,
        m.button("Back", "BACK", 40, 630, 200, 64,
                 [m.call(SEL, "back"), m.call(MENU, "BtnMainMenu")], m.GREY, 26, clicks=False),
        m.button("Store", "STORE", 260, 630, 200, 64,
                 [m.call(SEL, "Store"), m.call(MENU, "CoinsStorePanel")], m.ORANGE, 26),
        m.button("Customise", "CUSTOMISE", 820, 630, 200, 64, customise, m.BLUE, 26),
        # The panel adds `OnNext` to it on its first frame; wired here too, so the button works
        # on the frame the garage opens (a second `OnNext` changes nothing).
        m.button("Continue", "CONTINUE", 1040, 630, 200, 64, [m.call(SEL, "OnNext")], m.GREEN,
                 26),
        not_enough,
    ])


# --------------------------------------------------------------------------------------------
# The customisation panel


def _skin_button(m, name, caption, x, y, w, h, calls, lock):
    """A skin button showing its picture (set by the panel), with a lock cover over it."""
    kids = [m.text("Label", caption, x + 10, y + 4, w - 20, h // 2, 24)]
    if lock:
        # Its cash level; the panel takes the cover away once the skin is chosen with enough.
        kids.append(m.obj("Lock", comps=[m.rect(x, y, w, h), m.image((0.05, 0.05, 0.08), 0.5)],
                          children=[m.text("Label", f"OPENS AT {lock} CASH", x, y + h // 2,
                                           w, h // 2 - 4, 18, m.GOLD)]))
    return m.obj(name, comps=[m.rect(x, y, w, h), m.image(m.WHITE),
                              m.comp("Button", onClickCalls=calls, clickSound={"asset": "Click"},
                                     clickSource=m.ref(MENU))], children=kids)


def customise_panel(m):
    ref = m.ref
    robot_list = LEVELS + "/Customise/RobotSkins"
    gun_list = LEVELS + "/Customise/GunSkins"
    robot_buttons = [_skin_button(m, f"Skin{s}", SKINS[s], 40, 220 + s * 80, 290, 72,
                                  [m.call(CUS, "Customization", "int", s)], THRESHOLDS[s])
                     for s in range(5)]
    gun_buttons = [_skin_button(m, f"Skin{s}", SKINS[s], 40, 220 + s * 80, 290, 72,
                                [m.call(CUS, "GunsDropdown", "int", s)], THRESHOLDS[s])
                   for s in range(5)]
    guns = [m.button(f"Gun{g + 1}", name, 40 + g * 150, 160, 140, 50,
                     [m.call(CUS, "Gun", "int", g)], m.CARD, 22)
            for g, (name, _) in enumerate(GUNS)]
    n = len(ROBOTS)
    charactor = [{
        "Model": ref(f"{CUSTOM}/Robot{k}"),
        "material": {"asset": f"Robot{k}Body"},
        "modletexture": [{"asset": f"Robot{k}Skin{s}"} for s in range(5)],
        "gunmaterial": [{"asset": f"Robot{k}Accent"} for _ in range(5)],
        "guntexture": [{"asset": f"Robot{k}Accent{s}"} for s in range(5)],
        "GunModel": [ref(f"{CUSTOM}/Robot{k}/Gun{g + 1}") for g in range(len(GUNS))],
        "scrolls": ref(robot_list),
        "characskins": [{"spr": {"asset": f"Robot{k}SkinIcon{s}"},
                         "txture": {"asset": f"Robot{k}Skin{s}"}} for s in range(5)],
    } for k in range(n)]
    weapons = [{"name": name, "availableSkins": [
        {"name": SKINS[s], "spr": {"asset": f"Gun{g}SkinIcon{s}"},
         "txture": {"asset": f"Gun{g}Skin{s}"}} for s in range(5)]}
        for g, (name, _) in enumerate(GUNS)]
    panel = m.comp(
        "CharacterCustomiztaion", charactor=charactor, weapons=weapons,
        characterscroll=ref(robot_list), gunscroll=ref(gun_list),
        characbutton=[ref(f"{robot_list}/Skin{s}") for s in range(5)],
        gunskinbtns=[ref(f"{gun_list}/Skin{s}") for s in range(5)],
        Characterskinlocks=[ref(f"{robot_list}/Skin{s}/Lock") for s in range(1, 5)],
        locks=[ref(f"{gun_list}/Skin{s}/Lock") for s in range(1, 5)],
        buypopup=ref(CUS + "/Unlock"), pricetext=ref(CUS + "/Unlock/Price"),
        characterbuytext=ref(CUS + "/Title"), ScoreText=ref("/Canvas/Cash"),
        price=[0] + THRESHOLDS[1:] + THRESHOLDS[1:],
        Objects=[ref(CUSTOM), ref(SEL), ref(DISPLAY), ref("/Canvas/storepanel")])
    unlock = m.dialog("Unlock", "LOCKED", "Have at least this much cash to use this skin:", [
        m.text("Price", "", 410, 380, 460, 40, 30, m.GOLD),
        # The store opens over the garage; coming back, the robot selection shows its robot.
        m.button("Buy", "GET CASH", 430, 430, 180, 64,
                 [m.call(CUS, "BuyGunsSkins"), m.show(CUS + "/Unlock", False), m.show(DISPLAY),
                  m.show(CUS, False), m.call(MENU, "CoinsStorePanel")], m.ORANGE, 26),
        m.button("Close", "CLOSE", 670, 430, 180, 64, [m.call(CUS, "Cancel")], m.GREY, 26),
    ])
    # The panel lets the garage show through but takes the pointer, so nothing behind it is
    # pressed.
    return m.panel("Customise", alpha=0.0, extra=[panel], children=[
        m.card("Header", 0, 0, 1280, 96, [], colour=m.BACKDROP, alpha=0.85),
        m.text("Title", " UNLOCK PLAYER SKINS ", 340, 18, 600, 60, 36, m.GOLD),
        m.button("RobotTab", "ROBOT SKINS", 40, 110, 140, 44, [m.call(CUS, "CharacterDropdown")],
                 m.BLUE, 20),
        m.button("GunTab", "GUN SKINS", 190, 110, 140, 44,
                 [m.call(CUS, "GunButton"), m.call(CUS, "Gun", "int", 0)], m.BLUE, 20),
        m.obj("RobotSkins", comps=[m.rect(40, 160, 290, 460), m.comp(
            "Animator", enabled=False, controller={"asset": "ModeButtonPulse"})],
            children=robot_buttons),
        m.obj("GunSkins", active=False, comps=[m.rect(40, 160, 290, 460)],
              children=guns + gun_buttons),
        m.text("Hint", "Skins open as your cash grows; they cost nothing.", 700, 110, 540, 40,
               22, m.DIM),
        m.button("Back", "BACK", 40, 630, 200, 64, [m.call(CUS, "Back")], m.GREY, 26),
        unlock,
    ])


# --------------------------------------------------------------------------------------------
# The gameplay scene


def _find(scene, path):
    import gameplay_scene
    found = gameplay_scene.find_object(scene, path)
    if found is None:
        raise SystemExit(f"garage_content: no object {path} in the scene")
    return found


def _walk(o, fn):
    fn(o)
    for c in o.get("children", []):
        _walk(c, fn)


def _repaint(root, old, new):
    """Every renderer under `root` drawn with material `old` draws `new` instead."""
    def swap(o):
        for c in o.get("components", []):
            if c["type"].endswith("MeshRenderer"):
                m = c.get("fields", {}).get("sharedMaterial")
                if m == {"asset": old}:
                    c["fields"]["sharedMaterial"] = {"asset": new}
    _walk(root, swap)


def apply(scene):
    n = len(ROBOTS)
    robot = _find(scene, ROBOT)
    model = _find(scene, ROBOT + "/Model")
    # The body is the robot's skinned mesh: it draws the chosen robot's body material.
    torso = next(c for c in model["children"] if c["name"] == "Torso")
    for c in torso["components"]:
        if c["type"] == "MeshRenderer":
            c["type"] = "SkinnedMeshRenderer"
            c["fields"]["sharedMaterial"] = {"asset": "Robot0Body"}
    _repaint(model, "RobotArmour", "GarageRobotTrim")
    _repaint(model, "RobotEye", "Robot0Accent")
    robot["components"].append({"type": "Characters", "fields": {
        "Characterlist": [{"ref": ROBOT}],
        "NumMat": [{"asset": f"Robot{k}Body"} for k in range(n)],
        "chara": {"ref": ROBOT + "/Model/Torso"},
        "Textures": [{"asset": f"Robot{k}Trim"} for k in range(n)],
        "SText": {"asset": "GarageRobotTrim"},
    }})
    _repaint(_find(scene, "/PlayerVehicles/RobotCar"), "CarRed", "GarageCarPaint")
    _repaint(_find(scene, "/PlayerVehicles/RobotBus"), "BusYellow", "GarageBusPaint")
    _repaint(_find(scene, "/PlayerVehicles/RobotHelicopter"), "HeliGreen", "GarageHeliPaint")

    spider = _find(scene, SPIDER)
    body = _find(scene, SPIDER + "/Body")
    # The robot rides its spider: a small figure in the chosen robot's body material.
    body["children"].append({"name": "Rider", "position": [0, 0.9, 0.2],
                             "scale": [0.8, 0.7, 0.6], "components": [{
                                 "type": "SkinnedMeshRenderer", "fields": {
                                     "shape": "box", "sharedMaterial": {"asset": "Robot0Body"}}}]})
    legs = _find(scene, SPIDER + "/Legs")
    parts = [SPIDER + "/Body/Abdomen"] + [f"{SPIDER}/Legs/{leg['name']}"
                                          for leg in legs["children"]]
    spider["components"].append({"type": "SpiderMaterialHandler", "fields": {
        "NumMatChar": [{"asset": f"Robot{k}Body"} for k in range(n)],
        "chara": {"ref": SPIDER + "/Body/Rider"},
        "NumMatSpider": [{"asset": f"Robot{k}Shell"} for k in range(n)],
        "bodyParts": [{"ref": p} for p in parts],
    }})
