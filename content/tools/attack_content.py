"""The robot's attacks in the gameplay scene: the six special attacks on the robot model
(`ParticalController` with the int "Attack" state machine, bone stand-ins, markers and effect
templates) and the five colour attacks on an attack rig under the robot (`ParticleEffect` with
the bool state machine and its effect objects), their buttons on the robot form's canvas, their
glow materials, sounds and state machines.

`gameplay_scene.py` calls `apply(files)` with the files it is about to write; this module adds to
the scene and to the gameplay assets in place. Everything is placed by name, so it runs once per
generation.

Every effect ends itself: cloned copies carry `DestroyPar` (smash ground, hit ground, thrown ice,
impacts) or are destroyed by the controller (stone from up); effects shown in place carry an
`EffectLifetime` that only hides them, or a `MovingEffect` that hides itself at the end of its
flight. The damage is the effects package's: moving effects and force spheres kill the enemies
they reach through the game's effect hooks."""

ROBOT = "/Characters/shooters/RobotPlayer"
MODEL = ROBOT + "/Model"
RIG = ROBOT + "/AttackRig"
ICE_ROOT = "/ColourAttackEffects"

# Glow looks (the window blends materials with "Glow" in the name), RGBA.
GLOWS = {
    "AttackBlueGlow": (0.25, 0.55, 1.00, 0.85),
    "AttackGreenGlow": (0.30, 1.00, 0.35, 0.85),
    "AttackIceGlow": (0.70, 0.95, 1.00, 0.75),
    "AttackPinkGlow": (1.00, 0.35, 0.85, 0.85),
    "AttackRedGlow": (1.00, 0.20, 0.15, 0.85),
    "AttackStoneGlow": (0.85, 0.55, 0.25, 0.95),
    "AttackShockGlow": (1.00, 0.85, 0.30, 0.70),
}
# The window makes each sound from its name: laser = a sharp burst, blast = a rumble, punch = a
# thud, whoosh = a rising sweep.
CLIPS = [("AttackLaser", 0.5), ("AttackBlast", 1.2), ("AttackPunch", 0.4), ("AttackWhoosh", 0.9)]

# The six special attacks: state, clip length, events (time, operation).
SPECIALS = [
    ("SmashGround", 1.2, [(0.35, "ActiveSmashGroundEffect"), (1.1, "DeActiveSmashGroundAttack")]),
    ("HitGround", 1.2, [(0.1, "ActiveHitGroundHandEffect"), (0.45, "ActiveHitGroundEffect"),
                        (1.1, "DeActiveHitGroundAttack")]),
    ("ThrowRay", 1.0, [(0.1, "ActiveThrowRayHandAttack"), (0.3, "ActiveThrowRayAttack")]),
    ("StoneFromUp", 1.4, [(0.1, "ActiveStoneFromUpHandAttack"), (0.5, "ActiveStoneFromUpAttack"),
                          (1.3, "DeactiveStoneFromUp")]),
    ("ThrowIce", 1.0, [(0.4, "ActiveThrowIceAttack"), (0.95, "DeactiveThrowIce")]),
    ("HandParticles", 1.0, [(0.1, "ActiveHandParticlesAttack"), (0.9, "DeactiveHandParticles")]),
]
SPECIAL_CAPTIONS = ["1 SMASH", "2 QUAKE", "3 RAY", "4 STONES", "5 ICE", "6 BLAST"]

# The five colour attacks: bool, state, button, caption, clip length, events.
COLOURS = [
    ("Attack", "BlueRay", "H", "H BLUE", 1.0,
     [(0.05, "BlueCharacterEffect"), (0.2, "BlueEffect"), (0.9, "AttackReseter")]),
    ("GreenAttack", "GreenPunch", "U", "U PUNCH", 1.0,
     [(0.05, "PunchCharacterEffectTwo"), (0.05, "PunchCharacterEffectLeft"),
      (0.3, "PunchCharacterEffectActivate"), (0.9, "AttackReseter")]),
    ("IceAttack", "Ice", "L", "L ICE", 1.0,
     [(0.15, "ActivateIceAttack"), (0.3, "AdditionalIceEffect"), (0.9, "IceAttackFalse")]),
    ("PinkAttack", "Pink", "K", "K PINK", 1.2,
     [(0.1, "RaycasterOn"), (0.15, "PinkTypeEffect"), (0.6, "PinkAttackFalse"),
      (1.1, "PinkAttackDelya")]),
    ("RedAttack", "RedRay", "O", "O RED", 1.0,
     [(0.05, "RedCharacterEffect"), (0.2, "RedEffect"), (0.9, "AttackReseter")]),
]


