import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { ATTRIBUTE_CODES } from "../../../../web/src/data/attributes.js";
import { VAELMOOR_CLASSES } from "../../../../web/src/data/classes.js";
import { VAELMOOR_RACES } from "../../../../web/src/data/races.js";
import {
  SPECIALIST_SKILL, applyAutoLevelUp, applyManualLevelUp, autoLevelMessage, levelUpPlan, skillBlurb,
} from "../../../../web/src/rules/character/levelUp.js";
import { createRandomCharacter } from "../../../../web/src/rules/character/randomCharacter.js";
import { chooseSpecialization, specializationChoices } from "../../../../web/src/rules/sheet/specialization.js";
import { calculateMaxHp } from "../../../../web/src/rules/core/rulesEngine.js";
import { withRandomSource } from "../../../../web/src/rules/core/dice.js";
import { normalizeCharacterEquipment } from "../../../../web/src/persistence/repairs.js";
import { classLevels, makeCharacter } from "../../fixtures/characters.js";
import { seeded } from "../../helpers/dice.js";
import { withDialogs } from "../../helpers/dialogs.js";

const NOW = 1_700_000_000_000;
const classOf = (name) => VAELMOOR_CLASSES.find((record) => record.name === name);
const template = (className, name) => classOf(className).skills.find((skill) => skill.name === name);
const owned = (className, name, extra = {}) => ({ ...template(className, name), id: `${template(className, name).id}_1`, origin: "Class", exhausted: false, ...extra });
const names = (skills) => skills.map((skill) => skill.name);

function fighter(level, extra = {}) {
  return makeCharacter({
    totalLevel: level,
    classLevels: classLevels({ Fighter: level }),
    skills: [owned("Fighter", "Assault"), owned("Fighter", "Grinding teeth")],
    ...extra,
  });
}

