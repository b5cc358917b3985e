#!/usr/bin/env python3
"""Writes the gameplay scene's city, player, vehicles and story levels.

Run from the repository root:  python3 content/tools/gameplay_scene.py [--check ROBOTS]

It rewrites content/scenes/GamePlayRobots.json (keeping the HUD, panels, GameManager and
LevelManager objects already in the file), content/prefabs/{StreetCar,EnemyRobot,CashPickup}.json
and content/assets/gameplay.json. The sound clips it names live in content/assets/audio.json. With --check it loads the result with the given `robots`
executable in a scratch copy of the content folder before writing, and writes nothing when the
loader reports any problem (each one is listed).
"""

import argparse
import copy
import json
import math
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_files import check, write  # noqa: E402
SCENE = os.path.join(ROOT, "scenes", "GamePlayRobots.json")

# Objects of the scene that this script does not own; kept as they are (two are patched).
BASE_OBJECTS = ["Main Camera", "Ground", "Managers", "Canvas", "GameManager"]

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


def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, active=None, tag=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if tag is not None:
        o["tag"] = tag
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


def shape(kind, material):
    return comp("MeshRenderer", shape=kind, sharedMaterial={"asset": material})


def box_solid(size=(1, 1, 1), center=(0, 0, 0)):
    return comp("BoxCollider", size=list(size), center=list(center))


def box_trigger(size=(1, 1, 1), center=(0, 0, 0)):
    return comp("BoxCollider", isTrigger=True, size=list(size), center=list(center))


def visual(name, kind, material, pos, scale, rot=None):
    return obj(name, pos=pos, rot=rot, scale=scale, comps=[shape(kind, material)])


def rect(x, y, w, h):
    return comp("RectLayout", position=[x, y], size=[w, h])


def label(text, x, y, w, h, size=24, name="Label"):
    return obj(name, comps=[rect(x, y, w, h), comp("Text", text=text, fontSize=size)])


# Every button the script builds clicks through the scene's click source.
CLICKS = "/Sounds/Clicks"


def button(name, caption, x, y, target, operation, active=None, w=130, h=56, extra=None,
           press=None, release=None, hold_target="."):
    calls = [] if operation is None else [{"target": ref(target), "operation": operation}]
    fields = {"onClickCalls": calls}
    # Press and release calls reach `hold_target` (by default the button's own object, where a
    # hold state is kept beside it).
    if press is not None:
        fields["onPressCalls"] = [{"target": ref(hold_target), "operation": press}]
    if release is not None:
        fields["onReleaseCalls"] = [{"target": ref(hold_target), "operation": release}]
    fields["clickSound"] = {"asset": "Click"}
    fields["clickSource"] = ref(CLICKS)
    comps = [rect(x, y, w, h), comp("Image", alpha=0.6), comp("Button", **fields)]
    comps += extra or []
    return obj(name, comps=comps, children=[label(caption, x, y, w, h, 22)], active=active)


def prefab(name, inst_name, pos=None, rot=None, overrides=None, active=None):
    o = {"prefab": name, "name": inst_name}
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = list(pos)
    if rot is not None:
        o["rotation"] = list(rot)
    if overrides:
        o["overrides"] = overrides
    return o


def override(path, component, field, value):
    return {"path": path, "component": component, "field": field, "value": value}


def sound_source(clip=None, volume=None, loop=None, play_on_enable=False, pitch=None):
    """An audio source and the sound controller that switches it off with the music setting.

    A source that plays when shown (`play_on_enable`) starts disabled: the controller enables it
    on its first frame only when sound is on, so with sound off it never starts at all."""
    fields = {}
    if clip is not None:
        fields["clip"] = {"asset": clip}
    if volume is not None:
        fields["volume"] = volume
    if loop is not None:
        fields["loop"] = loop
    if pitch is not None:
        fields["pitch"] = pitch
    if play_on_enable:
        fields["playOnEnable"] = True
    source = comp("AudioSource", enabled=False if play_on_enable else None, **fields)
    return [source, comp("SoundController")]


# --------------------------------------------------------------------------------------------
# Assets

MATERIALS = {
    "Grass": (0.32, 0.52, 0.30),
    "Asphalt": (0.17, 0.17, 0.19),
    "RoadLine": (0.92, 0.86, 0.35),
    "Pavement": (0.58, 0.57, 0.55),
    "BuildingConcrete": (0.62, 0.60, 0.58),
    "BuildingBrick": (0.58, 0.32, 0.24),
    "BuildingGlass": (0.36, 0.52, 0.66),
    "BuildingSand": (0.80, 0.72, 0.52),
    "Roof": (0.30, 0.30, 0.33),
    "Water": (0.18, 0.38, 0.62),
    "RobotBody": (0.20, 0.40, 0.90),
    "RobotArmour": (0.85, 0.85, 0.90),
    "RobotEye": (0.10, 0.95, 0.95),
    "CarRed": (0.85, 0.12, 0.10),
    "BusYellow": (0.95, 0.78, 0.10),
    "HeliGreen": (0.25, 0.45, 0.22),
    "SpiderPurple": (0.45, 0.20, 0.60),
    "StreetCarBlue": (0.15, 0.35, 0.80),
    "StreetCarWhite": (0.92, 0.92, 0.92),
    "StreetCarOrange": (0.95, 0.50, 0.10),
    "StreetCarBlack": (0.08, 0.08, 0.10),
    "Tyre": (0.05, 0.05, 0.05),
    "EnemyRed": (0.75, 0.10, 0.12),
    "EnemyDark": (0.22, 0.05, 0.06),
    "Wreck": (0.20, 0.18, 0.16),
    "Cash": (0.98, 0.82, 0.15),
    "Barricade": (0.90, 0.45, 0.10),
    "DroneGrey": (0.45, 0.48, 0.52),
    "SunYellow": (1.0, 0.88, 0.45),
    "NightSky": (0.05, 0.06, 0.16),
    "Metal": (0.55, 0.56, 0.60),
}
# Translucent or glowing looks: the window draws names with these words blended.
GLOW = {
    "TransformGlow": (0.30, 0.95, 1.00, 0.8),
    "ReverseGlow": (1.00, 0.65, 0.15, 0.8),
    "BulletBright": (1.00, 0.95, 0.40, 1.0),
    "EnemyBulletBright": (1.00, 0.25, 0.20, 1.0),
    "FinishGlow": (0.20, 1.00, 0.35, 0.45),
    "DangerTranslucent": (1.00, 0.15, 0.10, 0.35),
    "CheckpointGlow": (0.30, 0.60, 1.00, 0.45),
}


def assets():
    textures, materials = [], []
    for name, rgb in MATERIALS.items():
        materials.append({"name": name, "color": list(rgb)})
    for name, rgba in GLOW.items():
        textures.append({"name": name + "Tex", "width": 4, "height": 4, "color": list(rgba)})
        materials.append({"name": name, "mainTexture": name + "Tex", "color": [1, 1, 1]})
    return {
        "textures": textures,
        "materials": materials,
        "audioClips": [{"name": "ImpactCrash", "length": 0.6}],
        # The finish markers idle until the player reaches them, when the finish stops them.
        "animatorControllers": [{
            "name": "FinishMarker",
            "layers": [{"name": "Base", "weight": 1, "defaultState": "Idle",
                        "states": [{"name": "Idle", "tags": [], "length": 2, "speed": 1,
                                    "loop": True}]}],
        }],
    }


# --------------------------------------------------------------------------------------------
# Prefabs


def rammer():
    """A driven vehicle kills the enemy it rams: a parked (kinematic) one touches no walker."""
    return sound_source() + [comp("EnemyDestroyer", impact={"asset": "ImpactCrash"})]


