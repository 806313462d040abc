import { ownsSkill } from "../core/records.js";
// Level-up rules. For now only the Focus a rest restores through the Monk and Oracle skills;
// advancement itself joins this module later.

function maxFocusOf(character) {
  const value = Number(character?.maxFocus);
  if (character?.maxFocus === undefined || character?.maxFocus === null || !Number.isFinite(value)) return 6;
  return Math.min(6, Math.max(0, Math.floor(value)));
}

/**
 * The Focus a character has after a rest: +1 with "Awareness", and +n (1 for a short rest,
 * 2 for a long one) with "Righteous respite" while Focus is below 2 and the character is not
 * Cursed; never above the maximum Focus.
 * @param {object} character
 * @param {number} n
 * @returns {number}
 */
export function monkRestFocus(character, n) {
  if (!Number.isInteger(n) || n < 0) {
    throw new RangeError(`A rest restores a whole, non-negative number of Focus (got ${n}).`);
  }
  const focus = Number.isFinite(Number(character?.focus)) ? Number(character.focus) : 0;
  const cursed = Array.isArray(character?.activeConditions) && character.activeConditions.includes("Cursed");
  let gain = ownsSkill(character, "Awareness") ? 1 : 0;
  if (focus < 2 && ownsSkill(character, "Righteous respite") && !cursed) gain += n;
  return Math.min(maxFocusOf(character), focus + gain);
}
