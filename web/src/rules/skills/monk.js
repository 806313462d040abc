// Monk rules beyond the generic skill tags: the free unarmed style (which skills only work while
// the character wears no armour, holds no weapon and carries no shield), the Focus a rest
// restores through "Awareness" and "Righteous respite", the skill menu's Monk entries and the
// conditions that Focus skills put on the Monk.
import { NOT_ENOUGH_FOCUS } from "../sheet/skills.js";
import { focusOf, listOf, maxFocusOf, ownsSkill } from "../core/records.js";
import { isMonkStyleBroken } from "../core/rulesEngine.js";
import { tell } from "../core/ask.js";
import { VIBRATING_ACTIONS } from "./monkRolls.js";

const FREE_STYLE_SKILL_IDS = new Set([
  "monk_martial_arts",
  "monk_arrow_catch",
  "monk_cloud_step",
  "monk_crimson_crane_fist",
  "monk_disarm",
  "monk_dragon_wave",
  "monk_illusion_demon_fist",
  "monk_mongoose_swiftness",
  "monk_prescience",
  "monk_pressure_points",
  "monk_razor_hat",
  "monk_snake_bite_fist",
  "monk_strike_barrage",
  "monk_sun_and_moon",
  "monk_sweep_kick",
  "monk_vibrating_palm",
  "monk_whirlwind_blade_kicks",
  "monk_wind_slash",
]);

const FREE_STYLE_SKILL_NAMES = new Set(["fist of stillness", "phoenix punch"]);

// Owned skills carry instance ids, so the rules text is what normally identifies them.
const FREE_STYLE_PHRASES = [
  "not wearing armor, wielding a weapon, or carrying a shield",
  "not wear armor, wielding a weapon, or carrying a shield",
  "wear no armor, wield no weapons, and carry no shield",
  "unarmed and unarmored",
  "unarmored and unarmed",
  "while unarmored",
];

/**
 * True when the skill needs the free unarmed style.
 * @param {{id?: string, name?: string, description?: string}} skill
 */
export function skillRequiresFreeMonkStyle(skill) {
  if (FREE_STYLE_SKILL_IDS.has(skill?.id)) return true;
  if (FREE_STYLE_SKILL_NAMES.has(String(skill?.name ?? "").trim().toLowerCase())) return true;
  const text = String(skill?.description ?? "").toLowerCase();
  return FREE_STYLE_PHRASES.some((phrase) => text.includes(phrase));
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

/** True when the skill needs the unarmed style and what the character wears or holds breaks it. */
export function monkSkillUnavailable(character, skill) {
  return skillRequiresFreeMonkStyle(skill) && isMonkStyleBroken(character);
}

// Their attacks are rolled elsewhere; the menu keeps only the way to recharge them.
const RECHARGE_ONLY = new Set(["Strike barrage", "Whirlwhind blade kicks"]);

/** The skill menu's actions for a Monk skill: filtered or extended, others unchanged. */
export function monkActionList(skill, actions) {
  const list = listOf(actions);
  if (RECHARGE_ONLY.has(skill?.name)) return list.filter((action) => action?.kind === "recharge");
  if (skill?.name === "Pressure points") return list.filter((action) => action?.label !== "Critical effect");
  if (skill?.name === "Vibrating palm" && skill.exhausted === true) return [...list, ...VIBRATING_ACTIONS.map((a) => ({ ...a }))];
  return list;
}

export const ELEMENTAL_AURA_PREFIX = "Elemental aura: ";

const FOCUS_CONDITIONS = { "Third eye": "Truesight", "Voice of the heart": "Telepathic" };

/**
 * A Monk Focus skill that puts a condition on the Monk: pays the cost and adds it. Null for other
 * skills, and when the Focus is short (the player is told).
 */
export function monkFocusEffect(character, skill, action, cost) {
  const name = skill?.name;
  if (name !== "Elemental aura" && !FOCUS_CONDITIONS[name]) return null;
  const price = Math.max(0, Number(cost) || 0);
  if (price > focusOf(character)) {
    tell(NOT_ENOUGH_FOCUS);
    return null;
  }
  let conditions = listOf(character.activeConditions);
  let added;
  if (name === "Elemental aura") {
    conditions = conditions.filter((c) => !String(c).startsWith(ELEMENTAL_AURA_PREFIX));
    added = ELEMENTAL_AURA_PREFIX + action?.label;
  } else {
    added = FOCUS_CONDITIONS[name];
  }
  return {
    ...character,
    focus: focusOf(character) - price,
    activeConditions: conditions.includes(added) ? conditions : [...conditions, added],
  };
}
