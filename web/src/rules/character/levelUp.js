// Advancing a character by one level, up to the tenth: the class taken, the skills it may learn
// (never one it already knows), the boosts at 3, 6 and 9, the one specialization and the hit
// points. By the player's choices or all at random.
import { ATTRIBUTE_CODES } from "../../data/attributes.js";
import { CLASS_NAMES, VAELMOOR_CLASSES } from "../../data/classTable.js";
import { gadgetFunctionsForSkill } from "../../data/gadgetFunctions.js";
import { findSpecialization } from "../../data/specializationTable.js";
import { calculateMaxHp, storedMaxHp } from "../core/rulesEngine.js";
import { randomBase36, randomFraction, randomInt } from "../core/dice.js";
import { listOf } from "../core/records.js";
import { classLevelsAfterAdvancing, eligibleSpecializations, specializationAbilitySkills } from "./specializations.js";
import { skillEntryFromTemplate } from "../skills/skillEntry.js";

export const MAX_LEVEL = 10;
export const BOOST_LEVELS = Object.freeze([3, 6, 9]);
export const MAX_ATTRIBUTE = 5;
export const MIN_HP_GAIN = 2;

export const SPECIALIST_SKILL = Object.freeze({
  id: "bonus_specialist",
  name: "Specialist",
  className: "General",
  description: "You add +2 HP to your maximum HP.",
  typeTags: Object.freeze(["Passive"]),
  origin: "Class",
});

export const LEVEL_UP_TEXTS = Object.freeze({
  title: "Level Advancement",
  auto: "Auto Level Up (Random)",
  maxTitle: "Maximum Level Reached!",
  maxText: "The character has reached 10th level, the ultimate pinnacle of power in Vaelmoor rules.",
  close: "Close",
  alreadyKnown: "Already known",
  granted: "Granted",
  alreadyPicked: "Already picked",
  lockedTitle: "Locked & Irreversible",
  lockedNote: "In Vaelmoor rules, your chosen specialization is unique, permanent, and irreversible. It cannot be replaced or modified.",
  availableTitle: "Specialization (Available):",
  availableNote:
    "Four levels in one class, or two levels in each of two different classes, open one permanent specialization. Choosing one now is optional; its two abilities join your skills at once.",
  abilities: "Abilities:",
  existingClassGrant: "2 skills of your choice",
  existingClassThird: "1 third skill of your choice",
  discard: "Discard the choices for this level?",
  nothingLeft: "Nothing is left to learn here: every skill of your classes is already known.",
  classStep: "1. Class to advance",
  skillStep: "2. Class skills",
  bonusStep: "Third skill (any class you will have)",
  boostStep: "3. Attribute boost (+1, at most 5)",
  specialistNote: "Every skill of your classes is known: take Specialist (+2 maximum HP) instead.",
  cancel: "Cancel",
  noClassPicks: "This first level grants the class's starting skills: choose your one skill of choice under \"Third skill\" below.",
  picksFull: (required) =>
    `This level teaches ${required} class skill${required === 1 ? "" : "s"}: click a picked one to take it back before choosing another.`,
  picked: (count, required) => `Picked ${count} of ${required}`,
});

/** The confirm button's words. */
export const confirmLabel = (target) => `Confirm Advancement to Level ${target}`;

/** The grant explained for a first level in a class. */
export function newClassGrantText(defaults, replacements) {
  return `You gain the first 2 class skills unless one is already known with the same mechanics (${defaults.join(", ")}); ${replacements} replacement${replacements === 1 ? "" : "s"}, plus 1 skill of your choice`;
}

const normaliseText = (text) => String(text ?? "").replace(/\s+/g, " ").trim().toLowerCase();
const sortedTags = (skill) => [...listOf(skill?.typeTags)].map(String).sort().join("\u0000");

/** An owned entry that is the candidate skill: same name; a racial entry also the same rules. */
export function sameSkill(owned, candidate) {
  if (!owned || owned.name !== candidate.name) return false;
  if (owned.origin !== "Race") return true;
  return normaliseText(owned.description) === normaliseText(candidate.description) && sortedTags(owned) === sortedTags(candidate);
}

/** A Halfling's Acrobat comes from the race, whatever the record holds. */
export function isRacialGrant(character, className, skill) {
  return character?.race === "Halfling" && className === "Rogue" && skill.name === "Acrobat";
}