def _tools():
    # Imported here: gameplay_scene imports this module while it runs.
    import gameplay_scene
    return gameplay_scene


def _find(scene, path):
    found = _tools().find_object(scene, path)
    if found is None:
        raise SystemExit(f"attack_content: no object {path} in the scene")
    return found


# ------------------------------------------------------------------------------------- assets

def _state(name, length, events, tags=()):
    return {"name": name, "tags": list(tags), "length": length, "speed": 1, "loop": False,
            "events": [{"time": t, "operation": op} for t, op in events]}


def _special_controller():
    states = [{"name": "Idle", "tags": [], "length": 1, "speed": 1, "loop": True}]
    transitions = []
    for n, (name, length, events) in enumerate(SPECIALS, start=1):
        states.append(_state(name, length, events, tags=["BTN"]))
        transitions.append({"from": "Idle", "to": name, "conditions": [
            {"param": "Attack", "mode": "Equals", "threshold": n}]})
        transitions.append({"from": name, "to": "Idle", "hasExitTime": True, "exitTime": 1})
    return {"name": "RobotAttacks",
            "parameters": [{"name": "Attack", "type": "Int", "default": 0}],
            "layers": [{"name": "Base", "weight": 1, "defaultState": "Idle", "states": states,
                        "transitions": transitions}]}


def _colour_controller():
    states = [{"name": "Idle", "tags": [], "length": 1, "speed": 1, "loop": True}]
    transitions = []
    for param, name, _, _, length, events in COLOURS:
        states.append(_state(name, length, events))
        transitions.append({"from": "Idle", "to": name, "conditions": [
            {"param": param, "mode": "If", "threshold": 0}]})
        transitions.append({"from": name, "to": "Idle", "hasExitTime": True, "exitTime": 1})
    return {"name": "ColourAttacks",
            "parameters": [{"name": p[0], "type": "Bool", "default": False} for p in COLOURS],
            "layers": [{"name": "Base", "weight": 1, "defaultState": "Idle", "states": states,
                        "transitions": transitions}]}


def _assets(assets):
    for name, rgba in GLOWS.items():
        assets["textures"].append({"name": name + "Tex", "width": 4, "height": 4,
                                   "color": list(rgba)})
        assets["materials"].append({"name": name, "mainTexture": name + "Tex",
                                    "color": [1, 1, 1]})
    assets["audioClips"] += [{"name": n, "length": s} for n, s in CLIPS]
    assets["animatorControllers"] += [_special_controller(), _colour_controller()]


# ------------------------------------------------------------------------------------ helpers

def _glow(g, name, material, size, pos=(0, 0, 0), kind="sphere"):
    return g.visual(name, kind, material, pos, (size, size, size) if kind == "sphere" else size)


def _sound(g, clip, volume=0.9):
    """A source that plays `clip` each time its object is shown."""
    return g.sound_source(clip, volume=volume, play_on_enable=True)


def _shown_for(g, seconds):
    """Hides an effect shown in place after `seconds`, so the next activation plays it again."""
    return g.comp("EffectLifetime", seconds=seconds, hideOnly=True)


def _sphere(g, radius, duration, force=600):
    return g.comp("ForceSphereEffect", radius=radius, duration=duration, force=force,
                  upwards=0.6)


def _grow(g, start, end, seconds):
    return g.comp("EffectGrowth", startScale=start, endScale=end, seconds=seconds)


