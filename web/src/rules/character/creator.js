// The step-by-step creator's rules: the standard array, the first-level skill choices with the
// racial copies taken out, the refusals that keep a step open, and the finished record.
import { ATTRIBUTE_CODES } from "../../data/attributes.js";
import { CLASS_NAMES, VAELMOOR_CLASSES } from "../../data/classTable.js";
import { createStartingInventory, createUnarmedAttack } from "../../data/equipment.js";
import { SHAPECHANGER_ANIMALS, findRace, isClassSkillCopy } from "../../data/races.js";
import { calculateMaxHp } from "../core/rulesEngine.js";
import { randomBase36 } from "../core/dice.js";
import { listOf } from "../core/records.js";
import { syncAutomaticFollowers } from "../followers/automaticFollowers.js";
import { createStarterGadget } from "../gadgets/tinkerRules.js";
import { createdBackground, newBackgroundDraft } from "./backgroundDraft.js";
import { skillEntryFromTemplate } from "../skills/skillEntry.js";

export const STANDARD_ARRAY = Object.freeze([1, 2, 3, 3, 3, 4]);
export { SHAPECHANGER_ANIMALS };

export const CREATOR_TITLE = "Vaelmoor Character Creation";
export const STEP_TITLES = Object.freeze([
  "Name, Player & Ancestry",
  "Attribute Assignment (1, 2, 3, 3, 3, 4)",
  "Starting Class & 1st Level Skills",
  "Starting Gear & Background",
]);

export const CREATOR_TEXTS = Object.freeze({
  unassigned: "You must assign all values 1, 2, 3, 3, 3, 4 before proceeding.",
  noThirdPick: "Please select a third skill to learn.",
  noHumanBonus: "As a Human using Adaptable, please choose your second extra 1st-level class skill.",
  darkElfChoices: "Choose two different resistances and a different vulnerability for Evenfall blood.",
  skillsIncomplete: "Please choose all required first-level class skills.",
  allAssigned: "All assigned!",
  dwarfCon: "Dwarf: Rock solid raises CON by 1 at creation (to at most 5).",
  humanBoost1: "Increase the attribute assigned 1 to 2",
  humanExtraSkill: "Choose 2 extra 1st-level class skills (1 standard + 1 Adaptable)",
  skillGrant: "At 1st level you gain 2 starting class skills, plus 1 extra class skill of your choice.",
  skillGrantHuman: "At 1st level you gain 2 starting class skills, plus 2 different extra class skills: 1 standard and 1 from Human Adaptable.",
  gearNote:
    "Characters made step by step start with the free adventuring gear (bedroll, blanket, small tent, waterskin, a week's rations and torches) and 100 coins. Weapons and armour are bought later in the shop.",
  discard: "Discard this character? The choices made so far will be lost.",
  draconianLabel: "Draconic heritage — choose one permanent damage immunity",
  genasiLabel: "Genie heritage — choose your element",
  shapechangerLabel: "Ancestral animal",
  darkElfLabel: "Evenfall blood — two resistances and a different vulnerability",
  darkElfLists: ["Resistance 1", "Resistance 2", "Vulnerability"],
  humanLabel: "Human Adaptable",
  characterName: "Character name",
  playerName: "Player name",
  races: "Ancestry",
  traits: "Racial traits",
  classes: "Class",
  guaranteed: "Guaranteed Starting Skills for",
  racialCopy: "already a racial skill: choose a replacement",
  replacements: "Replacement skills",
  thirdSkill: "Third skill",
  humanBonus: "Human Adaptable skill",
  values: "Values to assign:",
  next: "Next",
  back: "Back",
  cancel: "Cancel",
  create: "Create Character",
  random: "Generate Random (Lv 1)",
  gearTitle: "Starting gear",
  backgroundTitle: "Background",
  nameless: "Nameless Adventurer",
  defaultPlayer: "Player",
});

/** The message for N missing replacement skills. */
export function replacementMessage(count) {
  const s = count === 1 ? "" : "s";
  return `Please choose ${count} replacement skill${s} for the duplicated racial skill${s}.`;
}

/** Every value a fresh wizard starts from. */
export function initialCreatorState() {
  return {
    step: 1,
    name: "",
    playerName: "",
    race: "Human",
    genasiElement: "Lightning",
    draconianElement: "Acid",
    darkElfResistance1: "Acid",
    darkElfResistance2: "Chaos",
    darkElfVulnerability: "Cold",
    shapechangerAnimal: "Bear",
    assigned: Object.fromEntries(ATTRIBUTE_CODES.map((code) => [code, null])),
    humanAdaptableChoice: "boost1",
    className: "Fighter",
    thirdPick: "",
    humanBonusPick: "",
    replacementPicks: [],
    background: newBackgroundDraft(),
  };
}

// --- Step 1 and 3: race and class; the skill picks depend on both --------------------------------

export function chooseRace(state, race) {
  if (!findRace(race)) return state;
  return { ...state, race, replacementPicks: [], thirdPick: "", humanBonusPick: "" };
}