describe("level up: what may be learned", () => {
  test("a Halfling never sees Acrobat, neither as a class skill nor as the third", () => {
    for (const levels of [classLevels(), classLevels({ Rogue: 2 })]) {
      const halfling = makeCharacter({ race: "Halfling", classLevels: levels, totalLevel: 2 });
      const plan = levelUpPlan(halfling, { selectedClass: "Rogue", classPicks: ["rogue_acrobat"], bonusClass: "Rogue", bonusPick: "rogue_acrobat" });
      assert.ok(!names(plan.classOptions).includes("Acrobat"));
      assert.ok(!plan.bonusOptions.some(({ skill }) => skill.name === "Acrobat"));
      assert.deepEqual(plan.validClassPicks, []);
      assert.equal(plan.validBonus, null);
    }
    // The auto level never gives it either.
    const halfling = makeCharacter({ race: "Halfling", totalLevel: 1, classLevels: classLevels({ Rogue: 1 }), skills: [owned("Rogue", "Duelist"), owned("Rogue", "Sneak attack")] });
    withRandomSource(seeded(5), () => {
      let character = halfling;
      for (let level = 2; level <= 10; level += 1) character = applyAutoLevelUp(character, NOW + level).character;
      assert.ok(!names(character.skills).includes("Acrobat"), names(character.skills).join());
    });
  });

  test("a first level in a class: known defaults are replaced; a racial copy counts only with the same rules", () => {
    const cure = template("Cleric", "Cure wounds");
    const racialCure = { ...cure, id: "racial_holy_blooded_cleric_cure_wounds", origin: "Race", description: `  ${cure.description.toUpperCase()} ` };
    const sameRules = makeCharacter({ race: "Holy-blooded", classLevels: classLevels({ Fighter: 1 }), skills: [racialCure] });
    const plan = levelUpPlan(sameRules, { selectedClass: "Cleric" });
    assert.deepEqual(names(plan.duplicatedDefaults), ["Cure wounds"]);
    assert.equal(plan.requiredPicks, 1);
    assert.ok(!names(plan.classOptions).includes("Banish undead"), "defaults are granted, not listed");
    const done = applyManualLevelUp(sameRules, { selectedClass: "Cleric", classPicks: ["cleric_bless"], bonusClass: "Fighter", bonusPick: "fighter_archery" }, NOW);
    assert.deepEqual(names(done.skills), ["Cure wounds", "Banish undead", "Bless", "Archery"]);

    const otherRules = makeCharacter({ race: "Holy-blooded", classLevels: classLevels({ Fighter: 1 }), skills: [{ ...racialCure, description: "A different prayer." }] });
    const regranted = levelUpPlan(otherRules, { selectedClass: "Cleric" });
    assert.equal(regranted.requiredPicks, 0);
    const second = applyManualLevelUp(otherRules, { selectedClass: "Cleric", bonusClass: "Cleric", bonusPick: "cleric_bless" }, NOW);
    assert.deepEqual(names(second.skills), ["Cure wounds", "Banish undead", "Cure wounds", "Bless"]);
  });

  test("the third skill: any class the character will have, never a granted default or a class pick", () => {
    const character = fighter(1);
    const choices = { selectedClass: "Cleric", classPicks: [], bonusClass: "Cleric", bonusPick: "cleric_banish_undead" };
    assert.equal(levelUpPlan(character, choices).validBonus, null, "a default of the new class is granted anyway");
    const existing = { selectedClass: "Fighter", classPicks: ["fighter_archery", "fighter_combo"], bonusClass: "Fighter", bonusPick: "fighter_archery" };
    assert.equal(levelUpPlan(character, existing).validBonus, null, "already a class pick");
    assert.equal(levelUpPlan(character, { ...existing, bonusClass: "Wizard", bonusPick: "wizard_light" }).bonusClass, "Fighter", "an unknown class falls back");
    assert.equal(levelUpPlan(character, { ...existing, bonusPick: "fighter_assault" }).validBonus, null, "already known");
    const plan = levelUpPlan(character, { ...existing, bonusPick: "fighter_parry" });
    assert.equal(plan.canConfirm, true);
    assert.deepEqual(plan.knownClassesAfter, ["Fighter"]);
  });

  test("Specialist is offered at 10 once nothing else is left, and only once", () => {
    const all = classOf("Fighter").skills;
    const leftOut = ["fighter_archery", "fighter_combo"];
    const character = fighter(9, { skills: all.filter((skill) => !leftOut.includes(skill.id)).map((skill) => owned("Fighter", skill.name)) });
    const choices = { selectedClass: "Fighter", classPicks: leftOut, bonusClass: "Fighter", bonusPick: SPECIALIST_SKILL.id };
    const plan = levelUpPlan(character, choices);
    assert.equal(plan.specialistOffered, true);
    assert.equal(levelUpPlan(character, { ...choices, classPicks: [leftOut[0]] }).specialistOffered, false, "not before the class picks are complete");
    assert.equal(levelUpPlan({ ...character, totalLevel: 8 }, choices).specialistOffered, false, "only at 10");
    const done = applyManualLevelUp(character, choices, NOW);
    assert.deepEqual(names(done.skills).slice(-3), ["Archery", "Combo", "Specialist"]);
    assert.equal(done.maxHp, calculateMaxHp({ ...done, skills: done.skills.filter((s) => s.name !== "Specialist") }) + 2);
    const again = levelUpPlan({ ...character, skills: [...character.skills, { ...SPECIALIST_SKILL }] }, choices);
    assert.equal(again.specialistOffered, false);
    const auto = withRandomSource(() => 0.1, () => applyAutoLevelUp(character, NOW));
    assert.equal(auto.character.skills.filter((s) => s.name === "Specialist").length, 1);
    assert.equal(auto.character.skills.find((s) => s.name === "Specialist").id, "bonus_specialist");
  });

  test("a specialization is offered as soon as the levels after meet it, taken once and for good", () => {
    const character = makeCharacter({ totalLevel: 3, classLevels: classLevels({ Cleric: 2, Fighter: 1 }), skills: [owned("Cleric", "Banish undead")] });
    const choices = { selectedClass: "Fighter", classPicks: ["fighter_archery", "fighter_combo"], bonusClass: "Fighter", bonusPick: "fighter_parry", specialization: "Paladin" };
    const plan = levelUpPlan(character, choices);
    assert.ok(names(plan.eligible).includes("Paladin"));
    assert.ok(plan.eligible.every((option) => Object.keys(option.requirements).every((name) => ["Cleric", "Fighter"].includes(name))));
    assert.ok(!names(levelUpPlan(character, { ...choices, selectedClass: "Monk" }).eligible).includes("Paladin"));
    const done = applyManualLevelUp(character, choices, NOW);
    assert.equal(done.specialization, "Paladin");
    assert.deepEqual(done.skills.filter((s) => s.origin === "Specialization").map((s) => s.id), ["spec_divine_grace_1700000000000", "spec_heavybound_casting_1700000000000"]);
    assert.deepEqual(levelUpPlan(done, { selectedClass: "Cleric" }).eligible, [], "never offered again");
    // The sheet's own choice agrees: one specialization, for good.
    assert.deepEqual(specializationChoices(done), []);
    assert.equal(withDialogs({}, () => chooseSpecialization(done, "Warrior")).result, null);
    assert.ok(names(specializationChoices({ ...character, classLevels: classLevels({ Cleric: 2, Fighter: 2 }) })).includes("Paladin"));
    assert.equal(applyManualLevelUp(done, { selectedClass: "Cleric", classPicks: ["cleric_bless", "cleric_commune"], bonusClass: "Cleric", bonusPick: "cleric_devotion", specialization: "Exarch" }, NOW).specialization, "Paladin");
  });
});