def engine_sound():
    """The hum the vehicle's car controller plays while it is driven."""
    return obj("EngineSound", comps=sound_source("Engine", volume=0.5, loop=True))

def street_car_prefab():
    body = [
        visual("Cabin", "box", "StreetCarWhite", (0, 1.35, -0.2), (1.7, 0.6, 2.2)),
        visual("WheelFL", "cylinder", "Tyre", (-0.95, 0.35, 1.3), (0.7, 0.25, 0.7), (0, 0, 90)),
        visual("WheelFR", "cylinder", "Tyre", (0.95, 0.35, 1.3), (0.7, 0.25, 0.7), (0, 0, 90)),
        visual("WheelRL", "cylinder", "Tyre", (-0.95, 0.35, -1.3), (0.7, 0.25, 0.7), (0, 0, 90)),
        visual("WheelRR", "cylinder", "Tyre", (0.95, 0.35, -1.3), (0.7, 0.25, 0.7), (0, 0, 90)),
    ]
    return obj(
        "StreetCar",
        comps=[
            comp("Rigidbody", mass=1200, isKinematic=True),
            box_solid((2, 1, 4.2), (0, 0.8, 0)),
            # Wheel mounts sit above the ground when the car stands at its origin, so the
            # wheels carry it on their springs and grip.
            comp("CarController", mountHeight=0.7, engineSound=ref("/StreetCar/EngineSound")),
        ] + rammer(),
        children=[
            # Child 0 is where the robot stands after getting out.
            obj("ExitPoint", pos=(-2.5, 0, 0)),
            engine_sound(),
            obj("Body", pos=(0, 0.8, 0), scale=(2, 0.8, 4.2),
                comps=[shape("box", "StreetCarBlue")]),
            obj("Visuals", children=body),
            # The entry zone stands just clear of the road, so it never rests against the ground
            # (a trigger touching a static solid costs a contact test every step).
            obj("EntryZone", comps=[
                box_trigger((5, 2.9, 6.5), (0, 1.6, 0)),
                comp("DriveVehicle", car=ref("/StreetCar")),
            ]),
        ],
    )


def enemy_prefab():
    return obj(
        "EnemyRobot",
        tag="Enemy",
        comps=[
            comp("Rigidbody", mass=80, isKinematic=True),
            comp("CapsuleCollider", radius=0.5, height=2, center=[0, 1, 0]),
        ] + sound_source() + [
            comp("DamageManager", HP=100, Scorevalue=40, Effect=ref("/EnemyRobot/Templates/Wreck"),
                 hitSound={"asset": "Hit"}),
            comp("WeaponLauncher", launchers=[{
                "projectile": ref("/EnemyRobot/Templates/EnemyBullet"),
                "fireInterval": 1.2, "ammo": 6, "reloadTime": 2.5, "damage": 5,
                "speed": 30, "range": 40,
            }], muzzle=ref("/EnemyRobot/Muzzle"), shotSound={"asset": "Gunshot"}),
            comp("EnemyWalker", weapon=ref("/EnemyRobot"), speed=2.5, turnSpeed=180,
                 stopDistance=6, attackRange=25, targetTag="Player"),
        ],
        children=[
            visual("Legs", "box", "EnemyDark", (0, 0.5, 0), (0.8, 1, 0.5)),
            visual("Torso", "box", "EnemyRed", (0, 1.4, 0), (1.1, 0.9, 0.7)),
            visual("Head", "sphere", "EnemyRed", (0, 2.1, 0), (0.5, 0.5, 0.5)),
            visual("Gun", "box", "EnemyDark", (0.65, 1.4, 0.4), (0.2, 0.2, 0.9)),
            obj("Muzzle", pos=(0.65, 1.4, 0.9)),
            obj("Templates", active=False, children=[
                obj("EnemyBullet", scale=(0.2, 0.2, 0.5), comps=[
                    shape("sphere", "EnemyBulletBright"),
                    comp("Projectile", damage=5, speed=30, range=40, lifetime=3),
                    comp("Poolable"),
                ]),
                # A played wreck explodes and clears itself away, so a long match does not pile
                # them up.
                obj("Wreck", pos=(0, 0.25, 0), scale=(1.2, 0.5, 1.2), comps=[
                    shape("box", "Wreck"),
                    comp("EffectLifetime", seconds=6),
                ] + sound_source("Explosion", play_on_enable=True)),
            ]),
        ],
    )


def cash_prefab():
    return obj(
        "CashPickup",
        comps=[
            comp("SphereCollider", isTrigger=True, radius=1.2, center=[0, 0.8, 0]),
            # The scene points `audioSource` at a source of its own: the pickup hides itself.
            comp("vCashPickup", Cashvalue=25, tagFilter="Player", pickupSound={"asset": "Pickup"}),
        ],
        children=[visual("Coin", "cylinder", "Cash", (0, 0.8, 0), (0.8, 0.1, 0.8), (90, 0, 0))],
    )


# --------------------------------------------------------------------------------------------
# City

ROAD_LINES = [-80, -40, 0, 40, 80]
STREET_CAR_SPOTS = [("StreetCar1", (-35, 0, -50), 0, "StreetCarBlue"),
                    ("StreetCar2", (5, 0, -55), 90, "StreetCarWhite"),
                    ("StreetCar3", (45, 0, 10), 0, "StreetCarOrange"),
                    ("StreetCar4", (-45, 0, 30), 180, "StreetCarBlack")]
CAR_PARK = (-40, 0, -70)
BUS_PARK = (CAR_PARK[0] + 8, 0, CAR_PARK[2])
# Where the robot stands before any level moves it.
CHARACTERS_AT = (0, 0, -30)
BLOCK_CENTRES = [-60, -20, 20, 60]
BUILDING_LOOKS = ["BuildingConcrete", "BuildingBrick", "BuildingGlass", "BuildingSand"]


def round_solid(radius, height, y=0):
    """Static colliders for a round prop standing on the ground: three boxes turned 30 degrees
    apart, whose union is a twelve-sided prism about `radius` across the middle."""
    side = 2 * radius / 1.017
    return [obj(f"Solid{i}", pos=(0, y + height / 2, 0), rot=(0, 30 * i, 0),
                comps=[box_solid((side, height, side))]) for i in range(3)]


def lamp(name, pos):
    return obj(name, pos=pos, comps=[box_solid((0.35, 5.4, 0.35), (0, 2.7, 0))], children=[
        visual("Pole", "cylinder", "Metal", (0, 2.5, 0), (0.18, 2.5, 0.18)),
        visual("Arm", "box", "Metal", (0, 5.0, 0.5), (0.12, 0.12, 1.1)),
        visual("Light", "box", "RoadLine", (0, 4.9, 1.0), (0.5, 0.15, 0.3)),
    ])


def bench(name, pos, yaw):
    # Lower than a gun held at the hip: shots fly over it.
    return obj(name, pos=pos, rot=(0, yaw, 0), comps=[box_solid((2.4, 0.95, 0.8), (0, 0.475, 0))],
               children=[
                   visual("Seat", "box", "BuildingSand", (0, 0.45, 0), (2.4, 0.12, 0.7)),
                   visual("Back", "box", "BuildingSand", (0, 0.72, -0.32), (2.4, 0.42, 0.08)),
                   visual("LegL", "box", "Metal", (-1, 0.2, 0), (0.1, 0.4, 0.6)),
                   visual("LegR", "box", "Metal", (1, 0.2, 0), (0.1, 0.4, 0.6)),
               ])


def kiosk(name, pos, look):
    return obj(name, pos=pos, comps=[box_solid((2.2, 2.8, 2.2), (0, 1.4, 0))], children=[
        visual("Booth", "box", look, (0, 1.1, 0), (2, 2.2, 2)),
        visual("Awning", "box", "StreetCarOrange", (0, 2.5, 0.3), (2.4, 0.15, 2.4)),
    ])


