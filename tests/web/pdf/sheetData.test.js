import { test } from "node:test";
import assert from "node:assert/strict";

import { sheetData } from "../../../web/src/pdf/sheetData.js";
import { makeCharacter } from "../fixtures/characters.js";

test("the printed classes keep the class table's order, whatever the record's key order", () => {
  const cases = [
    [{ Wizard: 1, Cleric: 1 }, "Cleric Lv.1, Wizard Lv.1"],
    [{ Warlock: 2, Monk: 0, Fighter: 3, Diplomatic: 1 }, "Diplomatic Lv.1, Fighter Lv.3, Warlock Lv.2"],
    [{}, ""],
  ];
  for (const [classLevels, expected] of cases) {
    assert.equal(sheetData(makeCharacter({ classLevels })).identity.classes, expected, JSON.stringify(classLevels));
  }
});

test("the Held column shows only the hands the player chose, as the sheet and the shop do", async () => {
  const { starter } = await import("./sheetFixtures.js");
  const held = (character) => sheetData(character).attacks.filter((attack) => attack.hand).map((attack) => `${attack.name}: ${attack.hand}`);
  const character = starter();
  assert.deepEqual(held(character), []);
  const sword = character.attacks.find((attack) => /Longsword/.test(attack.name));
  assert.deepEqual(held({ ...character, mainHandAttackId: sword.id }), [`${sword.name}: Main hand`]);
});
