#!/usr/bin/env python3
"""Builds the fortune wheel and the gift window into the result screen's
template (assets/templates/ui/result_screen.json), replacing earlier copies,
and the characters' prize models those windows show (assets/templates/Gifts/).
Portrait layout on the 1080 x 1920 reference canvas.
Run from the repository root: python3 scripts/make_wheel_ui.py
"""
import json
import math

PATH = "assets/templates/ui/result_screen.json"
SEGMENTS = 8
COLOURS = ["#F44336", "#FF9800", "#FFEB3B", "#4CAF50", "#00BCD4", "#3F51B5", "#9C27B0", "#E91E63"]
WHEEL = 820


def rect(size, pos=(0, 0), amin=(0.5, 0.5), amax=None):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def full():
    return rect((0, 0), (0, 0), (0, 0), (1, 1))


def image(color, radius=0.0, sprite=None, ray=True, **more):
    c = {"type": "UiImage", "color": color, "cornerRadius": radius}
    if sprite:
        c["sprite"] = sprite
    if not ray:
        c["raycastTarget"] = False
    c.update(more)
    return c


def text(t, size, color="#FFFFFF", outline="#00000055", wrap=False):
    return {"type": "UiText", "text": t, "fontSize": size, "color": color, "outlineColor": outline,
            "outlineWidth": 0.07, "wrap": wrap}


def node(name, comps, children=None, active=True):
    n = {"name": name, "components": comps}
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    return n


def ref(path, comp=None):
    r = {"path": path}
    if comp:
        r["component"] = comp
    return r


def pop_anim(extra_clips=(), extra_transitions=()):
    clips = [{"name": "Pop", "length": 0.25, "curves": [
                 {"property": "localScale.x", "keys": [[0, 0.6], [0.18, 1.08], [0.25, 1]]},
                 {"property": "localScale.y", "keys": [[0, 0.6], [0.18, 1.08], [0.25, 1]]}]},
             {"name": "Press", "length": 0.18, "curves": [
                 {"property": "localScale.x", "keys": [[0, 1], [0.07, 0.88], [0.18, 1]]},
                 {"property": "localScale.y", "keys": [[0, 1], [0.07, 0.88], [0.18, 1]]}]}]
    clips += list(extra_clips)
    transitions = [{"trigger": "reset", "state": "Pop"}, {"trigger": "press", "state": "Press"}]
    transitions += list(extra_transitions)
    return {"type": "Animator", "clips": clips, "transitions": transitions}


def button(name, size, pos, color, label, label_size=64, extra=(), active=True, anim=None):
    kids = [node("Shine", [rect((-40, -14), (0, -6), (0, 0.5), (1, 1)), image("#FFFFFF26", size[1] / 2 - 10, ray=False)]),
            node("Label", [full(), text(label, label_size)])] + list(extra)
    return node(name, [rect(size, pos), image(color, size[1] / 2), {"type": "UiButton"}, anim or pop_anim()], kids, active)


def appear_anim():
    """Out of sight until its bool "active" is set, then pops in; gone again when it is cleared."""
    scale = lambda keys: [{"property": "localScale.x", "keys": keys}, {"property": "localScale.y", "keys": keys}]
    return {"type": "Animator", "defaultState": "Hidden",
            "clips": [{"name": "Hidden", "length": 0.0, "curves": scale([[0, 0]])},
                      {"name": "Appear", "length": 0.3, "curves": scale([[0, 0], [0.2, 1.15], [0.3, 1]])},
                      {"name": "Press", "length": 0.18, "curves": scale([[0, 1], [0.07, 0.88], [0.18, 1]])}],
            "transitions": [{"trigger": "reset", "state": "Hidden"}, {"trigger": "press", "state": "Press"},
                            {"state": "Appear", "from": "Hidden", "conditions": [{"parameter": "active", "mode": "If"}]},
                            {"state": "Hidden", "conditions": [{"parameter": "active", "mode": "IfNot"}]}]}


