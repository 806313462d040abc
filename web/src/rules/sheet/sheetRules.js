// The character sheet's own rules: rests, Focus spending, permanent modifications, the Defense
// shown, the Defense roll, coins, social standing, race toggles and the generic skill use.
// Pure functions over character records; every change returns a new record for the update
// pipeline, and the texts the player reads are defined here.

import { ATTRIBUTE_CODES, ATTRIBUTE_FULL_NAMES } from "../../data/attributes.js";
import { findSpecialization } from "../../data/specializations.js";
import { eligibleSpecializations, specializationAbilitySkills } from "../character/specializations.js";
import { GENASI_ELEMENTS } from "../../data/races.js";
import { expireConsumableEffectsOnLongRest } from "../items/consumableEffects.js";
import { getEffectiveAttributes, isWildShapeActive, wildShapeFeatures } from "../items/itemEffects.js";
import { monkRestFocus } from "../character/levelUp.js";
import { racialEffectTexts, repairRacialChoices, syncRacialSkills } from "../character/racialRules.js";
import { calculateMaxHp, finishUnwavering } from "../core/rulesEngine.js";
import { dieRollEntry } from "../core/rollEntry.js";
import { skillTestAttribute } from "../skills/skillText.js";
import { focusOf, listOf, ownsSkill } from "../core/records.js";
import { numberedQuestion } from "../core/ask.js";

export { focusOf };

// The Defense roll is shared with the dice roller.
export { defenseRollEntry, defenseRollLabel, hasArmorAndShield } from "../core/defenseRoll.js";

// ---------------------------------------------------------------------------------------------
// Small readers

function numberOr(value, fallback) {
  const n = Number(value);
  return value !== null && value !== undefined && value !== "" && Number.isFinite(n) ? n : fallback;
}

function hasCondition(character, name) {
  return listOf(character?.activeConditions).includes(name);
}

/** The player's chosen maximum Focus, 0..6; a record without one has 6. */
export function maxFocusOf(character) {
  const stored = character?.maxFocus;
  if (stored === undefined || stored === null || !Number.isFinite(Number(stored))) return 6;
  return Math.min(6, Math.max(0, Math.floor(Number(stored))));
}


function storedMaxHp(character) {
  return Number.isFinite(character?.maxHp) ? character.maxHp : calculateMaxHp(character);
}

// ---------------------------------------------------------------------------------------------
// Skill tags

/** True for skills a use or a failed test exhausts: tagged "Rest" or "Fail". */
export function canSkillExhaust(tags) {
  return Array.isArray(tags) && (tags.includes("Rest") || tags.includes("Fail"));
}

// ---------------------------------------------------------------------------------------------
// Attributes

export const ATTRIBUTE_ROWS = Object.freeze(
  ATTRIBUTE_CODES.map((code) => Object.freeze({ code, label: `${ATTRIBUTE_FULL_NAMES[code]} (${code})` })),
);

const ATTRIBUTE_MEANINGS = Object.freeze({
  1: "Poor (1)",
  2: "Average (2)",
  3: "Notable (3)",
  4: "Exceptional (4)",
  5: "Superlative (5)",
});

export function attributeMeaning(score) {
  return ATTRIBUTE_MEANINGS[score] ?? "";
}

export const ROLL_MODES = Object.freeze(["normal", "advantage", "disadvantage"]);

/** ADV and DIS switch the mode on; pressing the active one goes back to normal. */
export function nextRollMode(current, pressed) {
  return current === pressed ? "normal" : pressed;
}

export function attributeTestLabel(code, score) {
  return `${code} Test (${score})`;
}

/** Focus after a test that earned a critical: +1, never above 6. */
export function focusAfterCritical(character) {
  return Math.min(6, focusOf(character) + 1);
}

// ---------------------------------------------------------------------------------------------
// Permanent modifications

function withRecomputedHp(character) {
  const maxHp = calculateMaxHp(character);
  return { ...character, maxHp, currentHp: Math.min(numberOr(character.currentHp, maxHp), maxHp) };
}