/** True when the candidate counts as owned (`extra` are entries chosen in this same level). */
export function isKnown(character, className, skill, extra = []) {
  if (isRacialGrant(character, className, skill)) return true;
  return [...listOf(character?.skills), ...extra].some((owned) => sameSkill(owned, skill));
}

const classRecord = (name) => VAELMOOR_CLASSES.find((record) => record.name === name);
const levelIn = (character, name) => Number(character?.classLevels?.[name]) || 0;
const totalLevelOf = (character) => Number(character?.totalLevel) || 1;

/** The level the advancement leads to, or null at the maximum. */
export function targetLevel(character) {
  const level = totalLevelOf(character);
  return level >= MAX_LEVEL ? null : level + 1;
}

export const isBoostLevel = (target) => BOOST_LEVELS.includes(target);

/** The skill's words on the level-up screen: a Tinker skill names the functions it unlocks. */
export function skillBlurb(skill) {
  if (typeof skill.id === "string" && skill.id.startsWith("tinker_")) {
    const names = gadgetFunctionsForSkill(skill.id).map((fn) => fn.name);
    if (names.length > 0) return names.join(", ");
  }
  return skill.description;
}

/**
 * Everything the screen and the confirm step need to know about the choices so far.
 * @param {object} character
 * @param {{selectedClass: string, classPicks: string[], bonusClass?: string, bonusPick?: string,
 *   boost?: string, specialization?: string}} choices skill picks are template ids
 */
export function levelUpPlan(character, choices) {
  const target = targetLevel(character);
  const selectedClass = CLASS_NAMES.includes(choices.selectedClass) ? choices.selectedClass : "Fighter";
  const record = classRecord(selectedClass);
  const isNewClass = levelIn(character, selectedClass) === 0;
  const known = (className, skill) => isKnown(character, className, skill);
  const defaults = isNewClass ? record.skills.filter((skill) => record.defaultStartingSkills.includes(skill.name)) : [];
  const isNewDefault = (skill) => defaults.some((entry) => entry.id === skill.id);
  const duplicatedDefaults = defaults.filter((skill) => known(selectedClass, skill));
  const classOptions = record.skills.filter((skill) => !isNewDefault(skill) && !isRacialGrant(character, selectedClass, skill));
  const learnable = classOptions.filter((skill) => !known(selectedClass, skill));
  const wanted = isNewClass ? duplicatedDefaults.length : 2;
  // A class with fewer unknown skills left than the grant asks for gives what it has.
  const requiredPicks = Math.min(wanted, learnable.length);
  const validClassPicks = listOf(choices.classPicks).filter((id) => learnable.some((skill) => skill.id === id));
  const levelsAfter = classLevelsAfterAdvancing(character?.classLevels, selectedClass);
  const knownClassesAfter = CLASS_NAMES.filter((name) => (Number(levelsAfter[name]) || 0) > 0);
  const bonusClass = knownClassesAfter.includes(choices.bonusClass) ? choices.bonusClass : selectedClass;
  const bonusOptions = knownClassesAfter.flatMap((className) =>
    classRecord(className).skills
      .filter((skill) => !known(className, skill) && !isNewDefault(skill) && !validClassPicks.includes(skill.id))
      .map((skill) => ({ className, skill })),
  );
  const classPicksComplete = validClassPicks.length >= requiredPicks;
  const specialistOffered =
    target === MAX_LEVEL && classPicksComplete && bonusOptions.length === 0 && !listOf(character?.skills).some((s) => s?.name === "Specialist");
  let validBonus = null;
  if (choices.bonusPick === SPECIALIST_SKILL.id) {
    if (specialistOffered) validBonus = SPECIALIST_SKILL;
  } else {
    const skill = classRecord(bonusClass).skills.find((entry) => entry.id === choices.bonusPick);
    if (skill && !known(bonusClass, skill) && !isNewDefault(skill) && !validClassPicks.includes(skill.id)) validBonus = skill;
  }
  // With nothing left to learn and no Specialist to take, the bonus is simply not there.
  const bonusNeeded = bonusOptions.length > 0 || specialistOffered;
  const boostNeeded = isBoostLevel(target) && ATTRIBUTE_CODES.some((code) => (Number(character?.attributes?.[code]) || 0) < MAX_ATTRIBUTE);
  const boostValid = ATTRIBUTE_CODES.includes(choices.boost) && (Number(character?.attributes?.[choices.boost]) || 0) < MAX_ATTRIBUTE;
  const eligible = eligibleSpecializations(character, levelsAfter);
  const specialization = eligible.find((entry) => entry.name === choices.specialization) ?? null;
  const canConfirm =
    target !== null && classPicksComplete && (validBonus !== null || !bonusNeeded) && (!boostNeeded || boostValid);
  return {
    target, selectedClass, isNewClass, defaults, duplicatedDefaults, classOptions, requiredPicks,
    validClassPicks, levelsAfter, knownClassesAfter, bonusClass, bonusOptions, specialistOffered,
    validBonus, boostNeeded, boostValid, eligible, specialization, canConfirm,
  };
}