# Prize models are drawn over the interface by a camera of their own, far
# from the scene and from each other, that sees only their layer.
UI3D_LAYER = 9


def reward_camera(x):
    return dict(node("Reward Camera", [{"type": "Camera", "overlay": True, "cullingMask": 1 << UI3D_LAYER, "depth": 10,
                                        "fieldOfView": 25, "nearClipPlane": 1, "farClipPlane": 60}]),
                position=[x, 0, 0])


def model_view(size, pos, camera_path):
    """The prize model's box: the frame is the card's rectangle it fills."""
    return node("Model Frame", [rect(size, pos)], [
        node("Model", [{"type": "UI3DObject", "m_Camera": ref(camera_path, "Camera"),
                        "m_BorderBounds": {"center": [0, 0, 0], "extents": [0.5, 0.5, 0.5]},
                        "m_EulerAngles": [0, -35, 0], "m_Distance": 12, "m_TurnSpeed": 30}])])


def progress_bar(name, pos, path, active=True):
    return node(name, [rect((600, 80), pos), {"type": "WheelProgressBar",
                        "m_check": ref(path + "/Check"), "m_progress": ref(path + "/Fill", "UiImage"),
                        "m_disabled": ref(path + "/Cross"), "m_progressPercent": ref(path + "/Percent", "UiText")}], [
        node("Back", [full(), image("#1B2440", 40)]),
        node("Fill", [rect((-16, -16), (0, 0), (0, 0), (1, 1)),
                      image("#FFC107", 32, fillMethod="None", fillAmount=0.0)]),
        node("Wheel Icon", [rect((90, 90), (-30, 0), (0, 0.5)), image("#FFFFFF", 55, "icons/gift", ray=False)]),
        node("Percent", [full(), text("0%", 50)]),
        node("Check", [rect((80, 80), (30, 0), (1, 0.5)), image("#4CAF50", 40, "icons/check", ray=False)], active=False),
        node("Cross", [rect((80, 80), (30, 0), (1, 0.5)), image("#E53935", 40, ray=False)],
             [node("X", [full(), text("X", 60)])], active=False),
    ], active)


def item_template(name, kind, with_amount, base):
    path = base + "/" + name
    comp = {"type": kind, "m_image": ref(path + "/Icon", "UiImage"),
            "m_getGift": ref(path, "GetCoinsGift" if with_amount else "GetCharacterGift")}
    kids = [node("Icon", [rect((120, 120), (0, 25 if with_amount else 0)), image("#FFFFFF", 0, "icons/coin", ray=False)])]
    if with_amount:
        comp["m_amount"] = ref(path + "/Amount", "UiText")
        kids.append(node("Amount", [rect((200, 60), (0, -55)), text("0", 48, outline="#000000AA")]))
    return node(name, [rect((160, 180)), comp, {"type": "GetCoinsGift" if with_amount else "GetCharacterGift"}], kids,
                active=False)