def street_furniture(starts):
    """Lamp posts along every block's sides, kiosks on a few pavements and benches round the
    fountain: each with a static collider, all off the roads and clear of the parked cars and
    of `starts`, the places where the player starts (a form built there has room)."""
    keep_clear = [p for _, p, _, _ in STREET_CAR_SPOTS] + [CAR_PARK, BUS_PARK] + starts
    props = []
    n = 0
    for bx in BLOCK_CENTRES:
        for bz in BLOCK_CENTRES:
            for dx, dz in ((13, 7), (-13, -7), (7, -13), (-7, 13)):
                x, z = bx + dx, bz + dz
                if any((x - p[0]) ** 2 + (z - p[2]) ** 2 < 5 ** 2 for p in keep_clear):
                    continue
                n += 1
                props.append(lamp(f"Lamp{n}", (x, 0.2, z)))
    for i, (x, z, look) in enumerate([(-7, -55, "BuildingGlass"), (47, -15, "BuildingBrick"),
                                      (-47, 25, "BuildingConcrete"), (7, 65, "BuildingSand")]):
        props.append(kiosk(f"Kiosk{i + 1}", (x, 0.2, z), look))
    # On the diagonals, facing the water, so the plaza's paths stay open.
    for i, (sx, sz) in enumerate([(1, 1), (1, -1), (-1, -1), (-1, 1)]):
        yaw = math.degrees(math.atan2(-sx, -sz))
        props.append(bench(f"Bench{i + 1}", (-20 + 4.95 * sx, 0.2, -20 + 4.95 * sz), yaw))
    return obj("Street", children=props)


def city(starts):
    roads = []
    for i, x in enumerate(ROAD_LINES):
        roads.append(visual(f"AvenueNS{i}", "box", "Asphalt", (x, 0.02, 0), (10, 0.04, 190)))
        roads.append(visual(f"StreetEW{i}", "box", "Asphalt", (0, 0.03, x), (190, 0.04, 10)))
        roads.append(visual(f"LineNS{i}", "box", "RoadLine", (x, 0.05, 0), (0.25, 0.02, 190)))
        roads.append(visual(f"LineEW{i}", "box", "RoadLine", (0, 0.06, x), (190, 0.02, 0.25)))
    blocks = []
    n = 0
    for bx in BLOCK_CENTRES:
        for bz in BLOCK_CENTRES:
            n += 1
            look = BUILDING_LOOKS[n % 4]
            # The central blocks stay low: the plaza and the stadium sit there.
            height = 6 + (n * 7) % 22
            if (bx, bz) in [(-20, -20), (20, 20)]:
                blocks.append(obj(f"Block{n}", pos=(bx, 0, bz), children=[
                    visual("Pavement", "box", "Pavement", (0, 0.1, 0), (30, 0.2, 30)),
                ]))
                continue
            blocks.append(obj(f"Block{n}", pos=(bx, 0, bz), children=[
                visual("Pavement", "box", "Pavement", (0, 0.1, 0), (30, 0.2, 30)),
                obj("Building", pos=(0, height / 2, 0), scale=(22, height, 22),
                    comps=[shape("box", look), box_solid()]),
                visual("Roof", "box", "Roof", (0, height + 0.3, 0), (20, 0.6, 20)),
            ]))
    landmarks = [
        # The fountain's ring and the stadium's drum stop what drives into them.
        obj("Fountain", pos=(-20, 0, -20), children=[
            visual("Ring", "cylinder", "Pavement", (0, 0.4, 0), (8, 0.8, 8)),
            visual("Water", "cylinder", "Water", (0, 1.0, 0), (7, 0.22, 7)),
        ] + round_solid(4, 1.2)),
        obj("Stadium", pos=(20, 0, 20), children=[
            visual("Stand", "cylinder", "BuildingConcrete", (0, 1.5, 0), (26, 3, 26)),
            visual("Field", "cylinder", "Grass", (0, 4.52, 0), (22, 0.02, 22)),
        ] + round_solid(13, 4.5)),
        visual("River", "box", "Water", (0, 0.01, 100), (200, 0.02, 12)),
        obj("Bridge", pos=(40, 0.6, 100), scale=(10, 1.2, 16),
            comps=[shape("box", "Pavement"), box_solid()]),
        visual("Harbour", "box", "Pavement", (80, 0.1, 88), (18, 0.2, 6)),
        obj("Tower", pos=(-60, 0, 60), children=[
            # The unit cylinder is two units tall: half the scale gives the shaft's height.
            obj("Shaft", pos=(0, 20, 0), scale=(6, 20, 6),
                comps=[shape("cylinder", "BuildingGlass"), box_solid((1, 2, 1))]),
            visual("Top", "sphere", "BuildingGlass", (0, 41, 0), (9, 4, 9)),
        ]),
        visual("Depot", "box", "Roof", (-80, 0.05, -88), (16, 0.1, 10)),
    ]
    return obj("City", children=[
        obj("Roads", children=roads),
        obj("Blocks", children=blocks),
        obj("Landmarks", children=landmarks),
        street_furniture(starts),
    ])


# --------------------------------------------------------------------------------------------
# Player: robot, vehicle forms, effects, cameras, canvases, transformation controller

PC = "/PlayerControl"
ROBOT = "/Characters/shooters/RobotPlayer"


def characters():
    robot = obj(
        "RobotPlayer",
        tag="Player",
        comps=[
            comp("Rigidbody", mass=90, isKinematic=True),
            comp("CapsuleCollider", radius=0.5, height=2, center=[0, 1, 0]),
        ] + sound_source() + [
            comp("ShooterController", health=100, hud=ref("/PlayerHud"), speed=5, turnSpeed=120,
                 hitSound={"asset": "Hit"}, model=ref(ROBOT + "/Model")),
            comp("WeaponLauncher", launchers=[
                {"projectile": ref(ROBOT + "/Templates/Bullet"), "fireInterval": 0.15,
                 "ammo": 30, "reloadTime": 1.5, "damage": 25, "speed": 80, "range": 90},
                {"isRay": True, "fireInterval": 0.6, "ammo": 8, "reloadTime": 2, "damage": 60,
                 "range": 120},
            ], muzzle=ref(ROBOT + "/Model/Muzzle"), fireInput="Fire1",
                 shotSound={"asset": "Gunshot"}),
        ],
        children=[
            # Crouching lowers the model, and the muzzle in it: the aim drops with the robot.
            obj("Model", children=[
                visual("Legs", "box", "RobotArmour", (0, 0.5, 0), (0.8, 1, 0.5)),
                visual("Torso", "box", "RobotBody", (0, 1.4, 0), (1.2, 0.9, 0.7)),
                visual("Head", "box", "RobotArmour", (0, 2.1, 0), (0.5, 0.45, 0.5)),
                visual("Visor", "box", "RobotEye", (0, 2.15, 0.26), (0.4, 0.1, 0.05)),
                # The gun sits on the robot's centre line: shots fly straight ahead, where the
                # robot (and the camera behind it) faces.
                visual("Gun", "box", "Metal", (0, 1.3, 0.45), (0.2, 0.2, 1.0)),
                obj("Muzzle", pos=(0, 1.3, 1.0)),
            ]),
            obj("Templates", active=False, children=[
                obj("Bullet", scale=(0.15, 0.15, 0.6), comps=[
                    shape("sphere", "BulletBright"),
                    comp("Projectile", damage=25, speed=80, range=90, lifetime=2),
                    comp("Poolable"),
                ]),
            ]),
        ],
    )
    return obj("Characters", pos=CHARACTERS_AT, children=[obj("shooters", children=[robot])])