const classSkillEntry = (template, id) => skillEntryFromTemplate(template, id, "Class");

function specialistEntry() {
  return { ...SPECIALIST_SKILL, typeTags: [...SPECIALIST_SKILL.typeTags], exhausted: false };
}

// The advanced record: levels, attributes, skills and specialization, then the hit points. The
// maximum is worked out anew; current HP rises by the gain, at least 2, and never past it.
function advanced(character, { target, levelsAfter, attributes, newSkills, specialization, now }) {
  const skills = [...listOf(character.skills), ...newSkills];
  const next = {
    ...character,
    updatedAt: now,
    totalLevel: target,
    classLevels: levelsAfter,
    attributes,
    skills,
  };
  if (specialization && !character.specialization) {
    next.specialization = specialization.name;
    next.skills = [...skills, ...specializationAbilitySkills(specialization, skills, now)];
  }
  const oldMax = storedMaxHp(character);
  const maxHp = calculateMaxHp(next);
  const oldHp = Number.isFinite(Number(character.currentHp)) ? Number(character.currentHp) : oldMax;
  next.maxHp = maxHp;
  next.currentHp = Math.min(maxHp, oldHp + Math.max(MIN_HP_GAIN, maxHp - oldMax));
  return next;
}

function boosted(attributes, code) {
  const next = { ...attributes };
  if (code) next[code] = Math.min(MAX_ATTRIBUTE, (Number(next[code]) || 0) + 1);
  return next;
}

/**
 * The character one level up by the player's choices, or null when they are not complete.
 * @param {object} character
 * @param {object} choices see levelUpPlan
 * @param {number} [now]
 */
export function applyManualLevelUp(character, choices, now = Date.now()) {
  const plan = levelUpPlan(character, choices);
  if (!plan.canConfirm) return null;
  const newSkills = [];
  const id = (template) => `${template.id}_${now}_${randomBase36(2)}`;
  for (const skill of plan.defaults) {
    if (!isKnown(character, plan.selectedClass, skill, newSkills)) newSkills.push(classSkillEntry(skill, id(skill)));
  }
  const record = classRecord(plan.selectedClass);
  for (const pickId of plan.validClassPicks) {
    const skill = record.skills.find((entry) => entry.id === pickId);
    if (!isKnown(character, plan.selectedClass, skill, newSkills)) newSkills.push(classSkillEntry(skill, id(skill)));
  }
  if (plan.validBonus === SPECIALIST_SKILL) newSkills.push(specialistEntry());
  else if (plan.validBonus) newSkills.push(classSkillEntry(plan.validBonus, id(plan.validBonus)));
  const attributes = plan.boostNeeded ? boosted(character.attributes, choices.boost) : { ...character.attributes };
  return advanced(character, {
    target: plan.target,
    levelsAfter: plan.levelsAfter,
    attributes,
    newSkills,
    specialization: plan.specialization,
    now,
  });
}

const pickOne = (list) => list[randomInt(0, list.length - 1)];

function inRandomOrder(list) {
  const copy = [...list];
  for (let i = copy.length - 1; i > 0; i -= 1) {
    const j = randomInt(0, i);
    [copy[i], copy[j]] = [copy[j], copy[i]];
  }
  return copy;
}

