// The generated texts are rules: the active-effect rules, the classification and the consumable
// rules read them. Each kind of text must be read as it means, and no other text may be read as a
// number by accident.
import { test, describe } from "node:test";
import assert from "node:assert/strict";

import {
  getAttributeModifiers,
  getEffectDefenseFloor,
  getMaxHpEffectModifier,
} from "../../../web/src/rules/core/itemEffects.js";
import { inferItemClassification } from "../../../web/src/rules/items/itemClassification.js";
import { treasureToInventoryItem } from "../../../web/src/rules/character/pipeline.js";
import { makeCharacter } from "../fixtures/characters.js";
import { sampleItems } from "../helpers/treasureTables.js";

const SAMPLE = sampleItems().map((s) => s.item);

// What the number readers make of one text on a wondrous treasure, which always applies.
function readings(text) {
  const character = makeCharacter({ inventory: [{ id: "inv_t", name: "Token", treasureData: { id: "t", itemType: "Wondrous", effects: [text] } }] });
  const { modifiers } = getAttributeModifiers(character);
  return {
    attributes: Object.fromEntries(Object.entries(modifiers).filter(([, amount]) => amount !== 0)),
    maxHp: getMaxHpEffectModifier(character),
    defenseFloor: getEffectDefenseFloor(character),
  };
}

const NOTHING = { attributes: {}, maxHp: 0, defenseFloor: 0 };

// Every kept Table E row the sample met: "E2 34" -> effect text.
function tableERows() {
  const rows = new Map();
  for (const item of SAMPLE) {
    for (const roll of item.rollLog) {
      const table = /^Table (E[123]) \(Magical Prefix\)$/.exec(roll.tableName);
      if (!table || /Duplicate/.test(roll.outcome)) continue;
      rows.set(`${table[1]} ${roll.rolledValue}`, /^Rolled \d\d -> .+?: (.+)$/.exec(roll.outcome)[1]);
    }
  }
  return rows;
}

describe("Table E effects", () => {
  const rows = tableERows();
  const NUMBERS = new Map([
    ["+1 STR", { ...NOTHING, attributes: { STR: 1 } }],
    ["+1 DEX", { ...NOTHING, attributes: { DEX: 1 } }],
    ["+1 CON", { ...NOTHING, attributes: { CON: 1 } }],
    ["+1 INT", { ...NOTHING, attributes: { INT: 1 } }],
    ["+1 WIS", { ...NOTHING, attributes: { WIS: 1 } }],
    ["+1 CHA", { ...NOTHING, attributes: { CHA: 1 } }],
    ["+1 HP max", { ...NOTHING, maxHp: 1 }],
    ["+2 HP max", { ...NOTHING, maxHp: 2 }],
    ["+3 HP max", { ...NOTHING, maxHp: 3 }],
    ["Defense 1 and considered unarmored", { ...NOTHING, defenseFloor: 1 }],
    ["Defense 2 and considered unarmored", { ...NOTHING, defenseFloor: 2 }],
  ]);

  test("the sample meets all 108 rows, each with its own text", () => {
    assert.equal(rows.size, 108);
    assert.equal(new Set(rows.values()).size, 108);
    for (const text of NUMBERS.keys()) assert.ok([...rows.values()].includes(text), text);
  });

  test("attribute, maximum-HP and Defense texts give their numbers; every other text gives none", () => {
    for (const [row, text] of rows) assert.deepEqual(readings(text), NUMBERS.get(text) ?? NOTHING, `${row}: ${text}`);
  });

  test("a Defense text makes the handed-out item unarmored protection of that Defense", () => {
    for (const [defense, text] of [[1, "Defense 1 and considered unarmored"], [2, "Defense 2 and considered unarmored"]]) {
      const entry = SAMPLE.find((item) => item.itemType === "Worn" && item.effects.includes(text));
      const item = treasureToInventoryItem(entry, 1_730_000_000_000);
      assert.equal(item.defenseValue >= defense, true, entry.name);
      assert.equal(item.consideredUnarmored, true, entry.name);
    }
  });
});

