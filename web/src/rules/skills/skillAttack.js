// A skill's attack after the dice roller rolled it: the Focus it costs and earns and whether the
// skill is spent.
import { focusOf, listOf } from "../core/records.js";

/**
 * The record after a skill attack: the cost paid, +1 Focus for a critical (to at most 6), the
 * skill exhausted when it is "Rest" or, on a miss, "Fail"; "Counterattack" gives 1 Focus back
 * (to at most 6) when it misses.
 * @param {object} character the record when the die fell
 * @param {object} skill
 * @param {{isSuccess: boolean, isCritical: boolean}} result the attack's roll entry
 * @param {number} cost
 */
export function applySkillAttack(character, skill, result, cost) {
  let focus = Math.max(0, focusOf(character) - cost);
  if (result.isCritical && !result.focusWithheld && focus < 6) focus += 1;
  if (skill.name === "Counterattack" && !result.isSuccess) focus = Math.min(6, focus + 1);
  const tags = listOf(skill.typeTags);
  const spent = tags.includes("Rest") || (tags.includes("Fail") && !result.isSuccess);
  const skills = spent
    ? listOf(character.skills).map((s) => (s?.id === skill.id ? { ...s, exhausted: true } : s))
    : character.skills;
  return { ...character, focus, skills };
}
