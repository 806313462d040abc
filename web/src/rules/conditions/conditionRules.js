// The condition tracker's rules: applying and removing conditions (with the immunity questions),
// tests and Focus that end them, consumable marks, the potion field and warlock effects.
// Each function takes a character record and returns a new one; questions are asked through
// the `ask` callback the caller passes (the page's confirm box in the program).

import { VAELMOOR_CONDITIONS, findCondition } from "../../data/conditions.js";
import { applyManualConsumableEffect, registerConsumableCondition } from "../items/consumableEffects.js";
import { getEffectiveAttributes } from "../items/itemEffects.js";
import {
  addPlantfolkOverride,
  isPlantfolkImmuneCondition,
  plantfolkImmunityQuestion,
  removePlantfolkOverride,
} from "../character/plantfolk.js";
import { performAttributeTest } from "../core/rulesEngine.js";
import { focusOf, listOf, ownsSkill } from "../core/records.js";
import { tell } from "../core/ask.js";
import { testUnderConditions } from "./criticals.js";

export { CRASH_CRITICAL_NOTE, CURSED_CRITICAL_NOTE } from "./criticals.js";

export const CATEGORY_FILTERS = Object.freeze(["ALL", "Harmful", "Beneficial", "Sense", "State"]);
export const MAX_FOCUS_GAIN = 6;
export const SURPRISED_IMMUNITY_QUESTION = "This character is immune to Surprised. Apply the condition anyway?";

// Elves shrug off mind-bending conditions more easily.
const ELVEN_RESOLVE_CONDITIONS = new Set(["Apathetic", "Charmed", "Demented", "Dominated", "Frightened", "Insane", "Panicked"]);
const ELVEN_HERITAGE_CONDITIONS = new Set(["Charmed", "Frightened", "Panicked"]);

// Ending one condition can leave another behind.
const AFTERMATH = Object.freeze({ Panicked: "Frightened", Dying: "Unconscious" });

// Lower-cased once, so the search costs nothing per render.
const SEARCH_INDEX = VAELMOOR_CONDITIONS.map((condition) => ({
  condition,
  haystack: `${condition.name}\n${condition.description}`.toLowerCase(),
}));

export function isConditionActive(character, name) {
  return listOf(character?.activeConditions).includes(name);
}

/** Conditions matching the search text (name or description) and the category filter. */
export function filterConditions(query, category = "ALL") {
  const needle = String(query ?? "").trim().toLowerCase();
  return SEARCH_INDEX.filter(
    ({ condition, haystack }) =>
      (category === "ALL" || condition.category === category) && (!needle || haystack.includes(needle)),
  ).map(({ condition }) => condition);
}

// ---------------------------------------------------------------------------
// Applying and removing

/**
 * The question to ask before applying a condition the character is immune to, or null.
 * A Plantfolk who already chose to keep the condition is not asked again.
 */
export function activationQuestion(character, name) {
  if (isPlantfolkImmuneCondition(character, name) && !listOf(character?.plantfolkConditionOverrides).includes(name)) {
    return plantfolkImmunityQuestion(name);
  }
  if (name === "Surprised" && ownsSkill(character, "Awareness")) return SURPRISED_IMMUNITY_QUESTION;
  return null;
}

// Applies a condition the player chose; an immune Plantfolk's "yes" is remembered.
function applyChosenCondition(character, name) {
  const next = isPlantfolkImmuneCondition(character, name) ? addPlantfolkOverride(character, name) : character;
  const active = listOf(next.activeConditions);
  return active.includes(name) ? next : { ...next, activeConditions: [...active, name] };
}

/**
 * Applies a condition, asking first when the character is immune to it.
 * @param {(question: string) => boolean} ask
 * @returns {object|null} the new record, or null when the player declined
 */
export function activateCondition(character, name, ask) {
  const question = activationQuestion(character, name);
  if (question && !ask(question)) return null;
  return applyChosenCondition(character, name);
}

/** Removes a condition with its consumable mark, its Plantfolk override and what hangs on it. */
export function deactivateCondition(character, name) {
  const next = {
    ...removePlantfolkOverride(character, name),
    activeConditions: listOf(character?.activeConditions).filter((entry) => entry !== name),
    consumableConditions: listOf(character?.consumableConditions).filter((entry) => entry !== name),
  };
  if (name === "Resistant to Damage") next.resistanceDamageTypes = [];
  return next;
}

/** Switches a condition on or off; null when the player declined an immunity question. */
export function toggleCondition(character, name, ask) {
  return isConditionActive(character, name) ? deactivateCondition(character, name) : activateCondition(character, name, ask);
}

// ---------------------------------------------------------------------------
// Tests to end

/** The mode of the test that ends a condition, from the table, Blessed and elven blood. */
export function endTestMode(character, name) {
  const condition = findCondition(name);
  const race = character?.race;
  const advantage =
    ((race === "Elf" || ownsSkill(character, "Elven resolve")) && ELVEN_RESOLVE_CONDITIONS.has(name)) ||
    ((race === "Half-elf" || ownsSkill(character, "Elven heritage")) && ELVEN_HERITAGE_CONDITIONS.has(name));
  const disadvantage = Boolean(condition?.testDisadvantage) && !isConditionActive(character, "Blessed");
  if (advantage && disadvantage) return "normal";
  if (advantage) return "advantage";
  if (disadvantage) return "disadvantage";
  return "normal";
}

