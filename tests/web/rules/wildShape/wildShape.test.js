import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { applyDerivedStats } from "../../../../web/src/rules/character/pipeline.js";
import { calculateDefense } from "../../../../web/src/rules/core/rulesEngine.js";
import { getActiveEffectTexts, getEffectiveAttributes } from "../../../../web/src/rules/core/itemEffects.js";
import { displayedDefense } from "../../../../web/src/rules/sheet/defense.js";
import { displayedAttacks } from "../../../../web/src/rules/items/attacks.js";
import { actionDisabledReason } from "../../../../web/src/rules/skills/actions/disabled.js";
import { revertWildShape, transform } from "../../../../web/src/rules/wildShape/wildShape.js";
import { setBattleSurgery, setFleshImplant } from "../../../../web/src/rules/followers/fleshgrafting.js";
import { makeCharacter } from "../../fixtures/characters.js";
import { withDialogs } from "../../helpers/dialogs.js";

// A Druid in leather armour (Defense 2) whose item effects stop counting while transformed.
const druid = (members = {}) => applyDerivedStats(makeCharacter({
  specialization: "Druid",
  focus: 2,
  skills: [{ id: "w", name: "Wild shape", typeTags: ["Focus"], exhausted: false }],
  inventory: [{ id: "inv_l", name: "Leather armor", category: "Armor", defenseValue: 2, equipEffect: "Leather armor: Defense 2" }],
  equippedItems: [{ id: "eq_l", name: "Leather armor", category: "Armor", defenseValue: 2, effect: "Leather armor: Defense 2", inventoryItemId: "inv_l" }],
  ...members,
}));

describe("wild shape", () => {
  test("the form sets Defense, effects and attributes; reverting restores the gear", () => {
    const cases = [
      ["bear: Defense 3, STR +1", "bear", 3, { STR: 4, DEX: 3 }],
      ["wolf: no Defense at all, DEX +1", "wolf", 0, { STR: 3, DEX: 4 }],
    ];
    for (const [why, formId, defense, attributes] of cases) {
      const shaped = applyDerivedStats(transform(druid(), formId, 5));
      assert.deepEqual([shaped.focus, shaped.defense, calculateDefense(shaped).source, displayedDefense(shaped).score], [1, defense, "Wild shape", defense], why);
      assert.equal(getActiveEffectTexts(shaped).some((text) => text.startsWith("Leather")), false, `${why}: items do not count`);
      const { STR, DEX } = getEffectiveAttributes(shaped).effective;
      assert.deepEqual({ STR, DEX }, attributes, why);
      assert.equal(actionDisabledReason(shaped, shaped.skills[0], { kind: "use", label: "Use", cost: 1 }), "Skills cannot be used while in Wild shape.", why);
      const back = applyDerivedStats(revertWildShape(shaped));
      assert.deepEqual([back.wildShape, back.defense, getActiveEffectTexts(back)], [null, 2, ["Leather armor: Defense 2"]], why);
    }
  });

  test("in a beast's shape the Defense line names the form, and the attacks are the beast's own", () => {
    const armed = (c) => ({ ...c, attacks: [{ id: "attack_unarmed", name: "Bare hands", weaponCategory: "bare-hands" }, { id: "att_axe", name: "Axe" }] });
    const cases = [
      ["bear", "Defense from Bear form: 3 (gear gives none in this form)", [["Claws and bite (Bear form)", "STR", "Normal"]]],
      ["wolf", "Defense from Wolf form: 0 (gear gives none in this form)", [["Bite (Wolf form)", "DEX", "Normal"]]],
      ["cat", "Defense from Cat form: 0 (gear gives none in this form)", []],
    ];
    for (const [formId, note, attacks] of cases) {
      const shaped = applyDerivedStats(transform(armed(druid()), formId, 5));
      assert.equal(displayedDefense(shaped).note, note, formId);
      assert.deepEqual(displayedAttacks(shaped).map((a) => [a.name, a.attribute, a.damageType]), attacks, formId);
      const back = applyDerivedStats(revertWildShape(shaped));
      assert.equal(displayedDefense(back).note, "Gear Defense: 2", formId);
      assert.deepEqual(displayedAttacks(back).map((a) => a.name), ["Bare hands", "Axe"], formId);
    }
  });

  test("transforming needs 1 Focus and the own shape; a refusal changes nothing", () => {
    const cases = [
      [druid({ focus: 0 }), "bear", "You need 1 Focus to transform."],
      [transform(druid(), "cat", 1), "bear", "Revert to your own form first."],
      [druid(), "dragon", "Choose a form to take."],
    ];
    for (const [character, formId, message] of cases) {
      const { result, alerts } = withDialogs({}, () => transform(character, formId));
      assert.deepEqual([result, alerts], [null, [message]]);
    }
  });
});

describe("fleshgrafting", () => {
  test("the implant's text joins the active effects; grafts are checked", () => {
    const implanted = setFleshImplant(makeCharacter(), "ironbark_sinew");
    assert.ok(getActiveEffectTexts(implanted).includes("Flesh implant (Ironbark sinew): STR +1"));
    assert.equal(getEffectiveAttributes(implanted).effective.STR, 4);
    assert.deepEqual(setBattleSurgery(makeCharacter(), ["chitin_plates", "bone_blades", "chitin_plates"]).battleSurgeryUpgrades, ["chitin_plates", "bone_blades"]);
    for (const [ids, message] of [[["chitin_plates", "bone_blades", "acid_gland"], "A servant's body takes at most 2 grafts."], [["wings"], "Unknown graft."]]) {
      assert.deepEqual(withDialogs({}, () => setBattleSurgery(makeCharacter(), ids)).alerts, [message]);
    }
  });
});