export function chooseClass(state, className) {
  if (!CLASS_NAMES.includes(className)) return state;
  return { ...state, className, replacementPicks: [], thirdPick: "", humanBonusPick: "" };
}

// --- Step 2: the standard array ---------------------------------------------------------------

const countIn = (values, value) => values.filter((entry) => entry === value).length;

/** True when `value` may go on `attribute`: fewer other attributes hold it than the array has. */
export function canAssign(assigned, attribute, value) {
  const others = ATTRIBUTE_CODES.filter((code) => code !== attribute).map((code) => assigned[code]);
  return countIn(others, value) < countIn(STANDARD_ARRAY, value);
}

/** Puts the value on the attribute, or clears it when it already holds that value. */
export function assignAttribute(assigned, attribute, value) {
  if (assigned[attribute] === value) return { ...assigned, [attribute]: null };
  if (!canAssign(assigned, attribute, value)) return assigned;
  return { ...assigned, [attribute]: value };
}

/** The standard array less the values assigned so far. */
export function remainingValues(assigned) {
  const left = [...STANDARD_ARRAY];
  for (const code of ATTRIBUTE_CODES) {
    const at = left.indexOf(assigned[code]);
    if (at >= 0) left.splice(at, 1);
  }
  return left;
}

// --- Step 3: the skill plan ---------------------------------------------------------------------

export function findClass(className) {
  return VAELMOOR_CLASSES.find((record) => record.name === className);
}

/** A class skill the race already gives by a trait of the same name. */
export function isRacialCopy(raceName, skill) {
  const race = findRace(raceName);
  return (race?.traits ?? []).some((trait) => isClassSkillCopy(trait, { skills: [skill] }));
}

/** The first-level skill choices of that race and class, given the picks so far. */
export function skillPlan(state) {
  const classRecord = findClass(state.className);
  const skills = listOf(classRecord?.skills);
  const defaultNames = listOf(classRecord?.defaultStartingSkills);
  const copy = (skill) => isRacialCopy(state.race, skill);
  const isDefault = (skill) => defaultNames.includes(skill.name);
  const defaults = skills.filter(isDefault);
  const duplicatedDefaults = defaults.filter(copy);
  const replacementCount = duplicatedDefaults.length;
  const free = skills.filter((skill) => !copy(skill) && !isDefault(skill));
  const picks = listOf(state.replacementPicks);
  const extraSkill = state.race === "Human" && state.humanAdaptableChoice === "extraSkill";
  const selectableExtras = free.filter((skill) => !picks.includes(skill.name));
  const replacementChoices = free.filter((skill) => skill.name !== state.thirdPick && skill.name !== state.humanBonusPick);
  const thirdChoices = free.filter((skill) => skill.name !== state.humanBonusPick && !picks.includes(skill.name));
  const humanBonusChoices = extraSkill
    ? free.filter((skill) => skill.name !== state.thirdPick && !picks.includes(skill.name))
    : [];
  const isExtra = (name) => selectableExtras.some((skill) => skill.name === name);
  const complete =
    picks.length === replacementCount &&
    isExtra(state.thirdPick) &&
    (!extraSkill || (isExtra(state.humanBonusPick) && state.humanBonusPick !== state.thirdPick));
  return {
    classRecord, defaults, duplicatedDefaults, replacementCount, selectableExtras, replacementChoices,
    thirdChoices, humanBonusChoices, extraSkill, complete,
  };
}

/** A click on a replacement choice: picks it while picks are missing, or takes it back. */
export function toggleReplacement(state, name) {
  const picks = listOf(state.replacementPicks);
  if (picks.includes(name)) return { ...state, replacementPicks: picks.filter((pick) => pick !== name) };
  const plan = skillPlan(state);
  if (picks.length >= plan.replacementCount) return state;
  if (!plan.replacementChoices.some((skill) => skill.name === name)) return state;
  return { ...state, replacementPicks: [...picks, name] };
}

// --- Navigation and finishing -----------------------------------------------------------------

/** Why "Next" may not leave this step, or null. */
export function nextStepProblem(state) {
  if (state.step === 2 && remainingValues(state.assigned).length > 0) return CREATOR_TEXTS.unassigned;
  if (state.step === 3) return skillProblem(state);
  return null;
}

function skillProblem(state) {
  const plan = skillPlan(state);
  if (listOf(state.replacementPicks).length < plan.replacementCount) return replacementMessage(plan.replacementCount);
  if (!plan.selectableExtras.some((skill) => skill.name === state.thirdPick)) return CREATOR_TEXTS.noThirdPick;
  if (plan.extraSkill && !plan.complete) return CREATOR_TEXTS.noHumanBonus;
  if (!plan.complete) return CREATOR_TEXTS.skillsIncomplete;
  return null;
}

/** Why "Create Character" refuses, or null. */
export function finishProblem(state) {
  if (state.race === "Dark elf") {
    const chosen = [state.darkElfResistance1, state.darkElfResistance2, state.darkElfVulnerability];
    if (new Set(chosen).size !== 3) return CREATOR_TEXTS.darkElfChoices;
  }
  if (!skillPlan(state).complete) return CREATOR_TEXTS.skillsIncomplete;
  return null;
}

