// Hit points and Focus on the sheet: the HP colour, Unwavering's end, Focus pips and spending,
// and recharging a skill with Focus.
import { finishUnwavering } from "../core/rulesEngine.js";
import { focusOf, listOf, maxFocusOf } from "../core/records.js";
import { numberedQuestion, tell } from "../core/ask.js";
import { numberOr } from "./readers.js";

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
 * Spends Focus on one of the menu's reasons; the player is told what was spent, or why not.
 * @returns {object|null} the new record, or null when there is not enough Focus
 */
export function spendFocus(character, amount, reason) {
  const focus = focusOf(character);
  if (!Number.isInteger(amount) || amount < 1) {
    throw new RangeError(`Focus is spent in whole amounts of at least 1 (got ${amount}).`);
  }
  if (focus < amount) {
    tell(notEnoughFocusMessage(focus, amount));
    return null;
  }
  const rest = focus - amount;
  tell(`Spent ${amount} Focus on: ${reason}. Remaining Focus: ${rest}`);
  return { ...character, focus: rest };
}

/** Every exhausted skill, whatever its tags: the Focus menu may recharge any of them. */
export function exhaustedSkills(character) {
  return listOf(character?.skills).filter((skill) => skill?.exhausted === true);
}

export function skillLabel(skill) {
  return skill.displayName || skill.name;
}

export const RECHARGE_QUESTION = "Choose an exhausted skill to recharge (4 Focus):";

export function rechargeOptionLabel(skill) {
  return `${skill.name} (${skill.className || skill.origin || "no class"})`;
}

export function rechargePromptText(skills) {
  return numberedQuestion(RECHARGE_QUESTION, skills.map(rechargeOptionLabel));
}

/** Readies one skill for 4 Focus: the new record, or null (the player is told why). */
export function rechargeSkillWithFocus(character, skillId) {
  const refuse = (message) => {
    tell(message);
    return null;
  };
  if (focusOf(character) < RECHARGE_FOCUS_COST) return refuse(RECHARGE_NOT_ENOUGH_FOCUS);
  const skills = listOf(character?.skills);
  const index = skills.findIndex((skill) => skill?.id === skillId && skill.exhausted === true);
  if (index < 0) return refuse(INVALID_SKILL_SELECTION);
  return {
    ...character,
    focus: focusOf(character) - RECHARGE_FOCUS_COST,
    skills: skills.map((skill, i) => (i === index ? { ...skill, exhausted: false } : skill)),
  };
}
