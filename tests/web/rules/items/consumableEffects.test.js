import { test, describe } from "node:test";
import assert from "node:assert/strict";

import {
  applyManualConsumableEffect,
  dismissActiveEffectText,
  expireConsumableEffectsOnLongRest,
  isConsumableEffectEntry,
  registerConsumableCondition,
  restoreActiveEffectText,
} from "../../../../web/src/rules/items/consumableEffects.js";
import { withRandomSource } from "../../../../web/src/rules/core/dice.js";
import { getActiveEffectTexts } from "../../../../web/src/rules/core/itemEffects.js";

describe("long rest", () => {
  test("ends consumable and rest-limited conditions and consumable effects, nothing else", () => {
    const before = {
      activeConditions: ["Bleeding", "Poisoned", "Blessed", "Resistant to Damage", "Weakened", "Flying"],
      consumableConditions: ["Poisoned", "Flying"],
      resistanceDamageTypes: ["Fire"],
      temporaryEffects: [
        "Racial: Shapechanger Hybrid form (Bear) — Defense 2.",
        { text: "+1 STR", expiresOnLongRest: true },
        { text: "Glowing skin", source: "Potion" },
      ],
      buffs: [{ effect: "Warded", origin: "ELIXIR" }, { effect: "Inspired" }],
      debuffs: [{ effect: "Queasy", sourceType: "draught" }, { effect: "Hexed", fromConsumable: true }],
    };
    const frozen = structuredClone(before);
    const after = expireConsumableEffectsOnLongRest(before);
    assert.deepEqual(after.activeConditions, ["Bleeding"]);
    assert.deepEqual(after.consumableConditions, []);
    assert.deepEqual(after.resistanceDamageTypes, []);
    assert.deepEqual(after.temporaryEffects, ["Racial: Shapechanger Hybrid form (Bear) — Defense 2."]);
    assert.deepEqual(after.buffs, [{ effect: "Inspired" }]);
    assert.deepEqual(after.debuffs, []);
    assert.deepEqual(before, frozen, "the argument is left alone");
  });

  test("damage types stay when Resistant to Damage was not active", () => {
    const after = expireConsumableEffectsOnLongRest({ activeConditions: [], resistanceDamageTypes: ["Cold"] });
    assert.deepEqual(after.resistanceDamageTypes, ["Cold"]);
  });

  test("which entries count as consumable", () => {
    const rows = [
      [{ expiresOnLongRest: true }, true],
      [{ fromConsumable: true }, true],
      [{ source: "Consumable" }, true],
      [{ origin: "potion" }, true],
      [{ sourceType: "Draught" }, true],
      [{ source: "Elixir" }, true],
      [{ source: "Potion of healing" }, false],
      [{ source: "Skill" }, false],
      ["a plain text", false],
    ];
    for (const [entry, expected] of rows) assert.equal(isConsumableEffectEntry(entry), expected, JSON.stringify(entry));
  });
});

describe("dismiss and restore", () => {
  test("dismissing removes running effects with that label and hides the text", () => {
    const character = {
      buffs: [" Hasted ", { effect: "Inspired" }],
      temporaryEffects: [{ text: "Hasted" }],
      debuffs: [{ name: "Hasted" }],
      dismissedActiveEffectTexts: ["Old"],
    };
    const after = dismissActiveEffectText(character, "  Hasted ");
    assert.deepEqual(after.buffs, [{ effect: "Inspired" }]);
    assert.deepEqual(after.temporaryEffects, []);
    assert.deepEqual(after.debuffs, []);
    assert.deepEqual(after.dismissedActiveEffectTexts, ["Old", "Hasted"]);
    assert.deepEqual(restoreActiveEffectText(after, "Hasted").dismissedActiveEffectTexts, ["Old"]);
  });

  test("a dismissed item text leaves the active list and returns on restore", () => {
    const character = { inventory: [{ id: "i", name: "Lucky coin", equipEffect: "+1 CHA", notes: "" }] };
    const dismissed = dismissActiveEffectText(character, "+1 CHA");
    assert.deepEqual(getActiveEffectTexts(dismissed), []);
    assert.deepEqual(getActiveEffectTexts(restoreActiveEffectText(dismissed, "+1 CHA")), ["+1 CHA"]);
  });

  test("a blank label changes nothing", () => {
    const character = { buffs: ["x"] };
    assert.equal(dismissActiveEffectText(character, "   "), character);
    assert.equal(restoreActiveEffectText(character, ""), character);
  });
});

describe("consumable conditions and effects", () => {
  test("registerConsumableCondition marks the condition active and consumable, once", () => {
    const once = registerConsumableCondition({ activeConditions: ["Prone"] }, "Blessed");
    const twice = registerConsumableCondition(once, "Blessed");
    assert.deepEqual(twice.activeConditions, ["Prone", "Blessed"]);
    assert.deepEqual(twice.consumableConditions, ["Blessed"]);
  });

  test("a Plantfolk is not given a condition it is immune to, unless the player applied it anyway", () => {
    const plant = { race: "Plantfolk", activeConditions: [] };
    assert.equal(registerConsumableCondition(plant, "Poisoned"), plant);
    const overridden = registerConsumableCondition({ ...plant, plantfolkConditionOverrides: ["Poisoned"] }, "Poisoned");
    assert.deepEqual(overridden.activeConditions, ["Poisoned"]);
    assert.deepEqual(registerConsumableCondition(plant, "Weakened").activeConditions, ["Weakened"]);
  });

  test("applyManualConsumableEffect adds a long-rest effect entry and un-dismisses its text", () => {
    const character = { temporaryEffects: ["kept"], dismissedActiveEffectTexts: ["Glowing eyes"] };
    const after = withRandomSource(() => 0.5, () => applyManualConsumableEffect(character, "  Glowing eyes ", 1700000000000));
    assert.deepEqual(after.dismissedActiveEffectTexts, []);
    assert.equal(after.temporaryEffects.length, 2);
    const entry = after.temporaryEffects[1];
    assert.match(entry.id, /^consumable_effect_1700000000000_[0-9a-z]{5}$/);
    assert.deepEqual({ ...entry, id: undefined }, { id: undefined, text: "Glowing eyes", source: "Consumable", expiresOnLongRest: true });
    assert.deepEqual(getActiveEffectTexts(after), ["kept", "Glowing eyes"]);
    assert.equal(applyManualConsumableEffect(character, "   "), character);
  });
});
