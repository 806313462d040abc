import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { STANDARD_ARMOR, STANDARD_WEAPONS } from "../../../../web/src/data/equipment.js";
import { CLASS_NAMES } from "../../../../web/src/data/classes.js";
import {
  DEFAULT_LAYOUT,
  newCharacter,
  startingGear,
} from "../../../../web/src/rules/character/newCharacter.js";

const sword = STANDARD_WEAPONS.find((record) => record.id === "weapon_longsword");
const leather = STANDARD_ARMOR.find((record) => record.id === "armor_leather");
const WEAPON = { name: "One-handed melee weapon (longsword)", attackData: sword.attackData };
const ARMOR = { name: leather.name, effect: "Defense 2", defenseValue: leather.defenseValue };

// Every equipped entry is backed by an inventory item of its name, and the weapon's attack and
// its equipped entry point at each other: what the sheet's unequip and attack rules rely on.
function wiringProblems({ equippedItems, inventory, attacks }) {
  const problems = [];
  for (const entry of equippedItems) {
    const item = inventory.find((candidate) => candidate.id === entry.inventoryItemId);
    if (!item || item.name !== entry.name) problems.push(`${entry.id} has no inventory item`);
    if (entry.attackId && !attacks.some((attack) => attack.id === entry.attackId && attack.sourceEquippedItemId === entry.id)) {
      problems.push(`${entry.id} names a missing attack`);
    }
  }
  if (attacks.at(-1)?.id !== "attack_unarmed") problems.push("bare hands are not the last attack");
  return problems;
}

describe("starting gear", () => {
  const cases = [
    ["nothing", {}, 0],
    ["a weapon only", { weapon: WEAPON }, 1],
    ["armour only", { armor: ARMOR }, 1],
    ["weapon, armour and shield", { weapon: WEAPON, armor: ARMOR, shield: { ...ARMOR, name: "Round shield", defenseValue: 1 } }, 3],
  ];
  for (const [name, gear, pieces] of cases) {
    test(`${name}: each piece equipped, carried and wired`, () => {
      const wired = startingGear(gear);
      assert.equal(wired.equippedItems.length, pieces);
      assert.deepEqual(wiringProblems(wired), []);
    });
  }

  test("the weapon's attack is named without its examples and tests the weapon's attribute", () => {
    const [attack] = startingGear({ weapon: WEAPON }).attacks;
    assert.equal(attack.name, "One-handed melee weapon");
    assert.equal(attack.attribute, "STR");
    assert.equal(startingGear({ weapon: WEAPON }).equippedItems[0].effect, "Main weapon (STR test)");
  });
});

describe("a new character", () => {
  const choices = {
    id: "char_1_test",
    now: 1,
    name: "Tess",
    race: "Human",
    className: "Rogue",
    attributes: { STR: 2, DEX: 4, CON: 3, INT: 2, WIS: 2, CHA: 1 },
    gear: { weapon: WEAPON, armor: ARMOR },
    skills: [],
    focus: 0,
    coins: 40,
    socialLevel: 1,
    background: { hasBackground: false },
  };

  test("is first level in its class only, at full HP, with its own copy of the attributes", () => {
    const character = newCharacter(choices);
    assert.deepEqual(Object.keys(character.classLevels), [...CLASS_NAMES]);
    assert.deepEqual(Object.entries(character.classLevels).filter(([, level]) => level > 0), [["Rogue", 1]]);
    assert.equal(character.currentHp, character.maxHp);
    assert.ok(character.maxHp > 0);
    assert.notEqual(character.baseAttributes, character.attributes);
    assert.deepEqual(character.baseAttributes, choices.attributes);
  });

  test("stated HP and Defense win over the worked-out ones; both layouts hold the same members", () => {
    const stated = newCharacter({ ...choices, maxHp: 11, defense: 4 }, DEFAULT_LAYOUT);
    assert.equal(stated.maxHp, 11);
    assert.equal(stated.currentHp, 11);
    assert.equal(stated.defense, 4);
    assert.deepEqual(Object.keys(stated).sort(), Object.keys(newCharacter({ ...choices, maxHp: 11, defense: 4 })).sort());
  });
});
