import { test } from "node:test";
import assert from "node:assert/strict";

import { VAELMOOR_CLASSES } from "../../../../web/src/data/classes.js";
import { VAELMOOR_SPECIALIZATIONS } from "../../../../web/src/data/specializations.js";
import {
  classLevelsAfterAdvancing,
  eligibleSpecializations,
  specializationAbilitySkills,
} from "../../../../web/src/rules/character/specializations.js";

const CLASS_NAMES = VAELMOOR_CLASSES.map((record) => record.name);

const noLevels = () => Object.fromEntries(CLASS_NAMES.map((name) => [name, 0]));

test("eligibility looks at the class levels after the level being taken", async (t) => {
  const names = (character, levels) => eligibleSpecializations(character, levels).map((record) => record.name);

  await t.test("Cleric 2 and Diplomatic 1 advancing Diplomatic is offered Oracle and nothing needing another class", () => {
    const character = { classLevels: { ...noLevels(), Cleric: 2, Diplomatic: 1 } };
    assert.deepEqual(names(character, classLevelsAfterAdvancing(character.classLevels, "Diplomatic")), ["Oracle"]);
    assert.deepEqual(names(character), []);
  });

  await t.test("four levels in one class, or two pairs, open every satisfied path", () => {
    const levels = { ...noLevels(), Fighter: 4, Rogue: 2, Wizard: 1 };
    assert.deepEqual(names({ classLevels: levels }, levels), ["Warrior", "Ranger"]);
  });

  await t.test("a character with a specialization is never offered another", () => {
    const levels = { ...noLevels(), Cleric: 4 };
    assert.deepEqual(names({ specialization: "Exarch", classLevels: levels }, levels), []);
  });

  await t.test("advancing does not touch the levels passed in", () => {
    const levels = { Cleric: 1 };
    assert.deepEqual(classLevelsAfterAdvancing(levels, "Monk"), { Cleric: 1, Monk: 1 });
    assert.deepEqual(levels, { Cleric: 1 });
  });
});

test("a chosen specialization adds its abilities once", () => {
  const ranger = VAELMOOR_SPECIALIZATIONS.find((record) => record.name === "Ranger");
  const owned = [{ id: "x", name: "Trailblender", origin: "Class" }];
  assert.deepEqual(specializationAbilitySkills(ranger, owned, 1700000000000), [
    {
      id: "spec_animal_follower_1700000000000",
      name: "Animal follower",
      description: ranger.abilities[0].description,
      typeTags: ["Passive"],
      origin: "Specialization",
      exhausted: false,
    },
  ]);
});

// ---------------------------------------------------------------------------------------------
// Gadget functions and Refined wiring
