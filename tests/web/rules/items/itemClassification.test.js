import { describe, it } from "node:test";
import assert from "node:assert/strict";

import {
  classifyItem,
  inferEquipmentCategory,
  inferItemClassification,
  inferWeaponCategory,
} from "../../../../web/src/rules/items/itemClassification.js";
import {
  ADVENTURING_GEAR,
  SHOP_SECTIONS,
  STANDARD_EQUIPMENT,
  WEAPON_CATEGORIES,
  createStartingInventory,
  findGearByShopCode,
} from "../../../../web/src/data/equipment.js";

describe("weapon category rule", () => {
  it("takes the first matching group of words from name and special text", () => {
    const cases = [
      ["Bare hands (Fists / Kicks)", "", "bare-hands"],
      ["Iron fist gauntlet", "", "bare-hands"],
      ["Shortbow", "", "two-handed-ranged"],
      ["Sling", "", "two-handed-ranged"],
      ["Dagger", "Thrown", "one-handed-ranged"],
      ["Javelin", "", "one-handed-ranged"],
      ["Greatsword", "", "two-handed-melee"],
      ["Boar spear", "", "two-handed-melee"],
      ["Rapier", "", "one-handed-melee-light"],
      ["Stiletto", "Light weapon", "one-handed-melee-light"],
      ["Spiked shield", "", "shield"],
      ["Longsword", "Standard melee weapon", "one-handed-melee"],
      ["", undefined, "one-handed-melee"],
    ];
    for (const [name, special, expected] of cases) {
      assert.equal(inferWeaponCategory(name, special), expected, `${name} / ${special}`);
    }
  });
});

describe("equipment category rule", () => {
  it("reads shield, then armour, then weapon words or an attack", () => {
    const cases = [
      ["Tower shield", "", false, "Shield"],
      ["Shield of leather", "", false, "Shield"],
      ["Studded leather", "", false, "Armor"],
      ["Coat", "Chain mail under a wool coat", false, "Armor"],
      ["Battle axe", "", false, "Weapon"],
      ["Walking stick", "", true, "Weapon"],
      ["Lantern", "Burns all night", false, "Gear"],
    ];
    for (const [name, notes, hasAttack, expected] of cases) {
      assert.equal(inferEquipmentCategory(name, notes, hasAttack), expected, name);
    }
  });
});

describe("item classification", () => {
  it("classifies treasure by its base type and deals Silver damage with magical weapons", () => {
    const treasure = (itemType, baseType, effects = []) => ({ name: "X", treasureData: { itemType, baseType, effects } });
    const cases = [
      [treasure("Wielded", "Rapier"), "Weapon", undefined, ["DEX", "one-handed-melee-light", true]],
      [treasure("Wielded", "Bow"), "Weapon", undefined, ["DEX", "two-handed-ranged", false]],
      [treasure("Wielded", "Greataxe"), "Weapon", undefined, ["STR", "two-handed-melee", true]],
      [treasure("Wielded", "Orb"), "Gear", undefined, null],
      [treasure("Worn", "Full plate armor"), "Armor", 3, null],
      [treasure("Worn", "Kite shield"), "Shield", 1, null],
      [treasure("Worn", "Ring"), "Gear", undefined, null],
      [treasure("Consumable", "Potion"), "Consumable", undefined, null],
      [treasure("Wondrous", "Wondrous item", ["Wondrous effect: a floating shield that needs no hands"]), "Shield", undefined, null],
    ];
    for (const [item, category, defenseValue, attack] of cases) {
      const result = inferItemClassification(item, { magical: true });
      const label = item.treasureData.baseType;
      assert.equal(result.category, category, label);
      assert.equal(result.defenseValue, defenseValue, label);
      if (attack) {
        const { attribute, weaponCategory, isMelee, damageType, sourceBaseType } = result.attackData;
        assert.deepEqual([attribute, weaponCategory, isMelee], attack, label);
        assert.equal(damageType, "Silver", label);
        assert.equal(sourceBaseType, label);
      } else {
        assert.equal(result.attackData, undefined, label);
      }
    }
  });

  it("classifies the real names and treasures players carry", () => {
    const treasure = (name, itemType, baseType, effects = []) => ({ name, treasureData: { name, itemType, baseType, effects } });
    const cases = [
      [{ name: "Longbow" }, false, "Weapon", undefined, { attribute: "DEX", isMelee: false, weaponCategory: "two-handed-ranged", damageType: "Normal (Silver on Crit)" }],
      [treasure("Kite shield of Guarding Hand", "Worn", "Kite shield", ["+1 Defense [Defense 2]"]), true, "Shield", 2, null],
      [{ name: "Chain shirt" }, false, "Armor", 2, null],
      [{ name: "Full plate armor" }, false, "Armor", 3, null],
      [treasure("Ecstatic Draught of Healing", "Consumable", "Potion", ["Heals 5 HP (rolled 1d6 = 3 + 2)"]), true, "Consumable", undefined, null],
      [treasure("Painting", "Valuable", "Painting", ["Valuable item: Painting"]), true, "Gear", undefined, null],
      [treasure("Artifact", "Wondrous", "Wondrous item", ["Wondrous effect: A floating shield that needs no hands to wield."]), true, "Shield", undefined, null],
      [treasure("Artifact", "Wondrous", "Wondrous item", ["Wondrous effect: A sun mace, a 1H or 2H melee weapon dealing Silver damage."]), true, "Weapon", undefined,
        { attribute: "STR", isMelee: true, weaponCategory: "one-handed-melee", damageType: "Silver", versatileTwoHanded: true }],
      [treasure("Artifact", "Wondrous", "Wondrous item", ["Wondrous effect: A bottled cloud that rains for 1 hour in a 100-space radius, 1 use."]), true, "Consumable", undefined, null],
      [treasure("Portal", "Ritual", "Ritual"), true, "Gear", undefined, null],
      [treasure("Steelhide Ring", "Worn", "Ring", ["Defense 2 and considered unarmored"]), true, "Gear", 2, null],
    ];
    for (const [item, magical, category, defenseValue, attack] of cases) {
      const result = inferItemClassification(item, { magical });
      const label = item.name;
      assert.equal(result.category, category, label);
      assert.equal(result.defenseValue, defenseValue, label);
      if (attack) {
        for (const [member, value] of Object.entries(attack)) assert.equal(result.attackData[member], value, `${label}: ${member}`);
      } else {
        assert.equal(result.attackData, undefined, label);
      }
    }
  });

  it("keeps what an item already states and reads standard gear from the table", () => {
    const stated = { name: "Longsword", category: "Gear", defenseValue: 0, attackData: { weaponCategory: "shield" } };
    assert.deepEqual(inferItemClassification(stated), {
      category: "Gear",
      defenseValue: 0,
      attackData: stated.attackData,
    });
    const longsword = inferItemClassification({ name: " longsword " });
    assert.equal(longsword.category, "Weapon");
    assert.equal(longsword.attackData.damageType, "Normal (Silver on Crit)");
    assert.equal(inferItemClassification({ name: "Scale mail", notes: "+1 Defense [Defense 3]" }).defenseValue, 3);
  });

  it("returns the same item when there is nothing to add", () => {
    const rope = { id: "r", name: "Rope (50 ft.)", category: "Gear" };
    assert.equal(classifyItem(rope), rope);
    const gadget = { id: "g", name: "Sword gadget", category: "Gadget", isGadget: true };
    assert.equal(classifyItem(gadget), gadget);
    const mace = classifyItem({ id: "m", name: "Mace" });
    assert.equal(classifyItem(mace), mace);
  });
});