def car_body(material, length, height, cabin_mat="StreetCarBlack"):
    return [
        visual("Body", "box", material, (0, 0.8, 0), (2, height, length)),
        visual("Cabin", "box", cabin_mat, (0, 0.8 + height * 0.5 + 0.3, -0.2),
               (1.7, 0.6, length * 0.5)),
        visual("WheelFL", "cylinder", "Tyre", (-0.95, 0.35, length * 0.3), (0.7, 0.25, 0.7),
               (0, 0, 90)),
        visual("WheelFR", "cylinder", "Tyre", (0.95, 0.35, length * 0.3), (0.7, 0.25, 0.7),
               (0, 0, 90)),
        visual("WheelRL", "cylinder", "Tyre", (-0.95, 0.35, -length * 0.3), (0.7, 0.25, 0.7),
               (0, 0, 90)),
        visual("WheelRR", "cylinder", "Tyre", (0.95, 0.35, -length * 0.3), (0.7, 0.25, 0.7),
               (0, 0, 90)),
    ]


# --------------------------------------------------------------------------------------------
# Flight

# The engine readout of the flight controls; every flown helicopter writes into it.
READOUT = "/touchpad/EngineReadout"


def rotor(name, pos, scale, axis):
    """A rotor blade that its flight controller spins about `axis` (0 X, 1 Y, 2 Z)."""
    return obj(name, pos=pos, comps=[comp("HeliRotorController", RotateAxis=axis)], children=[
        visual("Blade", "box", "Metal", (0, 0, 0), scale),
    ])


def flown_helicopter(path, extra_comps=(), extra_children=(), parked=False):
    """The components and children of a helicopter flown with the flight keys: its body, its own
    control panel (so a hidden helicopter's keys go nowhere), the flight controller with its
    rotors, engine sound and music, and the readout. A parked helicopter's panel and controller
    stay off until it is boarded, and it neither takes the minimap nor draws the drones."""
    on = False if parked else None
    comps = [
        comp("Rigidbody", mass=2000, drag=0.6, angularDrag=2.5),
        box_solid((2.4, 2.2, 7), (0, 1.6, 0)),
        comp("ControlPanel", enabled=on, MusicSound=ref(path + "/HeliMusic")),
        comp("HelicopterController", enabled=on, HelicopterModel=ref(path),
             ControlPanel=ref(path), HelicopterSound=ref(path + "/EngineSound"),
             MainRotorController=ref(path + "/Rotor"),
             SubRotorController=ref(path + "/TailRotor")),
    ] + ([] if parked else [comp("Map")]) + list(extra_comps)
    children = [
        visual("Body", "sphere", "HeliGreen", (0, 1.6, 0), (2.4, 2.2, 4)),
        visual("Tail", "box", "HeliGreen", (0, 2, -3.2), (0.4, 0.4, 3.5)),
        rotor("Rotor", (0, 3, 0), (9, 0.08, 0.4), 1),
        rotor("TailRotor", (0.3, 2.1, -4.9), (0.05, 1.6, 0.2), 0),
        visual("SkidL", "box", "Metal", (-1, 0.1, 0), (0.15, 0.15, 3.5)),
        visual("SkidR", "box", "Metal", (1, 0.1, 0), (0.15, 0.15, 3.5)),
        # The hum whose pitch follows the engine force, and the music the M key turns up.
        obj("EngineSound", comps=sound_source("Engine", volume=0.5, loop=True,
                                              play_on_enable=True, pitch=0)),
        obj("HeliMusic", comps=sound_source("LevelMusic", volume=0.0, loop=True)),
    ] + ([] if parked else [
        # What puts a chasing drone in range when it comes within the drone's reach.
        obj("DroneBait", tag="Drone", comps=[box_solid((1, 1, 1), (0, 1.6, 0))]),
        # Where a chasing drone heads: above and behind, so it follows without ramming.
        obj("DroneTarget", pos=(0, 10, -14)),
    ]) + list(extra_children)
    return comps, children


# The on-screen flight controls: each reports its flight key as held while it is pressed.
FLIGHT_BUTTONS = [
    # name, caption, key, x, y, width (clear of the horn and siren on the left, the robot and
    # leave buttons on the right)
    ("Forward", "W", "W", 300, 500, 110),
    ("Left", "A", "A", 180, 570, 110),
    ("Right", "D", "D", 420, 570, 110),
    ("Back", "S", "S", 300, 640, 110),
    ("TurnLeft", "Q TURN", "Q", 560, 640, 120),
    ("TurnRight", "E TURN", "E", 700, 640, 120),
    ("SpeedUp", "ENGINE +", "Space", 840, 570, 130),
    ("SpeedDown", "ENGINE -", "C", 840, 640, 130),
]


def key_code(name):
    """The engine key code of a key name: Space, or a letter (its lower-case character code)."""
    return 32 if name == "Space" else ord(name.lower())


def flight_buttons():
    return [button(name, caption, x, y, ".", None, w=w, press="pointerDown",
                   release="pointerUp", extra=[comp("TouchKeyButton", key=key_code(key))])
            for name, caption, key, x, y, w in FLIGHT_BUTTONS]


def vehicles():
    car_wheels = car_body("CarRed", 4.2, 0.8)
    for wheel in car_wheels:
        if wheel["name"].startswith("Wheel"):
            wheel["components"].append(comp("HeliRotorController", RotateAxis=0))
    car = obj("RobotCar", pos=CAR_PARK, active=False, tag="Player", comps=[
        comp("Rigidbody", mass=1300),
        box_solid((2, 1, 4.2), (0, 0.8, 0)),
        comp("CarController", engineForce=9000, maxSpeed=38, mountHeight=0.7,
             engineSound=ref("/PlayerVehicles/RobotCar/EngineSound")),
        comp("Map"),
        # The front wheels spin at the main speed, the rear ones at the tail speed.
        comp("TyreRotate", MainRotorController=ref("/PlayerVehicles/RobotCar/WheelFL"),
             SubRotorController=ref("/PlayerVehicles/RobotCar/WheelRL"), value=20),
    ] + rammer(), children=car_wheels + [engine_sound()])
    bus = obj("RobotBus", pos=BUS_PARK, active=False, tag="Player",
              comps=[
                  comp("Rigidbody", mass=6000),
                  box_solid((2.6, 2.6, 9), (0, 1.6, 0)),
                  comp("CarController", engineForce=30000, maxSpeed=26, mountHeight=0.8,
                       wheelRadius=0.45, halfTrack=1.2, frontAxle=3, rearAxle=-3,
                       engineSound=ref("/PlayerVehicles/RobotBus/EngineSound"), idlePitch=0.6,
                       topPitch=1.3),
                  # The bus is long and tall: the chase view stands farther back and higher.
                  comp("ChaseView", distance=15, height=6, lookHeight=2),
                  comp("Map"),
              ] + rammer(), children=[
                  visual("Body", "box", "BusYellow", (0, 1.6, 0), (2.6, 2.6, 9)),
                  visual("Windows", "box", "BuildingGlass", (0, 2.2, 0), (2.65, 0.8, 8.2)),
                  visual("WheelFL", "cylinder", "Tyre", (-1.2, 0.45, 3), (0.9, 0.3, 0.9),
                         (0, 0, 90)),
                  visual("WheelFR", "cylinder", "Tyre", (1.2, 0.45, 3), (0.9, 0.3, 0.9),
                         (0, 0, 90)),
                  visual("WheelRL", "cylinder", "Tyre", (-1.2, 0.45, -3), (0.9, 0.3, 0.9),
                         (0, 0, 90)),
                  visual("WheelRR", "cylinder", "Tyre", (1.2, 0.45, -3), (0.9, 0.3, 0.9),
                         (0, 0, 90)),
                  engine_sound(),
              ])
    heli_comps, heli_children = flown_helicopter("/PlayerVehicles/RobotHelicopter")
    heli = obj("RobotHelicopter", pos=(0, 0, -40), active=False, tag="Player", comps=heli_comps,
               children=heli_children)
    legs = [visual(f"Leg{i}", "box", "SpiderPurple", (sx * 1.6, 0.7, sz), (2.2, 0.25, 0.25),
                   (0, 0, sx * 30)) for i, (sx, sz) in enumerate(
                       [(-1, 1), (1, 1), (-1, 0), (1, 0), (-1, -1), (1, -1)])]
    spider = obj("RobotSpider", pos=(0, 0, -44), active=False, tag="Player", comps=[
        comp("Rigidbody", mass=500, isKinematic=True),
        box_solid((3, 1.6, 3), (0, 1, 0)),
        comp("SpiderMap"),
        # The spider walks on the on-foot controls (it takes the robot's hits while it stands in).
        comp("ShooterController", health=100, hud=ref("/PlayerHud"), speed=7, turnSpeed=140,
             hitSound={"asset": "Hit"}),
    ] + sound_source(), children=[
        # Child 0's child 0 is where the robot stands when it comes back; child 2 is where the
        # reverse effect plays.
        obj("Body", pos=(0, 1.1, 0), children=[
            obj("RobotReturnSpot", pos=(0, -1.1, -2.5)),
            visual("Abdomen", "sphere", "SpiderPurple", (0, 0, -0.6), (2, 1.2, 2.4)),
            visual("Head", "sphere", "RobotEye", (0, 0.1, 1.0), (1, 0.8, 1)),
        ]),
        obj("Legs", children=legs),
        obj("ReverseEffectSpot", pos=(0, 0, 0)),
    ])
    return obj("PlayerVehicles", children=[car, bus, heli, spider])