def _blast(g, name, material, radius, clip="AttackBlast", duration=0.5, active=False):
    """A cloned impact: a growing glow and ring, a force sphere, ended by `DestroyPar`."""
    return g.obj(name, active=active, comps=[
        _sphere(g, radius, duration), g.comp("DestroyPar")] + _sound(g, clip), children=[
        g.obj("Burst", pos=(0, 0.6, 0), comps=[g.shape("sphere", material),
                                               _grow(g, 0.3, radius * 1.4, 0.6)]),
        g.obj("Ring", pos=(0, 0.05, 0), scale=(1, 0.05, 1), comps=[
            g.shape("cylinder", material), _grow(g, 0.5, radius * 2.2, 0.8)]),
    ])


# --------------------------------------------------------------------------- special attacks

def _special_attacks(scene, g):
    model = _find(scene, MODEL)
    bones = [
        g.obj("RightHand", pos=(0.75, 1.35, 0.35)),
        g.obj("LeftHand", pos=(-0.75, 1.35, 0.35)),
        g.obj("Body", pos=(0, 1.4, 0.2)),
        g.obj("SmashGroundPos", pos=(0, 0.05, 3)),
        g.obj("HitGroundPos", pos=(0, 0.05, 2.5)),
        g.obj("StoneFromUpPosition", pos=(0, 0, 7)),
        g.obj("throwIcePos", pos=(0, 0.6, 4.5)),
    ]
    hand = [
        g.obj("HitGroundLeftHand", active=False, comps=[_shown_for(g, 0.9)], children=[
            _glow(g, "Glow", "AttackShockGlow", 0.5)]),
        g.obj("HitGroundRightHand", active=False, comps=[_shown_for(g, 0.9)], children=[
            _glow(g, "Glow", "AttackShockGlow", 0.5)]),
        # The thrown ray: a bolt that flies ahead from the body and ends itself.
        g.obj("ThrowRayMain", active=False, comps=[
            g.comp("MovingEffect", speed=35, maxDistance=35, hitRadius=0.9,
                   projectile=g.ref(MODEL + "/ThrowRayMain/Bolt")),
        ] + _sound(g, "AttackLaser"), children=[
            g.obj("Bolt", scale=(0.5, 0.5, 1.6), comps=[g.shape("sphere", "AttackBlueGlow")]),
        ]),
        g.obj("StoneFromUpLeftHand", active=False, comps=[_shown_for(g, 1.2)], children=[
            _glow(g, "Glow", "AttackStoneGlow", 0.45)]),
        g.obj("StoneFromUpRightHand", active=False, comps=[_shown_for(g, 1.2)], children=[
            _glow(g, "Glow", "AttackStoneGlow", 0.45)]),
        # A burst from the right hand that throws back what is near the robot.
        g.obj("ParticlesFromHandRightHand", active=False, comps=[
            _sphere(g, 3, 0.5), _shown_for(g, 0.8)] + _sound(g, "AttackPunch"), children=[
            g.obj("Glow", comps=[g.shape("sphere", "AttackPinkGlow"), _grow(g, 0.3, 1.6, 0.5)]),
        ]),
    ]
    # The hand rays stay on the hands while shown; they are never hidden by the controller.
    for side, x in (("Left", -0.75), ("Right", 0.75)):
        hand.append(g.obj(f"ThrowRay{side}Hand", pos=(x, 1.35, 0.35), active=False,
                          comps=[_shown_for(g, 0.8)], children=[
                              _glow(g, "Glow", "AttackBlueGlow", 0.4)]))
    # Falling stones: rocks drop from above the marker (a moving effect pointing down) onto a
    # force sphere on the ground.
    stones = g.obj("StoneFromUpMain", active=False, comps=[
        _sphere(g, 5, 1.6, force=800)] + _sound(g, "AttackBlast"), children=[
        g.obj("Rocks", pos=(0, 9, 0), rot=(90, 0, 0), comps=[
            g.comp("MovingEffect", speed=12, maxDistance=8.6, hitRadius=1.2)], children=[
            _glow(g, f"Rock{i}", "AttackStoneGlow", 0.9, pos=p)
            for i, p in enumerate([(0, 0, 0), (1.4, 0.6, 0.5), (-1.2, -0.4, 1), (0.3, 0.8, -1.4)])
        ]),
        g.obj("Dust", pos=(0, 0.05, 0), scale=(1, 0.05, 1), comps=[
            g.shape("cylinder", "AttackStoneGlow"), _grow(g, 1, 9, 1.4)]),
    ])
    ice = _blast(g, "ThrowIceMain", "AttackIceGlow", 3.5, clip="AttackWhoosh")
    templates = [
        _blast(g, "SmashGroundMain", "AttackShockGlow", 5),
        _blast(g, "HitGroundMain", "AttackShockGlow", 4, clip="AttackPunch"),
        stones,
        ice,
    ]
    model.setdefault("children", []).extend(bones + hand + templates)
    refs = {name: g.ref(f"{MODEL}/{name}") for name in [
        "RightHand", "LeftHand", "Body", "SmashGroundMain", "SmashGroundPos", "HitGroundMain",
        "HitGroundLeftHand", "HitGroundRightHand", "HitGroundPos", "ThrowRayMain",
        "StoneFromUpMain", "StoneFromUpLeftHand", "StoneFromUpRightHand", "StoneFromUpPosition",
        "ThrowIceMain", "throwIcePos", "ParticlesFromHandRightHand"]}
    refs["ThrowRayLeftHand"] = g.ref(f"{MODEL}/ThrowRayLeftHand")
    refs["ThrowRayRightHand"] = g.ref(f"{MODEL}/ThrowRayRightHand")
    model.setdefault("components", []).extend([
        g.comp("Animator", controller={"asset": "RobotAttacks"}),
        g.comp("ParticalController", **refs),
    ])


