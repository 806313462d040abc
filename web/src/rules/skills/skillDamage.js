// Damage tags shown on the sheet ("DMG: " + tag) for each skill that deals damage.

import { SKILL_DAMAGE } from "../../data/skillActions.js";

// The tags come from each skill's record; looked up by the skill name in lower case.
const DAMAGE_TAGS_BY_SKILL = Object.freeze(Object.fromEntries(
  Object.entries(SKILL_DAMAGE).map(([name, tags]) => [name.toLowerCase(), tags])));

/** The read-only table itself, for screens that list every damaging skill. */
export const SKILL_DAMAGE_TAGS = DAMAGE_TAGS_BY_SKILL;

/**
 * The damage tags of a skill entry. A fixed `damageType` (a racial bolt bound to one element)
 * is the only tag; otherwise the table decides by lower-case name; unlisted skills have none.
 * @param {{name?: string, damageType?: string}} skill
 * @returns {string[]} a new array the caller may keep
 */
export function getSkillDamageTags(skill) {
  if (skill === null || typeof skill !== "object") {
    throw new TypeError("getSkillDamageTags expects a skill entry (an object with a name).");
  }
  if (typeof skill.damageType === "string" && skill.damageType !== "") return [skill.damageType];
  if (typeof skill.name !== "string") return [];
  const key = skill.name.toLowerCase();
  return Object.hasOwn(DAMAGE_TAGS_BY_SKILL, key) ? [...DAMAGE_TAGS_BY_SKILL[key]] : [];
}