/** Changes a base attribute by delta within 1..5; the same record when it would leave the range. */
export function modifyBaseAttribute(character, code, delta) {
  if (!ATTRIBUTE_ROWS.some((row) => row.code === code)) {
    throw new RangeError(`Unknown attribute "${code}"; expected one of STR, DEX, CON, INT, WIS, CHA.`);
  }
  const base = numberOr(character?.attributes?.[code], 0) || 1;
  const next = base + delta;
  if (next < 1 || next > 5) return character;
  return withRecomputedHp({ ...character, attributes: { ...character.attributes, [code]: next } });
}

/** Changes the permanent maximum-HP modification by delta (no bounds). */
export function modifyHpModification(character, delta) {
  const current = Number.isFinite(character?.hpModification) ? character.hpModification : 0;
  return withRecomputedHp({ ...character, hpModification: current + delta });
}

// ---------------------------------------------------------------------------------------------
// Hit points

/** "dead" at 0 or below, "wounded" at half the maximum or below, else "healthy". */
export function hpTone(currentHp, maxHp) {
  const current = numberOr(currentHp, 0);
  if (current <= 0) return "dead";
  if (current <= numberOr(maxHp, 0) / 2) return "wounded";
  return "healthy";
}

/** "End protection": the Mind over body condition goes, and the Unwavering delay ends. */
export function endUnwaveringProtection(character) {
  return finishUnwavering({
    ...character,
    activeConditions: listOf(character?.activeConditions).filter((c) => c !== "Mind over body"),
  });
}

// ---------------------------------------------------------------------------------------------
// Focus

export const FOCUS_PIPS = Object.freeze([1, 2, 3, 4, 5, 6]);

/** Pip i sets Focus to i; clicking the pip that equals the current Focus takes one away. */
export function focusAfterPip(focus, pip) {
  return focus === pip ? pip - 1 : pip;
}

/**
 * The record after clicking pip i; the same record for a pip above the maximum Focus. The
 * request flag tells the update pipeline the player set Focus by hand.
 */
export function setFocusFromPip(character, pip) {
  if (!Number.isInteger(pip) || pip < 1 || pip > maxFocusOf(character)) return character;
  return { ...character, focus: focusAfterPip(focusOf(character), pip), manualFocusOverride: true };
}

/** The maximum-Focus slider: 0..6, and Focus comes down to it. */
export function setMaxFocus(character, value) {
  const maxFocus = Math.min(6, Math.max(0, Math.round(numberOr(value, 6))));
  return { ...character, maxFocus, focus: Math.min(focusOf(character), maxFocus) };
}

export const FOCUS_SPENDS = Object.freeze([
  Object.freeze({ reason: "Avoid test failure penalty", amount: 1 }),
  Object.freeze({ reason: "Advantage on test", amount: 2 }),
  Object.freeze({ reason: "Negate incoming damage", amount: 3 }),
  Object.freeze({ reason: "Recharge exhausted skill", amount: 4, recharge: true }),
  Object.freeze({ reason: "Extra Action", amount: 5 }),
  Object.freeze({ reason: "Automatic Critical!", amount: 6 }),
]);

export const RECHARGE_FOCUS_COST = 4;
export const RECHARGE_NOT_ENOUGH_FOCUS = "Not enough Focus. You need 4 Focus.";
export const NO_EXHAUSTED_SKILLS = "No exhausted skills to recharge.";
export const INVALID_SKILL_SELECTION = "Invalid skill selection.";

export function notEnoughFocusMessage(focus, amount) {
  return `Not enough Focus! You have ${focus}, but need ${amount}.`;
}

/**
 * Spends Focus on one of the menu's reasons.
 * @returns {{ok: true, character: object, message: string} | {ok: false, message: string}}
 */