# ---------------------------------------------------------------------------- colour attacks

def _ray(g, name, material, continuous, impact, seconds):
    """A beam cast ahead from the attach point with its impact template."""
    return g.obj(name, active=False, comps=[
        g.comp("RaycastCollisionEffect", distance=40, continuous=continuous,
               beam=g.ref(f"{RIG}/{name}/Beam"), impactEffect=g.ref(f"{RIG}/Impacts/{impact}")),
        _shown_for(g, seconds)] + _sound(g, "AttackLaser"), children=[
        g.obj("Beam", scale=(0.35, 0.35, 1), comps=[g.shape("box", material)]),
    ])


def _colour_attacks(scene, g):
    robot = _find(scene, ROBOT)
    points = [
        g.obj("PlayerRightHandPoint", pos=(0.75, 1.35, 0.35)),
        g.obj("PlayerAttchPoint", pos=(0, 1.4, 0.8)),
        g.obj("PunchAttach", pos=(0, 1.3, 2)),
        g.obj("IceAttach", pos=(0, 0.6, 5)),
        g.obj("Body", pos=(0, 1.4, 0.2)),
    ]
    effects = [
        g.obj("EffectBlue", active=False, comps=[
            g.comp("MovingEffect", speed=40, maxDistance=40, hitRadius=1.0,
                   projectile=g.ref(f"{RIG}/EffectBlue/Orb"))] + _sound(g, "AttackLaser"),
            children=[g.obj("Orb", scale=(0.8, 0.8, 2.2),
                            comps=[g.shape("sphere", "AttackBlueGlow")])]),
        g.obj("BlueRayHandOptimized", active=False, comps=[_shown_for(g, 0.7)],
              children=[_glow(g, "Glow", "AttackBlueGlow", 0.5)]),
        g.obj("Effect20_Optimized", active=False, comps=[
            _sphere(g, 3, 0.4, force=900), _shown_for(g, 0.7)] + _sound(g, "AttackPunch"),
            children=[g.obj("Fist", comps=[g.shape("sphere", "AttackGreenGlow"),
                                           _grow(g, 0.4, 2.4, 0.4)])]),
        g.obj("Effect20_Hand", pos=(0.75, 1.35, 0.35), active=False,
              comps=[_shown_for(g, 0.7)], children=[_glow(g, "Glow", "AttackGreenGlow", 0.5)]),
        g.obj("Effect20_HandLeft", pos=(-0.75, 1.35, 0.35), active=False,
              comps=[_shown_for(g, 0.7)], children=[_glow(g, "Glow", "AttackGreenGlow", 0.5)]),
        # The pink beam casts on every frame while shown, from the body point forward.
        _ray(g, "PinkEffect16", "AttackPinkGlow", True, "PinkImpact", 1.0),
        _ray(g, "EffectRed", "AttackRedGlow", False, "RedImpact", 0.6),
        g.obj("RedRayHandOptimized", active=False, comps=[_shown_for(g, 0.7)],
              children=[_glow(g, "Glow", "AttackRedGlow", 0.5)]),
        g.obj("Impacts", active=False, children=[
            _blast(g, "PinkImpact", "AttackPinkGlow", 2.5, clip="AttackPunch", duration=0.3,
                   active=True),
            _blast(g, "RedImpact", "AttackRedGlow", 2.5, duration=0.3, active=True),
        ]),
    ]
    # The ice is placed once in the world and stays while the robot moves on: it stands outside
    # the robot, with the additional ice ring on it.
    scene["objects"].append(g.obj(ICE_ROOT.strip("/"), children=[
        g.obj("EffectIce22", active=False, comps=[
            _sphere(g, 4, 0.8), _shown_for(g, 1.2)] + _sound(g, "AttackWhoosh"), children=[
            g.obj("Frost", comps=[g.shape("sphere", "AttackIceGlow"), _grow(g, 0.5, 5, 0.8)]),
            g.obj("Add", pos=(0, -0.55, 0), active=False, scale=(1, 0.05, 1),
                  comps=[g.shape("cylinder", "AttackIceGlow"), _grow(g, 1, 5, 0.8),
                         _shown_for(g, 1.0)]),
        ]),
    ]))
    rig_refs = {name: g.ref(f"{RIG}/{name}") for name in [
        "PlayerRightHandPoint", "PlayerAttchPoint", "PunchAttach", "IceAttach", "Body",
        "EffectBlue", "BlueRayHandOptimized", "Effect20_Optimized", "Effect20_Hand",
        "Effect20_HandLeft", "PinkEffect16", "EffectRed", "RedRayHandOptimized"]}
    rig_refs["EffectIce22"] = g.ref(f"{ICE_ROOT}/EffectIce22")
    rig_refs["Add"] = g.ref(f"{ICE_ROOT}/EffectIce22/Add")
    robot["children"].append(g.obj("AttackRig", comps=[
        g.comp("Animator", controller={"asset": "ColourAttacks"}),
        g.comp("ParticleEffect", **rig_refs),
    ], children=points + effects))


