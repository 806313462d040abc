import { test, describe } from "node:test";
import assert from "node:assert/strict";

import * as diceRollerModule from "../../../../web/src/components/DiceRollerModal.js";
import { gadgetSkillControl } from "../../../../web/src/components/sheet/gadgetSkillControl.js";
import {
  gadgetGrantedConditions,
  gadgetSkillRolls,
  switchGadgetFunction,
} from "../../../../web/src/rules/gadgets/gadgetSkills.js";
import { computeMechlingStats } from "../../../../web/src/rules/gadgets/mechlingStats.js";
import { activateGadgetFunction } from "../../../../web/src/rules/gadgets/gadgetActions.js";
import { classLevels, makeCharacter } from "../../fixtures/characters.js";

function tinker(extra = {}) {
  return makeCharacter({ name: "Brassa", classLevels: classLevels({ Tinker: 3 }), ...extra });
}

describe("mechling stats", () => {
  const rows = [
    ["a plain frame", tinker(), [], { maxHp: 7, defense: 0, meleeAttack: 2, rangedAttack: null, dealsSilverM: false }],
    ["plating and melee upgrades", tinker(), ["Plating", "Plating", "Attack upgrade (M)"], { maxHp: 7, defense: 2, meleeAttack: 3 }],
    [
      "a ranged attack with Silver",
      tinker(),
      ["Ranged attack", "Attack upgrade (R)", "Silver damage (ranged)"],
      { rangedAttack: 3, dealsSilverR: true, dealsSilverM: false },
    ],
    ["Sturdy Mechling and a man-sized frame", tinker({ skills: [{ name: "Sturdy Mechling" }] }), ["Man-sized frame"], { maxHp: 14 }],
    ["a character without Tinker levels counts as level 1", { name: "Odd" }, [], { maxHp: 5 }],
  ];
  for (const [name, character, upgrades, expected] of rows) {
    test(name, () => {
      const stats = computeMechlingStats(character, upgrades, "Sprocket");
      assert.equal(stats.name, "Sprocket");
      for (const [key, value] of Object.entries(expected)) assert.equal(stats[key], value, key);
    });
  }
});

describe("gadget functions", () => {
  const jetpackSkill = { name: "Jetpack", isGadgetFunction: true, gadgetId: "g1", functionId: "jetpack" };
  const gadget = (fields) => ({ id: "g1", name: "Sky harness", functions: ["Jetpack"], ...fields });

  test("the tests a function offers come from its tags", () => {
    assert.deepEqual(gadgetSkillRolls({ name: "Froster", isGadgetFunction: true, functionId: "froster" }), [
      { kind: "test", attribute: "DEX", focusCost: 0, label: "Froster (DEX)" },
    ]);
    assert.deepEqual(gadgetSkillRolls({ name: "Recharge" }), [{ kind: "recharge", label: "Recharge" }]);
    assert.deepEqual(gadgetSkillRolls(jetpackSkill), [], "an on/off function rolls nothing");
    assert.deepEqual(gadgetSkillRolls({ name: "Froster" }), [], "only gadget-function skills");
  });

  test("switching the jetpack on and off grants and ends Flying", () => {
    const character = tinker({ gadgets: [gadget({ isWorn: true })], activeConditions: ["Prone"] });
    const on = switchGadgetFunction(character, jetpackSkill);
    assert.deepEqual(on.activeConditions, ["Prone", "Flying"]);
    assert.deepEqual(gadgetGrantedConditions(on), ["Flying"]);
    const off = switchGadgetFunction(on, jetpackSkill);
    assert.deepEqual(off.activeConditions, ["Prone"]);
    assert.deepEqual(gadgetGrantedConditions(off), []);
  });

  test("a gadget taken off or folded away cannot switch on, and grants nothing", (t) => {
    const told = [];
    globalThis.alert = (message) => told.push(message);
    t.after(() => delete globalThis.alert);
    const removed = tinker({ gadgets: [gadget({ isWorn: false })] });
    assert.equal(switchGadgetFunction(removed, jetpackSkill), null);
    assert.deepEqual(told, ["Wear and deploy Sky harness to use Jetpack."]);
    const folded = tinker({ gadgets: [gadget({ deployable: true, deployed: false, activeFunctionIds: ["jetpack"] })] });
    assert.deepEqual(gadgetGrantedConditions(folded), []);
    assert.equal(switchGadgetFunction(tinker(), { name: "Froster", isGadgetFunction: true, functionId: "froster" }), null);
  });
});

test("the dice roller's module offers the short names of these helpers", () => {
  assert.equal(diceRollerModule.gt, gadgetSkillRolls);
  assert.equal(diceRollerModule.ga, activateGadgetFunction);
  assert.equal(diceRollerModule.tg, gadgetGrantedConditions);
  assert.equal(diceRollerModule.gi, gadgetSkillControl);
  assert.equal(diceRollerModule.computeMechlingStats, computeMechlingStats);
  assert.equal(typeof diceRollerModule.automaticGadgetReaction, "function");
  assert.equal(typeof diceRollerModule.DiceRollerModal, "function");
});
