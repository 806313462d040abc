import { describe, it } from "node:test";
import assert from "node:assert/strict";

import {
  addCustomItem, buyItem, dropItem, readPrice, readQuantity, sellItem, setItemQuantity,
} from "../../../../web/src/rules/items/inventory.js";
import { equipItem, setMainHand, setOffHand, unequipItem } from "../../../../web/src/rules/items/equipping.js";
import { moveItemToVault } from "../../../../web/src/rules/items/vaultTransfer.js";
import { calculateDefense } from "../../../../web/src/rules/core/rulesEngine.js";
import { getActiveEffectTexts } from "../../../../web/src/rules/core/itemEffects.js";
import { restoreEffectsFromReequippedItems } from "../../../../web/src/rules/items/equipmentEffectLifecycle.js";
import { addTreasureToCharacter } from "../../../../web/src/rules/character/pipeline.js";
import { createUnarmedAttack, findStandardItem } from "../../../../web/src/data/equipment.js";
import { makeCharacter } from "../../fixtures/characters.js";
import { told } from "../../helpers/dialogs.js";

const bought = (coins, ...names) => {
  let character = makeCharacter({ coins, attacks: [createUnarmedAttack()] });
  for (const name of names) character = buyItem(character, findStandardItem(name));
  return character;
};
const itemNamed = (character, name) => character.inventory.find((item) => item.name === name);
const equipNamed = (character, ...names) => names.reduce((c, name) => equipItem(c, itemNamed(c, name).id), character);
const defense = (character) => calculateDefense(character).score;

describe("buying and selling", () => {
  it("pays the price, stacks the same ware and never lets the coins go below 0", () => {
    const character = bought(40, "Longsword", "Torch");
    assert.equal(character.coins, 40 - 15 - 2);
    const more = buyItem(character, findStandardItem("Torch"), 3);
    assert.equal(more.coins, 23 - 6);
    assert.equal(itemNamed(more, "Torch").quantity, 4, "one stack of torches");

    const { result, alerts } = told(() => buyItem(makeCharacter({ coins: 14 }), findStandardItem("Longsword")));
    assert.equal(result, null);
    assert.deepEqual(alerts, ["Longsword costs 15 coins; you have only 14."]);
  });

  it("sells a ware for half its price rounded down, treasure for its coin value, and refuses the worthless", () => {
    const character = bought(100, "Longsword", "Flask of lamp oil");
    const sold = sellItem(character, itemNamed(character, "Longsword").id);
    assert.equal(sold.coins, character.coins + 7);
    assert.equal(itemNamed(sold, "Longsword"), undefined);

    const { result, alerts } = told(() => sellItem(character, itemNamed(character, "Flask of lamp oil").id));
    assert.equal(result, null, "half of 1 coin is nothing");
    assert.match(alerts[0], /Nobody will pay a coin for Flask of lamp oil/);

    const starter = makeCharacter({ coins: 0, inventory: [{ id: "s", name: "Light armor (studded leather)", quantity: 1, category: "Armor", defenseValue: 2 }] });
    assert.equal(sellItem(starter, "s").coins, 10, "an old item without a price sells as the standard ware");

    const rich = addTreasureToCharacter(makeCharacter({ coins: 0 }), { id: "t1", name: "Music box", itemType: "Valuable", baseType: "Music box", valueText: "100 coins" });
    assert.equal(sellItem(rich, rich.inventory[0].id).coins, 100);
  });

  it("refuses negative, fractional and huge typed numbers with a message", () => {
    for (const text of ["-2", "1.5", "0", "abc", ""]) assert.ok(readQuantity(text).error, text);
    assert.match(readQuantity("1000").error, /at most 999/);
    assert.equal(readQuantity(" 12 ").value, 12);
    for (const text of ["-1", "2.5", "1e3"]) assert.ok(readPrice(text).error, text);
    assert.match(readPrice("100001").error, /at most 100000/);
    assert.equal(readPrice("").value, 0);

    const character = bought(100, "Torch");
    const { result, alerts } = told(() => setItemQuantity(character, itemNamed(character, "Torch").id, "-3"));
    assert.equal(result, null);
    assert.equal(alerts.length, 1);
    assert.equal(itemNamed(setItemQuantity(character, itemNamed(character, "Torch").id, "5"), "Torch").quantity, 5);
  });
});

describe("hand-made items", () => {
  it("take the kind the player chose, or the one their words name, and refuse bad numbers", () => {
    const add = (form) => told(() => addCustomItem(makeCharacter(), { quantity: "1", ...form }, 1));
    const cudgel = add({ name: "Heavy cudgel", category: "Weapon", value: "3" }).result.inventory[0];
    assert.deepEqual([cudgel.category, cudgel.attackData.weaponCategory, cudgel.valueInCoins, cudgel.isCustom], ["Weapon", "one-handed-melee", 3, true]);
    const coat = add({ name: "Dragonhide coat", effect: "Defense 3 and considered unarmored", category: "Armor" }).result.inventory[0];
    assert.deepEqual([coat.category, coat.defenseValue], ["Armor", 3]);
    assert.equal(add({ name: "Lucky mail shirt" }).result.inventory[0].category, "Armor");
    for (const [form, message] of [
      [{ name: "  " }, /Give the item a name/],
      [{ name: "Pipe", quantity: "1.5" }, /whole number/],
      [{ name: "Pipe", value: "-1" }, /whole number of coins/],
    ]) {
      const { result, alerts } = add(form);
      assert.equal(result, null);
      assert.match(alerts[0], message);
    }
  });
});