# ------------------------------------------------------------------------------------ buttons

def _buttons(scene, g):
    # The attack buttons go in the on-foot canvas's attack slot, which the transformation
    # controller hides while the spider stands in for the robot (the robot's attacks are the
    # robot's), as it hides the whole canvas in the other forms.
    walk = _find(scene, "/walkcanvas/ice")
    # Two columns of three between the health bar and the minimap.
    for n, caption in enumerate(SPECIAL_CAPTIONS, start=1):
        x, y = 20 + ((n - 1) // 3) * 130, 160 + ((n - 1) % 3) * 58
        b = g.button(f"Attack{n}", caption, x, y, MODEL, "onAttackButtonClicked", w=122, h=50)
        button = next(c for c in b["components"] if c["type"] == "Button")
        call = button["fields"]["onClickCalls"][0]
        call.update({"argumentKind": "int", "intArgument": n})
        walk["children"].append(b)
    for i, (_, _, name, caption, _, _) in enumerate(COLOURS):
        # A row above the sprint and crouch buttons.
        b = g.button(f"Colour{name}", caption, 560 + i * 108, 570, ".", "Tap", w=100, h=50,
                     extra=[g.comp("VirtualButtonTap", buttonName=name)])
        walk["children"].append(b)


def apply(files):
    g = _tools()
    scene = files["scenes/GamePlayRobots.json"]
    _assets(files["assets/gameplay.json"])
    _special_attacks(scene, g)
    _colour_attacks(scene, g)
    _buttons(scene, g)