def wheel_group():
    base = "Panel/Victory Panel/Wheel Group/Fortune Wheel"
    segs, anchors = [], []
    for i in range(SEGMENTS):
        segs.append(node("Segment %d" % i, [full(), image(COLOURS[i], WHEEL / 2 - 30, ray=False,
                                                          fillMethod="Radial360", fillAmount=1.0 / SEGMENTS,
                                                          fillStartAngle=360.0 / SEGMENTS * i)]))
    for i in range(SEGMENTS):
        a = math.radians(360.0 / SEGMENTS * (i + 0.5))
        anchors.append(node("Anchor %d" % i, [rect((170, 190), (round(250 * math.sin(a), 1), round(250 * math.cos(a), 1)))], [
            node("check", [rect((110, 110)), image("#FFFFFFDD", 55, "icons/check", ray=False)], active=False)]))
    circle = node("Circle", [rect((WHEEL - 60, WHEEL - 60)), {
        "type": "WheelCircle", "anchorRadius": 250,
        "segments": [ref(base + "/Circle/Segment %d" % i, "UiImage") for i in range(SEGMENTS)],
        "anchors": [ref(base + "/Circle/Anchor %d" % i) for i in range(SEGMENTS)]}], segs + anchors)
    spin_extra = [node("Video", [rect((90, 90), (-200, 0)), image("#FFFFFF", 0, "icons/video", ray=False)])]
    hide_clip = {"name": "Hide", "length": 0.3, "endEvents": ["OnAnimationHideFinished"], "curves": [
        {"property": "localScale.x", "keys": [[0, 1], [0.3, 0.0]]}, {"property": "localScale.y", "keys": [[0, 1], [0.3, 0.0]]}]}
    manager = {"type": "FortuneWheelManager",
               "m_MainAnimator": ref(base, "Animator"),
               "m_CloseButton": ref(base + "/Close Button", "UiButton"),
               "m_CloseButtonAnimator": ref(base + "/Close Button", "Animator"),
               "TurnButton": ref(base + "/Spin Button", "UiButton"),
               "m_spinButtonText": ref(base + "/Spin Button/Label", "UiText"),
               "TurnButtonAnimator": ref(base + "/Spin Button", "Animator"),
               "TurnButtonAdIcon": ref(base + "/Spin Button/Video"),
               "Circle": ref(base + "/Circle", "WheelCircle"),
               "m_rootPoints": [ref(base + "/Circle/Anchor %d" % i) for i in range(SEGMENTS)],
               "m_coinsTemplate": ref(base + "/Coins Item"),
               "m_characterTemplate": ref(base + "/Character Item"),
               "m_Camera3DTransform": ref("Panel/Victory Panel/Wheel Group/Reward Camera"),
               "m_RewardUI3DObject": ref(base + "/Reward Card/Model Frame/Model", "UI3DObject"),
               "m_RewardAnimator": ref(base + "/Reward Card", "Animator"),
               "m_RewardCard": ref(base + "/Reward Card"),
               "m_RewardIcon": ref(base + "/Reward Card/Icon", "UiImage"),
               "m_RewardText": ref(base + "/Reward Card/Name", "UiText")}
    wheel = node("Fortune Wheel", [rect((1000, 1500), (0, 0)), manager,
                                   pop_anim([hide_clip], [{"trigger": "show", "state": "Pop"}, {"trigger": "hide", "state": "Hide"}])], [
        node("Title", [rect((680, 120), (-20, 590)), text("FORTUNE WHEEL", 72, "#FFE082", "#6D4C00AA")]),
        node("Rim Shadow", [rect((WHEEL + 40, WHEEL + 40), (0, 50)), image("#00000055", WHEEL / 2 + 20, ray=False, softness=18)]),
        node("Rim", [rect((WHEEL, WHEEL), (0, 60)), image("#FFD54F", WHEEL / 2, ray=False)]),
        node("Rim Inner", [rect((WHEEL - 40, WHEEL - 40), (0, 60)), image("#5D4037", WHEEL / 2 - 20, ray=False)]),
        dict(circle, components=[dict(circle["components"][0], anchoredPosition=[0, 60])] + circle["components"][1:]),
        node("Hub", [rect((150, 150), (0, 60)), image("#FFD54F", 75, ray=False)],
             [node("Hub Inner", [rect((100, 100)), image("#FFF8E1", 50, ray=False)])]),
        node("Pointer", [rect((90, 120), (0, 60 + WHEEL / 2 - 10)), image("#FFFFFF", 45, ray=False)],
             [node("Tip", [rect((40, 70), (0, -50)), image("#E53935", 20, ray=False)])]),
        item_template("Coins Item", "CoinsItem", True, base),
        item_template("Character Item", "CharacterWheelItem", False, base),
        button("Spin Button", (560, 170), (0, -520), "#2FB457", "SPIN!", 72, spin_extra),
        button("Close Button", (120, 120), (400, 600), "#8A94A6", "X", 64, active=False, anim=appear_anim()),
        node("Reward Card", [rect((760, 760), (0, 60)), image("#1B2440", 60),
                             {"type": "Animator", "clips": [{"name": "Show", "length": 0.3, "curves": [
                                 {"property": "localScale.x", "keys": [[0, 0.4], [0.2, 1.1], [0.3, 1]]},
                                 {"property": "localScale.y", "keys": [[0, 0.4], [0.2, 1.1], [0.3, 1]]}]}],
                              "transitions": [{"trigger": "show", "state": "Show"}]}], [
            node("Glow", [rect((420, 420), (0, 60)), image("#FFD54F40", 210, ray=False, softness=40)]),
            node("Icon", [rect((320, 320), (0, 60)), image("#FFFFFF", 0, "icons/gift", ray=False)]),
            model_view((380, 380), (0, 60), "Panel/Victory Panel/Wheel Group/Reward Camera"),
            node("Caption", [rect((700, 80), (0, 300)), text("YOU WON!", 64, "#FFE082")]),
            node("Name", [rect((700, 90), (0, -200)), text("", 64)])], active=False),
    ], active=False)
    bar = progress_bar("Completed Bar", (0, 60), "Panel/Victory Panel/Wheel Group/Completed Bar", active=False)
    backdrop = node("Backdrop", [full(), image("#0A0F1EF5")])
    frame = node("Frame", [rect((1000, 1380), (0, -20)), image("#2B3A67", 60, ray=False)])
    return node("Wheel Group", [full()], [backdrop, frame, bar, wheel, reward_camera(1000)], active=False)