export function spendFocus(character, amount, reason) {
  const focus = focusOf(character);
  if (!Number.isInteger(amount) || amount < 1) {
    throw new RangeError(`Focus is spent in whole amounts of at least 1 (got ${amount}).`);
  }
  if (focus < amount) return { ok: false, message: notEnoughFocusMessage(focus, amount) };
  const rest = focus - amount;
  return {
    ok: true,
    character: { ...character, focus: rest },
    message: `Spent ${amount} Focus on: ${reason}. Remaining Focus: ${rest}`,
  };
}

/** Every exhausted skill, whatever its tags: the Focus menu may recharge any of them. */
export function exhaustedSkills(character) {
  return listOf(character?.skills).filter((skill) => skill?.exhausted === true);
}

function skillLabel(skill) {
  return skill.displayName || skill.name;
}

export const RECHARGE_QUESTION = "Choose an exhausted skill to recharge (4 Focus):";

export function rechargeOptionLabel(skill) {
  return `${skill.name} (${skill.className || skill.origin || "no class"})`;
}

export function rechargePromptText(skills) {
  return numberedQuestion(RECHARGE_QUESTION, skills.map(rechargeOptionLabel));
}

/** Readies one skill for 4 Focus. */
export function rechargeSkillWithFocus(character, skillId) {
  if (focusOf(character) < RECHARGE_FOCUS_COST) return { ok: false, message: RECHARGE_NOT_ENOUGH_FOCUS };
  const skills = listOf(character?.skills);
  const index = skills.findIndex((skill) => skill?.id === skillId && skill.exhausted === true);
  if (index < 0) return { ok: false, message: INVALID_SKILL_SELECTION };
  return {
    ok: true,
    character: {
      ...character,
      focus: focusOf(character) - RECHARGE_FOCUS_COST,
      skills: skills.map((skill, i) => (i === index ? { ...skill, exhausted: false } : skill)),
    },
  };
}

// ---------------------------------------------------------------------------------------------
// Rests

/** Every rest switches the race's resistances and immunity back on. */
export function resetRacialToggles(character) {
  switch (character?.race) {
    case "Draconian":
      return { ...character, draconianImmunityEnabled: true };
    case "Dark elf":
      return { ...character, darkElfDisabledEffects: [] };
    case "Genasi":
      return { ...character, genasiResistanceEnabled: true };
    case "Holy-blooded":
      return { ...character, holyBloodedResistanceEnabled: true };
    case "Unholy-blooded":
      return { ...character, unholyBloodedResistanceEnabled: true };
    default:
      return character;
  }
}

export const SHORT_REST_LABEL = "Short Rest (1h)";
export const LONG_REST_LABEL = "Long Rest (1d6 + CON)";
export const NO_RECHARGE_OPTION = "Do not recharge any skill (recover HP only)";
export const SCHEMING_REMINDER = "Manually add 1 Focus if your rest was completely free of interruptions.";

/** The skills a short rest may recharge: exhausted and tagged "Rest" or "Fail". */
export function shortRestCandidates(character) {
  return listOf(character?.skills).filter((skill) => skill?.exhausted === true && canSkillExhaust(skill.typeTags));
}

function checkDie(roll) {
  if (!Number.isInteger(roll) || roll < 1 || roll > 6) {
    throw new RangeError(`A rest rolls one d6 (got ${roll}).`);
  }
}

/**
 * A short rest with the d6 already rolled: HP back up to the maximum, at most one chosen skill
 * recharged, the rest Focus, the race toggles reset.
 * @returns {{character: object, roll: object}} the new record and its roll entry
 */
export function shortRest(character, roll, chosenSkillId = null, now = Date.now()) {
  checkDie(roll);
  const chosen = shortRestCandidates(character).find((skill) => skill.id === chosenSkillId) ?? null;
  const skills = listOf(character.skills).map((skill) => (chosen && skill === chosen ? { ...skill, exhausted: false } : skill));
  const next = resetRacialToggles({
    ...character,
    currentHp: Math.min(storedMaxHp(character), numberOr(character.currentHp, 0) + roll),
    skills,
    focus: monkRestFocus(character, 1),
  });
  const recharged = chosen ? `Recharged skill: ${chosen.name}.` : "No skill recharged.";
  return {
    character: next,
    roll: dieRollEntry({ dieType: "d6", label: SHORT_REST_LABEL, roll1: roll, details: `Recovered +${roll} HP. ${recharged}` }, now),
  };
}

