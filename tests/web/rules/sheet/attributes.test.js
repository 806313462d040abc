import { describe, test } from "node:test";
import assert from "node:assert/strict";

import {
  ATTRIBUTE_ROWS,
  modifyBaseAttribute,
  modifyHpModification,
  nextRollMode,
} from "../../../../web/src/rules/sheet/attributes.js";
import { makeCharacter } from "../../fixtures/characters.js";

const ATTRS = { STR: 3, DEX: 3, CON: 3, INT: 3, WIS: 3, CHA: 3 };

const hero = (extra = {}) => makeCharacter({ race: "Elf", ...extra });

describe("permanent modifications", () => {
  const cases = [
    ["STR 5 cannot rise", "STR", 5, 1, 5],
    ["STR 1 cannot fall", "STR", 1, -1, 1],
    ["DEX 3 rises to 4", "DEX", 3, 1, 4],
  ];
  for (const [name, code, value, delta, expected] of cases) {
    test(name, () => {
      const character = hero({ attributes: { ...ATTRS, [code]: value } });
      const after = modifyBaseAttribute(character, code, delta);
      assert.equal(after.attributes[code], expected);
      if (expected === value) assert.equal(after, character);
    });
  }

  test("lowering CON recomputes maximum HP and pulls current HP down with it", () => {
    // Elf, level 1: 2 × CON + 2.
    const after = modifyBaseAttribute(hero({ maxHp: 8, currentHp: 8 }), "CON", -1);
    assert.deepEqual([after.maxHp, after.currentHp], [6, 6]);
  });

  test("the HP modification is unbounded and counts in the maximum", () => {
    let character = hero({ maxHp: 8, currentHp: 8 });
    for (let i = 0; i < 10; i += 1) character = modifyHpModification(character, -1);
    assert.equal(character.hpModification, -10);
    assert.deepEqual([character.maxHp, character.currentHp], [1, 1]);
    character = modifyHpModification(character, 20);
    assert.deepEqual([character.hpModification, character.maxHp, character.currentHp], [10, 18, 1]);
  });

  test("an unknown attribute is refused", () => {
    assert.throws(() => modifyBaseAttribute(hero(), "LUCK", 1), /Unknown attribute "LUCK"/);
  });
});

describe("roll mode", () => {
  const cases = [
    ["normal", "advantage", "advantage"],
    ["advantage", "advantage", "normal"],
    ["advantage", "disadvantage", "disadvantage"],
    ["disadvantage", "disadvantage", "normal"],
  ];
  for (const [current, pressed, expected] of cases) {
    test(`${pressed} pressed while ${current}`, () => assert.equal(nextRollMode(current, pressed), expected));
  }

  test("the six attribute rows are labelled in order", () => {
    assert.deepEqual(ATTRIBUTE_ROWS.map((row) => row.label), [
      "Strength (STR)", "Dexterity (DEX)", "Constitution (CON)", "Intelligence (INT)", "Wisdom (WIS)", "Charisma (CHA)",
    ]);
  });
});
