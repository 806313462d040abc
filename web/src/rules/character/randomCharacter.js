// The random character generator: a complete, playable first-level character in one call, with
// starting gear already bought and equipped and a rolled background.

import { generateAllBackgroundTables } from "./background.js";
import { VAELMOOR_CLASSES } from "../../data/classTable.js";
import { STANDARD_ARMOR, STANDARD_WEAPONS } from "../../data/equipment.js";
import { ATTRIBUTE_CODES } from "../../data/attributes.js";
import { VAELMOOR_RACES } from "../../data/races.js";
import { randomBase36, randomInt } from "../core/dice.js";
import { syncAutomaticFollowers } from "../followers/automaticFollowers.js";
import { createStarterGadget } from "../gadgets/tinkerRules.js";
import { newCharacter } from "./newCharacter.js";

export const FIRST_NAMES = Object.freeze([
  "Alden", "Baelor", "Cassian", "Darius", "Elora", "Faelan", "Garrick", "Halia", "Ivor", "Jareth", "Kaela", "Lyra",
  "Morwen", "Nesta", "Orin", "Phaedra", "Quinn", "Rowan", "Sariel", "Thorne", "Valerius", "Wren", "Xander", "Yvaine",
  "Zephyr", "Boran", "Kaelen", "Mira", "Vaelin",
]);

export const SURNAMES = Object.freeze([
  "Ironheart", "Shadowmend", "Brightblade", "Stormrider", "Duskwalker", "Oakenshield", "Swiftfoot", "Frostborn",
  "Whisperwind", "Greystone", "Sunstride", "Emberfall", "Silvervein", "Nightshade", "Ravenwood", "Ironwood",
  "Blackthorne", "Goldweaver", "Dawnbringer", "Deepdelver",
]);


export const PRIMARY_ATTRIBUTE = Object.freeze({
  Fighter: "STR", Monk: "DEX", Rogue: "DEX", Wizard: "INT", Cleric: "WIS", Diplomatic: "CHA", Tinker: "INT", Warlock: "CHA",
});

const standardRecord = (list, id) => list.find((record) => record.id === id);

// Starting gear by class. Names are what the sheet shows; values and attack data come from the
// standard equipment records named by id.
const LONGSWORD = standardRecord(STANDARD_WEAPONS, "weapon_longsword");
const LIGHT_BLADE = standardRecord(STANDARD_WEAPONS, "weapon_light_blade");
const QUARTERSTAFF = standardRecord(STANDARD_WEAPONS, "weapon_quarterstaff");
const LEATHER = standardRecord(STANDARD_ARMOR, "armor_leather");
const STUDDED_LEATHER = standardRecord(STANDARD_ARMOR, "armor_studded_leather");
const ROUND_SHIELD = standardRecord(STANDARD_ARMOR, "shield_round");

const weapon = (name, record) => ({ name, attackData: record.attackData });
const armour = (record, effect) => ({ name: record.name, effect, defenseValue: record.defenseValue });
const SWORD_AND_LEATHER = {
  weapon: weapon("One-handed melee weapon (longsword, mace, axe)", LONGSWORD),
  armor: armour(LEATHER, "Defense 2"),
};
const STAFF_AND_ROBES = { weapon: weapon("Quarterstaff (wooden staff)", QUARTERSTAFF) };

export const STARTING_GEAR = Object.freeze({
  Monk: {},
  Rogue: { weapon: weapon("One-handed light melee weapon (rapier, shortsword)", LIGHT_BLADE), armor: armour(LEATHER, "Defense 2; light armor") },
  Wizard: STAFF_AND_ROBES,
  Warlock: STAFF_AND_ROBES,
  Fighter: {
    weapon: weapon("One-handed melee weapon (longsword)", LONGSWORD),
    armor: armour(STUDDED_LEATHER, "Defense 2"),
    shield: armour(ROUND_SHIELD, "Defense 1"),
  },
  Cleric: SWORD_AND_LEATHER,
  Diplomatic: SWORD_AND_LEATHER,
  Tinker: SWORD_AND_LEATHER,
});

