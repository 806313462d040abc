// Skills on the sheet: filters, which skills have an exhaust box, Focus costs and a skill test's result.
import { skillTestAttribute } from "../skills/skillText.js";
import { focusOf, listOf, maxFocusOf } from "../core/records.js";

/** True for skills a use or a failed test exhausts: tagged "Rest" or "Fail". */
export function canSkillExhaust(tags) {
  return Array.isArray(tags) && (tags.includes("Rest") || tags.includes("Fail"));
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

/**
 * The record after a skill's test: the cost paid, +1 Focus for a critical that earns it (not
 * under Crash) while that stays below the maximum, and the skill exhausted when it is "Rest" or, on a failure, "Fail".
 */
export function applySkillTestResult(character, skillId, result, cost) {
  let focus = Math.max(0, focusOf(character) - cost);
  if (result.isCritical && !result.focusWithheld && focus < maxFocusOf(character)) focus += 1;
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