/**
 * A long rest with the d6 already rolled: heal d6 + effective CON up to the maximum, every skill
 * ready, the effects a long rest ends are gone, the rest Focus, the race toggles reset.
 * @returns {{character: object, roll: object, message: string}}
 */
export function longRest(character, roll, now = Date.now()) {
  checkDie(roll);
  const con = getEffectiveAttributes(character).effective.CON;
  const heal = roll + con;
  let next = {
    ...character,
    currentHp: Math.min(storedMaxHp(character), numberOr(character.currentHp, 0) + heal),
    skills: listOf(character.skills).map((skill) => (skill?.exhausted ? { ...skill, exhausted: false } : skill)),
    focus: monkRestFocus(character, 2),
  };
  next = expireConsumableEffectsOnLongRest(next);
  next.activeConditions = next.activeConditions.filter((name) => name !== "Fatigued" && name !== "Exhausted");
  if (character.armyOfOne && typeof character.armyOfOne === "object") {
    next.armyOfOne = { ...character.armyOfOne, damageType: "Normal" };
  }
  next = resetRacialToggles(next);

  let message = `Long Rest completed! Recovered +${heal} HP (${roll} roll + ${con} CON). All skills have been recharged!`;
  if (ownsSkill(character, "Scheming")) message += `\n\n${SCHEMING_REMINDER}`;
  return {
    character: next,
    roll: dieRollEntry(
      {
        dieType: "d6",
        label: LONG_REST_LABEL,
        roll1: roll,
        total: heal,
        details: `Recovered +${heal} HP (${roll} roll + ${con} CON). All skills recharged.`,
      },
      now,
    ),
    message,
  };
}

// ---------------------------------------------------------------------------------------------
// Defense

/**
 * The Defense the sheet shows: in wild shape 3 with the "defense" feature, else 0; otherwise
 * the best of the temporary armours (Iron body and Force field only while their condition is
 * on) and the gear Defense.
 */
export function displayedDefense(character) {
  const gear = Math.max(0, numberOr(character?.defense, 0));
  if (isWildShapeActive(character)) {
    return { score: wildShapeFeatures(character).includes("defense") ? 3 : 0, gear };
  }
  const score = Math.max(
    numberOr(character?.magicArmorDefense, 0),
    numberOr(character?.holyArmorDefense, 0),
    hasCondition(character, "Iron body") ? numberOr(character?.ironBodyDefense, 0) : 0,
    hasCondition(character, "Force field") ? numberOr(character?.forceFieldDefense, 0) : 0,
    gear,
  );
  return { score: Math.max(0, score), gear };
}

export function adjustMagicArmor(character, delta) {
  return { ...character, magicArmorDefense: Math.max(0, numberOr(character?.magicArmorDefense, 0) + delta) };
}

export function lowerHolyArmor(character) {
  return { ...character, holyArmorDefense: Math.max(0, numberOr(character?.holyArmorDefense, 0) - 1) };
}

/** Force field −1; when it reaches 0 the condition ends as well. */
export function lowerForceField(character) {
  const value = Math.max(0, numberOr(character?.forceFieldDefense, 0) - 1);
  const next = { ...character, forceFieldDefense: value };
  if (value === 0) next.activeConditions = listOf(character?.activeConditions).filter((c) => c !== "Force field");
  return next;
}

// ---------------------------------------------------------------------------------------------
// Coins and social level

export const COIN_STEPS = Object.freeze([1, 10, 100]);

export function adjustCoins(character, delta) {
  return { ...character, coins: Math.max(0, numberOr(character?.coins, 0) + delta) };
}

