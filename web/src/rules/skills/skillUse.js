// What using a skill does to the numbers on the record: hit points, Focus, conditions, the skill
// marks, and the d6 roll entry the use leaves in the log. Shared by the skill use handlers.
import { focusOf, listOf, maxFocusOf } from "../core/records.js";
import { numberOr, storedMaxHp } from "../sheet/readers.js";

const DYING = "Dying";

/** A d6 roll entry whose id is the handler's prefix and the time in milliseconds. */
export function skillRollEntry(prefix, { label, roll1, total = roll1, details }, now = Date.now()) {
  return { id: `${prefix}_${now}`, timestamp: now, dieType: "d6", label, roll1, total, details };
}

export function conditionsOf(character) {
  return listOf(character?.activeConditions);
}

/** The conditions with the new ones added once each. */
export function withConditions(character, ...names) {
  const conditions = [...conditionsOf(character)];
  for (const name of names) if (!conditions.includes(name)) conditions.push(name);
  return { ...character, activeConditions: conditions };
}

function withoutCondition(conditions, name) {
  return conditions.filter((condition) => condition !== name);
}

/** Damage the character deals itself: at 0 HP or below it is Dying, above it is not. */
export function damageSelf(character, amount) {
  const currentHp = numberOr(character?.currentHp, 0) - amount;
  const rest = withoutCondition(conditionsOf(character), DYING);
  return { ...character, currentHp, activeConditions: currentHp <= 0 ? [...rest, DYING] : rest };
}

/** Damage that stops at 0 HP (Blood gift's price): "Dying" at 0. */
export function hurtToZero(character, amount) {
  const currentHp = Math.max(0, numberOr(character?.currentHp, 0) - Math.max(0, amount));
  const conditions = conditionsOf(character);
  return { ...character, currentHp, activeConditions: currentHp > 0 || conditions.includes(DYING) ? conditions : [...conditions, DYING] };
}

/** Hit points after healing: never above the maximum, and never lowered by a heal. */
export function healedHp(character, amount) {
  const current = numberOr(character?.currentHp, 0);
  return Math.max(current, Math.min(storedMaxHp(character), current + amount));
}

/** Heals the character; a character brought above 0 HP is no longer Dying. */
export function healSelf(character, amount) {
  const currentHp = healedHp(character, amount);
  const conditions = conditionsOf(character);
  return { ...character, currentHp, activeConditions: currentHp > 0 ? withoutCondition(conditions, DYING) : conditions };
}

/**
 * Focus gained up to a cap (the maximum Focus unless a lower one is given); a Focus already above
 * the cap is kept, never taken away by a gain.
 */
export function gainFocus(character, amount, cap = maxFocusOf(character)) {
  const focus = focusOf(character);
  return { ...character, focus: Math.max(focus, Math.min(cap, focus + amount)) };
}

/** The record with these skill ids marked exhausted (true) or ready (false). */
export function markSkills(character, marks) {
  const skills = listOf(character?.skills);
  return {
    ...character,
    skills: skills.map((skill) =>
      skill && Object.hasOwn(marks, skill.id) ? { ...skill, exhausted: marks[skill.id] } : skill,
    ),
  };
}

export function findSkill(character, skillId) {
  return listOf(character?.skills).find((skill) => skill?.id === skillId);
}

/** The other exhausted skills of the character, of one class when a class is named. */
export function otherExhaustedSkills(character, skillId, className) {
  return listOf(character?.skills).filter(
    (skill) =>
      skill?.exhausted === true && skill.id !== skillId && (className === undefined || skill.className === className),
  );
}

export function classLevelOf(character, className) {
  return Math.max(0, Math.floor(numberOr(character?.classLevels?.[className], 0)));
}

export const skillName = (skill) => skill.name;