def effects():
    kinds = [
        ("RobotCarTransform", "TransformGlow", 2.5), ("RobotBusTransform", "TransformGlow", 4),
        ("RobotHeliTransform", "TransformGlow", 3.5),
        ("RobotSpiderTransform", "TransformGlow", 3),
        ("ReverseRobotCarTransform", "ReverseGlow", 2.5),
        ("ReverseRobotBusTransform", "ReverseGlow", 4),
        ("ReverseHeliTransform", "ReverseGlow", 3.5),
        ("ReverseRobotSpiderTransform", "ReverseGlow", 3),
    ]
    out = []
    for name, mat, size in kinds:
        # Each transformation whooshes when its effect is shown; going back sounds lower.
        pitch = 0.8 if name.startswith("Reverse") else 1.0
        sound = sound_source("Transformation", play_on_enable=True, pitch=pitch)
        out.append(obj(name, active=False, comps=sound, children=[
            visual("Burst", "sphere", mat, (0, size / 2, 0), (size, size, size)),
            visual("Ring", "cylinder", mat, (0, 0.1, 0), (size * 1.6, 0.05, size * 1.6)),
        ]))
    return obj("TransformEffects", children=out)


def cameras():
    return obj("Cameras", children=[
        obj("tpscam", pos=(0, 3, -36), comps=[
            comp("Camera", fieldOfView=60),
            # The spider form hides the robot; the on-foot camera follows the spider meanwhile.
            comp("ThirdPersonCamera", target=ref(ROBOT),
                 fallbackTargets=[ref("/PlayerVehicles/RobotSpider")], distance=8,
                 pivotHeight=2.5, pitch=15),
        ]),
        obj("drvcam", active=False, pos=(CAR_PARK[0], 3, CAR_PARK[2] - 7), comps=[
            comp("Camera", fieldOfView=65),
            comp("CarCamera", target=ref("/PlayerVehicles/RobotCar"), distance=7, height=3),
        ]),
        # The rig follows the flown helicopter; the lens sits behind and above it.
        obj("helicam", active=False, pos=(0, 0, -40), comps=[
            comp("FollowTargetCamera", Target=ref("/PlayerVehicles/RobotHelicopter"),
                 PositionFolowForce=4, RotationFolowForce=2.5),
        ], children=[
            obj("Lens", pos=(0, 7, -18), rot=(15, 0, 0), comps=[comp("Camera", fieldOfView=60)]),
        ]),
        obj("Minimap", comps=[comp("Minimap", target=ref(ROBOT), height=60)]),
    ])


def canvases():
    walk = obj("walkcanvas", comps=[rect(0, 0, 1280, 720)], children=[
        # Held: the robot runs.
        button("sprint", "SPRINT", 180, 640, PC, None, press="StartSprint", release="StopSprint",
               hold_target=ROBOT),
        # The transformation controller shows and hides this slot with the on-foot buttons (the
        # spider hides it); the robot's attack buttons join it. The ICE button in it stays
        # hidden: the L button fires the ice attack.
        obj("ice", comps=[rect(320, 640, 130, 56)], children=[
            button("IceButton", "ICE", 320, 640, PC, None, active=False),
        ]),
        button("crouch", "CROUCH", 460, 640, ROBOT, "ToggleCrouch"),
    ])
    # The transformation buttons, the robot button and the spider-run button are shown and
    # hidden on their own while the on-foot canvas goes off and on with the forms (a second
    # transformation can be pressed during the first one's wait), so they live on a canvas of
    # their own.
    form = obj("FormButtons", comps=[rect(0, 0, 1280, 720)], children=[
        button("CarTrans", "CAR", 1130, 180, PC, "RobotCar"),
        button("bustrans", "BUS", 1130, 244, PC, "RobotBus"),
        button("helitrans", "HELI", 1130, 308, PC, "RobotHeli"),
        button("SpiderTrans", "SPIDER", 1130, 372, PC, "RobotSpider"),
        button("robotbutton", "ROBOT", 1130, 460, PC, "Robots", active=False),
        button("spiderRun", "RUN", 600, 640, PC, None, active=False,
               extra=[comp("SpiderRun")], press="pointerDown", release="pointerUp"),
    ])
    street = obj("StreetCarCanvas", comps=[rect(0, 0, 1280, 720)], children=[
        button("GetIn", "GET IN", 980, 520, PC, "CarSitting", active=False, w=140),
        button("GetOut", "GET OUT", 980, 600, PC, "CarOut", active=False, w=140),
    ])
    drv = obj("drvcanvas", active=False, comps=[rect(0, 0, 1280, 720)], children=[
        label("W / S  ACCELERATE - BRAKE     A / D  STEER", 340, 600, 600, 40, 22, "Hint"),
    ])
    pad = obj("touchpad", active=False, comps=[rect(0, 0, 1280, 720),
                                               comp("UIGameController",
                                                    EngineForceView=ref(READOUT))], children=[
        label("SPACE/C ENGINE   W A S D STICK   Q/E TURN   ROBOT: BACK ON FOOT", 240, 90, 800,
              36, 20, "Hint"),
        obj("EngineReadout", comps=[rect(180, 440, 330, 40),
                                    comp("Text", text="Engine value [ 0 ] ", fontSize=24)]),
        button("HeliGetOut", "LEAVE", 980, 600, PC, None, active=False, w=140),
    ] + flight_buttons())
    aim = obj("AimCanvas", comps=[rect(620, 340, 40, 40)], children=[
        label("+", 620, 340, 40, 40, 36, "Crosshair"),
    ])
    counter = obj("ecounter", active=False, comps=[rect(20, 80, 220, 44)], children=[
        label("ENEMIES", 20, 80, 120, 44, 22, "Caption"),
        obj("Count", comps=[rect(150, 80, 90, 44), comp("Text", text="0", fontSize=28)]),
    ])
    # Above the HUD canvases (order 0) and below the dialogs and the level fade (100).
    fade = obj("StreetCarFade", comps=[rect(0, 0, 1280, 720), comp("Canvas", sortingOrder=50),
                                       comp("Image", alpha=0.0, colour=[0, 0, 0])])
    return [walk, form, street, drv, pad, aim, counter, fade]