export const SOCIAL_TITLES = Object.freeze([
  "Farmer / Peasant",
  "Apprentice / Private",
  "Veteran / Guard / Artisan",
  "Corporal / Student",
  "Sergeant / Scribe / Squire",
  "Master Craftsman / Cleric / Lieutenant",
  "Knight / Captain / Mayor",
  "Baronet / Major",
  "Baron / Knight Commander",
  "Count / Colonel / Master of Ceremonies",
  "Archon / Archbishop",
  "Duke / Marquis / General",
  "Duke / Marquis / General",
  "Duke / Marquis / General",
  "Royal Family / Patriarch",
  "Emperor / King / Monarch",
]);

export const MAX_SOCIAL_LEVEL = SOCIAL_TITLES.length - 1;

export function socialLevelOf(character) {
  return Math.min(MAX_SOCIAL_LEVEL, Math.max(0, Math.round(numberOr(character?.socialLevel, 0))));
}

/** The title of a social level; levels outside 0..15 have none. */
export function socialTitle(level) {
  return Number.isInteger(level) && level >= 0 && level <= MAX_SOCIAL_LEVEL ? SOCIAL_TITLES[level] : "";
}

export function setSocialLevel(character, value) {
  return { ...character, socialLevel: Math.min(MAX_SOCIAL_LEVEL, Math.max(0, Math.round(numberOr(value, 0)))) };
}

// ---------------------------------------------------------------------------------------------
// Identity

export const EMPTY_NAME_MESSAGE = "A character needs a name.";

/** Saves the trimmed text as the name or the player's name; the name may not be empty. */
export function editIdentity(character, field, text) {
  if (field !== "name" && field !== "playerName") {
    throw new RangeError(`Only "name" and "playerName" are edited here (got "${field}").`);
  }
  const value = String(text ?? "").trim();
  if (field === "name" && value === "") return { ok: false, message: EMPTY_NAME_MESSAGE };
  return { ok: true, character: { ...character, [field]: value } };
}

// ---------------------------------------------------------------------------------------------
// Racial effects and their switches

export const AURA_OF_COURAGE_TEXT = "Aura of courage: you and allies within 6 spaces cannot become Frightened or Panicked";

// Which switch a racial text belongs to. Dark elf resistances switch off one by one.
function toggleFieldFor(character, text) {
  if (text === AURA_OF_COURAGE_TEXT) return "auraOfCourageEnabled";
  switch (character?.race) {
    case "Draconian":
      return text.startsWith("Immune to ") ? "draconianImmunityEnabled" : null;
    case "Genasi":
      return text.startsWith("Resistant to ") ? "genasiResistanceEnabled" : null;
    case "Holy-blooded":
      return text.startsWith("Resistant to ") ? "holyBloodedResistanceEnabled" : null;
    case "Unholy-blooded":
      return text.startsWith("Resistant to ") ? "unholyBloodedResistanceEnabled" : null;
    case "Dark elf":
      return text.startsWith("Resistant to ") ? "darkElfDisabledEffects" : null;
    default:
      return null;
  }
}

/**
 * The racial effect texts (and the Captain's aura) with their switch state: `toggleable` when
 * the player may switch the text off, `enabled` unless switched off.
 */
export function racialEffectEntries(character) {
  const texts = racialEffectTexts(character);
  if (ownsSkill(character, "Aura of courage")) texts.push(AURA_OF_COURAGE_TEXT);
  return texts.map((text) => {
    const field = toggleFieldFor(character, text);
    if (!field) return { text, toggleable: false, enabled: true };
    const enabled =
      field === "darkElfDisabledEffects"
        ? !listOf(character.darkElfDisabledEffects).includes(text)
        : character[field] !== false;
    return { text, toggleable: true, enabled };
  });
}

export function toggleRacialEffect(character, text) {
  const field = toggleFieldFor(character, text);
  if (!field) return character;
  if (field === "darkElfDisabledEffects") {
    const disabled = listOf(character.darkElfDisabledEffects);
    return {
      ...character,
      darkElfDisabledEffects: disabled.includes(text) ? disabled.filter((t) => t !== text) : [...disabled, text],
    };
  }
  return { ...character, [field]: character[field] === false };
}

