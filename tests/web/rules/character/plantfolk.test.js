import { test } from "node:test";
import assert from "node:assert/strict";

import {
  applyPlantfolkImmunity,
  isPlantfolk,
  isPlantfolkImmuneCondition,
} from "../../../../web/src/rules/character/plantfolk.js";

function deepFreeze(value) {
  if (value && typeof value === "object") {
    Object.freeze(value);
    Object.values(value).forEach(deepFreeze);
  }
  return value;
}

test("Plantfolk immunity", async (t) => {
  await t.test("the race is recognised however it is spelled", () => {
    const cases = [["Plantfolk", true], ["plant folk", true], ["PLANTFOLK", true], ["Plant  Folk", true], ["Plantfolks", false], ["Human", false]];
    for (const [race, expected] of cases) assert.equal(isPlantfolk({ race }), expected, race);
    assert.equal(isPlantfolkImmuneCondition({ race: "plant folk" }, "Poisoned"), true);
    assert.equal(isPlantfolkImmuneCondition({ race: "plant folk" }, "Bleeding"), false);
    assert.equal(isPlantfolkImmuneCondition({ race: "Elf" }, "Poisoned"), false);
  });

  await t.test("immune conditions fall away on the next update unless overridden", () => {
    const cases = [
      ["not overridden",
        { activeConditions: ["Poisoned", "Prone"], consumableConditions: ["Poisoned"], plantfolkConditionOverrides: [] },
        { activeConditions: ["Prone"], consumableConditions: [], plantfolkConditionOverrides: [] }],
      ["overridden",
        { activeConditions: ["Poisoned"], plantfolkConditionOverrides: ["Poisoned"] },
        { activeConditions: ["Poisoned"], plantfolkConditionOverrides: ["Poisoned"] }],
      ["stale override and consumable mark",
        { activeConditions: ["Blessed"], consumableConditions: ["Blessed", "High"], plantfolkConditionOverrides: ["Intoxicated"] },
        { activeConditions: ["Blessed"], consumableConditions: ["Blessed"], plantfolkConditionOverrides: [] }],
    ];
    for (const [label, fields, expected] of cases) {
      const next = deepFreeze({ race: "Plantfolk", ...fields });
      assert.deepEqual(applyPlantfolkImmunity(null, next), { race: "Plantfolk", ...expected }, label);
    }
  });

  await t.test("other races and records with nothing to remove come back as they were", () => {
    const elf = { race: "Elf", activeConditions: ["Poisoned"] };
    assert.equal(applyPlantfolkImmunity(undefined, elf), elf);
    const clean = { race: "Plantfolk", activeConditions: ["Prone"] };
    assert.equal(applyPlantfolkImmunity(undefined, clean), clean);
  });
});
