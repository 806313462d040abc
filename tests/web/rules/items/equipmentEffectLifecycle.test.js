import { test, describe } from "node:test";
import assert from "node:assert/strict";

import {
  restoreEffectsFromReequippedItems,
} from "../../../../web/src/rules/items/equipmentEffectLifecycle.js";
import { makeCharacter } from "../../fixtures/characters.js";

const ARMOR_TEXT = "Disadvantage on DEX tests";
const BOOTS_TEXT = "+1 space with a Movement";
const SHIELD_TEXT = "Rolling 1 on a Defense test negates all incoming damage";
const GADGET_TEXT = "Spring-loaded grapple";
const POTION_TEXT = "Glowing skin";

const inventory = [
  { id: "inv_armor", name: "Splint armor", category: "Armor", equipEffect: ARMOR_TEXT, notes: "Heavy plates." },
  { id: "inv_boots", name: "Windrunner's Boots", category: "Wearable", equipEffect: BOOTS_TEXT, notes: "Soft leather." },
  { id: "inv_shield", name: "Kite shield", category: "Shield", equipEffect: SHIELD_TEXT, notes: "" },
  { id: "inv_gadget", name: "Grapple gauntlet", isGadget: true, gadgetId: "g1", equipEffect: GADGET_TEXT },
];
const armorEntry = { id: "eq_armor", inventoryItemId: "inv_armor", category: "Armor" };
const bootsEntry = { id: "eq_boots", inventoryItemId: "inv_boots" };
const shieldEntry = { id: "eq_shield", inventoryItemId: "inv_shield", category: "Shield" };
const gadgetEntry = { id: "eq_gadget", inventoryItemId: "inv_gadget", isGadget: true, gadgetId: "g1" };

const dismissed = [ARMOR_TEXT, BOOTS_TEXT, SHIELD_TEXT, GADGET_TEXT, POTION_TEXT];

function state(equippedItems, extra = {}) {
  return makeCharacter({
    inventory,
    equippedItems,
    gadgets: [{ id: "g1", deployable: true, deployed: false }],
    temporaryEffects: [{ text: POTION_TEXT, expiresOnLongRest: true }],
    dismissedActiveEffectTexts: dismissed,
    ...extra,
  });
}

const without = (...texts) => dismissed.filter((t) => !texts.includes(t));

describe("re-equip restore", () => {
  const cases = [
    {
      name: "armour put back on restores its text only",
      before: state([bootsEntry]),
      after: state([bootsEntry, armorEntry]),
      expect: without(ARMOR_TEXT),
    },
    {
      name: "putting on boots leaves the armour's text dismissed",
      before: state([]),
      after: state([bootsEntry]),
      expect: without(BOOTS_TEXT),
    },
    {
      name: "boots put on beside armour that stayed on restore the boots' text only",
      before: state([armorEntry]),
      after: state([armorEntry, bootsEntry]),
      expect: without(BOOTS_TEXT),
    },
    {
      name: "a shield equipped but not taken in hand restores nothing",
      before: state([]),
      after: state([shieldEntry]),
      expect: dismissed,
    },
    {
      name: "a shield newly taken in the off hand restores its text",
      before: state([shieldEntry]),
      after: state([shieldEntry], { offHandAttackId: "shield:eq_shield" }),
      expect: without(SHIELD_TEXT),
    },
    {
      name: "a gadget newly deployed restores its text",
      before: state([gadgetEntry]),
      after: state([gadgetEntry], { gadgets: [{ id: "g1", deployable: true, deployed: true }] }),
      expect: without(GADGET_TEXT),
    },
    {
      name: "a deployable gadget equipped while retracted restores nothing",
      before: state([]),
      after: state([gadgetEntry]),
      expect: dismissed,
    },
  ];
  for (const { name, before, after, expect } of cases) {
    test(name, () => {
      assert.deepEqual(restoreEffectsFromReequippedItems(before, after).dismissedActiveEffectTexts, expect);
    });
  }

  test("with nothing dismissed or nothing new, the record comes back untouched", () => {
    const after = state([armorEntry], { dismissedActiveEffectTexts: [] });
    assert.equal(restoreEffectsFromReequippedItems(state([]), after), after);
    const same = state([armorEntry]);
    assert.equal(restoreEffectsFromReequippedItems(state([armorEntry]), same), same);
  });

  test("the potion's dismissed text never returns through equipment", () => {
    const after = restoreEffectsFromReequippedItems(state([]), state([armorEntry, bootsEntry, gadgetEntry]));
    assert.ok(after.dismissedActiveEffectTexts.includes(POTION_TEXT));
  });
});