// A Tinker starts with its mechling already built, with one upgrade.
const STARTER_MECHLING = Object.freeze({
  name: "Mechling",
  upgrades: Object.freeze(["Reinforced chassis"]),
  currentHp: 6,
  maxHp: 6,
  defense: 1,
  meleeAttack: 1,
  dealsSilver: false,
});

const pick = (list) => list[randomInt(0, list.length - 1)];

function shuffled(values) {
  const list = [...values];
  for (let i = list.length - 1; i > 0; i -= 1) {
    const j = randomInt(0, i);
    [list[i], list[j]] = [list[j], list[i]];
  }
  return list;
}

function rollAttributes(primary) {
  const spread = shuffled([1, 2, 3, 3, 3]);
  const attributes = {};
  for (const attribute of ATTRIBUTE_CODES) attributes[attribute] = attribute === primary ? 4 : spread.shift();
  return attributes;
}

const RACE_ADJUSTMENTS = {
  Dwarf: { CON: 1 },
  Human: { CON: 1 },
  Halfling: { STR: -1, DEX: 1 },
};

function withRaceAdjustments(raceName, attributes) {
  const result = { ...attributes };
  for (const [attribute, change] of Object.entries(RACE_ADJUSTMENTS[raceName] ?? {})) {
    result[attribute] = Math.min(5, Math.max(1, result[attribute] + change));
  }
  return result;
}

function classSkillEntry(template, id) {
  const skill = { ...template, id, typeTags: [...template.typeTags], origin: "Class", exhausted: false };
  if (template.focusCost === undefined) delete skill.focusCost;
  return skill;
}

function startingSkills(raceDef, classDef, ms) {
  const traits = raceDef.traits.map((trait) => ({
    id: `trait_${trait.name.toLowerCase().replace(/[\s\W]+/g, "_")}_${ms}`,
    name: trait.name,
    description: trait.description,
    typeTags: ["Passive"],
    origin: "Race",
    exhausted: false,
  }));
  const defaults = classDef.defaultStartingSkills.map((name) => classDef.skills.find((skill) => skill.name === name));
  const third = pick(classDef.skills.filter((skill) => !defaults.includes(skill)));
  return [
    ...traits,
    ...defaults.map((template) => classSkillEntry(template, `${template.id}_${ms}_start`)),
    classSkillEntry(third, `${third.id}_${ms}_3rd`),
  ];
}

/**
 * A new, complete first-level character chosen at random, passed through the follower sync.
 * @returns {object} character record
 */
export function createRandomCharacter() {
  const ms = Date.now();
  const name = `${pick(FIRST_NAMES)} ${pick(SURNAMES)}`;
  const raceDef = pick(VAELMOOR_RACES);
  const classDef = pick(VAELMOOR_CLASSES);
  const className = classDef.name;

  const attributes = withRaceAdjustments(raceDef.name, rollAttributes(PRIMARY_ATTRIBUTE[className]));
  const skills = startingSkills(raceDef, classDef, ms);
  const isTinker = className === "Tinker";
  const character = newCharacter({
    id: `char_${ms}_${randomBase36(4)}`,
    now: ms,
    name,
    race: raceDef.name,
    className,
    attributes,
    gear: STARTING_GEAR[className],
    skills,
    focus: 0,
    coins: 35 + randomInt(0, 24),
    socialLevel: randomInt(0, 3),
    gadgets: isTinker ? [createStarterGadget()] : [],
    mechling: isTinker ? { ...STARTER_MECHLING, upgrades: [...STARTER_MECHLING.upgrades] } : undefined,
    background: {
      hasBackground: true,
      method: "tables",
      ...generateAllBackgroundTables(),
      notes: `A brave ${raceDef.name} ${className} ready for adventure in the Evenfall.`,
    },
  });
  return syncAutomaticFollowers(character);
}