// ---------------------------------------------------------------------------------------------
// Conditions in the active-effects strip

export const RESISTANCE_CONDITION = "Resistant to Damage";

/** The damage types of the resistance condition, listed as chips while any are chosen. */
export function resistanceChips(character) {
  if (!hasCondition(character, RESISTANCE_CONDITION)) return [];
  return listOf(character.resistanceDamageTypes).filter((type) => typeof type === "string" && type !== "");
}

/** The conditions shown as plain chips (the resistance condition gives way to its type chips). */
export function conditionChips(character) {
  const conditions = listOf(character?.activeConditions);
  return resistanceChips(character).length > 0 ? conditions.filter((c) => c !== RESISTANCE_CONDITION) : conditions;
}

/** Removes one resistance type; removing the last also ends the condition. */
export function removeResistanceType(character, type) {
  const types = listOf(character?.resistanceDamageTypes).filter((t) => t !== type);
  const next = { ...character, resistanceDamageTypes: types };
  if (types.length === 0) {
    next.activeConditions = listOf(character?.activeConditions).filter((c) => c !== RESISTANCE_CONDITION);
  }
  return next;
}

export function warlockEffectNames(character) {
  return listOf(character?.warlockEffects)
    .map((effect) => (effect && typeof effect === "object" ? effect.name : null))
    .filter((name) => typeof name === "string" && name !== "");
}

// ---------------------------------------------------------------------------------------------
// Skills on the sheet

export const SKILL_FILTERS = Object.freeze(["ALL", "Available", "Exhausted", "Spell"]);

// Counted as ready whatever its mark says: it is paid for with Focus, not by exhausting it.
const ALWAYS_READY = "Sacrifice";
// These have their own use rules and no exhaust box.
const NO_EXHAUST_TOGGLE = new Set(["Sacrifice", "Regrowth"]);

export function skillMatchesFilter(skill, filter) {
  switch (filter) {
    case "Available":
      return skill.name === ALWAYS_READY || (canSkillExhaust(skill.typeTags) && skill.exhausted !== true);
    case "Exhausted":
      return skill.name !== ALWAYS_READY && canSkillExhaust(skill.typeTags) && skill.exhausted === true;
    case "Spell":
      return listOf(skill.typeTags).includes("Spell");
    default:
      return true;
  }
}

export function hasExhaustToggle(skill) {
  return canSkillExhaust(skill?.typeTags) && !NO_EXHAUST_TOGGLE.has(skill?.name);
}

/** The generic use box: flips the mark of a skill that uses and failures exhaust. */
export function toggleSkillExhausted(character, skillId) {
  const skills = listOf(character?.skills);
  const index = skills.findIndex((skill) => skill?.id === skillId);
  if (index < 0 || !hasExhaustToggle(skills[index])) return character;
  return {
    ...character,
    skills: skills.map((skill, i) => (i === index ? { ...skill, exhausted: !skill.exhausted } : skill)),
  };
}

/** Focus a "Focus" skill costs to use or test: its focusCost, 1 when it has none. */
export function skillFocusCost(skill) {
  if (!listOf(skill?.typeTags).includes("Focus")) return 0;
  return Number.isInteger(skill.focusCost) && skill.focusCost >= 0 ? skill.focusCost : 1;
}

// Their tests are rolled through their own rules, not as a plain skill test.
const NO_OWN_TEST = new Set(["Duelist", "Martial arts", "Enthrall", "Voice weaver"]);

// Descriptions repeat across renders and characters; reading them once is enough.
const testAttributeByDescription = new Map();

function cachedTestAttribute(description) {
  const key = String(description ?? "");
  if (!testAttributeByDescription.has(key)) testAttributeByDescription.set(key, skillTestAttribute(key));
  return testAttributeByDescription.get(key);
}

