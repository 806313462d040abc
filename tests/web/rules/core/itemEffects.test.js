import { test, describe } from "node:test";
import assert from "node:assert/strict";

import {
  formatEffectiveAttribute,
  getActiveEffectTexts,
  getAttributeModifiers,
  getDisplayActiveEffectTexts,
  getEffectDefenseFloor,
  getEffectiveAttributes,
  getMaxHpEffectModifier,
  HEAVY_ARMOR_SPELL_PENALTY,
  LIGHT_ARMOR_SPELL_PENALTY,
} from "../../../../web/src/rules/core/itemEffects.js";
import { makeCharacter } from "../../fixtures/characters.js";

const ATTRS = { STR: 3, DEX: 3, CON: 3, INT: 3, WIS: 3, CHA: 3 };

const hero = makeCharacter;

// A worn treasure (ring) and the equipped entry that puts it on.
function wornTreasure(id, effects, type = "Worn") {
  return {
    item: { id: `inv_${id}`, name: id, treasureData: { id, itemType: type, effects }, sourceTreasureId: id },
    entry: { id: `eq_${id}`, name: id, inventoryItemId: `inv_${id}` },
  };
}

describe("attribute modifiers", () => {
  const cases = [
    { text: "+1 STR", expect: { STR: 1 } },
    { text: "-2 dex", expect: { DEX: -2 } },
    { text: "CHA +1", expect: { CHA: 1 } },
    { text: "WIS -1", expect: { WIS: -1 } },
    { text: "\u22121 INT", expect: { INT: -1 } },
    { text: "+1 STR and +1 CON", expect: { STR: 1, CON: 1 } },
    { text: "+1 STR, STR +1", expect: { STR: 2 } },
    // a sign and number read once is not read again for the neighbouring attribute
    { text: "+1 STR +2 DEX", expect: { STR: 1, DEX: 2 } },
    { text: "STR +1 DEX +1", expect: { STR: 1, DEX: 1 } },
    { text: "+1 STR, -1 DEX", expect: { STR: 1, DEX: -1 } },
    { text: "STR +1 and +1 DEX", expect: { STR: 1, DEX: 1 } },
    { text: "+0 STR", expect: {} },
    { text: "+1 Strength", expect: {} },
    { text: "1 STR", expect: {} },
  ];
  for (const { text, expect } of cases) {
    test(JSON.stringify(text), () => {
      const { modifiers, sources } = getAttributeModifiers(hero({ buffs: [text] }));
      const nonZero = Object.fromEntries(Object.entries(modifiers).filter(([, v]) => v !== 0));
      assert.deepEqual(nonZero, expect);
      for (const [code, amount] of Object.entries(expect)) {
        assert.equal(sources[code].reduce((sum, s) => sum + s.amount, 0), amount);
        assert.ok(sources[code].every((s) => s.source === text));
      }
      if (Object.keys(expect).length === 0) assert.ok(Object.values(sources).every((list) => list.length === 0));
    });
  }

  test("a worn ring raises the score, never above 5, and only while worn", () => {
    const ring = wornTreasure("titan", ["+1 STR"]);
    const worn = (str) =>
      getEffectiveAttributes(hero({ attributes: { ...ATTRS, STR: str }, inventory: [ring.item], equippedItems: [ring.entry] }));
    assert.equal(worn(4).effective.STR, 5);
    assert.equal(worn(5).effective.STR, 5);
    assert.equal(worn(5).base.STR, 5);
    const carried = getEffectiveAttributes(hero({ attributes: { ...ATTRS, STR: 4 }, inventory: [ring.item] }));
    assert.equal(carried.effective.STR, 4);
  });

  test("effective scores never drop below 1; a missing score counts as 1", () => {
    const { effective } = getEffectiveAttributes(hero({ attributes: { STR: 2 }, buffs: ["-3 STR", "+1 DEX"] }));
    assert.equal(effective.STR, 1);
    assert.equal(effective.DEX, 2);
    assert.equal(effective.CHA, 1);
  });

  test("formatEffectiveAttribute shows the base in brackets only when it differs", () => {
    const character = hero({ attributes: { ...ATTRS, STR: 4 }, buffs: ["+1 STR"] });
    assert.equal(formatEffectiveAttribute(character, "STR"), "5 (4)");
    assert.equal(formatEffectiveAttribute(character, "DEX"), "3");
    assert.throws(() => formatEffectiveAttribute(character, "LUCK"), /Unknown attribute "LUCK"/);
  });
});