def gift_window():
    base = "Gift Window/Window"
    box_clips = [{"name": "Idle", "length": 0.3, "curves": [
                     {"property": "localScale.x", "keys": [[0, 1], [0.3, 1]]}, {"property": "localScale.y", "keys": [[0, 1], [0.3, 1]]}]},
                 {"name": "Open", "length": 0.6, "endEvents": ["OnGiftOpenFinished"], "curves": [
                     {"property": "localScale.x", "keys": [[0, 1], [0.2, 1.2], [0.4, 0.85], [0.6, 0.0]]},
                     {"property": "localScale.y", "keys": [[0, 1], [0.2, 0.8], [0.4, 1.2], [0.6, 0.0]]}]}]
    box = node("Box", [rect((420, 420), (0, 80)),
                       {"type": "Animator", "clips": box_clips,
                        "transitions": [{"trigger": "forceIdle", "state": "Idle"}, {"trigger": "reset", "state": "Idle"},
                                        {"trigger": "open", "state": "Open"}]},
                       {"type": "GiftAnimatorEventListener"}], [
        node("Body", [rect((380, 300), (0, -60)), image("#E53935", 24, ray=False)]),
        node("Lid", [rect((420, 110), (0, 120)), image("#C62828", 24, ray=False)]),
        node("Ribbon V", [rect((70, 410), (0, 0)), image("#FFD54F", 8, ray=False)]),
        node("Ribbon H", [rect((380, 60), (0, -60)), image("#FFCA28", 8, ray=False)]),
        node("Bow L", [rect((110, 80), (-60, 200)), image("#FFD54F", 40, ray=False)]),
        node("Bow R", [rect((110, 80), (60, 200)), image("#FFD54F", 40, ray=False)])])
    card = node("Reward Card", [rect((640, 640), (0, 80)), image("#1B2440", 60),
                                {"type": "Animator", "clips": [{"name": "Show", "length": 0.3, "curves": [
                                    {"property": "localScale.x", "keys": [[0, 0.4], [0.2, 1.1], [0.3, 1]]},
                                    {"property": "localScale.y", "keys": [[0, 0.4], [0.2, 1.1], [0.3, 1]]}]}],
                                 "transitions": [{"trigger": "show", "state": "Show"}]}], [
        node("Glow", [rect((380, 380), (0, 40)), image("#FFD54F40", 190, ray=False, softness=40)]),
        node("Icon", [rect((300, 300), (0, 40)), image("#FFFFFF", 0, "icons/gift", ray=False)]),
        model_view((340, 340), (0, 40), "Gift Window/Window/Reward Camera"),
        node("Name", [rect((600, 90), (0, -220)), text("", 60)])], active=False)
    video = [node("Video", [rect((90, 90), (-190, 0)), image("#FFFFFF", 0, "icons/video", ray=False)])]
    gm = {"type": "GiftsManager", "m_Window": ref(base),
          "m_GiftBoxAnimator": ref(base + "/Card/Prize/Box", "Animator"),
          "m_GiftAnimatorEventListener": ref(base + "/Card/Prize/Box", "GiftAnimatorEventListener"),
          "m_RewardAnimator": ref(base + "/Card/Reward Card", "Animator"),
          "m_RewardView": ref(base + "/Card/Reward Card/Model Frame/Model", "UI3DObject"),
          "m_RewardIcon": ref(base + "/Card/Reward Card/Icon", "UiImage"),
          "m_RewardText": ref(base + "/Card/Reward Card/Name", "UiText"),
          "m_RewardCard": ref(base + "/Card/Reward Card"),
          "m_Prize": ref(base + "/Card/Prize"),
          "m_PrizeScaleCurve": {"keys": [[0, 0.3], [0.25, 1.1], [0.4, 1.0]]},
          "m_OpenButton": ref(base + "/Card/Open Button", "UiButton"),
          "m_OpenButtonAnimator": ref(base + "/Card/Open Button", "Animator"),
          "m_OpenAgainButton": ref(base + "/Card/Open Again Button", "UiButton"),
          "m_OpenAgainButtonAnimator": ref(base + "/Card/Open Again Button", "Animator"),
          "m_OpenFreeButton": ref(base + "/Card/Open Free Button", "UiButton"),
          "m_OpenFreeButtonAnimator": ref(base + "/Card/Open Free Button", "Animator"),
          "m_OpenFreeButtonText": ref(base + "/Card/Open Free Button/Label", "UiText"),
          "m_CloseButton": ref(base + "/Card/Close Button", "UiButton"),
          "m_CloseButtonAnimator": ref(base + "/Card/Close Button", "Animator"),
          "m_FlyStart": ref(base + "/Card/Prize")}
    window = node("Window", [full()], [
        node("Backdrop", [full(), image("#0A0F1EE6")]),
        node("Card", [rect((900, 1200), (0, -100))], [
            node("Shadow", [rect((40, 40), (0, -18), (0, 0), (1, 1)), image("#00000066", 70, ray=False, softness=24)]),
            node("Background", [full(), image("#2B3A67", 60)]),
            node("Ribbon", [rect((780, 170), (0, 10), (0.5, 1)), image("#FFB300", 40)],
                 [node("Title", [full(), text("A GIFT FOR YOU!", 76, "#FFFFFF", "#8D5A00AA")])]),
            node("Prize", [rect((640, 640), (0, 130))], [box]),
            card,
            button("Open Free Button", (600, 170), (0, -320), "#2FB457", "OPEN!", 72, active=False),
            button("Open Button", (600, 170), (0, -320), "#2FB457", "OPEN", 72, video, active=False),
            button("Open Again Button", (600, 170), (0, -320), "#2FB457", "ONE MORE", 64, video, active=False),
            button("Close Button", (440, 120), (0, -490), "#8A94A6", "NO, THANKS", 52, active=False)]),
        reward_camera(-1000)],
        active=False)
    return node("Gift Window", [full(), gm], [window])


