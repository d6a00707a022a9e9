#!/usr/bin/env python3
"""The periodic reward's scene, written from this file:

    assets/scenes/PeriodicReward.json   the chest in the workshop room, its marker,
                                        the collect panel and the flying coins
                                        (they land on the game's coin counter)

Usage:
    scripts/make_periodic_reward.py           write the file
    scripts/make_periodic_reward.py --check   exit 1 when the file differs

The chest stands in the workshop's room (scripts/make_workshop.py builds it):
its scene is shown with the workshop, and the chest takes the room's floor
height from there. Its object sits at the chest's top, where the marker
points; the model below it carries the "show" and "hide" animations."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_workshop  # noqa: E402  (the room's measures)

SCENE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "scenes", "PeriodicReward.json")


def rect(amin, amax, size, pos=(0,0), pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "sizeDelta": list(size), "anchoredPosition": list(pos)}
    if pivot: r["pivot"] = list(pivot)
    return r
FILL = ((0,0),(1,1),(0,0))
def img(color, radius=0, sprite=None, ray=True, soft=0):
    c = {"type": "UiImage", "color": color}
    if radius: c["cornerRadius"] = radius
    if soft: c["softness"] = soft
    if sprite: c["sprite"] = sprite
    if not ray: c["raycastTarget"] = False
    return c
def text(t, size, color, **kw):
    c = {"type": "UiText", "text": t, "fontSize": size, "color": color}
    c.update(kw); return c
def pop(name, frm, to, length):
    return {"name": name, "length": length, "curves": [
        {"property": "localScale.x", "keys": [[0, frm], [length*0.6, to*1.08], [length, to]]},
        {"property": "localScale.y", "keys": [[0, frm], [length*0.6, to*1.08], [length, to]]}]}

# On the rug in front of the workshop's bench, clear of its spots.
FLOOR_Y = make_workshop.FLOOR_Y
CHEST_AT = [0.28, FLOOR_Y, -0.55]
S = 0.32  # the chest at the room's scale (figures are about 0.35 tall)
def sc(v): return [round(x * S, 4) for x in v]
chest_parts = [
  {"name": "Shadow", "position": sc([0, 0.005, 0]), "scale": sc([0.8, 0.01, 0.6]),
   "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": "#00000040", "lit": False}]},
  {"name": "Body", "position": sc([0, 0.17, 0]), "scale": sc([0.62, 0.34, 0.42]),
   "components": [{"type": "MeshRenderer", "mesh": "rounded_box", "color": "#B8652B", "cornerRadius": 0.02}]},
  {"name": "Lid", "position": sc([0, 0.39, 0]), "scale": sc([0.66, 0.14, 0.46]),
   "components": [{"type": "MeshRenderer", "mesh": "rounded_box", "color": "#9A4F1F", "cornerRadius": 0.02}]},
  {"name": "Band", "position": sc([0, 0.28, 0]), "scale": sc([0.1, 0.56, 0.47]),
   "components": [{"type": "MeshRenderer", "mesh": "box", "color": "#F2C230", "glossiness": 0.8}]},
  {"name": "Lock", "position": sc([0, 0.31, -0.23]), "scale": sc([0.12, 0.12, 0.04]),
   "components": [{"type": "MeshRenderer", "mesh": "rounded_box", "color": "#FFD54A", "glossiness": 0.9, "cornerRadius": 0.005}]},
  {"name": "Coin", "position": sc([0, 0.56, -0.05]), "rotation": [90, 0, 0], "scale": sc([0.2, 0.03, 0.2]),
   "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": "#FFD23F", "glossiness": 0.9}]},
  {"name": "Glint", "position": sc([0, 0.56, -0.07]), "rotation": [90, 0, 0], "scale": sc([0.12, 0.01, 0.12]),
   "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": "#FFF3B0", "lit": False}]},
]
TOP = round(0.68 * S, 4)  # the marker points at the chest's top
chest_model = {"name": "Model", "id": "chestModel", "position": [0, -TOP, 0],
  "components": [{"type": "Animator", "defaultState": "Hidden",
     "clips": [
       {"name": "Hidden", "length": 0.01, "curves": [{"property": "localScale.x", "keys": [[0, 0]]}, {"property": "localScale.y", "keys": [[0, 0]]}, {"property": "localScale.z", "keys": [[0, 0]]}]},
       {"name": "Show", "length": 0.5, "curves": [
          {"property": "localScale.x", "keys": [[0, 0], [0.3, 1.15], [0.5, 1]]},
          {"property": "localScale.y", "keys": [[0, 0], [0.3, 1.15], [0.5, 1]]},
          {"property": "localScale.z", "keys": [[0, 0], [0.3, 1.15], [0.5, 1]]},
          {"property": "localEulerAngles.y", "keys": [[0, -180], [0.5, -20]]}]},
       {"name": "Hide", "length": 0.3, "curves": [
          {"property": "localScale.x", "keys": [[0, 1], [0.1, 1.1], [0.3, 0]]},
          {"property": "localScale.y", "keys": [[0, 1], [0.1, 1.1], [0.3, 0]]},
          {"property": "localScale.z", "keys": [[0, 1], [0.1, 1.1], [0.3, 0]]},
          {"property": "localEulerAngles.y", "keys": [[0, -20], [0.3, -20]]}]}],
     "transitions": [{"trigger": "show", "state": "Show"}, {"trigger": "hide", "state": "Hide"}]}],
  "children": chest_parts}
chest = {"name": "Reward Chest", "id": "chest", "position": [CHEST_AT[0], round(CHEST_AT[1] + TOP, 4), CHEST_AT[2]],
  "children": [chest_model]}

marker = {"name": "Reward Marker", "id": "marker", "active": False,
  "components": [rect(*FILL), {"type": "PeriodicRewardPanel", "m_showArrow": True, "m_showButton": True,
      "m_arrowDummy": {"ref": "arrow", "component": "RectTransform"}, "m_buttonDummy": {"ref": "markerButton"}}],
  "children": [
    {"name": "Arrow", "id": "arrow", "active": False,
     "components": [rect((0.5,0.5),(0.5,0.5),(190,250),(0,10),(0.5,0))],
     "children": [
       {"name": "Pin", "components": [rect((0.5,0),(0.5,0),(44,44),(0,22)), img("#FFFFFF", 22, ray=False)]},
       {"name": "Stem", "components": [rect((0.5,0),(0.5,0),(12,60),(0,50)), img("#FFFFFF", 6, ray=False)]},
       {"name": "Button", "id": "markerButton", "active": False,
        "components": [rect((0.5,1),(0.5,1),(180,180),(0,-90)), {"type": "UiButton"}, {"type": "ButtonPressLook"},
                       {"type": "Animator", "defaultState": "Pop", "clips": [pop("Pop", 0.3, 1, 0.35)]}],
        "children": [
          {"name": "Shadow", "components": [rect((0,0),(1,1),(24,24),(0,-10)), img("#00000066", 100, ray=False, soft=16)]},
          {"name": "Ring", "components": [rect(*FILL), img("#FFFFFF", 90)]},
          {"name": "Face", "components": [rect((0,0),(1,1),(-20,-20)), img("#FFB020", 80, ray=False)]},
          {"name": "Coin", "components": [rect((0.5,0.5),(0.5,0.5),(110,110)), img("#FFFFFF", sprite="icons/coin", ray=False)]},
          {"name": "Badge", "components": [rect((1,1),(1,1),(64,64),(-14,-14)), img("#E8503A", 32, ray=False)],
           "children": [{"name": "Label", "components": [rect(*FILL), text("!", 48, "#FFFFFF", wrap=False)]}]}
        ]}
     ]}
  ]}

card_children = [
  {"name": "Shadow", "components": [rect((0,0),(1,1),(40,40),(0,-16)), img("#00000080", 70, ray=False, soft=30)]},
  {"name": "Background", "components": [rect(*FILL), img("#F4EBDC", 60)]},
  {"name": "Title", "components": [rect((0,1),(1,1),(-200,140),(0,-40),(0.5,1)), text("FREE COINS", 80, "#1E2A44", wrap=False)]},
  {"name": "Subtitle", "components": [rect((0,1),(1,1),(-120,70),(0,-170),(0.5,1)), text("A chest turned up in your workshop", 44, "#6B7280", font="regular")]},
  {"name": "Glow", "components": [rect((0.5,0.5),(0.5,0.5),(380,380),(0,90)), img("#FFD86B99", 190, ray=False, soft=60)]},
  {"name": "Coin", "id": "coinsStart", "components": [rect((0.5,0.5),(0.5,0.5),(240,240),(0,90)), img("#FFFFFF", sprite="icons/coin", ray=False)]},
  {"name": "Reward Count", "id": "rewardCount", "components": [rect((0,0.5),(1,0.5),(-80,130),(0,-120)),
      text("0", 120, "#C77A0A", wrap=False, outlineColor="#FFFFFF", outlineWidth=0.08)]},
  {"name": "Collect Button", "id": "collectButton",
   "components": [rect((0.5,0),(0.5,0),(640,170),(0,150)), {"type": "UiButton"}, {"type": "ButtonPressLook"}],
   "children": [
     {"name": "Face", "id": "collectFace", "components": [rect(*FILL), img("#2FA862", 85)]},
     {"name": "Label", "id": "collectLabel", "components": [rect(*FILL), text("WATCH AD", 68, "#FFFFFF", wrap=False)]}]},
  {"name": "Close Button", "id": "closeButton",
   "components": [rect((1,1),(1,1),(120,120),(20,20)), {"type": "UiButton"}, {"type": "ButtonPressLook"}],
   "children": [
     {"name": "Face", "components": [rect(*FILL), img("#1E2A44", 60)]},
     {"name": "Label", "components": [rect(*FILL), text("X", 60, "#FFFFFF", wrap=False)]}]},
]
panel = {"name": "Collect Panel", "id": "collectPanel", "active": False,
  "components": [rect(*FILL), {"type": "PeriodicRewardInfoPanel",
      "m_rewardCountText": {"ref": "rewardCount", "component": "UiText"},
      "m_getRewardButton": {"ref": "collectButton", "component": "UiButton"},
      "m_closeButton": {"ref": "closeButton", "component": "UiButton"},
      "m_coinsPosition": {"ref": "coinsStart"},
      "m_flyItemsSpawner": {"ref": "flyCoins", "component": "FlyItemsSpawner"},
      "m_collect": {"ref": "collectFace", "component": "UiImage"},
      "m_incomeText": {"ref": "collectLabel", "component": "UiText"},
      "m_timeDelayIncomeX1": 0.4}],
  "children": [
    {"name": "Backdrop", "components": [rect(*FILL), img("#0A0F1EA6")]},
    {"name": "Card", "components": [rect((0.5,0.5),(0.5,0.5),(880,1080),(0,-40)),
        {"type": "Animator", "defaultState": "Open", "clips": [pop("Open", 0.85, 1, 0.25)]}],
     "children": card_children}]}

fly = {"name": "Fly Coins", "id": "flyCoins", "components": [rect(*FILL), {"type": "FlyItemsSpawner", "icon": {"ref": "flyIcon"},
    "eFlyItemStartPositionType": "transformAnchor", "StartPositionTransformAnchor": {"ref": "coinsStart"},
    "eFlyItemFinishPositionType": "coinsCounter",
    "m_SpawnItemsCount": 10, "m_SpawnMaxOffset": 110, "m_Scale": [1, 1, 1], "m_FlyOffsetPositions": [-260, -120, 260, 120]}],
  "children": [{"name": "Coin Icon", "id": "flyIcon", "active": False,
     "components": [rect((0,0),(0,0),(90,90)), img("#FFFFFF", sprite="icons/coin", ray=False), {"type": "FlyItemToUI"}]}]}

scene = {"objects": [
  {"name": "PeriodicReward", "id": "root",
   "components": [
     {"type": "ModuleRegistrar", "m_name": "PeriodicReward", "m_environment": {"ref": "environment"}, "m_ui": {"ref": "ui"}},
     {"type": "PeriodicRewardView", "m_moduleRegistrar": {"ref": "root", "component": "ModuleRegistrar"},
      "m_rewardItem": {"ref": "chest"}, "m_rewardItemAnimator": {"ref": "chestModel", "component": "Animator"}}],
   "children": [
     {"name": "PeriodicReward Environment", "id": "environment", "children": [chest]},
     {"name": "PeriodicReward UI", "id": "ui", "layer": "UI",
      "components": [{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0, "sortingOrder": 6},
                     {"type": "PeriodicRewardUiManager", "m_rewardPanel": {"ref": "marker", "component": "PeriodicRewardPanel"},
                      "m_rewardInfoPanel": {"ref": "collectPanel", "component": "PeriodicRewardInfoPanel"}}],
      "children": [marker, panel, fly]}]}]}


def dump(value):
    return json.dumps(value, indent=1, ensure_ascii=False) + "\n"


def main(argv):
    check = "--check" in argv
    want = dump(scene)
    try:
        with open(SCENE, encoding="utf-8") as f:
            have = f.read()
    except FileNotFoundError:
        have = None
    if have == want:
        return 0
    if check:
        print("assets/scenes/PeriodicReward.json differs from scripts/make_periodic_reward.py; run it and commit the result")
        return 1
    with open(SCENE, "w", encoding="utf-8") as f:
        f.write(want)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