describe("other generated texts", () => {
  const effects = (pattern) => [...new Set(SAMPLE.flatMap((item) => [...item.effects, ...(item.negativeEffects ?? [])]).filter((t) => pattern.test(t)))];

  test("armour and shield rows set their Defense in brackets; the bonus before them is not read twice", () => {
    const cases = [
      ["+1 Defense [Defense 3]", 3],
      ["+1 Defense [Defense 3], roll again ignoring this result", 3],
      ["+1 Defense [Defense 4]", 4],
      ["+1 Defense [Defense 4], roll again ignoring this result", 4],
      ["+1 Defense [Defense 2]", 2],
    ];
    const seen = effects(/Defense \[Defense/);
    assert.deepEqual(seen.sort(), cases.map(([text]) => text).sort());
    for (const [text, floor] of cases) assert.deepEqual(readings(text), { ...NOTHING, defenseFloor: floor }, text);
  });

  test("an attribute loss lowers that attribute by one", () => {
    const seen = effects(/^-1 [A-Z]{3} \(min 1\)$/);
    assert.equal(seen.length, 6);
    for (const text of seen) assert.deepEqual(readings(text), { ...NOTHING, attributes: { [text.slice(3, 6)]: -1 } }, text);
  });

  test("class-specific sentences, wondrous lines and weapon effects are read as no number", () => {
    const texts = effects(/Class Specific Effect|^Wondrous effect: |^Inflicts |^Silver\/|damage on a Success/);
    assert.ok(texts.length > 88 + 36, String(texts.length));
    const numeric = new Map([["Wondrous effect: Bard's lute: +1 CHA while it is worn over the shoulder or wielded.", { ...NOTHING, attributes: { CHA: 1 } }]]);
    for (const text of texts) assert.deepEqual(readings(text), numeric.get(text) ?? NOTHING, text);
  });
});

describe("wondrous items and the item classification", () => {
  // Table J row -> the category its words give the handed-out item.
  const EXPECTED = {
    12: "Shield",
    22: "Weapon",
    61: "Weapon",
    63: "Weapon",
    21: "Consumable", 26: "Consumable", 33: "Consumable", 34: "Consumable", 35: "Consumable",
    36: "Consumable", 45: "Consumable", 51: "Consumable", 53: "Consumable", 56: "Consumable",
    // the magical key vanishes once turned, the bottled essence once drunk
    23: "Consumable", 64: "Consumable",
  };

  test("each of the 36 lines names its object and is classified by its words", () => {
    const byRow = new Map();
    for (const item of SAMPLE.filter((i) => i.itemType === "Wondrous")) {
      byRow.set(item.rollLog.find((r) => r.tableName === "Table J (Wondrous Items)").rolledValue, item);
    }
    assert.equal(byRow.size, 36);
    for (const [row, item] of byRow) {
      assert.match(item.effects[0], /^Wondrous effect: [A-Z][^:]+(?: \([^)]+\))?: [a-z+].+\.$/, `row ${row}`);
      const { category, attackData } = inferItemClassification({ name: item.name, treasureData: item }, { magical: true });
      assert.equal(category, EXPECTED[row] ?? "Gear", `row ${row}: ${item.effects[0]}`);
      if (row === 63) assert.equal(attackData.isMelee, false);
      if (row === 22) assert.equal(attackData.versatileTwoHanded, true);
    }
  });
});

describe("consumable texts", () => {
  test("healing, Focus and HIGH texts have the shape the drinking rules read", () => {
    const consumables = SAMPLE.filter((item) => item.itemType === "Consumable");
    for (const item of consumables) {
      const heal = item.rollLog.find((r) => r.tableName === "Healing (1d6+2)");
      const healText = item.effects.find((t) => t.startsWith("Heals "));
      if (heal) assert.equal(healText, `Heals ${heal.rolledValue + 2} HP (rolled 1d6 = ${heal.rolledValue} + 2)`);
      else assert.equal(healText, undefined);
      assert.equal(item.effects.includes("Consumable causes the HIGH condition."), item.prefixes.includes("Ecstatic"));
      for (const text of item.negativeEffects ?? []) assert.match(text, /^(?:-1 [A-Z]{3} \(min 1\)|Vulnerable to .+ dmg|Lose 1d6 Focus|Max Focus is [45]|Causes [A-Z][a-z]+)$/);
    }
  });
});