/** The tests offered for an active condition: its own, and for Burning the Action roll on the ground. */
export function endTestOptions(character, name) {
  const condition = findCondition(name);
  if (!condition?.testAttributeToEnd || !isConditionActive(character, name)) return [];
  const options = [{ key: "test", attribute: condition.testAttributeToEnd, mode: endTestMode(character, name), label: null }];
  if (name === "Burning") options.push({ key: "action", attribute: "DEX", mode: "normal", label: "Use Action: normal DEX" });
  return options;
}

/**
 * Rolls the test that ends an active condition. A success removes it (Panicked leaves
 * Frightened, Dying leaves Unconscious); a critical earns 1 Focus unless Cursed or Crash.
 * @returns {{ character: object, roll: object }|null} null when the condition has no such test
 */
export function rollEndTest(character, name, attribute, mode) {
  const condition = findCondition(name);
  if (!condition?.testAttributeToEnd || !isConditionActive(character, name)) return null;
  const score = getEffectiveAttributes(character).effective[attribute];
  if (score === undefined) return null;
  const { result: roll, awardFocus } = testUnderConditions(
    character,
    performAttributeTest(attribute, score, mode, `${attribute} test to end ${name}`),
  );

  let next = character;
  if (awardFocus) next = { ...next, focus: Math.min(MAX_FOCUS_GAIN, focusOf(next) + 1) };
  if (roll.isSuccess) {
    next = deactivateCondition(next, name);
    const aftermath = AFTERMATH[name];
    if (aftermath && !isConditionActive(next, aftermath)) {
      next = { ...next, activeConditions: [...listOf(next.activeConditions), aftermath] };
    }
  }
  return { character: next, roll };
}

// ---------------------------------------------------------------------------
// Focus

/** The Focus button of an active condition: its cost and whether spending ends or extends it. */
export function focusOption(character, name) {
  const condition = findCondition(name);
  const cost = condition?.canEndWithFocus;
  if (!cost || !isConditionActive(character, name)) return null;
  const extends_ = condition.category !== "Harmful";
  return { cost, extends: extends_, label: extends_ ? `Extend (${cost} Focus)` : `End with ${cost} Focus` };
}

// What cannot be done is told to the player; the rule answers null.
function refuse(message) {
  tell(message);
  return null;
}

/**
 * Spends the Focus a condition asks for: a Harmful one ends, a beneficial one keeps going.
 * @returns {object|null} the new record; null when it cannot be done (the player is told why)
 */
export function spendFocusOnCondition(character, name) {
  const option = focusOption(character, name);
  if (!option) return refuse(`${name} cannot be ended with Focus.`);
  const focus = focusOf(character);
  if (focus < option.cost) return refuse(`You only have ${focus} Focus. ${option.cost} Focus is required.`);
  const spent = { ...character, focus: focus - option.cost };
  return option.extends ? spent : deactivateCondition(spent, name);
}

// ---------------------------------------------------------------------------
// Consumables

export function isMarkedConsumable(character, name) {
  return listOf(character?.consumableConditions).includes(name);
}

/** Marks an active condition as coming from a potion (it ends at the next long rest), or unmarks it. */
export function toggleConsumableMark(character, name) {
  if (!isConditionActive(character, name)) return character;
  const marks = listOf(character?.consumableConditions);
  return {
    ...character,
    consumableConditions: marks.includes(name) ? marks.filter((entry) => entry !== name) : [...marks, name],
  };
}

/** The condition a typed text names (any letter case), or undefined. */
export function conditionNamed(text) {
  const needle = String(text ?? "").trim().toLowerCase();
  if (!needle) return undefined;
  return VAELMOOR_CONDITIONS.find((condition) => condition.name.toLowerCase() === needle);
}

/**
 * The "Potion effect or Condition" field: a condition's name applies that condition until the
 * next long rest; any other text becomes a consumable effect.
 * @returns {object|null} the new record; null when the player declined or typed nothing (and is told)
 */
export function addConsumableEntry(character, text, ask) {
  const label = String(text ?? "").trim();
  if (!label) return refuse("Type a potion effect or a condition name first.");
  const condition = conditionNamed(label);
  if (!condition) return applyManualConsumableEffect(character, label);
  const question = activationQuestion(character, condition.name);
  if (question && !ask(question)) return null;
  const chosen = isPlantfolkImmuneCondition(character, condition.name)
    ? addPlantfolkOverride(character, condition.name)
    : character;
  return registerConsumableCondition(chosen, condition.name);
}

// ---------------------------------------------------------------------------
// Warlock effects

/** Removes a warlock effect and the conditions it granted that no other effect still grants. */
export function removeWarlockEffect(character, index) {
  const effects = listOf(character?.warlockEffects);
  if (!Number.isInteger(index) || index < 0 || index >= effects.length) return character;
  const removed = effects[index];
  const remaining = effects.filter((_, i) => i !== index);
  const stillGranted = new Set(remaining.flatMap((effect) => listOf(effect?.grantedConditions)));
  let next = { ...character, warlockEffects: remaining };
  for (const name of listOf(removed?.grantedConditions)) {
    if (!stillGranted.has(name) && isConditionActive(next, name)) next = deactivateCondition(next, name);
  }
  return next;
}

/** The name a warlock effect is listed under. */
export function warlockEffectName(effect) {
  return typeof effect?.name === "string" && effect.name ? effect.name : String(effect?.id ?? "Special effect");
}