describe("maximum-HP modifier", () => {
  const cases = [
    { texts: ["+1 HP max"], expect: 1 },
    { texts: ["+2 max HP"], expect: 2 },
    { texts: ["-1 maximum HP"], expect: -1 },
    { texts: ["+3 HP Max"], expect: 3 },
    { texts: ["3 HP max"], expect: 0 },
    { texts: ["Heals +2 HP"], expect: 0 },
    { texts: ["+2 HP max", "-1 max HP", "+1 STR"], expect: 1 },
  ];
  for (const { texts, expect } of cases) {
    test(texts.join(" | "), () => {
      assert.equal(getMaxHpEffectModifier(hero({ temporaryEffects: texts })), expect);
    });
  }
});

describe("Defense floor", () => {
  const cases = [
    { texts: ["Defense 2"], expect: 2 },
    { texts: ["defense 2; light armor"], expect: 2 },
    { texts: ["+1 Defense"], expect: 0 },
    { texts: ["-1 Defense"], expect: 0 },
    { texts: ["Defense +1"], expect: 0 },
    { texts: ["+1 Defense 4"], expect: 0 },
    { texts: ["+1 Defense [Defense 3]"], expect: 3 },
    { texts: ["Defense 1 and considered unarmored"], expect: 1 },
    { texts: ["Defense 1", "+1 Defense [Defense 4]", "Defense 2"], expect: 4 },
    { texts: ["Rolling 1 on a Defense test negates all incoming damage"], expect: 0 },
    { texts: [], expect: 0 },
  ];
  for (const { texts, expect } of cases) {
    test(texts.join(" | ") || "no texts", () => {
      assert.equal(getEffectDefenseFloor(hero({ buffs: texts })), expect);
    });
  }
});

