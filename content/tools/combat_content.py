"""Combat content of the gameplay scene: the forms' guns, the fire and aim buttons, the
destructible props of story level 1, the spider's impact sound and the hit-effect templates.

`gameplay_scene.py` calls `apply(scene)` with the scene dict it is about to write; this module
adds to it in place. Everything it adds is placed by name, so it runs once per generation."""

ROBOT = "/Characters/shooters/RobotPlayer"
CAR = "/PlayerVehicles/RobotCar"
SPIDER = "/PlayerVehicles/RobotSpider"
BULLET = ROBOT + "/Templates/Bullet"
TEMPLATES = "/CombatTemplates"
LEVEL1 = "/LevelContent/Level1"

# Story level 1 starts at (-20, 0, -38): the props stand beside the start, out of the line ahead
# of it (+Z), where the enemies come from.
LEVEL1_PROPS = [
    # name, kind, position, health
    ("Crate1", "crate", (-26, 0, -38), 50),
    ("Crate2", "crate", (-26.5, 0, -40.5), 50),
    ("Barrel1", "barrel", (-13, 0, -32), 40),
    ("Barrel2", "barrel", (-25, 0, -43), 40),
    ("LampPost1", "lamp", (-12, 0, -28), 80),
]
PROP_SHAPES = {
    # collider size, visual shape, its scale (a cylinder's is half its height), material, mass
    "crate": ((1.6, 1.6, 1.6), "box", (1.6, 1.6, 1.6), "Wreck", 25),
    "barrel": ((1.0, 1.4, 1.0), "cylinder", (1.0, 0.7, 1.0), "EnemyRed", 20),
    "lamp": ((0.35, 5.4, 0.35), "cylinder", (0.35, 2.7, 0.35), "Metal", 40),
}


def _tools():
    # Imported here: gameplay_scene imports this module while it runs.
    import gameplay_scene
    return gameplay_scene


def _find(scene, path):
    found = _tools().find_object(scene, path)
    if found is None:
        raise SystemExit(f"combat_content: no object {path} in the scene")
    return found


def _component(o, kind):
    return next((c for c in o.get("components", []) if c["type"] == kind), None)


def _gun(g, name, pos, launchers, owner):
    """A weapon launcher on its own object with its own shot sound source."""
    return g.obj(name, pos=pos, comps=[
        g.comp("WeaponLauncher", launchers=launchers, owner=g.ref(owner),
               shotSound={"asset": "Gunshot"}),
    ] + g.sound_source(volume=0.8))


def _bullet(damage, interval, ammo=30):
    return {"projectile": {"ref": BULLET}, "fireInterval": interval, "ammo": ammo,
            "reloadTime": 1.5, "damage": damage, "speed": 80, "range": 90}


def _ray(damage, interval, ammo=8):
    return {"isRay": True, "fireInterval": interval, "ammo": ammo, "reloadTime": 2,
            "damage": damage, "range": 100}


def _robot(scene, g):
    robot = _find(scene, ROBOT)
    launcher = _component(robot, "WeaponLauncher")
    # The robot's gun is fired by its WeaponControll; its own fire input would fire it twice.
    launcher["fields"]["fireInput"] = ""
    model = _find(scene, ROBOT + "/Model")
    model["children"].append(g.visual("ShoulderGunBarrel", "box", "Metal", (0.55, 1.9, 0.3),
                                      (0.15, 0.15, 0.7)))
    model["children"].append(_gun(g, "ShoulderGun", (0.55, 1.9, 0.7), [_ray(15, 0.5, 0)],
                                  ROBOT))
    robot["components"] += [
        g.comp("ShooterManager"),
        g.comp("WeaponControll", weapon=g.ref(ROBOT), weapon1=g.ref(ROBOT + "/Model/ShoulderGun")),
    ]


def _car(scene, g):
    car = _find(scene, CAR)
    car["children"] += [
        _gun(g, "CarGun", (0, 1.4, 2.3), [_bullet(20, 0.12), _ray(50, 0.7)], CAR),
        _gun(g, "CarGun1", (0.8, 1.4, 2.3), [_bullet(15, 0.2)], CAR),
    ]
    car["components"].append(g.comp("WeaponControll", weapon=g.ref(CAR + "/CarGun"),
                                    weapon1=g.ref(CAR + "/CarGun1")))