def part(name, mesh, color, pos, scale):
    return {"name": name, "components": [{"type": "MeshRenderer", "mesh": mesh, "color": color}],
            "position": list(pos), "scale": list(scale)}


def figure(name, body, head, extras):
    """A small standing figure facing -Z (towards the prize camera), feet at 0."""
    sleeve = body
    parts = [part("Body", "capsule", body, (0, 0.62, 0), (0.62, 1.0, 0.46)),
             part("Arm L", "capsule", sleeve, (-0.38, 0.72, 0), (0.16, 0.55, 0.16)),
             part("Arm R", "capsule", sleeve, (0.38, 0.72, 0), (0.16, 0.55, 0.16)),
             part("Head", "sphere", head, (0, 1.42, 0), (0.56, 0.56, 0.56)),
             part("Eye L", "sphere", "#263238", (-0.11, 1.47, -0.25), (0.09, 0.09, 0.09)),
             part("Eye R", "sphere", "#263238", (0.11, 1.47, -0.25), (0.09, 0.09, 0.09))]
    return {"name": name, "components": [], "children": parts + extras}


PRIZE_MODELS = {
    "ui_character_10": figure("Robot", "#4FC3F7", "#B0BEC5", [
        part("Antenna", "cylinder", "#90A4AE", (0, 1.8, 0), (0.05, 0.24, 0.05)),
        part("Antenna Tip", "sphere", "#F44336", (0, 1.95, 0), (0.12, 0.12, 0.12)),
        part("Panel", "rounded_box", "#FFB300", (0, 0.7, -0.22), (0.3, 0.26, 0.06))]),
    "ui_character_11": figure("Chef", "#EF5350", "#FFE0B2", [
        part("Hat", "cylinder", "#FFFFFF", (0, 1.78, 0), (0.42, 0.26, 0.42)),
        part("Hat Puff", "sphere", "#FFFFFF", (0, 1.95, 0), (0.52, 0.3, 0.52)),
        part("Apron", "rounded_box", "#FFFFFF", (0, 0.5, -0.2), (0.42, 0.5, 0.06))]),
    "ui_character_12": figure("Diver", "#66BB6A", "#FFD54F", [
        part("Goggles", "rounded_box", "#4DD0E1", (0, 1.47, -0.22), (0.46, 0.18, 0.14)),
        part("Snorkel", "cylinder", "#FFEB3B", (0.3, 1.62, -0.05), (0.06, 0.42, 0.06)),
        part("Tank", "cylinder", "#FF7043", (0, 0.8, 0.3), (0.28, 0.62, 0.28))]),
}