describe("which items are active", () => {
  const armor = {
    id: "inv_armor",
    name: "Chain shirt",
    category: "Armor",
    equipEffect: "Disadvantage on DEX tests",
    notes: "Rings of iron over padding.",
  };
  const shield = { id: "inv_shield", name: "Kite shield", category: "Shield", equipEffect: "Shield text", notes: "" };
  const shieldEntry = { id: "eq_shield", name: "Kite shield", category: "Shield", inventoryItemId: "inv_shield" };

  const cases = [
    { name: "unequipped armour is inactive", c: { inventory: [armor] }, expect: [] },
    {
      name: "equipped armour is active",
      c: { inventory: [armor], equippedItems: [{ id: "eq_a", inventoryItemId: "inv_armor", category: "Armor" }] },
      expect: ["Disadvantage on DEX tests"],
    },
    {
      name: "gear without a category counts while carried",
      c: { inventory: [{ id: "i1", name: "Lucky coin", equipEffect: "+1 CHA", notes: "" }] },
      expect: ["+1 CHA"],
    },
    {
      name: "an equip effect that only repeats the notes is no rule",
      c: { inventory: [{ id: "i1", name: "Rope", category: "Gear", equipEffect: "50 ft", notes: "50 ft" }] },
      expect: [],
    },
    {
      name: "a custom item's effect counts even when it repeats the notes",
      c: { inventory: [{ id: "i1", name: "Charm", isCustom: true, equipEffect: "+1 WIS", notes: "+1 WIS" }] },
      expect: ["+1 WIS"],
    },
    {
      name: "a wondrous treasure counts while carried",
      c: { inventory: [wornTreasure("orb", ["Wondrous effect: glows"], "Wondrous").item] },
      expect: ["Wondrous effect: glows"],
    },
    {
      name: "a worn treasure equipped through its treasure id counts, negative effects too",
      c: {
        inventory: [{ ...wornTreasure("band", ["+1 DEX"]).item, treasureData: { id: "band", itemType: "Worn", effects: ["+1 DEX"], negativeEffects: ["-1 CHA"] } }],
        equippedItems: [{ id: "eq_band", sourceTreasureId: "band", effect: "+1 DEX; -1 CHA" }],
      },
      expect: ["+1 DEX", "-1 CHA"],
    },
    {
      name: "a consumable never counts, even equipped",
      c: {
        inventory: [wornTreasure("draught", ["+1 STR"], "Consumable").item],
        equippedItems: [{ id: "eq_d", inventoryItemId: "inv_draught" }],
      },
      expect: [],
    },
    {
      name: "a shield counts only in the off hand",
      c: { inventory: [shield], equippedItems: [shieldEntry] },
      expect: [],
    },
    {
      name: "a wielded shield counts",
      c: { inventory: [shield], equippedItems: [shieldEntry], offHandAttackId: "shield:eq_shield" },
      expect: ["Shield text"],
    },
    {
      name: "a custom equipped entry without inventory link counts its effect",
      c: { equippedItems: [{ id: "eq_x", name: "Warpaint", effect: "+1 STR" }] },
      expect: ["+1 STR"],
    },
    {
      name: "an entry's inventory snapshot gives the texts",
      c: { equippedItems: [{ id: "eq_s", inventorySnapshot: { treasureData: { effects: ["+1 INT"] } } }] },
      expect: ["+1 INT"],
    },
  ];
  for (const { name, c, expect } of cases) {
    test(name, () => assert.deepEqual(getActiveEffectTexts(hero(c)), expect));
  }

  test("gadget items count only while their gadget is worn and, if deployable, deployed", () => {
    const item = { id: "inv_g", name: "Arm cannon", isGadget: true, gadgetId: "g1", equipEffect: "+1 STR", notes: "" };
    const entry = { id: "eq_g", isGadget: true, gadgetId: "g1", inventoryItemId: "inv_g" };
    const withGadget = (gadget) => getActiveEffectTexts(hero({ inventory: [item], equippedItems: [entry], gadgets: gadget ? [gadget] : [] }));
    assert.deepEqual(withGadget({ id: "g1", deployable: true, deployed: false }), []);
    assert.deepEqual(withGadget({ id: "g1", deployable: true, deployed: true }), ["+1 STR"]);
    assert.deepEqual(withGadget({ id: "g1" }), ["+1 STR"]);
    assert.deepEqual(withGadget({ id: "g1", isWorn: false }), []);
    assert.deepEqual(withGadget(null), []);
  });

  test("wild shape drops every item text; animal form drops what is worn or wielded", () => {
    const ring = wornTreasure("titan", ["+1 STR"]);
    const gadget = { id: "inv_g", name: "Arm cannon", isGadget: true, gadgetId: "g1", equipEffect: "+1 DEX", notes: "" };
    const character = hero({
      inventory: [wornTreasure("orb", ["Glows"], "Wondrous").item, ring.item, shield, gadget],
      equippedItems: [{ id: "eq_x", effect: "+1 CON" }, ring.entry, shieldEntry, { id: "eq_g", isGadget: true, gadgetId: "g1", inventoryItemId: "inv_g" }],
      gadgets: [{ id: "g1" }],
      offHandAttackId: "shield:eq_shield",
      buffs: ["Blessed by the river"],
    });
    assert.deepEqual(getActiveEffectTexts(character), ["Glows", "+1 STR", "Shield text", "+1 DEX", "+1 CON", "Blessed by the river"]);
    assert.deepEqual(getActiveEffectTexts({ ...character, wildShape: { isActive: true } }), ["Blessed by the river"]);
    const animal = { ...character, shapechangerForm: "animal" };
    assert.deepEqual(getActiveEffectTexts(animal), ["Glows", "Blessed by the river"]);
    assert.deepEqual(getDisplayActiveEffectTexts(animal), ["Glows", "Blessed by the river"]);
    assert.equal(getEffectiveAttributes({ ...animal, attributes: ATTRS }).effective.STR, 3);
  });

  test("a wondrous item that is drunk or used up applies only when used", () => {
    const carried = (text, category) => {
      const { item } = wornTreasure("w", [`Wondrous effect: ${text}`], "Wondrous");
      return getActiveEffectTexts(hero({ inventory: [{ ...item, ...(category ? { category } : {}) }] })).length > 0;
    };
    const cases = [
      ["Bottled essence: drinking it grants a permanent +1 to an attribute determined by a roll.", undefined, false],
      ["Magical key: turned in any one lock, it opens it at once and then vanishes.", undefined, false],
      ["Panacea elixir: fully restores your HP and cures all ailments (1 use).", "Consumable", false],
      ["Lunar ink: whatever is written with it can only be seen in moonlight (8 uses).", undefined, false],
      ["Brooch of the deep: while it is pinned to your clothes you can breathe underwater.", "Gear", true],
      ["Cat's earring: you can speak with cats for 1 hour (1/day).", undefined, true],
    ];
    for (const [text, category, active] of cases) assert.equal(carried(text, category), active, text);
  });

  test("an equipped treasure without inventory link is shown but applies no rule", () => {
    const character = hero({ equippedItems: [{ id: "eq_t", sourceTreasureId: "lost", effect: "+1 STR" }] });
    assert.deepEqual(getActiveEffectTexts(character), []);
    assert.deepEqual(getDisplayActiveEffectTexts(character), ["+1 STR"]);
  });
});

