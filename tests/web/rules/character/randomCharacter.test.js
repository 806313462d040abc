import { describe, test } from "node:test";
import assert from "node:assert/strict";

import {
  FIRST_NAMES,
  PRIMARY_ATTRIBUTE,
  SURNAMES,
  createRandomCharacter,
} from "../../../../web/src/rules/character/randomCharacter.js";
import { BG_TABLE_1_SOCIAL } from "../../../../web/src/data/backgroundTables.js";
import { VAELMOOR_CLASSES } from "../../../../web/src/data/classes.js";
import { VAELMOOR_RACES } from "../../../../web/src/data/races.js";
import { withRandomSource } from "../../../../web/src/rules/core/dice.js";
import { syncAutomaticFollowers } from "../../../../web/src/rules/followers/automaticFollowers.js";
import { calculateMaxHp } from "../../../../web/src/rules/core/rulesEngine.js";
import { normalizeCharacterEquipment } from "../../../../web/src/persistence/storage.js";
import { seeded } from "../../helpers/dice.js";

const classOf = (character) => Object.keys(character.classLevels).find((name) => character.classLevels[name] === 1);

// One generated character per seed, the same on every run.
const SAMPLE = Array.from({ length: 600 }, (_, seed) => withRandomSource(seeded(seed + 1), createRandomCharacter));
const sampleOf = (predicate) => {
  const found = SAMPLE.filter(predicate);
  assert.ok(found.length > 0, "the seeds should cover this case");
  return found;
};

