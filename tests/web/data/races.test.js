import { test } from "node:test";
import assert from "node:assert/strict";

import { VAELMOOR_CLASSES } from "../../../web/src/data/classes.js";
import {
  ELEMENT_TYPES,
  RACIAL_ACTIONS,
  RACIAL_CLASS_GRANTS,
  SHAPECHANGER_ANIMALS,
  VAELMOOR_RACES,
  isClassSkillCopy,
} from "../../../web/src/data/races.js";

// Transcribed from the race table: name, category, trait names.
const RACE_TABLE = [
  ["Elf", "Classic", "Elven resolve", "Mystic sight"],
  ["Dwarf", "Classic", "Rock solid", "Stoneblood"],
  ["Half-elf", "Classic", "Charming presence", "Elven heritage"],
  ["Halfling", "Classic", "Acrobat", "Brave"],
  ["Human", "Classic", "Adaptable", "Diehard"],
  ["Birdfolk", "Exotic", "Claws", "Wings"],
  ["Catfolk", "Exotic", "Agile", "Claws"],
  ["Dark elf", "Exotic", "Darkvision", "Evenfall blood"],
  ["Draconian", "Exotic", "Claws", "Draconic heritage"],
  ["Eladrin", "Exotic", "Sense aura", "Telepathy"],
  ["Genasi", "Exotic", "Genie bolt", "Genie heritage"],
  ["Half-orc", "Exotic", "Enduring", "Short-tempered"],
  ["Holy-blooded", "Exotic", "Cure wounds", "Resistant to Chaos"],
  ["Gnome", "Exotic", "Animal speech", "Light"],
  ["Lizardman", "Exotic", "Amphibian", "Brave"],
  ["Plantfolk", "Exotic", "Long breath", "Plant toughness"],
  ["Shapechanger", "Exotic", "Animal form", "Hybrid form"],
  ["Unholy-blooded", "Exotic", "Grave's touch", "Resistant to Chaos"],
];

const COPY_TRAITS = ["Acrobat", "Sense aura", "Genie bolt", "Cure wounds", "Animal speech", "Light", "Grave's touch"];

const COPY_TEXT = /you gain (?:the )?.+ skill from the .+ class/i;

const classRecord = (name) => VAELMOOR_CLASSES.find((record) => record.name === name);

test("the race table matches the rules table", () => {
  const problems = [];
  if (VAELMOOR_RACES.length !== RACE_TABLE.length) problems.push(`${VAELMOOR_RACES.length} races`);
  RACE_TABLE.forEach(([name, category, trait1, trait2], index) => {
    const record = VAELMOOR_RACES[index] ?? {};
    const actual = [record.name, record.category, ...(record.traits ?? []).map((trait) => trait.name)];
    if (JSON.stringify(actual) !== JSON.stringify([name, category, trait1, trait2])) {
      problems.push(`#${index + 1}: ${JSON.stringify(actual)}`);
    }
    if (typeof record.description !== "string" || record.description.length < 60) problems.push(`${name}: description`);
    for (const trait of record.traits ?? []) {
      if (typeof trait.description !== "string" || trait.description.length < 30) problems.push(`${name} / ${trait.name}: text`);
      // Only the seven copying traits may read as a class-skill copy.
      if (COPY_TEXT.test(trait.description) !== COPY_TRAITS.includes(trait.name)) {
        problems.push(`${name} / ${trait.name}: copy text ${COPY_TEXT.test(trait.description) ? "present" : "missing"}`);
      }
    }
  });
  const bonuses = VAELMOOR_RACES.filter((record) => record.conBonus || record.hpBonus)
    .map((record) => [record.name, record.conBonus ?? null, record.hpBonus ?? null]);
  assert.deepEqual(problems, []);
  assert.deepEqual(bonuses, [["Dwarf", 1, null], ["Human", null, 1], ["Half-orc", null, 2]]);
  assert.deepEqual(ELEMENT_TYPES, ["Acid", "Chaos", "Cold", "Fire", "Lightning"]);
  assert.deepEqual(SHAPECHANGER_ANIMALS.map((animal) => `${animal.name}:${animal.group}`), [
    "Bear:ursid", "Carp:aquatic", "Cat:feline", "Crane:flying", "Dog:canine", "Fox:canine",
    "Hare:leporid", "Raccoon:rodent", "Rat:rodent", "Toad:aquatic", "Wolf:canine",
  ]);
});

test("racial grants and actions point at skills and traits that exist", () => {
  const dangling = [];
  for (const grant of RACIAL_CLASS_GRANTS) {
    if (!classRecord(grant.className)?.skills.some((skill) => skill.name === grant.skillName)) {
      dangling.push(`${grant.race}: ${grant.className} has no "${grant.skillName}"`);
    }
  }
  for (const action of RACIAL_ACTIONS) {
    const race = VAELMOOR_RACES.find((record) => record.name === action.race);
    if (!race?.traits.some((trait) => trait.name === action.trait)) dangling.push(`${action.race}: no trait "${action.trait}"`);
  }
  assert.deepEqual(dangling, []);
});

test("a copying trait counts as a copy of its class skill, and only in that class", () => {
  const traitOf = (raceName, traitName) =>
    VAELMOOR_RACES.find((record) => record.name === raceName).traits.find((trait) => trait.name === traitName);
  const cases = [
    ["Holy-blooded", "Cure wounds", "Cleric", true],
    ["Halfling", "Acrobat", "Rogue", true],
    ["Gnome", "Light", "Wizard", true],
    ["Gnome", "Light", "Cleric", false],
    ["Genasi", "Genie bolt", "Wizard", false],
    ["Holy-blooded", "Resistant to Chaos", "Cleric", false],
  ];
  for (const [raceName, traitName, className, expected] of cases) {
    assert.equal(isClassSkillCopy(traitOf(raceName, traitName), classRecord(className)), expected, `${traitName} / ${className}`);
  }
});