describe("equipping", () => {
  it("armour, a held shield, an unheld shield and two armours give the Defense the rules say", () => {
    const armoured = equipNamed(bought(200, "Leather armor"), "Leather armor");
    assert.equal(defense(armoured), 2);
    assert.ok(getActiveEffectTexts(armoured).some((text) => text.startsWith("Defense 2; Light armor")), "the armour's rule text is active");

    const shielded = equipNamed(bought(200, "Round shield"), "Round shield");
    assert.match(shielded.offHandAttackId, /^shield:eq_/, "a free off hand takes the shield");
    assert.equal(defense(shielded), 1);
    const lowered = setOffHand(shielded, "");
    assert.equal(defense(lowered), 0, "a shield not in the off hand counts for nothing");
    assert.deepEqual(getActiveEffectTexts(lowered), []);

    const both = equipNamed(bought(300, "Leather armor", "Full plate armor"), "Leather armor", "Full plate armor");
    assert.deepEqual(calculateDefense(both), { score: 3, source: "Full plate armor" });
  });

  it("a weapon brings its attack into a free main hand; unequipping takes both and empties the hand", () => {
    const character = equipNamed(bought(100, "Longsword"), "Longsword");
    const attack = character.attacks.find((a) => a.name === "Longsword");
    const entry = character.equippedItems[0];
    assert.equal(entry.attackId, attack.id);
    assert.equal(attack.sourceInventoryItemId, itemNamed(character, "Longsword").id);
    assert.equal(attack.sourceEquippedItemId, entry.id);
    assert.equal(character.mainHandAttackId, attack.id);

    const off = unequipItem(character, itemNamed(character, "Longsword").id);
    assert.deepEqual(off.equippedItems, []);
    assert.deepEqual(off.attacks.map((a) => a.id), ["attack_unarmed"]);
    assert.equal(off.mainHandAttackId, undefined);
  });

  it("a two-handed weapon frees the off hand and keeps it free", () => {
    let character = equipNamed(bought(200, "Round shield", "Greatsword", "Dagger"), "Round shield", "Dagger");
    const greatsword = equipNamed(character, "Greatsword");
    const attack = greatsword.attacks.find((a) => a.name === "Greatsword");
    character = setMainHand(greatsword, attack.id);
    assert.equal(character.offHandAttackId, undefined);
    assert.equal(defense(character), 0);
    const { result, alerts } = told(() => setOffHand(character, `shield:${character.equippedItems[0].id}`));
    assert.equal(result, null);
    assert.match(alerts[0], /Greatsword needs both hands/);
  });

  it("a dismissed armour text returns when that armour is put on again", () => {
    const worn = equipNamed(bought(100, "Leather armor"), "Leather armor");
    const text = getActiveEffectTexts(worn)[0];
    const dismissed = { ...worn, dismissedActiveEffectTexts: [text] };
    const off = unequipItem(dismissed, itemNamed(dismissed, "Leather armor").id);
    const on = equipNamed(off, "Leather armor");
    assert.deepEqual(restoreEffectsFromReequippedItems(off, on).dismissedActiveEffectTexts, []);
  });
});

describe("leaving the inventory", () => {
  it("dropping an equipped stack takes it off as well", () => {
    const character = equipNamed(bought(100, "Longsword"), "Longsword");
    const dropped = dropItem(character, itemNamed(character, "Longsword").id);
    assert.deepEqual(dropped.inventory, []);
    assert.deepEqual(dropped.equippedItems, []);
    assert.equal(dropped.mainHandAttackId, undefined);
  });

  it("one unit goes to the vault as a hand-made entry and comes back the same item", () => {
    const character = buyItem(bought(100), findStandardItem("Longsword"), 2);
    const { character: after, entry } = moveItemToVault(character, itemNamed(character, "Longsword").id, 1730000000000);
    assert.equal(itemNamed(after, "Longsword").quantity, 1);
    assert.match(entry.id, /^vault_from_inventory_1730000000000_/);
    assert.equal(entry.manual, true);
    assert.equal(entry.movedFromInventory, true);
    assert.equal(entry.valueText, "7 coins", "what it sells for");

    const back = addTreasureToCharacter(makeCharacter(), entry);
    const item = back.inventory[0];
    assert.equal(item.category, "Weapon");
    assert.equal(item.attackData.damageType, "Normal (Silver on Crit)", "a plain sword stays plain");
    assert.equal(sellItem(back, item.id).coins, 7);
  });
});