describe("random characters", () => {
  test("every record without gadgets passes normalisation and the follower sync unchanged", () => {
    for (const character of sampleOf((c) => classOf(c) !== "Tinker")) {
      assert.equal(normalizeCharacterEquipment(character), character, `${character.race} ${classOf(character)}`);
      assert.equal(syncAutomaticFollowers(character), character);
    }
  });

  test("identity, levels, money and the background are in range", () => {
    for (const c of SAMPLE) {
      const [first, last] = c.name.split(" ");
      assert.ok(FIRST_NAMES.includes(first) && SURNAMES.includes(last), c.name);
      assert.match(c.id, /^char_\d+_[0-9a-z]{4}$/);
      assert.equal(c.playerName, "Player 1");
      assert.ok(c.coins >= 35 && c.coins <= 59, `coins ${c.coins}`);
      assert.ok(Number.isInteger(c.socialLevel) && c.socialLevel >= 0 && c.socialLevel <= 3);
      assert.deepEqual(Object.keys(c.classLevels).sort(), VAELMOOR_CLASSES.map((k) => k.name).sort());
      assert.equal(Object.values(c.classLevels).reduce((a, b) => a + b, 0), 1);
      assert.deepEqual([c.totalLevel, c.focus, c.currentHp], [1, 0, c.maxHp]);
      assert.equal(c.maxHp, calculateMaxHp(c));
      assert.deepEqual(c.baseAttributes, c.attributes);
      assert.notEqual(c.baseAttributes, c.attributes);
      assert.equal(c.background.notes, `A brave ${c.race} ${classOf(c)} ready for adventure in the Evenfall.`);
      assert.equal(c.background.socialStanding, BG_TABLE_1_SOCIAL[c.background.socialStandingRoll]);
      assert.deepEqual([c.background.hasBackground, c.background.method, c.background.rerollsRemaining], [true, "tables", 3]);
      assert.equal("partyLinks" in c.background || "questions" in c.background, false);
    }
    const seen = (key) => new Set(SAMPLE.map(key)).size;
    assert.equal(seen((c) => c.race), VAELMOOR_RACES.length);
    assert.equal(seen(classOf), 8);
  });

  test("attributes: the primary gets 4, the others 1, 2, 3, 3, 3, then the race adjusts", () => {
    for (const c of sampleOf((ch) => !["Dwarf", "Human", "Halfling"].includes(ch.race))) {
      const primary = PRIMARY_ATTRIBUTE[classOf(c)];
      assert.equal(c.attributes[primary], 4);
      const others = Object.entries(c.attributes).filter(([name]) => name !== primary).map(([, value]) => value);
      assert.deepEqual(others.sort(), [1, 2, 3, 3, 3]);
    }
    for (const c of sampleOf((ch) => ch.race === "Dwarf" || ch.race === "Human")) {
      assert.ok(c.attributes.CON >= 2 && c.attributes.CON <= 5);
    }
    for (const c of sampleOf((ch) => ch.race === "Halfling" && ["Monk", "Rogue"].includes(classOf(ch)))) {
      assert.equal(c.attributes.DEX, 5);
      assert.ok(c.attributes.STR >= 1);
    }
  });

  test("skills: the race's traits, the two class defaults, then one other class skill", () => {
    for (const c of SAMPLE.slice(0, 100)) {
      const race = VAELMOOR_RACES.find((r) => r.name === c.race);
      const klass = VAELMOOR_CLASSES.find((k) => k.name === classOf(c));
      const traits = c.skills.slice(0, race.traits.length);
      assert.deepEqual(traits.map((s) => [s.name, s.origin, s.typeTags]), race.traits.map((t) => [t.name, "Race", ["Passive"]]));
      assert.ok(traits.every((s) => /^trait_[a-z0-9_]+_\d+$/.test(s.id)));
      // A Tinker's gadget functions follow as skills of their own.
      const classSkills = c.skills.slice(race.traits.length).filter((s) => s.origin !== "Tinker Gadget");
      assert.equal(classSkills.length, 3);
      assert.deepEqual(classSkills.slice(0, 2).map((s) => s.name), klass.defaultStartingSkills);
      assert.ok(!klass.defaultStartingSkills.includes(classSkills[2].name));
      assert.match(classSkills[2].id, /_\d+_3rd$/);
      assert.ok(c.skills.every((s) => s.exhausted === false));
    }
  });

  test("a Monk fights bare-handed and wears nothing", () => {
    for (const monk of sampleOf((c) => classOf(c) === "Monk")) {
      assert.deepEqual(monk.attacks.map((a) => a.id), ["attack_unarmed"]);
      assert.deepEqual(monk.equippedItems, []);
    }
  });

  test("weapon, armour and shield are equipped, each backed by its inventory item", () => {
    for (const fighter of sampleOf((c) => classOf(c) === "Fighter")) {
      assert.deepEqual(fighter.equippedItems.map((e) => [e.id, e.category, e.defenseValue]), [
        ["eq_weapon", "Weapon", undefined],
        ["eq_armor", "Armor", 2],
        ["eq_shield", "Shield", 1],
      ]);
      for (const entry of fighter.equippedItems) {
        const item = fighter.inventory.find((i) => i.id === entry.inventoryItemId);
        assert.deepEqual([item.name, item.category, item.equipEffect, item.quantity], [entry.name, entry.category, entry.effect, 1], entry.id);
      }
      const weapon = fighter.attacks.find((a) => a.id === fighter.equippedItems[0].attackId);
      assert.deepEqual(
        [weapon.name, weapon.attribute, weapon.special, weapon.weaponCategory, weapon.sourceInventoryItemId, weapon.sourceEquippedItemId],
        ["One-handed melee weapon", "STR", "Standard melee weapon", "one-handed-melee", "inv_start_weapon", "eq_weapon"],
      );
      assert.equal(fighter.defense, 2);
    }
    for (const rogue of sampleOf((c) => classOf(c) === "Rogue")) {
      const weapon = rogue.attacks[0];
      assert.deepEqual([weapon.attribute, weapon.special, weapon.weaponCategory], ["DEX", "Finesse / Light weapon", "one-handed-melee-light"]);
      assert.equal(rogue.equippedItems[1].effect, "Defense 2; light armor");
      assert.deepEqual(rogue.inventory.find((i) => i.id === "inv_start_weapon").attackData.attribute, "DEX");
    }
    for (const caster of sampleOf((c) => ["Wizard", "Warlock"].includes(classOf(c)))) {
      assert.deepEqual(caster.equippedItems.map((e) => e.name), ["Quarterstaff (wooden staff)"]);
      assert.equal(caster.attacks[0].weaponCategory, "two-handed-melee");
    }
  });

  test("racial choices are left to the sheet", () => {
    for (const genasi of sampleOf((c) => c.race === "Genasi")) {
      assert.equal("genasiElement" in genasi, false);
    }
  });

  test("a Tinker starts with the Gunblade guardian and a mechling; nobody else has either", () => {
    for (const c of SAMPLE) {
      const isTinker = classOf(c) === "Tinker";
      assert.equal("mechling" in c, isTinker);
      assert.equal(c.followers.some((f) => f.id === "mechling_companion"), isTinker);
      assert.deepEqual(c.gadgets.map((g) => [g.id, g.name, g.totalComplexity]), isTinker ? [["gadget_starter", "Gunblade guardian", 4]] : []);
    }
    const tinker = sampleOf((c) => classOf(c) === "Tinker")[0];
    assert.deepEqual(tinker.gadgets[0].functions, ["Tinker's weapon", "Luminescence", "Light folding armor"]);
    assert.equal(syncAutomaticFollowers(tinker), tinker);
  });

  test("a Warlock's record is already migrated, with no servant called yet", () => {
    for (const warlock of sampleOf((c) => classOf(c) === "Warlock")) {
      assert.deepEqual([warlock.evenfallRosterMigrated, warlock.followers], [true, []]);
    }
  });
});