/** The message told after an automatic level. */
export function autoLevelMessage({ target, chosenClass, classLevel, newSkills, boosted: boostedCode, specialization }) {
  const lines = [
    `\u2605 Auto Level Up Complete (Level ${target})!`,
    `- Advanced in ${chosenClass} (now Lv.${classLevel})`,
    `- Learned ${newSkills.length} new skill(s): ${newSkills.map((s) => s.name).join(", ")}`,
  ];
  if (boostedCode) lines.push(`- Boosted ${boostedCode} +1`);
  if (specialization) lines.push(`- Acquired Specialization: ${specialization}`);
  return lines.join("\n");
}

/**
 * One level taken at random: class, boost, skills and specialization, as a player might.
 * @returns {{character: object, message: string}|null} null at the maximum level
 */
export function applyAutoLevelUp(character, now = Date.now()) {
  const target = targetLevel(character);
  if (target === null) return null;
  const owned = CLASS_NAMES.filter((name) => levelIn(character, name) > 0);
  const chosenClass = owned.length > 0 && randomFraction() < 0.75 ? pickOne(owned) : pickOne(CLASS_NAMES);
  let attributes = { ...character.attributes };
  let boostedCode = null;
  if (isBoostLevel(target)) {
    const open = ATTRIBUTE_CODES.filter((code) => (Number(attributes[code]) || 0) < MAX_ATTRIBUTE);
    if (open.length > 0) {
      boostedCode = pickOne(open);
      attributes = boosted(attributes, boostedCode);
    }
  }
  const record = classRecord(chosenClass);
  const isNewClass = levelIn(character, chosenClass) === 0;
  const levelsAfter = classLevelsAfterAdvancing(character.classLevels, chosenClass);
  const knownClassesAfter = CLASS_NAMES.filter((name) => (Number(levelsAfter[name]) || 0) > 0);
  const newSkills = [];
  const known = (className, skill) => isKnown(character, className, skill, newSkills);
  const add = (skill, suffix) => newSkills.push(classSkillEntry(skill, `${skill.id}_${now}_${suffix}`));
  const isDefault = (skill) => record.defaultStartingSkills.includes(skill.name);
  const crossCandidates = () =>
    knownClassesAfter.flatMap((className) =>
      classRecord(className).skills.filter((skill) => !known(className, skill) && !(isNewClass && className === chosenClass && isDefault(skill))),
    );
  const owesSpecialist = () => target === MAX_LEVEL && !listOf(character.skills).some((s) => s?.name === "Specialist");
  let complete;
  if (isNewClass) {
    const defaults = record.skills.filter(isDefault);
    const knownDefaults = defaults.filter((skill) => known(chosenClass, skill));
    for (const skill of defaults) if (!known(chosenClass, skill)) add(skill, "auto_def");
    const replacements = inRandomOrder(record.skills.filter((skill) => !isDefault(skill) && !known(chosenClass, skill)));
    let found = 0;
    for (let i = 0; i < knownDefaults.length && i < replacements.length; i += 1) {
      add(replacements[i], "auto_rep");
      found += 1;
    }
    complete = found === knownDefaults.length;
    const cross = crossCandidates();
    if (cross.length > 0) add(pickOne(cross), "auto_1");
    else if (complete && owesSpecialist()) newSkills.push(specialistEntry());
  } else {
    const picks = inRandomOrder(record.skills.filter((skill) => !known(chosenClass, skill))).slice(0, 2);
    for (const skill of picks) add(skill, "auto_cls");
    complete = picks.length === 2;
    const cross = crossCandidates();
    if (cross.length > 0) add(pickOne(cross), "auto_cross");
    else if (complete && owesSpecialist()) newSkills.push(specialistEntry());
  }
  const eligible = eligibleSpecializations(character, levelsAfter);
  const specialization = eligible.length > 0 ? pickOne(eligible) : null;
  const next = advanced(character, { target, levelsAfter, attributes, newSkills, specialization, now });
  const message = autoLevelMessage({
    target,
    chosenClass,
    classLevel: levelsAfter[chosenClass],
    newSkills,
    boosted: boostedCode,
    specialization: specialization?.name,
  });
  return { character: next, message };
}

/** The owned specialization's table record, when there is one. */
export const ownedSpecialization = (character) => (character?.specialization ? findSpecialization(character.specialization) ?? null : null);