describe("standard equipment", () => {
  it("gives every gear item its own d66 shop code", () => {
    const codes = ADVENTURING_GEAR.map((item) => item.shopD66);
    assert.equal(new Set(codes).size, codes.length);
    assert.ok(codes.every((code) => /^[1-6][1-6]$/.test(String(code))));
    assert.equal(findGearByShopCode(34).name, "Torch");
    assert.equal(findGearByShopCode(66).name, "A week's worth of food rations");
  });

  it("every ware has a unique id and name, a whole price, prose notes and the data its kind needs", () => {
    const errors = [];
    const seen = new Set();
    for (const record of STANDARD_EQUIPMENT) {
      for (const key of [record.id, record.name.toLowerCase()]) {
        if (seen.has(key)) errors.push(`${key}: duplicate`);
        seen.add(key);
      }
      if (!Number.isInteger(record.valueInCoins) || record.valueInCoins < 1) errors.push(`${record.id}: price`);
      if (!/^[A-Z].{20,}[.!]$/.test(record.notes)) errors.push(`${record.id}: notes`);
      if (record.category === "Weapon" && !WEAPON_CATEGORIES.includes(record.attackData?.weaponCategory)) errors.push(`${record.id}: attack`);
      if (["Armor", "Shield"].includes(record.category) && !(record.defenseValue >= 1)) errors.push(`${record.id}: Defense`);
      if (record.category === "Consumable" && !record.use) errors.push(`${record.id}: use`);
    }
    assert.deepEqual(errors, []);
    const sold = SHOP_SECTIONS.flatMap((section) => section.items);
    const categories = new Set(sold.filter((r) => r.attackData).map((r) => r.attackData.weaponCategory));
    for (const category of WEAPON_CATEGORIES.filter((c) => c !== "bare-hands" && c !== "shield")) {
      assert.ok(categories.has(category), `the shop sells a ${category} weapon`);
    }
    assert.ok(sold.some((r) => r.attackData?.versatileTwoHanded), "and a versatile one");
    assert.ok(sold.some((r) => r.category === "Armor" && r.defenseValue === 3), "and heavy armour");
  });

  it("hands out a fresh starting inventory each time", () => {
    const first = createStartingInventory();
    first[0].quantity = 99;
    assert.notEqual(createStartingInventory()[0].quantity, 99);
    assert.equal(new Set(first.map((item) => item.id)).size, first.length);
  });
});