def _spider(scene, g):
    spider = _find(scene, SPIDER)
    spider["children"] += [
        _gun(g, "SpiderGun", (0, 1.6, 1.6), [_ray(20, 0.3, 0), _bullet(30, 0.4)], SPIDER),
        # The bite: its trigger touching a "nilo" object plays the impact.
        g.obj("Bite", pos=(0, 1, 2), comps=[
            g.box_trigger((2.4, 1.6, 1.4)),
        ] + g.sound_source(volume=0.9) + [
            g.comp("SpiderDamage", impact={"asset": "ImpactCrash"},
                   audioSource=g.ref(SPIDER + "/Bite")),
        ]),
    ]
    spider["components"].append(g.comp("WeaponControll", weapon=g.ref(SPIDER + "/SpiderGun")))
    # What the spider's bite sounds on: the benches round the fountain.
    for i in range(1, 5):
        bench = _tools().find_object(scene, f"/City/Street/Bench{i}")
        if bench is not None:
            bench["tag"] = "nilo"


def _buttons(scene, g):
    walk = _find(scene, "/walkcanvas")
    walk["children"] += [
        # The click fires both gun sets; press and release run the fire step with the inputs.
        _held_fire(g.button("FireButton", "FIRE", 1130, 540, ROBOT, "FireButton",
                            press="FireButton", release="FireButtonUP",
                            extra=[g.comp("WeaponButton")]), g),
        g.button("GunSwitch", "GUN", 1130, 610, ROBOT, "Switch"),
        # The zoom buttons aim the robot's guns, so they go with the on-foot controls: the
        # vehicle forms, which hide those, have nothing to zoom.
        g.button("zoomin", "ZOOM IN", 980, 440, "/AimCanvas", "Aim", w=140),
        g.button("zoomout", "ZOOM OUT", 980, 440, "/AimCanvas", "NotAim", active=False, w=140),
    ]
    aim = _find(scene, "/AimCanvas")
    aim.setdefault("components", []).append(
        g.comp("Aiming", zoomin=g.ref("/walkcanvas/zoomin"),
               zoomout=g.ref("/walkcanvas/zoomout")))


def _held_fire(button, g):
    """A fire button that also holds the touch-controls "Fire1" while pressed, so holding it
    keeps the guns firing as holding the fire key does; the hold comes first in the press, so
    the press's own fire step already sees it."""
    button["components"].append(g.comp("TouchKeyButton", touchName="Fire1"))
    for c in button["components"]:
        if c["type"] == "Button":
            c["fields"]["onPressCalls"].insert(0, {"target": g.ref("."), "operation": "pointerDown"})
            c["fields"]["onReleaseCalls"].append({"target": g.ref("."), "operation": "pointerUp"})
    return button


def _templates(g):
    """Inactive templates: the props in pieces and the hit spark."""
    boards = []
    for i, (x, z) in enumerate([(-0.4, -0.4), (0.4, -0.4), (-0.4, 0.4), (0.4, 0.4)]):
        boards.append(g.obj(f"Piece{i + 1}", pos=(x, 0.6, z), comps=[
            g.shape("box", "Wreck"),
            g.box_solid(),  # scaled with the piece: 0.7 m
            g.comp("Rigidbody", mass=3),
        ], scale=(0.7, 0.7, 0.7)))
    pieces = g.obj("PropPieces", comps=[g.comp("Poolable")], children=boards)
    spark = g.obj("HitSpark", scale=(0.35, 0.35, 0.35), comps=[
        g.shape("sphere", "BulletBright"),
        g.comp("DestroyPar"),
    ])
    return g.obj(TEMPLATES.strip("/"), active=False, children=[pieces, spark])


def _prop(g, name, kind, pos, health):
    size, look, scale, material, mass = PROP_SHAPES[kind]
    centre = (0, size[1] / 2, 0)
    return g.obj(name, pos=pos, comps=[
        g.box_solid(size, centre),
        g.comp("Rigidbody", mass=mass),
        g.comp("Destructible", health=health, brokenTemplate=g.ref(TEMPLATES + "/PropPieces"),
               breakForce=30, pieceLifetime=4),
        g.comp("HitEffects", effects=[g.ref(TEMPLATES + "/HitSpark")],
               hitSound={"asset": "Hit"}),
    ] + g.sound_source(volume=0.8) + [
        g.comp("vDestructible", forceMultiplier=0.5),
    ], children=[g.visual("Look", look, material, centre, scale)])


def apply(scene):
    g = _tools()
    _robot(scene, g)
    _car(scene, g)
    _spider(scene, g)
    _buttons(scene, g)
    scene["objects"].append(_templates(g))
    level1 = _find(scene, LEVEL1)
    level1["children"].append(g.obj("Props", children=[
        _prop(g, *p) for p in LEVEL1_PROPS]))