def player_control():
    vehicles_root = "/PlayerVehicles/"
    effects_root = "/TransformEffects/"
    fields = dict(
        drvcam=ref("/Cameras/drvcam"),
        shooters=ref("/Characters/shooters"),
        tpscam=ref("/Cameras/tpscam"),
        pnWait=ref("/StreetCarFade"),
        drvcanvas=ref("/drvcanvas"),
        characters=ref("/Characters"),
        characterpoint=ref("/characterpoint"),
        ecounter=ref("/ecounter"),
        walkcanvas=ref("/walkcanvas"),
        drvcar=ref(vehicles_root + "RobotCar"),
        drvbus=ref(vehicles_root + "RobotBus"),
        helicopter=ref(vehicles_root + "RobotHelicopter"),
        helicam=ref("/Cameras/helicam"),
        touchpad=ref("/touchpad"),
        RobotPlayer=ref(ROBOT),
        RobotCarTransform=ref(effects_root + "RobotCarTransform"),
        RobotBusTransform=ref(effects_root + "RobotBusTransform"),
        RobotSpiderTransform=ref(effects_root + "RobotSpiderTransform"),
        RobotHeliTransform=ref(effects_root + "RobotHeliTransform"),
        droneAI=ref("/Drone"),
        ReverseRobotCarTransform=ref(effects_root + "ReverseRobotCarTransform"),
        ReverseRobotBusTransform=ref(effects_root + "ReverseRobotBusTransform"),
        ReverseRobotSpiderTransform=ref(effects_root + "ReverseRobotSpiderTransform"),
        ReverseHeliTransform=ref(effects_root + "ReverseHeliTransform"),
        car=ref(vehicles_root + "RobotCar"),
        bus=ref(vehicles_root + "RobotBus"),
        spider=ref(vehicles_root + "RobotSpider"),
        CarTrans=ref("/FormButtons/CarTrans"),
        helitrans=ref("/FormButtons/helitrans"),
        bustrans=ref("/FormButtons/bustrans"),
        robotbutton=ref("/FormButtons/robotbutton"),
        sprint=ref("/walkcanvas/sprint"),
        ice=ref("/walkcanvas/ice"),
        crouch=ref("/walkcanvas/crouch"),
        spiderRun=ref("/FormButtons/spiderRun"),
        SpiderTrans=ref("/FormButtons/SpiderTrans"),
        RobotsObjects=[ref(vehicles_root + n) for n in
                       ("RobotCar", "RobotBus", "RobotHelicopter", "RobotSpider")],
        Modes=MODE_ROOTS,
        m_leftTime=300.0,
        m_leftTimetwo=180.0,
        # The HUD timer: the story timer writes it in story mode, this clock in the others.
        m_text=ref("/Canvas/dailGamePlay/Timer"),
    )
    return obj("PlayerControl", comps=[
        comp("SiitingCar", **fields),
        comp("Controllers", HeliGetOut=ref("/touchpad/HeliGetOut"),
             Controlls=[ref("/walkcanvas"), ref("/drvcanvas"), ref("/touchpad")]),
    ])


def street_cars():
    cars = []
    for name, pos, yaw, look in STREET_CAR_SPOTS:
        cars.append(prefab("StreetCar", name, pos=pos, rot=(0, yaw, 0), overrides=[
            override("EntryZone", "DriveVehicle", "button", ref("/StreetCarCanvas/GetIn")),
            override("EntryZone", "DriveVehicle", "AimCanvas", ref("/AimCanvas")),
            override("EntryZone", "DriveVehicle", "Caroutbutton", ref("/StreetCarCanvas/GetOut")),
            override("Body", "MeshRenderer", "sharedMaterial", {"asset": look}),
        ]))
    return obj("StreetCars", children=cars)


# --------------------------------------------------------------------------------------------
# Levels

def spawner(points):
    return [
        obj("Spawner", comps=[comp("EnemiesSpawner", Enemies=[ref("Templates/EnemyRobot")],
                                   Spawnpoints=[ref(f"SpawnPoints/SP{i}")
                                                for i in range(len(points))])]),
        obj("SpawnPoints", children=[obj(f"SP{i}", pos=p, rot=(0, 180, 0))
                                     for i, p in enumerate(points)]),
        obj("Templates", active=False, children=[prefab("EnemyRobot", "EnemyRobot")]),
    ]


def fix_spawner_refs(level_path, children):
    """Spawner references are written relative to the level; make them absolute."""
    for c in children:
        for k in c.get("components", []):
            if k["type"] == "EnemiesSpawner":
                f = k["fields"]
                f["Enemies"] = [ref(level_path + "/" + r["ref"]) for r in f["Enemies"]]
                f["Spawnpoints"] = [ref(level_path + "/" + r["ref"]) for r in f["Spawnpoints"]]
    return children


def cash(name, pos, value=25):
    return prefab("CashPickup", name, pos=pos,
                  overrides=[override("", "vCashPickup", "Cashvalue", value),
                             override("", "vCashPickup", "audioSource", ref("/Sounds/Pickups"))])


def zone(name, pos, size, behaviour, material="FinishGlow", shape_kind="box"):
    return obj(name, pos=pos, comps=[box_trigger(size, (0, size[1] / 2, 0)), behaviour],
               children=[visual("Marker", shape_kind, material, (0, size[1] / 2, 0), size)])


def finish(name, pos):
    # The marker itself carries the animator and the renderer that the finish stops and hides
    # when the player arrives.
    return obj(name, pos=pos, scale=(3, 4, 3), comps=[
        comp("SphereCollider", isTrigger=True, radius=0.5, center=[0, 0.5, 0]),
        shape("cylinder", "FinishGlow"),
        comp("Animator", controller={"asset": "FinishMarker"}),
        comp("LevelComplete"),
    ])