/**
 * The skill's own test as the sheet offers it: attribute, Focus cost and, for racial traits that
 * say so, a fixed advantage; null when the skill has none. Racial actions get their own buttons.
 */
export function skillOwnTest(skill) {
  if (!skill || NO_OWN_TEST.has(skill.name) || skill.racialAction) return null;
  const attribute = cachedTestAttribute(skill.description);
  if (!attribute) return null;
  const racialAdvantage = skill.origin === "Race" && /with advantage/i.test(String(skill.description ?? ""));
  return { attribute, cost: skillFocusCost(skill), mode: racialAdvantage ? "advantage" : null };
}

export const WILD_SHAPE_REFUSAL = "Skills cannot be used while in Wild shape.";
export const NOT_ENOUGH_FOCUS = "Not enough Focus.";

/** Why the skill's test cannot be rolled now, or null. */
export function skillTestRefusal(character, skill, cost) {
  if (isWildShapeActive(character)) return WILD_SHAPE_REFUSAL;
  if (cost > focusOf(character)) return NOT_ENOUGH_FOCUS;
  if (skill.exhausted === true && canSkillExhaust(skill.typeTags)) return `${skillLabel(skill)} is exhausted.`;
  return null;
}

export function skillTestLabel(skill) {
  return skillLabel(skill);
}

/**
 * The record after a skill's test: the cost paid, +1 Focus for a critical while that stays
 * below the maximum, and the skill exhausted when it is "Rest" or, on a failure, "Fail".
 */
export function applySkillTestResult(character, skillId, result, cost) {
  let focus = Math.max(0, focusOf(character) - cost);
  if (result.isCritical && focus < maxFocusOf(character)) focus += 1;
  let exhausted = false;
  const skills = listOf(character.skills).map((skill) => {
    if (skill?.id !== skillId || skill.exhausted === true) return skill;
    const tags = listOf(skill.typeTags);
    if (!tags.includes("Rest") && !(tags.includes("Fail") && !result.isSuccess)) return skill;
    exhausted = true;
    return { ...skill, exhausted: true };
  });
  // Nothing to save after a free test that changed nothing.
  if (!exhausted && focus === focusOf(character)) return character;
  return { ...character, focus, skills };
}

// ---------------------------------------------------------------------------------------------
// Specialization

export const SPECIALIZATION_NOT_OPEN = "That specialization is not open to this character.";

export function specializationChoices(character) {
  return eligibleSpecializations(character);
}

/** Takes the specialization for good and adds its abilities the character does not own yet. */
export function chooseSpecialization(character, name, ms = Date.now()) {
  const record = findSpecialization(name);
  if (!record || !eligibleSpecializations(character).includes(record)) {
    return { ok: false, message: SPECIALIZATION_NOT_OPEN };
  }
  const skills = listOf(character.skills);
  return {
    ok: true,
    character: {
      ...character,
      specialization: record.name,
      skills: [...skills, ...specializationAbilitySkills(record, skills, ms)],
    },
  };
}

// ---------------------------------------------------------------------------------------------
// Keeping the racial entries in step while the sheet shows a character

// A Genasi without an element must be asked: the sync would otherwise give the bolt a default
// element, which the repair would then take without asking.
function genasiLacksElement(character) {
  return character?.race === "Genasi" && !GENASI_ELEMENTS.includes(character.genasiElement);
}

/**
 * What the sheet does once when it starts showing a character: repair the racial choices
 * (asking where needed) and sync the racial skill entries.
 * @returns the same object when nothing changed
 */
export function prepareShownCharacter(character) {
  if (!character || typeof character !== "object") return character;
  if (genasiLacksElement(character)) {
    const repaired = repairRacialChoices(character);
    return genasiLacksElement(repaired) ? repaired : syncRacialSkills(repaired);
  }
  return repairRacialChoices(syncRacialSkills(character));
}

/** The sync alone, for every later change of the shown record; never asks. */
export function syncShownCharacter(character) {
  if (!character || typeof character !== "object" || genasiLacksElement(character)) return character;
  return syncRacialSkills(character);
}