describe("level up: attributes and hit points", () => {
  test("boosts at 3, 6 and 9 only, by one, up to 5; a boost is required while one is possible", () => {
    const at = (level, attributes) => fighter(level, { attributes });
    const spread = { STR: 4, DEX: 5, CON: 3, INT: 1, WIS: 2, CHA: 3 };
    const choices = { selectedClass: "Fighter", classPicks: ["fighter_archery", "fighter_combo"], bonusClass: "Fighter", bonusPick: "fighter_parry" };
    assert.equal(levelUpPlan(at(2, spread), choices).canConfirm, false, "level 3 asks for a boost");
    assert.equal(levelUpPlan(at(2, spread), { ...choices, boost: "DEX" }).canConfirm, false, "an attribute at 5 cannot be chosen");
    assert.equal(applyManualLevelUp(at(2, spread), { ...choices, boost: "STR" }, NOW).attributes.STR, 5);
    assert.deepEqual(applyManualLevelUp(at(3, spread), { ...choices, boost: "STR" }, NOW).attributes, spread, "no boost at 4");
    const maxed = Object.fromEntries(ATTRIBUTE_CODES.map((code) => [code, 5]));
    assert.equal(levelUpPlan(at(5, maxed), choices).canConfirm, true, "nothing to boost, nothing asked");
  });

  test("current HP rises by the gain, at least 2, and never above the new maximum", () => {
    const choices = { selectedClass: "Fighter", classPicks: ["fighter_archery", "fighter_combo"], bonusClass: "Fighter", bonusPick: "fighter_parry" };
    const base = fighter(1);
    const computed = calculateMaxHp(base);
    const cases = [
      // [stored maximum, current HP, expected current HP after]
      [computed, 3, 5],
      [computed + 1, 3, 5],
      [computed + 1, computed + 1, computed + 2],
      [computed, computed, computed + 2],
      [computed - 4, 2, 8],
    ];
    for (const [maxHp, currentHp, expected] of cases) {
      const done = applyManualLevelUp({ ...base, maxHp, currentHp }, choices, NOW);
      assert.equal(done.maxHp, computed + 2);
      assert.equal(done.currentHp, expected, `stored ${maxHp}, current ${currentHp}`);
      assert.ok(done.currentHp <= done.maxHp);
    }
  });

  test("at level 10 nothing advances", () => {
    const top = fighter(10);
    assert.equal(levelUpPlan(top, { selectedClass: "Fighter" }).canConfirm, false);
    assert.equal(applyManualLevelUp(top, { selectedClass: "Fighter" }, NOW), null);
    assert.equal(applyAutoLevelUp(top, NOW), null);
  });
});

describe("level up at random", () => {
  test("500 automatic levels from random characters keep every rule", () => {
    const problems = [];
    let levels = 0;
    withRandomSource(seeded(2024), () => {
      for (let n = 0; levels < 500; n += 1) {
        let character = createRandomCharacter();
        const racial = new Set(VAELMOOR_RACES.find((race) => race.name === character.race).traits.map((trait) => trait.name));
        while (character.totalLevel < 10) {
          const result = applyAutoLevelUp(character, NOW + levels);
          levels += 1;
          // What the screen hands over: the record after the storage repairs.
          const next = normalizeCharacterEquipment(result.character);
          const where = `character ${n} at ${next.totalLevel}`;
          if (normalizeCharacterEquipment(next) !== next) problems.push(`${where}: repaired again`);
          const sum = Object.values(next.classLevels).reduce((a, b) => a + b, 0);
          if (sum !== next.totalLevel || next.totalLevel !== character.totalLevel + 1) problems.push(`${where}: levels sum to ${sum}`);
          if (Object.values(next.attributes).some((value) => value > 5)) problems.push(`${where}: attribute above 5`);
          if (next.currentHp > next.maxHp || next.currentHp < character.currentHp + Math.min(2, next.maxHp - character.currentHp)) {
            problems.push(`${where}: HP ${character.currentHp} -> ${next.currentHp} / ${next.maxHp}`);
          }
          if (character.specialization && next.specialization !== character.specialization) problems.push(`${where}: specialization replaced`);
          const counts = new Map();
          for (const skill of next.skills) counts.set(skill.name, (counts.get(skill.name) ?? 0) + 1);
          for (const [name, count] of counts) {
            const allowed = racial.has(name) || next.skills.some((s) => s.name === name && s.origin === "Race") ? 2 : 1;
            if (count > allowed) problems.push(`${where}: ${count} × ${name}`);
          }
          if (!result.message.startsWith(`\u2605 Auto Level Up Complete (Level ${next.totalLevel})!`)) problems.push(`${where}: message`);
          character = next;
        }
      }
    });
    assert.ok(levels >= 500);
    assert.deepEqual(problems, []);
  });

  test("the message names the class, the new skills, the boost and the specialization", () => {
    const text = autoLevelMessage({ target: 4, chosenClass: "Cleric", classLevel: 4, newSkills: [{ name: "Bless" }, { name: "Commune" }], boosted: "WIS", specialization: "Exarch" });
    assert.equal(text, "\u2605 Auto Level Up Complete (Level 4)!\n- Advanced in Cleric (now Lv.4)\n- Learned 2 new skill(s): Bless, Commune\n- Boosted WIS +1\n- Acquired Specialization: Exarch");
    assert.equal(autoLevelMessage({ target: 2, chosenClass: "Monk", classLevel: 1, newSkills: [] }).split("\n").length, 3);
  });

  test("Tinker skills show the functions they unlock", () => {
    assert.match(skillBlurb(template("Tinker", "Sneaky Functions")), /, /);
    assert.equal(skillBlurb(template("Fighter", "Parry")), template("Fighter", "Parry").description);
  });
});