def barricade(name, pos, width=8):
    """Loose planks across a road: a vehicle breaks through them. They kill nothing: enemies die
    when a driven vehicle rams them."""
    planks = []
    for i in range(int(width // 2)):
        x = -width / 2 + 1 + 2 * i
        planks.append(obj(f"Plank{i}", pos=(x, 0.75, 0), scale=(1.9, 1.5, 0.6), comps=[
            comp("Rigidbody", mass=120),
            box_solid(),
            shape("box", "Barricade"),
        ]))
    return obj(name, pos=pos, children=planks)


def level(n, mission, counter, start, spawn_points, extras):
    path = f"/LevelContent/Level{n}"
    children = [obj("StartPoint", pos=start)] + spawner(spawn_points) + extras
    fix_spawner_refs(path, children)
    return obj(f"Level{n}", active=False, comps=[
        comp("MissionAI", EnemiesCounter=ref("/ecounter/Count"), counter=counter,
             startingpoint=ref(path + "/StartPoint"), Characterlist=ref("/Characters"),
             mission=mission),
    ], children=children)


def car_delivery(name, pos, size):
    return zone(name, pos, size, comp(
        "CarDelievry", CharacterList=ref("/Characters"), tpscam=ref("/Cameras/tpscam"),
        drv=ref("/PlayerVehicles/RobotCar")))


def levels():
    car_start = (CAR_PARK[0], 0, CAR_PARK[2] + 6)
    lv = [
        # 1: the plaza by the fountain; a helicopter waits on the plaza. The raiders come in
        # from the street north of it.
        level(1, 0, 3, (-20, 0, -38), [(-32, 0, -2), (-8, 0, -2), (-27, 0, 4)], [
            cash("Cash1", (-28, 0, -30)), cash("Cash2", (-12, 0, -30), 50),
            helipad("Helipad", (-9, 0, -9), "/LevelContent/Level1", pad=7),
        ] + level_props()),
        # 2: take a street car to the harbour.
        level(2, 1, 2, (-30, 0, -45), [(60, 0, 40), (70, 0, 60)], [
            finish("HarbourFinish", (80, 0.2, 84)),
            cash("Cash1", (40, 0, 0)),
        ]),
        # 3: the bridge; the river ends the game for the player and for raiders who reach it.
        level(3, 2, 4, (40, 0, 70), [(35, 0, 92), (45, 0, 92), (40, 0, 80)], [
            zone("River", (0, -1, 100), (200, 1, 10), comp("GameOver", tags=["Player", "Enemy"]),
                 "DangerTranslucent"),
            cash("Cash1", (38, 0, 60)), cash("Cash2", (42, 0, 50)),
        ]),
        # 4: the tower seen from above first, then its guards.
        level(4, 3, 3, car_start, [(-60, 0, 45), (-48, 0, 60), (-72, 0, 60)], [
            obj("TowerCamera", pos=(-60, 70, 10), rot=(50, 0, 0), comps=[
                comp("Camera", fieldOfView=55)]),
            obj("IntroSwitch", comps=[comp("Levefour", Maincamera=ref(
                "/LevelContent/Level4/TowerCamera"))]),
            zone("CheckpointGate", (-40, 0, 20), (10, 4, 2), comp("Checkpoint"),
                 "CheckpointGlow"),
            zone("TowerTop", (-60, 0, 52), (6, 4, 2), comp("CheckpointComplete")),
            obj("Waypoint1", pos=(-40, 0, -20), comps=[shape("sphere", "CheckpointGlow"),
                                                       comp("Waypoint")]),
            obj("Waypoint2", pos=(-40, 0, 40), comps=[shape("sphere", "CheckpointGlow"),
                                                      comp("Waypoint")]),
        ]),
        # 5: deliver the car to the depot.
        level(5, 4, 2, car_start, [(-70, 0, -20), (-10, 0, -80)], [
            car_delivery("DepotDelivery", (-80, 0, -88), (14, 3, 8)),
            zone("DepotStop", (-80, 0, -84), (10, 3, 2), comp(
                "Destination", drvcam=ref("/Cameras/drvcam"), drv=ref("/PlayerVehicles/RobotCar"),
                car=ref("/PlayerVehicles/RobotCar"), pnWait=ref("/StreetCarFade")),
                 "CheckpointGlow"),
        ]),
        # 6: hold the crossroads; the minefield is out of bounds.
        level(6, 5, 5, (40, 0, -38), [(30, 0, -30), (50, 0, -30), (40, 0, -50), (40, 0, -20)], [
            zone("Minefield", (60, 0, -60), (20, 2, 20), comp("MissionFailed"),
                 "DangerTranslucent"),
            cash("Cash1", (36, 0, -42)), cash("Cash2", (44, 0, -34), 50),
        ]),
        # 7: the old town chase, with a stunt jump onto the roofs.
        level(7, 6, 3, (-80, 0, 0), [(-80, 0, 30), (-60, 0, 40), (-80, 0, -30)], [
            obj("Ramp", pos=(-80, 1.5, 12), rot=(-15, 0, 0), scale=(8, 0.5, 12),
                comps=[shape("box", "Barricade"), box_solid()]),
            zone("StuntFinish", (-80, 0, 70), (10, 4, 4), comp("StuntsFinishing")),
            zone("Lane", (-80, 0, 50), (10, 4, 2), comp("Checkpoint"), "CheckpointGlow"),
            cash("Cash1", (-80, 0, -10), 50),
        ]),
        # 8: the train yard; its gate ends the level once reached.
        level(8, 7, 4, (80, 0, -80), [(70, 0, -50), (85, 0, -40), (75, 0, -60)], [
            zone("YardGate", (80, 0, -30), (10, 4, 2), comp("CheckpointComplete")),
            cash("Cash1", (80, 0, -70)),
        ]),
        # 9: break through the barricade on the main road.
        level(9, 8, 3, (0, 0, -80), [(0, 0, -20), (-6, 0, -25), (6, 0, -25)], [
            barricade("Barricade", (0, 0, -45)),
            finish("RoadFinish", (0, 0.2, 30)),
            cash("Cash1", (0, 0, -60)),
        ]),
        # 10: the stadium; the player starts where the scene placed the robot.
        level(10, 9, 5, (20, 0, -2), [(10, 0, 10), (30, 0, 10), (20, 0, 30), (10, 0, 30)], [
            cash("Cash1", (0, 0, -10)), cash("Cash2", (40, 0, 0), 50),
        ]),
        # 11: played in the car from the start.
        level(11, 10, 3, car_start, [(-20, 0, -60), (0, 0, -70), (-40, 0, -30)], [
            car_delivery("DistrictFinish", (80, 0, 0), (10, 3, 10)),
            cash("Cash1", (-40, 0, -40)),
        ]),
    ]
    return obj("LevelContent", children=lv)


def helipad(name, pos, parent, pad=10):
    """A parked helicopter with its boarding trigger and its follow camera; `parent` is the path
    of the object that holds the pad. Boarding hides the robot, brings up the flight controls
    and hands the helicopter's flight to the player."""
    here = f"{parent}/{name}"
    heli = here + "/ParkedHelicopter"
    comps, children = flown_helicopter(heli, parked=True)
    return obj(name, pos=pos, children=[
        visual("Pad", "cylinder", "Pavement", (0, 0.1, 0), (pad, 0.2, pad)),
        obj("ParkedHelicopter", comps=comps, children=children),
        obj("FlightCam", active=False, comps=[
            comp("FollowTargetCamera", Target=ref(heli), PositionFolowForce=4,
                 RotationFolowForce=2.5),
        ], children=[
            obj("Lens", pos=(0, 7, -18), rot=(15, 0, 0), comps=[comp("Camera", fieldOfView=60)]),
        ]),
        obj("Boarding", comps=[
            box_trigger((8, 3, 8), (0, 1.5, 0)),
            comp("Helicpter", AimCanvas=ref("/AimCanvas"), tpad2=ref("/touchpad"),
                 walkcanvas=ref("/walkcanvas"), Helicop=ref(heli)),
            comp("FlightBoarding", Helicopter=ref(heli), FlightCamera=ref(here + "/FlightCam"),
                 FormButtons=ref("/FormButtons")),
        ]),
    ])


# The content of the story, death-match and helicopter-attack modes, in play-mode order.
MODE_ROOTS = [ref("/LevelContent"), ref("/DeathMatch"), ref("/HeliAttack")]


def attack_helicopter():
    path = "/HeliAttack/AttackHelicopter"
    comps, children = flown_helicopter(path, extra_children=[
        obj("AttackCam", pos=(0, 6, -14), rot=(20, 0, 0), comps=[comp("Camera", fieldOfView=60)]),
    ])
    return obj("AttackHelicopter", pos=(0, 0, -30), tag="Player", comps=comps, children=children)


def mode_roots():
    dm_points = [(-40, 0, 40), (40, 0, 40), (40, 0, -40), (-40, 0, 40 - 80)]
    dm = obj("DeathMatch", active=False, children=fix_spawner_refs("/DeathMatch", spawner(
        dm_points) + [
            cash("Cash1", (0, 0, 20)), cash("Cash2", (0, 0, -20), 50),
            helipad("Helipad", (60, 0, -40), "/DeathMatch"),
        ]))
    ha_points = [(-60, 0, 60), (60, 0, 60), (60, 0, -60), (-60, 0, -60)]
    ha = obj("HeliAttack", active=False, children=fix_spawner_refs("/HeliAttack", spawner(
        ha_points) + [
            attack_helicopter(),
        ]))
    return [dm, ha]


def choose_gun():
    """The mode-content switch: the same three mode roots the transformation controller names,
    activated for the chosen play mode once the controller has started."""
    return obj("ChooseGun", comps=[comp("ChooseGun", Modes=MODE_ROOTS)])


def drone():
    """The chasing drone: it hovers until the flown helicopter comes within its range trigger,
    then chases it on its four rotors and fires at it."""
    path = "/Drone"
    rotors = [("RotorA", (-0.8, 0.35, 0.8)), ("RotorB", (0.8, 0.35, -0.8)),
              ("RotorC", (0.8, 0.35, 0.8)), ("RotorD", (-0.8, 0.35, -0.8))]
    return obj("Drone", pos=(8, 12, -20), tag="Drone", comps=[
        comp("Rigidbody", mass=5, useGravity=False, drag=0.8, angularDrag=5),
        comp("SphereCollider", isTrigger=True, radius=35),
        comp("FollowBehaviour", goTarget=ref("/PlayerVehicles/RobotHelicopter/DroneTarget"), followSpeed=40,
             MainRotorController=ref(path + "/RotorA"), SubRotorController=ref(path + "/RotorB"),
             MainRotorController1=ref(path + "/RotorC"),
             SubRotorController1=ref(path + "/RotorD"), value=30, weapon=ref(path)),
        comp("WeaponLauncher", launchers=[{"isRay": True, "fireInterval": 1.0, "ammo": 10,
                                           "reloadTime": 3, "damage": 5, "range": 60}],
             aimTarget=ref("/PlayerVehicles/RobotHelicopter"), shotSound={"asset": "Gunshot"}),
    ] + sound_source(), children=[
        obj("Hull", comps=[comp("SphereCollider", radius=0.6)], children=[
            visual("Body", "sphere", "DroneGrey", (0, 0, 0), (1.2, 0.5, 1.2)),
        ]),
    ] + [obj(name, pos=pos, comps=[comp("HeliRotorController", RotateAxis=1)], children=[
        visual("Blade", "box", "Metal", (0, 0, 0), (1.0, 0.04, 0.12)),
    ]) for name, pos in rotors])


def level_props():
    """The story level 1 props that move on their own: a fan, a carousel turned by a curve, a
    turning rooftop camera, the sun and the drone handler."""
    return [
        obj("Windmill", pos=(-36, 0, -26), children=[
            visual("Mast", "cylinder", "Metal", (0, 4, 0), (0.4, 8, 0.4)),
            obj("Fan", pos=(0, 8, 0.4), comps=[comp("FanRotatoe", z=True, speed=5)], children=[
                visual("BladeA", "box", "Metal", (0, 0, 0), (6, 0.5, 0.1)),
                visual("BladeB", "box", "Metal", (0, 0, 0), (0.5, 6, 0.1)),
            ]),
        ]),
        # The carousel speeds up over three seconds and then keeps turning.
        obj("Carousel", pos=(-30, 0, -18), comps=[
            comp("Rotator", speed=1.5, curve={"keys": [
                {"time": 0, "value": 0, "inTangent": 0, "outTangent": 0},
                {"time": 3, "value": 1, "inTangent": 0, "outTangent": 0},
            ]}),
        ], children=[
            visual("Deck", "cylinder", "Pavement", (0, 0.2, 0), (6, 0.3, 6)),
            visual("Horse", "box", "BusYellow", (2, 1, 0), (0.5, 1.2, 1.4)),
        ]),
        obj("RooftopCamera", pos=(-14, 6, -34), comps=[comp("CameraRotator", speed=30)], children=[
            visual("Housing", "box", "Metal", (0, 0, 0.3), (0.4, 0.4, 0.8)),
        ]),
        obj("Sun", pos=(0, 0, 220), comps=[comp("Sun", NightSky={"asset": "NightSky"})], children=[
            visual("Disc", "sphere", "SunYellow", (0, 0, 0), (12, 12, 12)),
        ]),
        obj("DroneHandler", comps=[comp("DroneEnemyHandler", Drone=ref("/Drone"))]),
    ]


def extras():
    return [
        obj("characterpoint", pos=CHARACTERS_AT),
        drone(),
        obj("PlayerHud", comps=[comp("ShooterHud"), comp("PlayerDeathHook")]),
        # The weapons' shared pool: bullets are reused instead of cloned per shot.
        obj("BulletPool", comps=[comp("ObjectPool")]),
        # The scene's own sounds, each off with the stored music setting: the level music, the
        # buttons' click and the pickups' chime (a pickup hides itself, so it cannot play it).
        obj("Sounds", children=[
            obj("Music", comps=sound_source("LevelMusic", volume=0.35, loop=True,
                                            play_on_enable=True)),
            obj("Clicks", comps=sound_source(volume=0.7)),
            obj("Pickups", comps=sound_source(volume=0.8)),
        ]),
    ]


# --------------------------------------------------------------------------------------------
# Assembly, pruning, writing

def start_points(level_content):
    points = [CHARACTERS_AT]
    for lv in level_content["children"]:
        points += [tuple(c["position"]) for c in lv["children"] if c["name"] == "StartPoint"]
    return points


def generated_objects():
    level_content = levels()
    objs = [city(start_points(level_content)), characters(), vehicles(), effects(), cameras()]
    objs += canvases()
    objs += [player_control(), street_cars(), level_content]
    objs += mode_roots()
    objs += [choose_gun()]
    objs += extras()
    return objs


def patch_base(o):
    if o["name"] == "Main Camera":
        o["active"] = False
    if o["name"] == "Ground":
        o["components"] = [
            shape("plane", "Grass"),
            comp("BoxCollider", size=[1, 1, 1], center=[0, -0.5, 0]),
        ]
    return o


def build(existing):
    base = {o["name"]: o for o in existing["objects"] if o["name"] in BASE_OBJECTS}
    objs = [patch_base(copy.deepcopy(base[n])) for n in BASE_OBJECTS if n in base]
    objs += generated_objects()
    files = {
        "scenes/GamePlayRobots.json": {"objects": objs},
        "prefabs/StreetCar.json": street_car_prefab(),
        "prefabs/EnemyRobot.json": enemy_prefab(),
        "prefabs/CashPickup.json": cash_prefab(),
        "assets/gameplay.json": assets(),
    }
    return files


def walk_objects(node, fn):
    if isinstance(node, dict):
        if "objects" in node:
            for o in node["objects"]:
                walk_objects(o, fn)
            return
        fn(node)
        for c in node.get("children", []):
            walk_objects(c, fn)


def find_object(scene, path):
    """The object at a slash path ("Player/Helicopter/Rotor") of a scene dict, or None."""
    nodes = scene["objects"]
    found = None
    for part in path.strip("/").split("/"):
        found = next((o for o in nodes if o.get("name") == part), None)
        if found is None:
            return None
        nodes = found.get("children", [])
    return found


def apply_combat_content(files):
    """Lets the combat content module add its objects to the scene about to be written."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    try:
        import combat_content
    except ModuleNotFoundError as e:
        if e.name != "combat_content":
            raise
        return
    finally:
        sys.path.pop(0)
    combat_content.apply(files["scenes/GamePlayRobots.json"])


def apply_garage_content(files):
    """Dresses the robot and its forms as the robot chosen in the garage."""
    import garage_content
    garage_content.apply(files["scenes/GamePlayRobots.json"])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--check", metavar="ROBOTS", help="robots executable used to check")
    args = ap.parse_args()
    with open(SCENE) as f:
        existing = json.load(f)
    files = build(existing)
    apply_combat_content(files)
    __import__("attack_content").apply(files)  # the robot's special and colour attacks
    apply_garage_content(files)
    if args.check:
        problems = check(files, args.check)
        if problems:
            print("content problems (nothing written):", *problems, sep="\n  ")
            return 1
    write(files, ROOT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