describe("filtering", () => {
  test("trims, drops empties and repeats, labels records, and hides dismissed texts", () => {
    const character = hero({
      buffs: ["  +1 STR  ", "", "+1 STR", { effect: "Hasted" }],
      debuffs: [{ description: "Slowed by frost" }, { text: "Mud" }, { name: "Hexed" }],
      temporaryEffects: [{ id: "x" }],
      dismissedActiveEffectTexts: ["Mud"],
    });
    assert.deepEqual(getActiveEffectTexts(character), ["+1 STR", "Hasted", "Slowed by frost", "Hexed"]);
    assert.deepEqual(getDisplayActiveEffectTexts(character), ["+1 STR", "Hasted", "Slowed by frost", "Hexed"]);
  });

  test("a dismissed text stops counting for the numbers too", () => {
    const character = hero({ buffs: ["+1 STR", "+2 HP max"], dismissedActiveEffectTexts: ["+1 STR", "+2 HP max"] });
    assert.equal(getEffectiveAttributes(character).effective.STR, 3);
    assert.equal(getMaxHpEffectModifier(character), 0);
  });

  test("Plantfolk drop Intoxicated and Poisoned unless the player applied them anyway", () => {
    const texts = ["Poisoned", "Intoxicated", "Weakened"];
    assert.deepEqual(getActiveEffectTexts(hero({ race: "Plantfolk", buffs: texts })), ["Weakened"]);
    assert.deepEqual(
      getActiveEffectTexts(hero({ race: "Plantfolk", buffs: texts, plantfolkConditionOverrides: ["Poisoned"] })),
      ["Poisoned", "Weakened"],
    );
    assert.deepEqual(getActiveEffectTexts(hero({ race: "Elf", buffs: texts })), texts);
  });

  test("the fleshgrafter implant adds its text", () => {
    assert.deepEqual(getActiveEffectTexts(hero({ fleshImplant: { effect: "+1 CON" } })), ["+1 CON"]);
  });
});

describe("armour spell penalty rewrites", () => {
  const wearing = (defenseValue, penalty, skillNames) =>
    hero({
      skills: skillNames.map((name) => ({ name })),
      inventory: [{ id: "inv_a", name: "Armour", category: "Armor", equipEffect: `Defense ${defenseValue}; ${penalty}`, notes: "" }],
      equippedItems: [{ id: "eq_a", inventoryItemId: "inv_a", category: "Armor", defenseValue }],
    });
  const cases = [
    { name: "no ability: the penalty stands", c: wearing(2, LIGHT_ARMOR_SPELL_PENALTY, []), expect: `Defense 2; ${LIGHT_ARMOR_SPELL_PENALTY}` },
    {
      name: "Lightbound casting lifts the light-armour penalty",
      c: wearing(2, LIGHT_ARMOR_SPELL_PENALTY, ["Lightbound casting"]),
      expect: "Defense 2; Light armor: no disadvantage on tests to use spell skills (Lightbound casting)",
    },
    {
      name: "Lightbound casting does nothing for heavy armour",
      c: wearing(3, HEAVY_ARMOR_SPELL_PENALTY, ["Lightbound casting"]),
      expect: `Defense 3; ${HEAVY_ARMOR_SPELL_PENALTY}`,
    },
    {
      name: "Heavybound casting keeps the DEX penalty only",
      c: wearing(4, HEAVY_ARMOR_SPELL_PENALTY, ["Heavybound casting"]),
      expect: "Defense 4; Heavy armor: disadvantage on DEX tests; spell skills are not hindered (Heavybound casting)",
    },
    {
      name: "Bastion in armour of Defense 3",
      c: wearing(3, HEAVY_ARMOR_SPELL_PENALTY, ["Bastion"]),
      expect: "Defense 3; Heavy armor: disadvantage on DEX tests; spell skills are not hindered (Bastion)",
    },
    {
      name: "Bastion in armour of Defense 4 changes nothing",
      c: wearing(4, HEAVY_ARMOR_SPELL_PENALTY, ["Bastion"]),
      expect: `Defense 4; ${HEAVY_ARMOR_SPELL_PENALTY}`,
    },
  ];
  for (const { name, c, expect } of cases) {
    test(name, () => assert.deepEqual(getActiveEffectTexts(c), [expect]));
  }

  test("a dismissed penalty is matched in its rewritten wording", () => {
    const c = wearing(2, LIGHT_ARMOR_SPELL_PENALTY, ["Lightbound casting"]);
    const [shown] = getDisplayActiveEffectTexts(c);
    assert.deepEqual(getDisplayActiveEffectTexts({ ...c, dismissedActiveEffectTexts: [shown] }), []);
  });
});