def main():
    for name, model in PRIZE_MODELS.items():
        with open("assets/templates/Gifts/%s.json" % name, "w") as f:
            json.dump(model, f, indent=1)
            f.write("\n")
    with open(PATH) as f:
        screen = json.load(f)
    panel = next(c for c in screen["children"] if c["name"] == "Panel")
    victory = next(c for c in panel["children"] if c["name"] == "Victory Panel")
    victory["children"] = [c for c in victory["children"] if c["name"] != "Wheel Group"] + [wheel_group()]
    card = next(c for c in victory["children"] if c["name"] == "Card")
    default = next(c for c in card["children"] if c["name"] == "Default")
    default["children"] = [c for c in default["children"] if c["name"] != "Wheel Bar"] + [progress_bar("Wheel Bar", (0, 215), "Panel/Victory Panel/Card/Default/Wheel Bar", active=False)]
    manager = next(c for c in victory["components"] if c["type"] == "ResultVictoryUIManager")
    vb = "Panel/Victory Panel"
    manager["wheelGroup"] = ref(vb + "/Wheel Group")
    manager["m_WheelProgressBar"] = ref(vb + "/Card/Default/Wheel Bar", "WheelProgressBar")
    manager["m_FortuneCompletedWheelProgressBar"] = ref(vb + "/Wheel Group/Completed Bar", "WheelProgressBar")
    manager["m_FortuneWheelManager"] = ref(vb + "/Wheel Group/Fortune Wheel", "FortuneWheelManager")
    screen["children"] = [c for c in screen["children"] if c["name"] != "Gift Window"]
    # Above the panel, below the flying coins.
    fly = next(i for i, c in enumerate(screen["children"]) if c["name"] == "Fly Coins")
    screen["children"].insert(fly, gift_window())
    top = next(c for c in screen["components"] if c["type"] == "ResultUIScreen")
    top["m_GiftsManager"] = ref("Gift Window", "GiftsManager")
    with open(PATH, "w") as f:
        json.dump(screen, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