/** True once the player has chosen anything, so closing asks first. */
export function hasCreatorChoices(state) {
  return JSON.stringify(state) !== JSON.stringify(initialCreatorState());
}

/** The attributes after the racial changes; a value never assigned counts 2. */
export function finalAttributes(state) {
  const attributes = {};
  for (const code of ATTRIBUTE_CODES) attributes[code] = Number.isInteger(state.assigned[code]) ? state.assigned[code] : 2;
  if (state.race === "Dwarf") attributes.CON = Math.min(5, attributes.CON + 1);
  if (state.race === "Human" && state.humanAdaptableChoice === "boost1") {
    for (const code of ATTRIBUTE_CODES) if (attributes[code] === 1) attributes[code] = 2;
  }
  return attributes;
}

const skillEntry = (template, id, origin) => skillEntryFromTemplate(template, id, origin);

/** The first-level skill entries, in the order the record keeps them. */
export function createdSkills(state, ms) {
  const plan = skillPlan(state);
  const byName = (name) => listOf(plan.classRecord?.skills).find((skill) => skill.name === name);
  // Each kind of pick has its own id suffix, so two picks made in one millisecond never share an id.
  const chosen = [
    ...plan.defaults.filter((skill) => !isRacialCopy(state.race, skill)).map((skill) => [skill, "Class", ""]),
    ...listOf(state.replacementPicks).map((name) => [byName(name), "Class", `_replacement_${randomBase36(2)}`]),
    [byName(state.thirdPick), "Class", "_3rd"],
  ];
  if (plan.extraSkill) chosen.push([byName(state.humanBonusPick), "Race", "_humanBonus"]);
  const skills = chosen
    .filter(([template]) => template)
    .map(([template, origin, suffix]) => skillEntry(template, `${template.id}_${ms}${suffix}`, origin));
  if (state.race === "Genasi") {
    const bolt = findClass("Wizard").skills.find((skill) => skill.name === "Elemental bolt");
    const element = state.genasiElement;
    skills.push({
      ...skillEntry(bolt, `race_genasi_bolt_${ms}`, "Race"),
      damageType: element,
      description: `Action targeting a creature at range: make an INT test and deal ${element} damage equal to the roll result. Genasi heritage fixes this Elemental bolt to ${element}.`,
    });
  }
  return skills;
}

function racialChoices(state) {
  switch (state.race) {
    case "Human":
      return { humanAdaptableChoice: state.humanAdaptableChoice };
    case "Genasi":
      return { genasiElement: state.genasiElement };
    case "Draconian":
      return { draconianElement: state.draconianElement };
    case "Dark elf":
      return {
        darkElfResistances: [state.darkElfResistance1, state.darkElfResistance2],
        darkElfVulnerability: state.darkElfVulnerability,
      };
    case "Shapechanger": {
      const animal = SHAPECHANGER_ANIMALS.find((entry) => entry.name === state.shapechangerAnimal) ?? SHAPECHANGER_ANIMALS[0];
      return { shapechangerAnimal: animal.name, shapechangerAnimalGroup: animal.group };
    }
    default:
      return {};
  }
}

/**
 * The finished first-level character, passed through the follower sync; null (with the reason
 * told through `refuse`) when a choice is missing.
 * @param {object} state the wizard's state
 * @param {object} [options]
 * @param {number} [options.now] creation time in milliseconds
 * @param {(message: string) => void} [options.refuse]
 */
export function buildCreatedCharacter(state, { now = Date.now(), refuse = () => {} } = {}) {
  const problem = finishProblem(state);
  if (problem) {
    refuse(problem);
    return null;
  }
  const attributes = finalAttributes(state);
  const isTinker = state.className === "Tinker";
  const record = {
    id: `char_${now}_${randomBase36(4)}`,
    createdAt: now,
    updatedAt: now,
    name: String(state.name ?? "").trim() || CREATOR_TEXTS.nameless,
    playerName: String(state.playerName ?? "").trim() || CREATOR_TEXTS.defaultPlayer,
    race: state.race,
    ...racialChoices(state),
    draconianImmunityEnabled: true,
    genasiResistanceEnabled: true,
    totalLevel: 1,
    classLevels: Object.fromEntries(CLASS_NAMES.map((name) => [name, name === state.className ? 1 : 0])),
    attributes,
    baseAttributes: { ...attributes },
    maxHp: 0,
    currentHp: 0,
    defense: 0,
    focus: 0,
    coins: 100,
    socialLevel: 1,
    equippedItems: [],
    attacks: [createUnarmedAttack()],
    inventory: createStartingInventory(),
    followers: [],
    activeConditions: [],
    skills: createdSkills(state, now),
    gadgets: isTinker ? [createStarterGadget()] : [],
  };
  if (isTinker) {
    record.mechling = { name: "Mechling", upgrades: [], currentHp: 5, maxHp: 5, defense: 0, meleeAttack: 2, dealsSilver: false };
  }
  record.background = createdBackground(state.background);
  const maxHp = calculateMaxHp(record);
  record.maxHp = maxHp;
  record.currentHp = maxHp;
  return syncAutomaticFollowers(record);
}
